/*
 * Builds a modal in code when its object is created: a panel with title, picture and message, and
 * two buttons. Both buttons play the click sound and pop the top modal through the back stack, so
 * the canvas never closes itself directly.
 */
#include "ui/InappMessageCanvas.h"

#include "core/AudioManager.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk {

void InappMessageCanvas::OnCreated() {
  SceneSingleton::OnCreated();
  // The base call must come first, as it settles which copy is the instance; building on would add
  // parts to a destroyed object.
  if (Instance() != this) return; // a second copy: its object is already gone
  engine::Scene& scene = GetScene();
  engine::Object& panel = popup::AddPanel(scene, GetObject(), {900, 1200});
  txtTitle = &popup::AddLabel(popup::Place(scene, panel, "Title", {0, 1}, {1, 1}, {-80, 140}, {0, -90}), 52);
  engine::Object& picture = popup::Place(scene, panel, "Image", {0.5f, 1}, {0.5f, 1}, {600, 400}, {0, -400});
  image = &picture.AddComponent<engine::ui::Image>();
  image->raycastTarget = false;
  txtMessage = &popup::AddLabel(popup::Place(scene, panel, "Message", {0, 0}, {1, 0}, {-100, 300}, {0, 380}), 40);
  // The two buttons sit at x -170 and 170, mirrored about the panel's middle.
  popup::AddCaptionButton(scene, panel, "CloseButton", "Close", {-170, 60}, [this] { OnCloseClickEvent(); });
  popup::AddCaptionButton(scene, panel, "ActionButton", "OK", {170, 60}, [this] { OnActionCickEvent(); });
}

void InappMessageCanvas::OnActionCickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  engine::Log::Info("@@@ Do Action ...");
  // Pops whatever modal is on top, which is this one as long as nothing has opened over it.
  BackStackManager::Instance().PopModal(false);
}

void InappMessageCanvas::OnCloseClickEvent() {
  AudioManager::Instance().PlayButtonClickedSound();
  BackStackManager::Instance().PopModal(false);
}

} // namespace fk
