/*
 * Drives the chapter title screen through faked story callbacks and checks what the player sees
 * and where navigation leads. The fixture builds one scene with a host screen, the title canvas, a
 * play host and the loading panel. An opening goes through BackStackManager, and with a valid
 * story id the screen then starts a chapter on FakeStory. FakeStory keeps the callbacks of that
 * start, and a test fires them in whatever order it wants to try. Screen changes are animated, so
 * tests let the scene settle after a push or pop before they look at the stack.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/AssetCache.h"
#include "core/Config.h"
#include "core/LocalizationManager.h"
#include "core/Utils.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/ChapterTitleScreen.h"
#include "player/GamePlayCanvas.h"
#include "story/GameDataWrapper.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "ui/BackStackManager.h"
#include "ui/LoadingPanel.h"

using namespace fk;
using Params = std::vector<std::string>;

namespace {

// The story engine as the title screen sees it: a start is written down, and the test delivers its callbacks.
class FakeStory final : public GameDataWrapper {
public:
  // Nothing is called back from here; the callbacks wait until a test fires them. A second start
  // overwrites the first one's callbacks, so the helpers below always reach the latest start.
  void StartChapter(int chapterId, ChapterInitCallback onInit, DataLoadedCallback onLoaded, ProgressCallback progress,
                    LoadErrorCallback onError, bool history, bool ignoreIfSame) override {
    ++starts;
    askedChapter = chapterId;
    askedHistory = history;
    askedIgnoreIfSame = ignoreIfSame;
    init = std::move(onInit);
    loaded = std::move(onLoaded);
    onProgress = std::move(progress);
    error = std::move(onError);
  }
  std::string GetGameMode() const override { return mode; }

  // Uses the story id held in currentGameId, so what comes back carries the id the screen asked
  // for. Like the other helpers it needs an earlier StartChapter, because the callback members
  // have nothing to call until then.
  void Content(int chapterId, const std::string& slug, const std::string& title) {
    init(ChapterInitInfo(currentGameId, chapterId, slug, title), 25);
  }
  void FilesIn() { loaded(); }
  void Progress(int i, int n) { onProgress("https://cdn.example/f.png", i, n); }
  void Fail() { error(3); }

  int starts = 0;
  // Begins at -1 because 0 is a chapter id the tests expect to be asked for.
  int askedChapter = -1;
  // This flag and the next begin as the opposite of what the screen should pass, so a start that
  // left them unset would fail the parameter test.
  bool askedHistory = false;
  bool askedIgnoreIfSame = true;
  std::string mode = "classic";
  ChapterInitCallback init;
  DataLoadedCallback loaded;
  ProgressCallback onProgress;
  LoadErrorCallback error;
};

class HostScreen : public CustomCanvasSceneObject {
public:
  std::string ScreenName() const override { return "HostScreen"; }
};

// The play host, writing down what it was handed.
class RecordingPlayHost : public GamePlayCanvas {
public:
  // Refers to the fixture's own list, so tests can read what was handed over without reaching into
  // this component.
  explicit RecordingPlayHost(std::vector<Params>& opened) : opened_(opened) {}
  std::string ScreenName() const override { return "GamePlayCanvas"; }
  void OnScreenInit(const Params& parameters) override {
    opened_.push_back(parameters);
    // The real initialization still runs after the recording, so the handover is tried against the
    // play host's own code and not just against a recorder.
    GamePlayCanvas::OnScreenInit(parameters);
  }

private:
  std::vector<Params>& opened_;
};

// The title screen over a host screen, with the play host, the loading panel and the app's background beside it;
// the real English texts; the package's pictures stand in for downloads.
class ChapterTitleTest : public ::testing::Test {
protected:
  // A tenth of a second longer than the screen animation, so one Settle outlasts a push or a pop.
  static constexpr double kSettle = CustomCanvasSceneObject::ANIMATE_TIME + 0.1;

  ChapterTitleTest() : app(engine::AppSettings{"fenkaria-test", dir.Path(), FK_PACKAGE_DIR}) {
    Utils::SetLocale("en-US");
    LocalizationManager::Instance().LoadDictionary(std::nullopt);
    BackStackManager::CreateBlocker(scene);
    background = &scene.CreateObject("AppBackgroundCanvas");
    background->AddComponent<engine::ui::Canvas>();
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Object& hostObject = scene.CreateObject("HostScreen", canvas);
    engine::ui::RectTransform::Of(scene.CreateObject("Content", &hostObject)).sizeDelta = {1080, 1920};
    host = &hostObject.AddComponent<HostScreen>();
    // Adding the canvas component also gives it its title screen, which is why titleScreen can be
    // read a few lines further down.
    title = &scene.CreateObject("ChapterTitleCanvas", canvas).AddComponent<ChapterTitleCanvas>();
    scene.CreateObject("GamePlayCanvas", canvas).AddComponent<RecordingPlayHost>(handedOver);
    loading = &LoadingPanel::Create(scene, canvas);
    panel = title->titleScreen.Get();
    // The fake has to be in place before the first opening, since that is when the screen asks its
    // engine for a chapter.
    panel->gameWrapper = &story;
    panel->backgroundCanvas = background;
    // The host forms the bottom of the stack, so closing the title screen has a screen to go back
    // to.
    Nav().PushScene(host, false, {});
    Settle();
  }

  BackStackManager& Nav() { return BackStackManager::Instance(); }
  void Settle() { scene.RunFor(kSettle); }
  // Pushes the instance created last, which is `title` unless a test adds another canvas.
  void Open(const Params& parameters) {
    Nav().PushScene(ChapterTitleCanvas::Instance(), true, parameters);
    Settle();
  }
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (CustomCanvasSceneObject* s : Nav().Screens()) names.push_back(s->ScreenName());
    return names;
  }
  // Paths are relative to the title screen's object. A missing part is recorded as a test failure,
  // and the canvas object is returned in its place so that the reference stays valid.
  engine::Object& Part(const char* path) {
    engine::Object* object = title->GetObject().Find(std::string("ChapterTitleScreen/") + path);
    EXPECT_NE(object, nullptr) << path;
    return object ? *object : title->GetObject();
  }
  // Dereferences the component without a check, so the path must name an object that carries a T.
  template <class T> T& PartOf(const char* path) { return *Part(path).GetComponent<T>(); }
  std::string TextOf(const char* path) { return PartOf<engine::ui::Text>(path).text; }
  float BarWidth() { return engine::ui::RectTransform::Of(Part("ProgressHolder/ProgressBar")).sizeDelta.x; }
  std::vector<engine::Color> DotColors() {
    std::vector<engine::Color> colors;
    for (const char* dot : {"Dots/Dot1", "Dots/Dot2", "Dots/Dot3"})
      colors.push_back(PartOf<engine::ui::Image>(dot).color);
    return colors;
  }

  static inline const engine::Color kBlack{0, 0, 0, 1};
  static inline const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

  // Has to stay ahead of app: members are initialized in declaration order, and app's settings
  // take this directory's path.
  test::TempDir dir;
  engine::App app;
  engine::Scene scene;
  FakeStory story;
  engine::Object* background = nullptr;
  engine::Object* canvas = nullptr;
  HostScreen* host = nullptr;
  ChapterTitleCanvas* title = nullptr;
  ChapterTitleScreen* panel = nullptr;
  LoadingPanel* loading = nullptr;
  std::vector<Params> handedOver;
};

TEST_F(ChapterTitleTest, BothStartHiddenAndHoldTheLatestInstance) {
  EXPECT_EQ(ChapterTitleCanvas::Instance(), title);
  EXPECT_EQ(ChapterTitleScreen::Instance(), panel);
  EXPECT_FALSE(title->GetObject().ActiveSelf());
  EXPECT_FALSE(panel->GetObject().ActiveSelf());
  EXPECT_FALSE(Part("ChatModePanel").ActiveSelf());
  EXPECT_FALSE(Part("OfflineText").ActiveSelf());

  // Creating the second canvas is enough to move both Instance() values on; it is not opened here.
  auto& second = scene.CreateObject("ChapterTitleCanvas2", canvas).AddComponent<ChapterTitleCanvas>();
  EXPECT_EQ(ChapterTitleCanvas::Instance(), &second);
  EXPECT_EQ(ChapterTitleScreen::Instance(), second.titleScreen.Get());
  EXPECT_TRUE(title->GetObject().IsAlive()); // the earlier one stays
}

TEST_F(ChapterTitleTest, TheParametersNameTheStoryChapterAndMode) {
  // Parameters are read by position: story id, title, chapter id, an entry that affects nothing
  // checked here, and the restart option. Lists may be shorter, and missing entries count as
  // empty.
  const struct {
    Params parameters;
    int gameId;
    int chapterId;
    // The option reaches the engine exactly as given. The chat panel is pickier: the MATCH and
    // EVENT rows open it, while "match" is passed on but leaves it hidden.
    std::string option;
    bool chatPanel;
    bool started = true; // without a story id there is nothing to ask for: the panel shows it cannot load
  } cases[] = {
      {{"42", "Title", "", "", ""}, 42, 0, "", false},
      {{"42", "Title", "12", "anything", "MATCH"}, 42, 12, "MATCH", true},
      {{"9", "Title", "0", "", "EVENT"}, 9, 0, "EVENT", true},
      {{"9", "Title", "3", "", "RC"}, 9, 3, "RC", false},
      {{"9", "Title", "3", "", "match"}, 9, 3, "match", false},
      {{"9", "Title", "3"}, 9, 3, "", false},
      {{"9", "Title", "3 "}, 9, 0, "", false}, // a chapter id not a whole number counts as empty
      {{"x9", "Title", "3"}, 0, 0, "", false, false},
      {{}, 0, 0, "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.parameters));
    // The counter runs on across the cases, so each one compares against its value just before the
    // opening.
    const int starts = story.starts;
    Open(c.parameters);
    EXPECT_EQ(Nav().PeekScene(), title);
    EXPECT_TRUE(panel->GetObject().ActiveInHierarchy());
    EXPECT_EQ(story.starts, starts + (c.started ? 1 : 0));
    EXPECT_EQ(Part("OfflineText").ActiveSelf(), !c.started);
    if (c.started) {
      EXPECT_EQ(story.GetGameID(), c.gameId);
      EXPECT_EQ(story.restartOption, c.option);
      EXPECT_EQ(story.askedChapter, c.chapterId);
      EXPECT_TRUE(story.askedHistory);
      EXPECT_FALSE(story.askedIgnoreIfSame);
    }
    EXPECT_EQ(Part("ChatModePanel").ActiveSelf(), c.chatPanel);
    // The empty parameter list has no title to index, and the screen is expected to show an empty
    // one.
    const std::string shown = c.parameters.size() > 1 ? c.parameters[1] : "";
    EXPECT_EQ(TextOf("StoryTitle"), shown);
    EXPECT_EQ(TextOf("StoryTitleShadow"), shown);
    // Closing before the next case means that every row opens the same panel afresh, on top of the
    // host alone.
    Nav().PopScene();
    Settle();
    EXPECT_FALSE(panel->GetObject().ActiveSelf());
  }
}

TEST_F(ChapterTitleTest, ProgressShowsTheCountAndAWholeNumberWidth) {
  Open({"42", "Title", "", "", ""});
  // The width is 2830 x i / n with the fraction dropped: 3/4 gives 2122.5 and so 2122, 1/3 gives
  // 943.3 and so 943. Row order matters, because the two rows with nothing to count expect the
  // text and width left by the row above them. In the last row 2830 x i is far beyond a 32-bit
  // int, so a product taken in int would overflow.
  const struct {
    int i, n;
    std::string text;
    float width;
  } cases[] = {
      {3, 4, "Loading (3/4)", 2122},
      {0, 0, "Loading (3/4)", 2122}, // nothing to count: unchanged
      {2, -1, "Loading (3/4)", 2122},
      {1, 3, "Loading (1/3)", 943},
      {4, 4, "Loading (4/4)", 2830},
      {0, 7, "Loading (0/7)", 0},
      {9, 4, "Loading (9/4)", 2830}, // never past the full bar
      {2147483647, 2147483647, "Loading (2147483647/2147483647)", 2830},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "/" + std::to_string(c.n));
    story.Progress(c.i, c.n);
    EXPECT_EQ(TextOf("ProgressText"), c.text);
    EXPECT_EQ(BarWidth(), c.width);
  }
  // The bar's units fit the screen between margins.
  const engine::Rect holder = engine::ui::RectTransform::Of(Part("ProgressHolder")).WorldRect();
  // A full bar of 2830 units is more than the 1080 the screen is wide, so the check is made on the
  // holder's world rectangle and not in the bar's own units.
  EXPECT_GT(holder.x, 0);
  EXPECT_LT(holder.x + holder.width, 1080);
}

TEST_F(ChapterTitleTest, MovesOnOnlyWithBothTheContentAndTheFilesInEitherOrder) {
  for (bool filesFirst : {true, false}) {
    SCOPED_TRACE(filesFirst ? "files first" : "content first");
    handedOver.clear();
    // The previous pass ended on the play host, so the stack is brought back to the host screen
    // alone.
    Nav().ReplaceAllScenes(host, {});
    Settle();
    // The loading panel is put up first, so that its disappearance can be traced to the files
    // arriving.
    loading->ShowLoading(true, true, true);
    Open({"42", "Title", "0", "", "MATCH"});
    if (filesFirst) {
      story.FilesIn();
      EXPECT_FALSE(loading->IsLoading());
      EXPECT_TRUE(panel->isDataFinished);
    } else {
      story.Content(31, "The Ferry", "Walk to the Ferry");
      EXPECT_EQ(TextOf("ChapterTitle"), "The Ferry");
      EXPECT_EQ(TextOf("ChapterTitleShadow"), "The Ferry");
      EXPECT_EQ(TextOf("ChapterDescription"), "Walk to the Ferry");
      EXPECT_EQ(TextOf("ChapterDescriptionShadow"), "Walk to the Ferry");
    }
    // Gives a move made too early the time to happen before the stack is checked.
    Settle();
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HostScreen", "ChapterTitleCanvas"}));
    EXPECT_TRUE(handedOver.empty());

    // Delivers whichever half the branch above left out; with both in, the screen may move on.
    filesFirst ? story.Content(31, "The Ferry", "Walk to the Ferry") : story.FilesIn();
    Settle();
    // The title canvas is replaced and not covered, so going back from the play host leads to the
    // host screen.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"HostScreen", "GamePlayCanvas"}));
    // The order handed over is story id, chapter title, chapter id, chapter slug. The title screen
    // itself shows the slug as the chapter title and the title as the description.
    EXPECT_EQ(handedOver, (std::vector<Params>{{"42", "Walk to the Ferry", "31", "The Ferry"}}));
    EXPECT_FALSE(panel->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(loading->IsLoading());
    EXPECT_FALSE(loading->imgSplashBackground->ActiveSelf());
    EXPECT_FALSE(loading->uiBlocker->ActiveSelf());
  }
}

TEST_F(ChapterTitleTest, DeveloperModeShowsTheChapterOnTheDebugText) {
  for (bool devMode : {false, true}) {
    SCOPED_TRACE(devMode);
    // The override lasts for one pass of the loop, so neither value leaks into the next pass or
    // another test.
    Config::ScopedOverride setting("devMode", devMode ? "true" : "false");
    Open({"42", "Title", "", "", ""});
    story.Content(31, "The Ferry", "Walk to the Ferry");
    EXPECT_EQ(TextOf("DebugText"), devMode ? "Game Id: 42\nChapter Id: 31\nChapter Slug: The Ferry" : "");
    Nav().PopScene();
    Settle();
  }
}

TEST_F(ChapterTitleTest, TheGameModeDecidesWhetherTheAppBackgroundStays) {
  // The comparison is exact: "Classic" and the empty mode keep the background, and "classic" is
  // the one row that hides it.
  const struct {
    std::string mode;
    bool backgroundShown;
  } cases[] = {{"sms", true}, {"chat", true}, {"", true}, {"Classic", true}, {"classic", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // An earlier case may have hidden the background, which would make the result of this one
    // meaningless.
    background->SetActive(true);
    story.mode = c.mode;
    Open({"42", "Title", "", "", ""});
    // The files arriving is the event that applies the mode, so the fake's mode has to be set
    // before this.
    story.FilesIn();
    EXPECT_EQ(background->ActiveSelf(), c.backgroundShown);
    Nav().PopScene();
    Settle();
  }
}

TEST_F(ChapterTitleTest, ALoadErrorShowsTheOfflineStateUntilTheNextOpening) {
  // Set before the opening, and expected to survive it: the name appears both in the chat panel
  // and in the offline text.
  panel->SetTopBarNpcNameAndThumb("Mia", "");
  Open({"42", "Title", "", "", "MATCH"});
  EXPECT_EQ(TextOf("ChatModePanel/Name"), "Mia");
  EXPECT_EQ(DotColors(), std::vector<engine::Color>(3, kBlack));
  // Leaves a count and a half-filled bar behind, so the later checks for an empty text and zero
  // width prove a reset.
  story.Progress(2, 4);
  story.Fail();
  EXPECT_TRUE(Part("OfflineText").ActiveSelf());
  EXPECT_EQ(TextOf("OfflineText"), "Mia is offline");
  EXPECT_EQ(DotColors(), std::vector<engine::Color>(3, kGrey));
  Settle();
  EXPECT_EQ(Nav().PeekScene(), title); // nothing retried, nothing moves on

  ASSERT_TRUE(engine::Input::For(scene).ClickObject(Part("BackButton")));
  Settle();
  EXPECT_EQ(Stack(), std::vector<std::string>{"HostScreen"});

  // The next opening starts clean, whatever the last one left.
  story.Content(31, "The Ferry", "Walk to the Ferry"); // late: ignored
  Open({"43", "Other", "", "", ""});
  EXPECT_FALSE(Part("OfflineText").ActiveSelf());
  EXPECT_EQ(DotColors(), std::vector<engine::Color>(3, kBlack));
  EXPECT_EQ(BarWidth(), 0);
  EXPECT_EQ(TextOf("ProgressText"), "");
  EXPECT_EQ(TextOf("ChapterTitle"), "");
  // The starting point of the animation: the background is opaque and both frames are still
  // transparent.
  EXPECT_EQ(PartOf<engine::ui::CanvasGroup>("Background").alpha, 1);
  EXPECT_EQ(PartOf<engine::ui::CanvasGroup>("StoryFrame").alpha, 0);
  EXPECT_EQ(PartOf<engine::ui::CanvasGroup>("ChapterFrame").alpha, 0);
  EXPECT_FALSE(panel->isDataFinished || panel->isAnimFinished);
}

TEST_F(ChapterTitleTest, CallbacksAfterTheScreenClosedOrWentAwayChangeNothing) {
  story.mode = "classic";
  Open({"42", "Title", "", "", ""});
  // Shown on purpose: a late "files in" that still worked would hide it, just as in "classic" mode
  // it would hide the background.
  loading->ShowLoading(true, false, false);
  Nav().PopScene();
  Settle();
  ASSERT_EQ(Stack(), std::vector<std::string>{"HostScreen"});

  // Fires every callback of the latest start, including both halves needed to move on, so a single
  // one getting through would show in the checks that follow.
  const auto deliverAll = [&] {
    story.Progress(3, 4);
    story.Content(31, "The Ferry", "Walk to the Ferry");
    story.FilesIn();
    story.Fail();
    Settle();
  };
  deliverAll();
  EXPECT_EQ(Stack(), std::vector<std::string>{"HostScreen"});
  EXPECT_TRUE(handedOver.empty());
  EXPECT_TRUE(loading->IsLoading());
  EXPECT_TRUE(background->ActiveSelf());
  EXPECT_EQ(TextOf("ProgressText"), "");
  EXPECT_EQ(TextOf("ChapterTitle"), "");
  EXPECT_FALSE(Part("OfflineText").ActiveSelf());
  EXPECT_FALSE(panel->isDataFinished || panel->isAnimFinished);

  // Opened again and then destroyed: the engine's callbacks reach nothing.
  Open({"42", "Title", "", "", ""});
  // The fake still holds the callbacks of this second start, so they now outlive the screen they
  // were made for. The panel went with the canvas, so what follows looks only at objects outside
  // it.
  scene.Destroy(title->GetObject());
  Settle();
  deliverAll();
  EXPECT_TRUE(handedOver.empty());
  EXPECT_TRUE(background->ActiveSelf());
}

class ChapterTitleCoverTest : public ChapterTitleTest {
protected:
  // The package's picture, under URLs of their own: each is a cache key of its own, served without a download.
  static std::string Packaged(const char* folder) {
    return std::string("http://127.0.0.1:9/") + folder + "/packaged_sample.png";
  }
  engine::ui::Image& Cover() { return PartOf<engine::ui::Image>("Cover"); }
  // Gives 0 both for a sprite that is not in the cache and for one that is kept there with no
  // users.
  int CachedReferences(const std::string& url) {
    auto& sprites = AssetCache::Instance().sprites;
    const auto it = sprites.find(Utils::UrlAsKey(url));
    return it == sprites.end() ? 0 : it->second.refCnt;
  }
};

TEST_F(ChapterTitleCoverTest, ANewCoverGivesTheOlderOneBackAndAnEmptyUrlClearsIt) {
  // The picture is expected within the call itself, since no frame runs before the checks.
  title->PreloadCoverImage(Packaged("a"), 42, "The Story", "unused");
  EXPECT_EQ(TextOf("StoryTitle"), "The Story");
  EXPECT_EQ(TextOf("StoryTitleShadow"), "The Story");
  ASSERT_NE(Cover().loadedSprite, nullptr);
  EXPECT_EQ(Cover().color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(CachedReferences(Packaged("a")), 1);

  title->PreloadCoverImage(Packaged("b"), 42, "The Story", "unused");
  ASSERT_NE(Cover().loadedSprite, nullptr);
  EXPECT_EQ(Cover().loadedSprite, AssetCache::Instance().sprites.at(Utils::UrlAsKey(Packaged("b"))).sprite);
  EXPECT_EQ(CachedReferences(Packaged("a")), 0);
  EXPECT_EQ(CachedReferences(Packaged("b")), 1);

  // The title is still updated when there is no picture; the cover turns black and its hold on the
  // cached sprite is given up.
  title->PreloadCoverImage("", 42, "Other", "unused");
  EXPECT_EQ(TextOf("StoryTitle"), "Other");
  EXPECT_EQ(Cover().loadedSprite, nullptr);
  EXPECT_EQ(Cover().sprite, "");
  EXPECT_EQ(Cover().color, kBlack);
  EXPECT_EQ(CachedReferences(Packaged("b")), 0);
}

TEST_F(ChapterTitleCoverTest, ADownloadEndingAfterALaterCoverWasAskedForShowsNothing) {
  // Nothing listens on port 9: the download fails after this returns.
  title->PreloadCoverImage("http://127.0.0.1:9/late/cover.png", 42, "The Story", "");
  // Without a download still under way at this point the rest of the test would prove nothing.
  ASSERT_FALSE(AssetCache::Instance().actionDict.empty());
  title->PreloadCoverImage("", 42, "The Story", "");
  // The pending entry disappears when the download ends, which is the moment a stale result could
  // reach the cover.
  ASSERT_TRUE(test::RunUntil(scene, [] { return AssetCache::Instance().actionDict.empty(); }));
  Settle();
  EXPECT_EQ(Cover().loadedSprite, nullptr);
  EXPECT_EQ(Cover().color, kBlack);
}

} // namespace
