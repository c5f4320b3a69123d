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
#include "story/StepTranscript.h"
#include "story/records/ProgressReplies.h"
#include "support/Pump.h"
#include "support/SignedInStory.h"

using namespace fk;

namespace {

constexpr const char* kApi = "/fenkaria/native/";

class SampleContentTest : public test::SignedInStoryTest {
protected:
  // A chapter document of the content folder, by its path under the API ("games/12/play").
  GameContent::RootObject Chapter(const std::string& document) const {
    std::string text =
        test::ReadWholeFile(std::string(FK_TESTSERVER_CONTENT) + "/fenkaria/native/" + document + ".json");
    test::ReplaceAll(text, "{{server}}", server.BaseUrl());
    return GameContent::ReadChapter(text);
  }
  GameContent::RootObject Chapter(int game) const { return Chapter("games/" + std::to_string(game) + "/play"); }

  engine::http::Response Get(const std::string& url) {
    engine::http::Request request;
    request.url = url;
    request.method = "GET";
    std::optional<engine::http::Response> got;
    engine::App::Get().GetHttpClient().Send(std::move(request), [&](const engine::http::Response& r) { got = r; });
    EXPECT_TRUE(test::RunUntil(scene, [&] { return got.has_value(); })) << url;
    return got.value_or(engine::http::Response{});
  }

  // What a chat chapter showed, step by step, played on the story engine as the chat screen plays it.
  struct ChatWalk {
    std::vector<std::string> lines;          // the steps as the transcript gives them; "live" where a history ends
    std::vector<GamePlayScreenState> steps;  // the same steps
    std::vector<int> unlockedAnswerBalances; // the player's hard currency after each paid answer's unlock
  };

  // Starts the chapter as the title screen does (its history asked for) and answers every step with what the chat
  // screen would send: the next of `choices` on answers (a paid one unlocked first), `name` on an input, else the
  // step's single value. A replayed history that ends hands over to the live chapter.
  ChatWalk PlayChat(int id, const std::string& option, const std::vector<int>& choices, const std::string& name) {
    story.SetGameID(id, option);
    bool loaded = false;
    story.StartChapter(
        0, nullptr, [&] { loaded = true; }, nullptr, nullptr, true, false);
    EXPECT_TRUE(test::RunUntil(scene, [&] { return loaded; }));
    test::RunUntilIdle(scene);
    ChatWalk walk;
    std::size_t nextChoice = 0;
    GamePlayScreenState step;
    story.GetInitialGamePlayScreenState().CopyTo(step);
    for (int guard = 0; loaded && guard < 40; ++guard) {
      walk.lines.push_back(DescribeStep(story.inGameState, step));
      step.CopyTo(walk.steps.emplace_back());
      if (step.endOfChapter_Completed) {
        if (!step.fastPlayBackMode || !story.fastPlayBackNextChapter) break;
        story.SwitchToNormalChapter();
        walk.lines.push_back("live");
        story.GetInitialGamePlayScreenState().CopyTo(step);
        continue;
      }
      std::optional<GamePlayScreenState> next;
      const auto take = [&](const GamePlayScreenState& shown) { shown.CopyTo(next.emplace()); };
      if (step.sceneHasInputPanel) {
        story.SendInputString(name, take);
      } else if (step.sceneHasAnswers) {
        if (nextChoice >= choices.size()) {
          ADD_FAILURE() << "no choice scripted for " << walk.lines.back();
          break;
        }
        const int choice = choices[nextChoice++];
        const auto& values = *step.answerTextsValue;
        const auto at = std::find(values.begin(), values.end(), choice);
        if (at == values.end()) {
          ADD_FAILURE() << "no answer " << choice << " in " << walk.lines.back();
          break;
        }
        const int index = static_cast<int>(at - values.begin());
        if ((*step.answerTextsPrices)[static_cast<std::size_t>(index)] > 0) {
          const AppData::Product* product = nullptr;
          EXPECT_EQ(story.CanSendAnswer(index, choice, product), 0) << "the balance covers it: the unlock is sent";
          test::RunUntilIdle(scene);
          walk.unlockedAnswerBalances.push_back(Data().HardUserCurrency());
        }
        story.SendAnswer(choice, take);
      } else {
        const bool single = step.answerTextsValue && step.answerTextsValue->size() == 1;
        story.SendAnswer(single ? step.answerTextsValue->front() : 1, take);
      }
      test::RunUntilIdle(scene);
      if (!next) {
        ADD_FAILURE() << "no step after " << walk.lines.back();
        break;
      }
      step = std::move(*next);
    }
    return walk;
  }
  // The media unlock a chat bubble sends: the file URL of the reply, empty when none came.
  std::string UnlockMedia(const std::string& token, int price, int chapterId) {
    std::optional<std::string> unlocked;
    story.UnlockFenkaCollectionsImage(token, price, chapterId, [&](const std::string& file) { unlocked = file; });
    EXPECT_TRUE(test::RunUntil(scene, [&] { return unlocked.has_value(); })) << token;
    return unlocked.value_or("");
  }

