/*
 * Shows or hides the component's own object according to GameManager, through a zero-delay Invoke
 * made at the start.
 */
#include "social/Badge.h"

#include "core/GameManager.h"
#include "engine/Object.h"

namespace fk {

void Badge::Start() {
  Invoke("SetBadge", 0, [this] { SetBadge(); });
}

void Badge::SetBadge() {
  const GameManager* root = GameManager::Instance();
  // Without a GameManager the object is hidden.
  GetObject().SetActive(root && root->ShouldShowBadge());
}

} // namespace fk
