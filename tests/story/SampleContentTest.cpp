// The test server's sample stories as the client downloads them: every file a sequence asks for is served by the
// URL the chapter names, and is what its key says it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/http/HttpClient.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "story/FictionAppSceneParser.h"
#include "story/GameContent.h"
#include "story/GamePlayScreenState.h"
#include "story/InGameWrapperState.h"
#include "support/Pump.h"
#include "support/SignedInStory.h"

using namespace fk;

namespace {

class SampleContentTest : public test::SignedInStoryTest {
protected:
  GameContent::RootObject Chapter(int game) const {
    std::string text = test::ReadWholeFile(std::string(FK_TESTSERVER_CONTENT) + "/fenkaria/native/games/" +
                                           std::to_string(game) + "/play.json");
    test::ReplaceAll(text, "{{server}}", server.BaseUrl());
    return GameContent::ReadChapter(text);
  }

  engine::http::Response Get(const std::string& url) {
    engine::http::Request request;
    request.url = url;
    request.method = "GET";
    std::optional<engine::http::Response> got;
    engine::App::Get().GetHttpClient().Send(std::move(request), [&](const engine::http::Response& r) { got = r; });
    EXPECT_TRUE(test::RunUntil(scene, [&] { return got.has_value(); })) << url;
    return got.value_or(engine::http::Response{});
  }
};

} // namespace

TEST_F(SampleContentTest, EveryFileOfEverySequenceIsServedAndReads) {
  for (const int game : {12, 14, 16}) {
    SCOPED_TRACE("story " + std::to_string(game));
    const GameContent::RootObject chapter = Chapter(game);
    const FictionAppSceneParser parser;
    std::set<std::string> urls;
    for (const GameContent::Sequence& sequence : *chapter.payload->scenario->sequences) {
      for (const std::optional<std::string>& url : parser.FindAssetsForSequence(chapter, sequence.num))
        if (url && !url->empty() && url->back() != '/') urls.insert(*url); // as the chapter loading skips them
    }
    ASSERT_FALSE(urls.empty());
    for (const std::string& url : urls) {
      SCOPED_TRACE(url);
      const engine::http::Response response = Get(url);
      EXPECT_EQ(response.status, 200);
      std::string error;
      if (url.ends_with(".png")) {
        EXPECT_TRUE(engine::gfx::DecodeImage(response.body, &error)) << error;
      }
    }
  }
}

// Story 16's skeletal character: the three files of its asset record, downloaded, read as the stage reads them.
TEST_F(SampleContentTest, TheSkeletalCharacterReadsFromItsDownloads) {
  const GameContent::RootObject chapter = Chapter(16);
  const GameContent::Asset1* asset = nullptr;
  for (const GameContent::Actor& actor : *chapter.payload->assets->actors)
    if (actor.asset.type == "animated") asset = &actor.asset;
  ASSERT_NE(asset, nullptr);
  const std::optional<std::string> sprite = asset->FindFileByKey("sprite");
  const std::optional<std::string> atlasText = asset->FindFileByKey("atlas_text");
  const std::optional<std::string> resource = asset->FindFileByKey("resource");
  ASSERT_TRUE(sprite && atlasText && resource);

  std::string error;
  const auto atlas = engine::skeleton::Atlas::Parse(Get(*atlasText).body, &error);
  ASSERT_TRUE(atlas) << error;
  // The page's texture is named after the sprite's file name.
  const engine::skeleton::AtlasPage* page = atlas->FindPage(engine::skeleton::TextureNameOf(*sprite));
  ASSERT_NE(page, nullptr);
  const auto texture = engine::gfx::DecodeImage(Get(*sprite).body, &error);
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->width, page->width);
  EXPECT_EQ(texture->height, page->height);
  const auto data = engine::skeleton::SkeletonData::Read(Get(*resource).body, 0.01f, &error);
  ASSERT_TRUE(data) << error;
  EXPECT_NE(data->FindSkin("default"), nullptr);
  EXPECT_NE(data->FindAnimation("stay"), nullptr);
}

