/*
 * Turns the current state of a stage into one line of text without changing the stage.
 * DescribeStage walks the state in a fixed order and appends each part to the line, so equal
 * stages give equal text. Pictures are named by searching the asset cache for the same sprite
 * object and cutting the key found down to its base name. Numbers pass through one formatter that
 * keeps them short.
 */
#include "story/StageTranscript.h"

#include <cmath>
#include <cstdio>

#include "core/AssetCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/world/Camera.h"
#include "engine/world/Transform.h"
#include "story/GameSceneView.h"
#include "story/GameSceneWeather.h"

namespace fk {

namespace {

// Up to two decimals, without trailing zeros: 0.5, -2.4, 3.81.
std::string Number(float v) {
  // A small negative value such as -0.003 would otherwise print as "-0.00" and end up as "-0".
  if (std::abs(v) < 0.005f) v = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // The dot stops the loop above from eating zeros of the whole part: 100 goes "100.00", "100.",
  // "100", and 4.8 goes "4.80", "4.8".
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string BaseName(const std::string& key) {
  const std::size_t slash = key.find_last_of('/');
  std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
  // The folder is already gone, so a dot in a folder name cannot cut the result. The words "none"
  // and "sprite" have neither slash nor dot and pass through unchanged.
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

std::string PictureKey(const std::shared_ptr<engine::gfx::Sprite>& sprite) {
  if (!sprite) return "none";
  // Matches by object identity, not by content, in a linear search over the cached sprites. The
  // check keeps this from asking for a cache that does not exist.
  if (AssetCache::HasInstance())
    for (const auto& [key, item] : AssetCache::Instance().sprites)
      if (item.sprite == sprite) return key;
  return "sprite";
}

std::string PictureName(const std::shared_ptr<engine::gfx::Sprite>& sprite) { return BaseName(PictureKey(sprite)); }

std::string DescribeStage(const GameSceneView& stage) {
  const GameSceneViewState& now = stage.currState;
  std::string line = Number(stage.lastTransitionSeconds) + "s, background " + PictureName(now.spBackground);
  std::string cast;
  for (int i = 0; i < GameSceneView::MAX_CHARACTERS; ++i) {
    if (now.IsNpcHidden(i)) continue;
    const GameSceneNPC* npc = stage.Npc(i);
    if (!npc) continue;
    cast += cast.empty() ? "; " : ", ";
    cast += now.chName[static_cast<std::size_t>(i)] + " slot " + std::to_string(i);
    const engine::Object* moving = npc->MovingObject();
    // The position is given in units of the character spacing: x 2.4 with a spacing of 4.8 reads
    // "at 0.5". A spacing of zero leaves the position out instead of dividing by it.
    if (moving && stage.distanceBetweenCharacters != 0)
      cast += " at " + Number(engine::world::Transform::WorldPositionOf(*moving).x / stage.distanceBetweenCharacters);
    if (npc->isAnim) {
      const engine::skeleton::SkeletonAnimation* skeleton = npc->animCharacter.Get();
      // "missing" means there is no skeleton object, "none" a skeleton whose animation name is
      // empty.
      cast += " skeleton " + (skeleton ? (skeleton->AnimationName().empty() ? "none" : skeleton->AnimationName())
                                       : std::string("missing"));
    } else {
      cast += " picture " + PictureName(npc->GetRendererSprite());
    }
  }
  line += cast;
  std::string filters;
  const std::pair<bool, const char*> flags[] = {
      {now.filterBlack, "black"},         {now.filterBlackAndWhite, "black-and-white"},
      {now.filterBlood, "blood"},         {now.filterBrokenGlass, "screen-broken"},
      {now.filterFlashback, "flashback"}, {now.filterBlur, "blur"},
      {now.filterTrauma, "trauma"},       {now.filterDrunk, "drunk"},
      {now.filterThought, "thoughts"},
  };
  for (const auto& [on, name] : flags)
    if (on) filters += std::string(" ") + name;
  // Each name brings its own leading space, so the list joins directly onto the word "filters".
  line += "; filters" + (filters.empty() ? std::string(" none") : filters);
  if (const engine::world::Camera* camera = stage.camera.Get()) {
    const engine::Vec3 at = engine::world::Transform::WorldPositionOf(camera->GetObject());
    line += "; camera " + Number(camera->orthographicSize) + " at (" + Number(at.x) + ", " + Number(at.y) + ")";
  }
  std::string weather;
  // The cast gives null both for no layer and for a layer of another type; either way the weather
  // reads "none".
  if (const auto* layer = dynamic_cast<const GameSceneWeather*>(stage.gameSceneWeather.Get())) {
    if (layer->currState.isWeatherSnow) weather += " snow";
    if (layer->currState.isWeatherRain) weather += " rain";
    if (layer->currState.isWeatherFire) weather += " fire";
  }
  line += "; weather" + (weather.empty() ? std::string(" none") : weather);
  return line;
}

} // namespace fk
