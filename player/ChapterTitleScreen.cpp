/*
 * Lays out the title panel in code and carries a chapter start from its opening to the play
 * screen. CustomInit has to come first for an opening, since it lowers the two flags that the
 * engine's callbacks raise. The chapter's texts and the end of the loading may arrive in either
 * order, and whichever comes second calls GoToNextScreen. The engine callbacks do nothing while
 * the panel is hidden, so a late one cannot navigate. Pictures arrive on their own path, through
 * ShowPicture, and the handover does not wait for them.
 */
#include "player/ChapterTitleScreen.h"

#include <algorithm>
#include <cstdint>

#include "core/AssetCache.h"
#include "core/AudioManager.h"
#include "core/Config.h"
#include "core/LocalizationManager.h"
#include "core/Utils.h"
#include "engine/BindToOwner.h"
#include "engine/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "player/ChapterTitleCanvas.h"
#include "player/GamePlayCanvas.h"
#include "story/GameDataWrapper.h"
#include "ui/BackStackManager.h"
#include "ui/LoadingPanel.h"
#include "ui/PopupLayout.h"

namespace fk {

namespace {

using engine::Object;
using engine::ui::CanvasGroup;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

using engine::Color;
using engine::Vec2;

constexpr Color kBackgroundColor = Color::FromBytes(18, 16, 26);
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Positive y points up, so this moves the shadow 4 units right and 4 down.
constexpr Vec2 kShadowOffset{4, -4};
constexpr Vec2 kMiddle{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0};

// Replaces every occurrence. The search goes on behind the inserted value, so a value that itself
// contains the placeholder is not expanded again: with the placeholder at 8 and the value "12",
// the next search starts at 10. The placeholder must not be empty, since an empty one matches
// everywhere and the loop would not end.
std::string Fill(std::string text, const std::string& placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

std::string Localized(const char* key) { return LocalizationManager::Instance().GetValueForKey(key); }

// For pictures that must let clicks through. The background and the back button add their Image
// directly, because they have to receive clicks.
Image& AddImage(Object& object, Color color) {
  auto& image = object.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

void AddShadowedText(engine::Scene& scene, Object& parent, const std::string& name, Vec2 size, Vec2 position,
                     int fontSize, bool bold, ChapterTitleScreen::ShadowedText& into) {
  // The shadow is placed before the front text, so the front text is the later sibling and lies
  // over it.
  const std::string shadowName = name + "Shadow";
  Text& back = popup::AddLabel(
      popup::Place(scene, parent, shadowName.c_str(), kMiddle, kMiddle, size, position + kShadowOffset), fontSize);
  back.color = kBlack;
  Text& front = popup::AddLabel(popup::Place(scene, parent, name.c_str(), kMiddle, kMiddle, size, position), fontSize);
  front.color = kWhite;
  back.bold = front.bold = bold;
  into.text = &front;
  into.shadow = &back;
}

// A decoration shown through its group; the opening keeps it transparent.
CanvasGroup& AddFrame(engine::Scene& scene, Object& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size,
                      Vec2 position) {
  Object& frame = popup::Place(scene, parent, name, anchorMin, anchorMax, size, position);
  AddImage(frame, kWhite).sprite = "popup_panel";
  return frame.AddComponent<CanvasGroup>();
}

// A downloaded picture shown before gives its reference back to the cache.
void ReleaseDownloaded(Image& image) { AssetCache::GiveBack(image.loadedSprite); }

} // namespace

void ChapterTitleScreen::ShadowedText::Set(const std::string& value) {
  if (text) text->text = value;
  if (shadow) shadow->text = value;
}

// The parts must exist before they can be hidden, so Build runs ahead of the calls below.
// CustomInit does not switch the panel on; the screen that owns it does.
void ChapterTitleScreen::OnCreated() {
  SceneSingleton::OnCreated();
  Build();
  GetObject().SetActive(false);
  ShowChatModePanel(false);
  if (txtOffline) txtOffline->GetObject().SetActive(false);
}

void ChapterTitleScreen::Build() {
  engine::Scene& scene = GetScene();
  Object& panel = GetObject();
  RectTransform& rect = RectTransform::Of(panel);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.sizeDelta = {0, 0};

  Object& background = popup::Fill(scene, panel, "Background");
  background.AddComponent<Image>().color = kBackgroundColor; // takes the clicks meant for the screens beneath
  backgroundGroup = &background.AddComponent<CanvasGroup>();

  // Anchored to the upper half of the panel. A negative size is taken off the anchored area: the
  // cover is 120 narrower and 240 lower than that half. StoryFrame uses the same anchors and
  // position with 20 less taken off each way, so it shows around the cover.
  Object& cover = popup::Place(scene, panel, "Cover", {0, 0.5f}, {1, 1}, {-120, -240}, {0, -40});
  Image& coverImage = AddImage(cover, kBlack);
  coverImage.preserveAspect = true;
  imgCover = &coverImage;
  storyFrameGroup = &AddFrame(scene, panel, "StoryFrame", {0, 0.5f}, {1, 1}, {-100, -220}, {0, -40});

  AddShadowedText(scene, panel, "StoryTitle", {1000, 120}, {0, -110}, 64, true, txtStoryTitle);
  chapterFrameGroup = &AddFrame(scene, panel, "ChapterFrame", kMiddle, kMiddle, {1020, 330}, {0, -330});
  AddShadowedText(scene, panel, "ChapterTitle", {1000, 100}, {0, -240}, 52, true, txtChapterTitle);
  AddShadowedText(scene, panel, "ChapterDescription", {960, 160}, {0, -390}, 40, false, txtChapterDescription);

  txtOffline = &popup::AddLabel(popup::Place(scene, panel, "OfflineText", kBottom, kBottom, {960, 80}, {0, 420}), 40);
  txtOffline->color = Color::FromBytes(255, 120, 120);
  txtProgress = &popup::AddLabel(popup::Place(scene, panel, "ProgressText", kBottom, kBottom, {960, 60}, {0, 320}), 36);
  txtProgress->color = kWhite;

  Object& dotRow = popup::Place(scene, panel, "Dots", kBottom, kBottom, {120, 24}, {0, 250});
  for (std::size_t i = 0; i < dots.size(); ++i) {
    const std::string name = "Dot" + std::to_string(i + 1);
    // The index is cast to float before 1 is taken off, because an unsigned 0 - 1 would wrap
    // around. The dots stand at x = -40, 0 and 40.
    Object& dot =
        popup::Place(scene, dotRow, name.c_str(), kMiddle, kMiddle, {20, 20}, {40.0f * (static_cast<float>(i) - 1), 0});
    dots[i] = &AddImage(dot, kBlack);
  }

  // The bar is laid out in its own units, kProgressBarWidth wide, and scaled down to fit between the margins.
  Object& holder = popup::Place(scene, panel, "ProgressHolder", kBottom, kBottom,
                                {static_cast<float>(kProgressBarWidth), 60}, {0, 170});
  // On the panel the full bar measures 2830 * 0.3 = 849 units.
  RectTransform::Of(holder).localScale = {kProgressBarScale, kProgressBarScale, 1};
  AddImage(holder, Color::FromBytes(60, 56, 72));
  Object& bar = popup::Place(scene, holder, "ProgressBar", {0, 0.5f}, {0, 0.5f}, {0, 60});
  RectTransform& barRect = RectTransform::Of(bar);
  // With the pivot on the left edge, a growing width extends the bar to the right only; OnProgress
  // changes nothing but the width.
  barRect.pivot = {0, 0.5f};
  AddImage(bar, Color::FromBytes(236, 72, 128));
  progressBar = &barRect;

  Object& top = popup::Place(scene, panel, "ChatModePanel", {0, 1}, {1, 1}, {0, 180});
  // The pivot at the top edge makes the 180 units of height hang down from the top of the panel.
  RectTransform::Of(top).pivot = {0.5f, 1};
  AddImage(top, kWhite).sprite = "title_bar_background";
  chatModePanel = &top;
  Object& thumb = popup::Place(scene, top, "Thumb", {0, 0.5f}, {0, 0.5f}, {130, 130}, {250, 0});
  imgNpcThumb = &AddImage(thumb, kWhite);
  imgNpcThumb->preserveAspect = true;
  // Stretched over the bar less 360 units and shifted 150 to the right, which leaves the left side
  // to the thumbnail.
  Object& name = popup::Place(scene, top, "Name", {0, 0}, {1, 1}, {-360, 0}, {150, 0});
  txtNpcName = &popup::AddLabel(name, 44);
  txtNpcName->alignment = engine::ui::TextAnchor::MiddleLeft;
  txtNpcName->color = kWhite;

  Object& debug = popup::Place(scene, panel, "DebugText", {0, 1}, {0, 1}, {700, 200}, {30, -200});
  RectTransform::Of(debug).pivot = {0, 1};
  txtDebug = &popup::AddLabel(debug, 28);
  txtDebug->alignment = engine::ui::TextAnchor::UpperLeft;
  txtDebug->color = kWhite;

  Object& back = popup::Place(scene, panel, "BackButton", {0, 1}, {0, 1}, {120, 120}, {30, -30});
  RectTransform::Of(back).pivot = {0, 1};
  // Not made with AddImage, which would turn off the raycast target and leave the button without
  // clicks.
  back.AddComponent<Image>().sprite = "back_arrow";
  back.AddComponent<engine::ui::Button>().onClick.Add(*this, [this] { OnBackPressed(); });
}

GameDataWrapper& ChapterTitleScreen::Story() const { return gameWrapper ? *gameWrapper : GameDataWrapper::Instance(); }

// Also false when a parent is inactive, so hiding the whole screen is enough to mute the
// callbacks.
bool ChapterTitleScreen::IsShown() const { return GetObject().ActiveInHierarchy(); }

// Leaves the cover and the picture request counters alone, so a cover asked for before this call
// still arrives. The option is not read.
void ChapterTitleScreen::CustomInit(int gameId, const std::string& storyTitle, int chapterId, const std::string&) {
  currentGameId = gameId;
  currentChapterId = chapterId;
  currentGameTitle = storyTitle;
  currentChapterSlugText.clear();
  startTick = GetScene().Time();
  if (txtOffline) txtOffline->GetObject().SetActive(false);
  SetDotsColor(false);
  // The position is recorded at the first opening only; a cover moved later does not change the
  // base.
  if (firstInit && imgCover) {
    firstInit = false;
    coverBasePosition = imgCover->GetRectTransform()->anchoredPosition;
  }
  if (progressBar) progressBar->sizeDelta.x = 0;
  SetStoryTitle(storyTitle);
  txtChapterTitle.Set("");
  txtChapterDescription.Set("");
  if (txtProgress) txtProgress->text.clear();
  if (txtDebug) txtDebug->text.clear();
  if (backgroundGroup) backgroundGroup->alpha = 1;
  if (storyFrameGroup) storyFrameGroup->alpha = 0;
  if (chapterFrameGroup) chapterFrameGroup->alpha = 0;
  // Flags left over from an earlier opening would let the first callback of this one move on by
  // itself.
  isDataFinished = false;
  isAnimFinished = false;
}

void ChapterTitleScreen::SetStoryTitle(const std::string& title) { txtStoryTitle.Set(title); }

void ChapterTitleScreen::ShowChatModePanel(bool show) {
  if (chatModePanel) chatModePanel->SetActive(show);
}

void ChapterTitleScreen::ShowPicture(Image* image, int& latestRequest, const std::string& url, int expirationDays) {
  // Counted up before the early returns, so that an empty URL also cancels a running download:
  // picture A is request 1, the empty URL is request 2, and when A arrives 1 no longer equals 2.
  // The callback refers to the counter, a member of this panel, and is therefore bound to the
  // panel's life.
  const int request = ++latestRequest;
  if (!image) return;
  if (url.empty()) {
    ReleaseDownloaded(*image);
    image->sprite.clear();
    image->color = kBlack;
    return;
  }
  const std::string key = Utils::UrlAsKey(url);
  // Shown whatever the download's outcome: a missing file is the cache's to report.
  AssetCache::Instance().EnqueueOneResAndWait(
      key, url,
      engine::BindToOwner(*this,
                          [this, target = engine::Ref<Image>(image), &latestRequest, request, key](bool) {
                            Image* shown = target.Get();
                            if (!shown || request != latestRequest) return; // a later picture was asked for
                            // Given back before the load, while the image still holds the previous
                            // picture.
                            ReleaseDownloaded(*shown);
                            AssetCache::Instance().LoadSpriteIntoImage(shown, key, nullptr, false);
                            // The colour tints the sprite: under the initial black the picture
                            // would not be seen, under white it keeps its own colours.
                            shown->color = kWhite;
                          }),
      expirationDays);
}

// Cover and thumbnail have separate counters, so asking for one does not cancel the other.
void ChapterTitleScreen::LoadCover(const std::string& url) {
  ShowPicture(imgCover.Get(), coverRequest_, url, Config::GetInt("assets_expiration_days_game_assets"));
}

void ChapterTitleScreen::SetTopBarNpcNameAndThumb(const std::string& name, const std::string& thumbUrl) {
  if (txtNpcName) txtNpcName->text = name;
  // Only the wording is set here; the text stays hidden until OnLoadingError.
  if (txtOffline) txtOffline->text = Fill(Localized("ACTOR_IS_OFFLINE"), "{{ actor }}", name);
  ShowPicture(imgNpcThumb.Get(), thumbRequest_, thumbUrl, Asset::kExpiryFromConfig);
}

// Raises isAnimFinished: despite its name, the flag stands for these texts having arrived, and no
// animation is waited for. The description line shows the game title. The price is not read.
void ChapterTitleScreen::OnChapterInitDataLoaded(const ChapterInitInfo& info, int) {
  if (!IsShown()) return;
  currentGameTitle = info.gameTitle;
  currentChapterId = info.chapterId;
  currentChapterSlugText = Fill(Localized("CHAPTER_SLUG"), "{{ slug }}", info.chapterSlug);
  txtChapterTitle.Set(currentChapterSlugText);
  txtChapterDescription.Set(info.gameTitle);
  if (Config::IS_DEV_MODE() && txtDebug)
    txtDebug->text = "Game Id: " + std::to_string(currentGameId) + "\nChapter Id: " + std::to_string(info.chapterId) +
                     "\nChapter Slug: " + info.chapterSlug;
  isAnimFinished = true;
  if (isDataFinished) GoToNextScreen();
}

// A total of zero or less is dropped, since it is the divisor below. For i = 3 and n = 8 the width
// is 3 * 2830 / 8 = 1061; for i = 10 it would be 3537 and is cut to 2830, and a negative i gives
// 0. The text shows both counts as they come.
void ChapterTitleScreen::OnProgress(const std::string&, int i, int n) {
  if (n <= 0 || !IsShown()) return;
  if (txtProgress)
    txtProgress->text = Localized("LOADING_IN_PROGRESS") + " (" + std::to_string(i) + "/" + std::to_string(n) + ")";
  // In 64 bits: a count near the int range must not overflow; a count beyond n fills the bar and no more.
  const std::int64_t width = static_cast<std::int64_t>(i) * kProgressBarWidth / n;
  if (progressBar) progressBar->sizeDelta.x = static_cast<float>(std::clamp<std::int64_t>(width, 0, kProgressBarWidth));
}

void ChapterTitleScreen::OnChapterStartDataLoaded() {
  if (!IsShown()) return;
  if (LoadingPanel* loading = LoadingPanel::Instance()) loading->ShowLoading(false, false, false);
  // Done before the handover below, so the play screen opens with the background already hidden.
  if (Story().GetGameMode() == "classic" && backgroundCanvas) backgroundCanvas->SetActive(false);
  isDataFinished = true;
  if (isAnimFinished) GoToNextScreen();
}

// Neither flag is touched, so if the engine still delivers its data after an error, the screen
// moves on as usual. The code is not read.
void ChapterTitleScreen::OnLoadingError(int) {
  if (!IsShown()) return;
  // Nothing is retried: the player leaves with the back button.
  if (txtOffline) txtOffline->GetObject().SetActive(true);
  SetDotsColor(true);
}

void ChapterTitleScreen::SetDotsColor(bool offline) {
  for (const auto& dot : dots)
    if (dot) dot->color = offline ? kGrey : kBlack;
}

// The strings are read by position: game id, title, chapter id, chapter text. All but the game id
// were refreshed by OnChapterInitDataLoaded; before that call the chapter text is empty.
void ChapterTitleScreen::GoToNextScreen() {
  if (!IsActiveAndEnabled() || !BackStackManager::HasInstance()) return;
  BackStackManager::Instance().ReplaceScene(
      GamePlayCanvas::Instance(), 1,
      {std::to_string(currentGameId), currentGameTitle, std::to_string(currentChapterId), currentChapterSlugText});
}

// The load itself is not cancelled here. Once the panel is hidden, IsShown turns its remaining
// callbacks away.
void ChapterTitleScreen::OnBackPressed() {
  AudioManager::Instance().PlayButtonClickedSound();
  if (BackStackManager::HasInstance()) BackStackManager::Instance().PopScene();
}

} // namespace fk
