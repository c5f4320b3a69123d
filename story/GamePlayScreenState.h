#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "story/GameContent.h"

namespace fk {

// Everything one story step shows. The scene parser builds a new one per step; the play screens keep the step before
// as their previous state to decide which panels enter or leave. A plain record; never shared between threads.
//
// Lists are held through shared pointers so that a copy shares them with its source (CopyTo is shallow) and Reset
// replaces them rather than clearing them, which leaves a copy made before intact. Null stands for "no list".
// filters, cameraEffects and npcAnimEffects are the content's own lists, never changed by readers.
class GamePlayScreenState {
public:
  struct Weather {
    bool isWeatherRain = false;
    bool isWeatherSnow = false;
    bool isWeatherFire = false;
    void Clear() { *this = Weather{}; }
    template <class V> void Fields(V& v) {
      v("isWeatherRain", isWeatherRain);
      v("isWeatherSnow", isWeatherSnow);
      v("isWeatherFire", isWeatherFire);
    }
  };

  // One actor of the step.
  class Character {
  public:
    bool isAnimation = false; // skeletal animation rather than a sprite
    std::string characterName;
    int npc_id = 0;       // index of the actor's dialog within its plan, from 0
    std::string mediaUrl; // sprite: the picture's full URL; animation: the animation name
    // Animations only: the content's own record of the actor's files, shared rather than copied.
    std::shared_ptr<const GameContent::Asset1> asset;

    static Character NewStatic(std::string characterName, int npcId, std::string pictureUrl);
    static Character NewAnimated(std::string characterName, int npcId, std::string animationName,
                                 std::shared_ptr<const GameContent::Asset1> asset);

    template <class V> void Fields(V& v) {
      v("isAnimation", isAnimation);
      v("characterName", characterName);
      v("npc_id", npc_id);
      v("mediaUrl", mediaUrl);
      if (asset) v("asset", *asset);
    }
  };

  template <class T> using List = std::shared_ptr<std::vector<T>>;
  template <class T> using ContentList = std::shared_ptr<const std::vector<T>>;

  bool isCallMode = false;
  bool isSMSMode = false;
  int npc_id = 0;
  bool sceneHasNarrative = false;
  bool sceneHasNPC = false;
  bool sceneHasMe = false;
  bool sceneHasMeThoughts = false;
  bool sceneHasAnswers = false;
  bool sceneHasInputPanel = false;
  bool sceneHasInGameShopping = false;
  List<std::string> inGameShoppingCats;
  std::string npcHeaderText;
  std::string npcHeaderTextColor;
  std::string meHeaderTextColor;
  std::string meHeaderText;
  std::string text;
  std::string gender;
  std::string npcName;
  std::string npcFace; // empty, or "voice": heard but not shown
  List<std::string> npcHiddenFaces;
  bool npcZoom = false;
  std::optional<std::string> npcCallerFace; // kept by Reset
  std::optional<std::string> npcCallerName; // kept by Reset
  std::string npcSmsFace;
  List<std::string> answerTexts;
  List<int> answerTextsValue;
  List<int> answerTextsPrices;
  bool answersOptionThoughts = false;
  bool endOfChapter_Completed = false;
  int endOfChapter_Next = -1;
  std::string endOfChapter_NextSlug;
  std::string endOfChapter_NextTitle;
  std::string endOfChapter_Timestamp;
  std::string endOfChapter_currentTitle;
  std::string endOfChapter_currentSlug;
  int backgroundParallaxType = 0;
  Weather weather;
  std::optional<std::string> sceneBackgroundUrl; // null when the content has no background
  List<Character> characters;
  bool events_hasSound = false;
  bool events_hasImage = false;
  bool events_hasVibrate = false;
  std::string events_vibrationPlan;
  bool events_hasVideo = false;
  std::string events_collectionUrl;
  std::string events_collectionToken;
  int events_collectionPrice = 0;
  ContentList<std::string> filters;
  std::string sceneInputPanelPlaceholderText;
  std::string sceneInputPanelLabelText;
  std::string sceneInputPanelDefaultText;
  ContentList<GameContent::CameraEffect> cameraEffects;
  ContentList<GameContent::CameraEffect> npcAnimEffects;
  std::string musicUrl;
  std::string loopMusicUrl;
  std::string inputPanelVarName;
  bool fastPlayBackMode = false;
  int fastPlayBackChoice = 0;
  bool sceneHasRushModeChoice = false;
  int rushModePrice = 0;
  int rushModeChapterId = 0;

