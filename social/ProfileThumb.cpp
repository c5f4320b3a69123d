/*
 * Colours the online dot at once and sets the thumbnail later, when the cache reports on the
 * download.
 */
#include "social/ProfileThumb.h"

#include <string>

#include "core/Utils.h"
#include "engine/BindToOwner.h"
#include "engine/ui/Image.h"

namespace fk {

void ShowProfileThumb(const engine::Component& owner, engine::ui::Image* picture, engine::ui::Image* onlineDot,
                      const AppData::CharacterProfile& profile, AssetCache::SpritePtr& held) {
  if (onlineDot)
    onlineDot->color = profile.is_online == 1 ? Utils::GetColor("49852E") : engine::Color{0.5f, 0.5f, 0.5f, 1};
  const std::string key = Utils::UrlAsKey(profile.thumb);
  engine::Ref<engine::ui::Image> shown = picture;
  // The callback writes to `held` through a reference, so `held` must live as long as `owner`, to
  // which the callback is bound. The previous sprite is given back before the new one is stored,
  // which keeps reuse from leaking a reference.
  AssetCache::Instance().EnqueueOneResAndWait(key, profile.thumb, engine::BindToOwner(owner, [&held, shown, key](bool) {
                                                AssetCache::GiveBack(held);
                                                held = AssetCache::Instance().LoadSpriteIntoImage(shown.Get(), key,
                                                                                                  nullptr, false);
                                              }));
}

} // namespace fk
