#pragma once

#include <string>

#include "core/LocalSaveGame.h"

namespace test {

// The local story save with its configuration switch off.
class SwitchedOffSave : public fk::LocalSaveGame {
protected:
  bool IsEnabled() const override { return false; }
};

// A progress body as the story engine writes it.
inline const std::string kSaveLine =
    R"({"data":{"game_id":12,"inputs":{"username":"Ana"},"choices":[{"chapter":"ch-2","sequence":1,"plan":2,)"
    R"("choice":1}],"liked":0,"chapters":[{"chapter_slug":"ch-2","chapter_id":34,"sequence_num":1,"plan_num":2,)"
    R"("dialog_num":0,"completed":0,"liked":null,"purchased":null}]}})";

} // namespace test
