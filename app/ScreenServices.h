#pragma once

namespace fk {

class BottomBarMenu;

// Installs the screens' side of what the lower layers ask of them: the core's
// screen requests, player notices and callback dispatcher, the story engine's
// screens, and the bottom bar's tab screens. Every request is answered by the screen instances
// of the current scene at the moment it is made.
void InstallScreenServices();
void SetTabScreens(BottomBarMenu& bar);

} // namespace fk