  // The end-of-chapter save, as the play screens make it; its reply's payload.
  std::optional<SaveGameStateResponse::Payload> SaveEnd() {
    std::optional<SaveGameStateResponse::Payload> saved;
    story.SaveCurrentStateOnServer(
        false, [&](const SaveGameStateResponse::Payload& payload, const std::string&) { saved = payload; }, nullptr);
    EXPECT_TRUE(test::RunUntil(scene, [&] { return saved.has_value(); }));
    return saved;
  }
};

} // namespace

TEST_F(SampleContentTest, EveryFileOfEverySequenceIsServedAndReads) {
  for (const std::string document : {"games/12/play", "games/14/play", "games/16/play", "games/18/play",
                                     "games/matches/20/play", "games/matches/20/chapters/202/history"}) {
    SCOPED_TRACE(document);
    const GameContent::RootObject chapter = Chapter(document);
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

// Story 18, the chat sample: incoming lines (one vibrating), a narrative line, the player's lines, answers with a paid
// one, a name input, a free and a priced picture, a video and a sound, then the end, which the server completes.
TEST_F(SampleContentTest, TheChatSampleHasEveryKindOfStepAndItsUnlocksAnswer) {
  const ChatWalk walk = PlayChat(18, "", {2}, "Nico");
  EXPECT_EQ(walk.lines, (std::vector<std::string>{
                            "1/1/0 npc Jonah \"Are you still awake?\" [vibrate]",
                            "1/1/1 npc Jonah \"Look what the tide brought in.\" [media 0]",
                            "1/2/0 narrative \"A bottle on wet sand, a letter rolled up inside.\"",
                            "1/2/1 me \"Where did you find it?\"",
                            "1/3/0 npc Jonah \"Under the old pier. Do you want to see the letter?\"",
                            "1/3/1 answers 1:\"Show me.\" 2:\"Read it to me first (10)\" (10)",
                            "1/4/0 npc Jonah \"Before I do: what should I call you?\"",
                            "1/4/1 input username \"Mara\"",
                            "1/5/0 npc Jonah \"Here it is, Nico. It is addressed to you.\" [media 8]",
                            "1/5/1 npc Jonah \"And the waves, right now.\" [media 0]",
                            "1/6/0 npc Jonah \"Hear that? The gulls are up already.\" [media 0]",
                            "1/6/1 me \"Goodnight, Jonah. Keep the letter safe.\"",
                            "1/6/1 end",
                        }));
  EXPECT_EQ(story.GetGameMode(), "chat");
  EXPECT_EQ(walk.unlockedAnswerBalances, std::vector<int>{20}); // 30, less the answer's 10
  EXPECT_EQ(server.RequestsTo(std::string(kApi) + "games/18/chapters/180/unlock/choice").size(), 1u);
  ASSERT_FALSE(walk.steps.empty());
  EXPECT_EQ(walk.steps[0].events_vibrationPlan, "0,200,25,100,25,200,25");
  EXPECT_EQ(walk.steps[0].npcSmsFace, server.BaseUrl() + "/cdn/actors/jonah/jonah_thumb.png");

  // Each media event: its kind, its file served with that kind's type, and for the priced picture the unlock's reply
  // naming the full picture in place of the preview.
  struct Media {
    std::string kind, token, url, type;
    int price;
  };
  std::vector<Media> media;
  for (const GamePlayScreenState& step : walk.steps) {
    const char* kind = step.events_hasImage   ? "image"
                       : step.events_hasVideo ? "video"
                       : step.events_hasSound ? "sound"
                                              : nullptr;
    if (kind)
      media.push_back({kind, step.events_collectionToken, step.events_collectionUrl, "", step.events_collectionPrice});
  }
  const std::string cdn = server.BaseUrl() + "/cdn/chat/18/";
  ASSERT_EQ(media.size(), 4u);
  const Media expected[] = {{"image", "tide-photo", cdn + "tide.png", "image/png", 0},
                            {"image", "tide-letter", cdn + "letter_locked.png", "image/png", 8},
                            {"video", "tide-waves", cdn + "waves.mp4", "video/mp4", 0},
                            {"sound", "tide-gulls", cdn + "gull.wav", "audio/wav", 0}};
  for (std::size_t i = 0; i < media.size(); ++i) {
    SCOPED_TRACE(expected[i].token);
    EXPECT_EQ(media[i].kind, expected[i].kind);
    EXPECT_EQ(media[i].token, expected[i].token);
    EXPECT_EQ(media[i].url, expected[i].url);
    EXPECT_EQ(media[i].price, expected[i].price);
    const engine::http::Response file = Get(media[i].url);
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.HeaderValues("Content-Type"), std::vector<std::string>{expected[i].type});
    std::string error;
    if (expected[i].kind == "image") {
      EXPECT_TRUE(engine::gfx::DecodeImage(file.body, &error)) << error;
    }
    if (expected[i].kind == "sound") {
      EXPECT_TRUE(file.body.starts_with("RIFF") && file.body.substr(8, 4) == "WAVE");
    }
  }

  const std::string unlocked = UnlockMedia(media[1].token, media[1].price, 180);
  EXPECT_EQ(unlocked, cdn + "letter.png");
  EXPECT_EQ(Data().HardUserCurrency(), 22);
  const auto unlocks = server.RequestsTo(std::string(kApi) + "games/18/chapters/180/unlock/media");
  ASSERT_EQ(unlocks.size(), 1u);
  EXPECT_EQ(unlocks[0].body, R"({"token":"tide-letter"})");
  std::string error;
  EXPECT_TRUE(engine::gfx::DecodeImage(Get(unlocked).body, &error)) << error;

  // The end is saved and the server completes the chapter, with no next one.
  const std::optional<SaveGameStateResponse::Payload> saved = SaveEnd();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->is_completed);
  EXPECT_FALSE(saved->is_next_chapter);
  EXPECT_TRUE(Reports().empty());
}

