#pragma once

// The play screens' stage in a scene of its own, and what it shows put in the asset cache without a download:
// pictures made on the spot and the test server's sample skeletal character. For the stage's tests and benchmarks
// (bench/ includes it too).

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/AssetCache.h"
#include "engine/App.h"
#include "engine/DateTime.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/gfx/Sprite.h"
#include "story/GameContent.h"
#include "story/GameSceneView.h"
#include "support/TempDir.h"

namespace test {

// The stage as the play host opens it, over a fresh data folder and the app's package.
struct StageScene {
  StageScene() {
    engine::App::Get().GetDevice();
    view.EnableDisable(true);
    view.CustomInit();
  }

  TempDir dir;
  engine::App app{{.dataDir = dir.Path(), .packageDir = FK_PACKAGE_DIR}};
  engine::Scene scene;
  engine::Object& root = scene.CreateObject("Play");
  fk::GameSceneView& view = fk::GameSceneView::Create(scene, &root);
};

// The cache's picture of the key (a blank texture of that size, made on first use), with the reference LoadSprite
// hands out.
inline fk::AssetCache::SpritePtr CachedPicture(const std::string& key, int width, int height) {
  fk::AssetCache& cache = fk::AssetCache::Instance();
  if (!cache.sprites.contains(key))
    cache.sprites[key] = {engine::gfx::Sprite::Create(std::make_shared<engine::gfx::Texture>(width, height)), 0};
  return cache.LoadSprite(key);
}

// The sample skeleton's three files (FK_TESTSERVER_CONTENT/cdn/actors/noel) in the cache folder with their index
// entries, as their downloads leave them; the asset record that names them.
inline std::shared_ptr<const fk::GameContent::Asset1> CacheSampleSkeleton() {
  namespace stdfs = std::filesystem;
  fk::AssetCache& cache = fk::AssetCache::Instance();
  stdfs::create_directories(fk::AssetCache::BASE_PATH);
  auto asset = std::make_shared<fk::GameContent::Asset1>();
  asset->path_root = "https://cdn.test/actors/noel/";
  asset->type = "animated";
  for (const auto& [key, file] :
       {std::pair{"sprite", "noel.png"}, {"atlas_text", "noel.atlas"}, {"resource", "noel.json"}}) {
    stdfs::copy_file(stdfs::path(FK_TESTSERVER_CONTENT) / "cdn/actors/noel" / file, fk::AssetCache::BASE_PATH + file,
                     stdfs::copy_options::overwrite_existing);
    cache.items[asset->path_root + file] =
        fk::LocalAsset{file, engine::DateTime::Now(), -1, false, engine::gfx::SpriteMeshType::FullRect};
    asset->files.push_back({key, file});
  }
  return asset;
}

// Tweens bound to the object or to anything under it.
inline int TweensUnder(engine::Object& object) {
  int n = engine::Tween::ActiveCount(object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) n += TweensUnder(*object.Child(i));
  return n;
}

} // namespace test
