#pragma once

#include <string>

#include "story/GamePlayScreenState.h"
#include "story/InGameWrapperState.h"

namespace fk {

// One readable line for a story step: the position, what the step shows and its flags, e.g.
//   2/1/0 npc Leo "You came back." [fast]
//   2/3/0 answers 1:"Stay" 2:"Leave" (12) [sms]
// Used by the program's transcript and by the tests that walk chapters.
std::string DescribeStep(const InGameWrapperState& position, const GamePlayScreenState& step);

} // namespace fk