// Match 20: its start asks for the previous chapter's history, replays it at once with the answer given then, and
// hands over to the live chapter, whose paid answer and priced picture unlock through the match's endpoints.
TEST_F(SampleContentTest, TheMatchSampleReplaysItsHistoryThenGoesOnLive) {
  const ChatWalk walk = PlayChat(20, "MATCH", {2}, "");
  EXPECT_EQ(walk.lines, (std::vector<std::string>{
                            "1/1/0 npc Ines \"Hi! We matched, so I am saying hello.\" [fast]",
                            "1/1/1 me \"Hello, Ines.\" [fast]",
                            "1/2/0 npc Ines \"Do you like the sea?\" [fast]",
                            "1/2/1 me \"I am more of a mountain person.\" [fast]",
                            "1/3/0 npc Ines \"Talk tomorrow, then.\" [fast]",
                            "1/3/1 me \"Tomorrow.\" [fast]",
                            "1/3/1 end [fast]",
                            "live",
                            "1/1/0 npc Ines \"Good morning, mountain person!\"",
                            "1/1/1 npc Ines \"I found a postcard of the sea for you.\" [media 5]",
                            "1/2/0 answers 1:\"It is beautiful.\" 2:\"Send me one every day (10)\" (10)",
                            "1/3/0 npc Ines \"Deal. See you tonight.\"",
                            "1/3/1 me \"See you tonight.\"",
                            "1/3/1 end",
                        }));
  EXPECT_EQ(story.GetGameType(), "MATCH");
  EXPECT_EQ(story.inGameState.chapter_id, 202);
  const std::string match = std::string(kApi) + "games/matches/20/";
  EXPECT_EQ(server.RequestsTo(match + "play").size(), 1u);
  EXPECT_EQ(server.RequestsTo(match + "chapters/202/history").size(), 1u);
  EXPECT_EQ(walk.unlockedAnswerBalances, std::vector<int>{20});
  EXPECT_EQ(server.RequestsTo(match + "chapters/202/unlock/choice").size(), 1u);

  // The live chapter's one media event: the postcard, priced.
  const auto withMedia = std::find_if(walk.steps.begin(), walk.steps.end(),
                                      [](const GamePlayScreenState& step) { return step.events_hasImage; });
  ASSERT_NE(withMedia, walk.steps.end());
  const GamePlayScreenState& postcard = *withMedia;
  EXPECT_FALSE(postcard.fastPlayBackMode);
  EXPECT_EQ(postcard.events_collectionToken, "ines-postcard");
  EXPECT_EQ(postcard.events_collectionPrice, 5);
  EXPECT_EQ(Get(postcard.events_collectionUrl).status, 200);
  const std::string unlocked = UnlockMedia(postcard.events_collectionToken, postcard.events_collectionPrice, 202);
  EXPECT_EQ(unlocked, server.BaseUrl() + "/cdn/chat/20/postcard.png");
  EXPECT_EQ(server.RequestsTo(match + "chapters/202/unlock/media").size(), 1u);
  std::string error;
  EXPECT_TRUE(engine::gfx::DecodeImage(Get(unlocked).body, &error)) << error;

  const std::optional<SaveGameStateResponse::Payload> saved = SaveEnd();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->is_completed);
  EXPECT_EQ(server.RequestsTo(match + "chapters/202/save").size(), 1u);
  EXPECT_TRUE(Reports().empty());
}
