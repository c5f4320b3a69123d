#include "player/ChatPlayScreen.h"

#include "engine/Log.h"

namespace fk {

void ChatPlayScreen::OnScreenInit(const std::vector<std::string>& parameters, AbsGameSceneView&) {
  engine::Log::Info("ChatPlay: chapter " + (parameters.size() > 2 ? parameters[2] : std::string()) +
                    " is a chat chapter; chat is not played yet");
}

} // namespace fk