  GamePlayScreenState();

  // Every field back to its empty value, except the caller's face and name. Lists are replaced, not cleared.
  void Reset();
  // All fields into target; lists are shared with it, the weather is copied.
  void CopyTo(GamePlayScreenState& target) const;
  // Keeps name off the stage; a first entry for a name also empties npcFace.
  void AddHiddenFace(const std::string& name);
  // The field-name JSON mapping, for diagnostic logs.
  std::string ToJson() const;

  template <class V> void Fields(V& v);

private:
  struct NoResetTag {};
  // The empty values: fresh lists where a list is always present, null elsewhere.
  explicit GamePlayScreenState(NoResetTag);
  static const ContentList<std::string>& NoFilters();
};

template <class V> void GamePlayScreenState::Fields(V& v) {
  v("isCallMode", isCallMode);
  v("isSMSMode", isSMSMode);
  v("npc_id", npc_id);
  v("sceneHasNarrative", sceneHasNarrative);
  v("sceneHasNPC", sceneHasNPC);
  v("sceneHasMe", sceneHasMe);
  v("sceneHasMeThoughts", sceneHasMeThoughts);
  v("sceneHasAnswers", sceneHasAnswers);
  v("sceneHasInputPanel", sceneHasInputPanel);
  v("sceneHasInGameShopping", sceneHasInGameShopping);
  v("inGameShoppingCats", inGameShoppingCats);
  v("npcHeaderText", npcHeaderText);
  v("npcHeaderTextColor", npcHeaderTextColor);
  v("meHeaderTextColor", meHeaderTextColor);
  v("meHeaderText", meHeaderText);
  v("text", text);
  v("gender", gender);
  v("npcName", npcName);
  v("npcFace", npcFace);
  v("npcHiddenFaces", npcHiddenFaces);
  v("npcZoom", npcZoom);
  v("npcCallerFace", npcCallerFace);
  v("npcCallerName", npcCallerName);
  v("npcSmsFace", npcSmsFace);
  v("answerTexts", answerTexts);
  v("answerTextsValue", answerTextsValue);
  v("answerTextsPrices", answerTextsPrices);
  v("answersOptionThoughts", answersOptionThoughts);
  v("endOfChapter_Completed", endOfChapter_Completed);
  v("endOfChapter_Next", endOfChapter_Next);
  v("endOfChapter_NextSlug", endOfChapter_NextSlug);
  v("endOfChapter_NextTitle", endOfChapter_NextTitle);
  v("endOfChapter_Timestamp", endOfChapter_Timestamp);
  v("endOfChapter_currentTitle", endOfChapter_currentTitle);
  v("endOfChapter_currentSlug", endOfChapter_currentSlug);
  v("backgroundParallaxType", backgroundParallaxType);
  v("weather", weather);
  v("sceneBackgroundUrl", sceneBackgroundUrl);
  v("characters", characters);
  v("events_hasSound", events_hasSound);
  v("events_hasImage", events_hasImage);
  v("events_hasVibrate", events_hasVibrate);
  v("events_vibrationPlan", events_vibrationPlan);
  v("events_hasVideo", events_hasVideo);
  v("events_collectionUrl", events_collectionUrl);
  v("events_collectionToken", events_collectionToken);
  v("events_collectionPrice", events_collectionPrice);
  v("filters", filters);
  v("sceneInputPanelPlaceholderText", sceneInputPanelPlaceholderText);
  v("sceneInputPanelLabelText", sceneInputPanelLabelText);
  v("sceneInputPanelDefaultText", sceneInputPanelDefaultText);
  v("cameraEffects", cameraEffects);
  v("npcAnimEffects", npcAnimEffects);
  v("musicUrl", musicUrl);
  v("loopMusicUrl", loopMusicUrl);
  v("inputPanelVarName", inputPanelVarName);
  v("fastPlayBackMode", fastPlayBackMode);
  v("fastPlayBackChoice", fastPlayBackChoice);
  v("sceneHasRushModeChoice", sceneHasRushModeChoice);
  v("rushModePrice", rushModePrice);
  v("rushModeChapterId", rushModeChapterId);
}

} // namespace fk
