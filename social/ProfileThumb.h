#pragma once

#include "core/AssetCache.h"
#include "core/records/AppDataRecords.h"
#include "engine/Component.h"

namespace engine::ui {
class Image;
}

namespace fk {

// A character's thumbnail in a list item of the Messages tab (under the key of its URL; whatever the download's
// outcome, the cache's picture or its blank one) and its online dot. `held` keeps the shown sprite's reference: the
// item gives it back.
void ShowProfileThumb(const engine::Component& owner, engine::ui::Image* picture, engine::ui::Image* onlineDot,
                      const AppData::CharacterProfile& profile, AssetCache::SpritePtr& held);

} // namespace fk