// Story 16 is the stage's sample: over its steps it must use every filter (each on, then off again), every weather,
// both backgrounds, both kinds of character, the camera and actor effects and a zoomed line, as the parser reads them.
TEST_F(SampleContentTest, TheStageSampleUsesEveryPartOfTheStage) {
  const auto content = std::make_shared<GameContent::RootObject>(Chapter(16));
  const FictionAppSceneParser parser;
  InGameWrapperState state;
  parser.ParseInitial(content, state, false);

  std::vector<GamePlayScreenState> steps;
  for (const GameContent::Sequence& sequence : *content->payload->scenario->sequences) {
    for (const GameContent::Plan& plan : *sequence.plans) {
      for (std::size_t dialog = 0; dialog < plan.dialogs->size(); ++dialog) {
        state.sequence_no = sequence.num;
        state.plan_no = plan.num;
        state.dialog_no = static_cast<int>(dialog);
        parser.Parse(content, state, steps.emplace_back());
      }
    }
  }
  ASSERT_GE(steps.size(), 8u);
  ASSERT_LE(steps.size(), 10u);
  const auto hasFilter = [](const GamePlayScreenState& step, const std::string& name) {
    return step.filters && std::find(step.filters->begin(), step.filters->end(), name) != step.filters->end();
  };
  for (const std::string name :
       {"flashback", "blur", "black-and-white", "blood", "screen-broken", "trauma", "drunk", "thoughts"}) {
    const auto on = std::find_if(steps.begin(), steps.end(), [&](const auto& step) { return hasFilter(step, name); });
    EXPECT_TRUE(on != steps.end() &&
                std::any_of(on, steps.end(), [&](const auto& step) { return !hasFilter(step, name); }))
        << name;
  }

  std::vector<std::string> backgrounds;
  bool snow = false, rain = false, fire = false, zoomed = false;
  std::set<std::string> pictures, skeletons;
  std::vector<std::string> camera, actor;
  for (const GamePlayScreenState& step : steps) {
    ASSERT_TRUE(step.sceneBackgroundUrl);
    if (backgrounds.empty() || backgrounds.back() != *step.sceneBackgroundUrl)
      backgrounds.push_back(*step.sceneBackgroundUrl);
    snow = snow || step.weather.isWeatherSnow;
    rain = rain || step.weather.isWeatherRain;
    fire = fire || step.weather.isWeatherFire;
    zoomed = zoomed || (step.sceneHasNPC && step.npcZoom);
    for (const GamePlayScreenState::Character& character : *step.characters) {
      if (!character.isAnimation) pictures.insert(character.mediaUrl);
      if (character.isAnimation && character.asset) skeletons.insert(character.characterName);
    }
    const auto describe = [](const auto& list, std::vector<std::string>& into) {
      if (!list) return;
      for (const GameContent::CameraEffect& effect : *list) {
        const GameContent::CameraEffectParams params = effect.params.value_or(GameContent::CameraEffectParams{});
        into.push_back(effect.action + " " + params.direction + " " + params.speed + " " + params.seconds + " " +
                       params.percent);
      }
    };
    describe(step.cameraEffects, camera);
    describe(step.npcAnimEffects, actor);
  }
  EXPECT_EQ(backgrounds.size(), 2u);
  EXPECT_TRUE(snow && rain && fire);
  EXPECT_TRUE(zoomed);
  EXPECT_EQ(pictures.size(), 2u); // one picture character, two emotions
  EXPECT_EQ(skeletons, std::set<std::string>{"Noel"});
  EXPECT_EQ(camera, (std::vector<std::string>{"move left_to_right slow  100%", "wait   2s 100%", "zoom  fast  120%"}));
  EXPECT_EQ(actor, (std::vector<std::string>{"appear from_left fast  100%", "disappear to_right   100%"}));
}
