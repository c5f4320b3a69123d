/*
 * Turns the loaded chapter content and the reader's position into the screen state for one step.
 * ParseInitial must run first: it loads the variables, places the position and sets the
 * destination up to which play is replayed. Parse then sends a fresh screen state through its
 * passes in a fixed order, where later ones overrule what earlier ones set. The passes share
 * InGameWrapperState, and ParseSceneElements may move its dialog number forward, so passes after
 * it see another line than those before. Most passes run inside RunStep, which turns a
 * ContentError into a soft report; the replay and rush passes throw to the caller instead.
 */
#include "story/FictionAppSceneParser.h"

#include <array>
#include <cstddef>
#include <exception>
#include <utility>

#include "core/ErrorReporting.h"
#include "core/LocalizationManager.h"
#include "story/ContentError.h"
#include "story/ReadStoryInt.h"

namespace fk {

namespace gc = GameContent;

namespace {

constexpr const char* kInputTitleKey = "INPUT_USERNAME_TITLE";
constexpr const char* kUserNameVariable = "username";
// Must stay the bracketed form of kUserNameVariable, since FillInTextVariables builds its markers
// as "[" + name + "]"; change both constants together.
constexpr const char* kUserNameMarker = "[username]";
// Variable values may bring in markers of later variables; content that chains them must not grow a text without
// bound.
constexpr std::size_t kMaxTextGrowthBytes = std::size_t{1} << 20;

// Reporting never fails the step that reports.
void ReportSoftError(const char* place, const std::string& text) {
  try {
    ErrorReporting::SendSoftErrorInfo(place, text);
  } catch (...) {
  }
}

void ReportFailure(const char* place, const std::exception& error, const InGameWrapperState& state) {
  std::string text;
  // This runs inside RunStep's handler, so an exception from building the text would leave the
  // handler and end the whole parse. A report that cannot be built is dropped instead.
  try {
    text = ErrorReporting::BuildSoftError_ExceptionInfo(error) + ErrorReporting::BuildSoftError_GameInfo(state);
  } catch (...) {
    return;
  }
  ReportSoftError(place, text);
}

// A step that fails on its own is reported under its name; what it wrote before the failure stays.
template <class Work> void RunStep(const char* place, const InGameWrapperState& state, Work&& work) {
  // Absorbs std::exception and what derives from it, ContentError included; anything else passes
  // through to the caller. The report is built from the state as the failed work left it, so it
  // may already carry a moved position.
  try {
    work();
  } catch (const std::exception& error) {
    ReportFailure(place, error, state);
  }
}

// Hands out a mutable payload although the handle is const, because CheckForRushMore writes into
// it and ParseInitial shares its lists for writing. The reference lives no longer than the
// content.
gc::Payload& PayloadOf(const FictionAppSceneParser::Content& content) {
  if (!content) throw ContentError("content: no chapter loaded");
  return Required(content->payload, "payload");
}

const gc::Payload& PayloadOf(const gc::RootObject& content) { return Required(content.payload, "payload"); }

// The three Current lookups resolve the position level by level, and each throws ContentError when
// nothing is there, so inside RunStep a wrong position costs only that step. ParseInitial begins
// sequence and plan at 1 but the dialog at 0.
const gc::Sequence& CurrentSequence(const gc::Payload& payload, const InGameWrapperState& state) {
  return Required(payload.GetSequenceById(state.sequence_no), "sequence at the position");
}

const gc::Plan& CurrentPlan(const gc::Payload& payload, const InGameWrapperState& state) {
  return Required(CurrentSequence(payload, state).GetPlanById(state.plan_no), "plan at the position");
}

const gc::Dialog& CurrentDialog(const gc::Plan& plan, const InGameWrapperState& state) {
  return Required(plan.GetDialogByNum(state.dialog_no), "dialog at the position");
}

// The content's own list, sharing the content's lifetime; null when the content has none.
template <class T>
std::shared_ptr<const std::vector<T>> ContentList(const FictionAppSceneParser::Content& content,
                                                  const std::optional<std::vector<T>>& list) {
  if (!list) return nullptr;
  // The aliasing constructor counts on content's ownership while pointing at the list, so nothing
  // is copied. The list must therefore lie inside that same content; one from elsewhere would not
  // be kept alive by this pointer.
  return std::shared_ptr<const std::vector<T>>(content, &*list);
}

// The title of the input panel. Without the text service (nothing booted it) the key stands for its text, as a key
// without a text does.
std::string InputPanelTitle() {
  if (LocalizationManager::IsInstanceNotNull())
    return LocalizationManager::Instance().GetValueForKey(kInputTitleKey, false);
  return kInputTitleKey;
}

// Every occurrence of marker replaced by value, scanning only the original text: an inserted value is never
// searched again, so a value holding its own marker cannot loop.
std::string ReplaceAll(std::string text, const std::string& marker, const std::string& value, std::size_t limit) {
  std::size_t at = text.find(marker);
  // An empty marker would be found at every position without from ever advancing, so it has to
  // leave before the loop.
  if (marker.empty() || at == std::string::npos) return text;
  std::string result;
  std::size_t from = 0;
  for (; at != std::string::npos; at = text.find(marker, from)) {
    // Copies the stretch before the marker, then the value, then jumps past the marker. With text
    // "Hi [a]!", marker "[a]" and value "Bo": at is 3, "Hi " and "Bo" are added, from becomes 6,
    // and the tail "!" completes "Hi Bo!".
    result.append(text, from, at - from);
    result += value;
    from = at + marker.size();
    // Checked after each replacement and not once at the end, so a text full of markers with a
    // large value stops at the first insertion that passes the limit instead of being built in
    // full.
    if (result.size() > limit) throw ContentError("content: a text grows too long while its variables are filled in");
  }
  result.append(text, from, std::string::npos);
  return result;
}

// The price of an answer: 0, replaced by the value of every "purchase" action, the last winning. Throws when a
// purchase has no params or a value that is not a whole number.
int AnswerPrice(const gc::Display& display) {
  int price = 0;
  if (!display.onclick) return price;
  for (const gc::Onclick& action : *display.onclick) {
    if (action.action != "purchase") continue;
    const gc::Params& params = Required(action.params, "purchase params");
    const std::optional<int> value = ReadStoryInt(params.value);
    if (!value) throw ContentError("content: a purchase value is not a whole number");
    // No early exit: purchases of "5" and then "8" give 8, and an unreadable value throws even
    // when a readable one stands before or after it.
    price = *value;
  }
  return price;
}

// All four parts must agree. The test for an empty chapter keeps a stored record without a chapter
// from matching a condition that names none either.
bool StoredChoiceMatches(const gc::Choice& stored, const gc::Params2& params) {
  return !stored.chapter.empty() && stored.chapter == params.chapter && stored.sequence == params.sequence &&
         stored.plan == params.plan && stored.choice == params.choice;
}

// Equality compares the texts, so "05" and "5" differ. The ordering comparators compare whole
// numbers, and a side that cannot be read counts as 0: "abc" < "3" holds because 0 < 3. An unknown
// comparator never holds, which hides the display.
bool CompareHolds(const std::string& comparator, const std::string& variable, const std::string& expected) {
  if (comparator == "=") return variable == expected;
  const int v = ReadStoryInt(variable).value_or(0);
  const int c = ReadStoryInt(expected).value_or(0);
  if (comparator == "<") return v < c;
  if (comparator == ">") return v > c;
  if (comparator == "<=") return v <= c;
  if (comparator == ">=") return v >= c;
  return false;
}

// A start rule's target dialog: that type for "me", "narrative" and "voice", else an actor line of that name.
bool StartActorMatches(const gc::Dialog& dialog, const std::string& actor) {
  // The reserved words do not rule out the second test: for "me", a dialog of type "me" matches,
  // and so does an actor line whose name is "me".
  if ((actor == "me" || actor == "narrative" || actor == "voice") && dialog.type == actor) return true;
  return dialog.type == "actor" && dialog.name == actor;
}

template <class T> std::shared_ptr<std::vector<T>> NewList() { return std::make_shared<std::vector<T>>(); }

// An empty list in place of list: the same one emptied when nothing else holds it (no copy can tell the difference),
// else a new one, so a copy made before keeps what it had.
template <class T> void EmptyList(std::shared_ptr<std::vector<T>>& list) {
  // Whichever branch runs, list is not null afterwards; ParseDialogElements relies on that when it
  // appends without a check.
  if (list && list.use_count() == 1)
    list->clear();
  else
    list = NewList<T>();
}

// The option's value, or null.
const std::string* FindOption(const gc::Dialog& dialog, std::string_view option) {
  // A missing option list and a missing key both give null, while an option with an empty text
  // gives a pointer. Callers that replace a name by "surname" therefore do so even when the
  // surname is empty. The pointer refers into the dialog.
  if (!dialog.options) return nullptr;
  for (const auto& [key, text] : *dialog.options)
    if (key == option) return &text;
  return nullptr;
}

// An absent option equals no value, not even the empty one.
bool OptionIs(const gc::Dialog& dialog, std::string_view option, std::string_view value) {
  const std::string* found = FindOption(dialog, option);
  return found && *found == value;
}

// Calls shown(display) for each display whose condition holds, in content order (once per matching stored choice).
// Every display's condition is tested, so a missing variable is reported and a malformed condition throws whatever
// the caller keeps of the result.
template <class Shown>
void ForEachShownDisplay(const InGameWrapperState& state, const std::optional<std::vector<gc::Display>>& displays,
                         Shown&& shown) {
  if (!displays) return;
  for (const gc::Display& display : *displays) {
    if (!display.condition) {
      shown(display);
      continue;
    }
    const gc::Condition& condition = *display.condition;
    if (condition.type == "choice") {
      const gc::Params2& params = Required(condition.params, "condition params");
      // ParseInitial leaves store_choices null when the user data has no list of choices, and a
      // "choice" condition then throws. An existing but empty list just matches nothing.
      const std::vector<gc::Choice>& stored = Required(state.store_choices.get(), "stored choices");
      for (const gc::Choice& choice : stored)
        if (StoredChoiceMatches(choice, params)) shown(display);
    } else if (condition.type == "compare") {
      const gc::Params2& params = Required(condition.params, "condition params");
      const std::string* variable = state.keyInputValues.Find(params.key);
      if (!variable) {
        // A variable never stored compares as the empty text; the content is told of, the step goes on.
        ReportSoftError("FindAllDisplayByCondition", "Story variable \"" + params.key + "\" not found" +
                                                         ErrorReporting::NEW_LINE +
                                                         ErrorReporting::BuildSoftError_GameInfo(state));
      }
      if (CompareHolds(params.comparator, variable ? *variable : std::string(), params.value)) shown(display);
    } else {
      // A condition type other than "choice" and "compare" hides nothing: the display counts as
      // unconditional.
      shown(display);
    }
  }
}

// The shown displays of one dialog, without an allocation for the few a dialog has.
class ShownDisplays {
public:
  // Evaluates the conditions once, here, and keeps pointers into displays, so the object must not
  // outlive the content. A malformed condition throws out of the constructor.
  ShownDisplays(const InGameWrapperState& state, const std::optional<std::vector<gc::Display>>& displays) {
    ForEachShownDisplay(state, displays, [this](const gc::Display& display) {
      // The first eight pointers go into the array and the rest into the vector: the tenth
      // display, index 9, lands in more_[1]. count_ must rise after the placing, since it serves
      // as the index until then.
      if (count_ < kInline)
        inline_[count_] = &display;
      else
        more_.push_back(&display);
      ++count_;
    });
  }
  std::size_t size() const { return count_; }
  // Does no range check of its own, so callers test size() before they index.
  const gc::Display* operator[](std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }

private:
  static constexpr std::size_t kInline = 8;
  std::array<const gc::Display*, kInline> inline_{};
  std::vector<const gc::Display*> more_;
  std::size_t count_ = 0;
};

} // namespace

// ---- chapter start ----

void FictionAppSceneParser::ParseInitial(const Content& content, InGameWrapperState& state,
                                         bool needSmsHistoryMode) const {
  // Everything a start needs is looked up before the state changes, so a content that cannot start leaves it as it
  // was.
  gc::Payload& payload = PayloadOf(content);
  gc::Infos& infos = Required(payload.infos, "payload.infos");
  gc::Data& data = Required(infos.userData, "infos.userData");
  const gc::Chapter& chapter = Required(payload.chapter, "payload.chapter");
  const gc::Chapter2* saved = data.GetChapterById(chapter.id);

  // Cleared before the fill, so variables of a chapter played earlier on this state do not show up
  // in this one.
  state.keyInputValues.Clear();
  if (data.inputs) {
    for (const auto& [key, value] : *data.inputs) state.keyInputValues.Set(key, value);
  }
  state.chapter_id = chapter.id;
  state.chapter_slug = chapter.slug;
  state.game_id = infos.id;

  // A chapter with a saved record resumes there; without one it begins at sequence 1, plan 1,
  // dialog 0.
  if (saved) {
    state.sequence_no = saved->sequence_num;
    state.plan_no = saved->plan_num;
    state.dialog_no = saved->dialog_num;
  } else {
    state.sequence_no = 1;
    state.plan_no = 1;
    state.dialog_no = 0;
  }
  // Start rules apply only at the very beginning, and a saved position of 1/1/0 counts as that
  // too. This has to come before the destination is copied: if a rule jumps to 3/2/1, the
  // destination becomes 3/2/1 as well, and the skipped part is not taken for something to replay.
  if (state.sequence_no == 1 && state.plan_no == 1 && state.dialog_no == 0) CheckStartStruct(*content, state);

  // A previous chapter is replayed to its end, so its destination lies past any real position.
  // Otherwise the destination is the place where reading resumes.
  if (state.isPreviousChapter) {
    state.dest_sequence_no = kBeyondEveryPosition;
    state.dest_plan_no = kBeyondEveryPosition;
    state.dest_dialog_no = kBeyondEveryPosition;
  } else {
    state.dest_sequence_no = state.sequence_no;
    state.dest_plan_no = state.plan_no;
    state.dest_dialog_no = state.dialog_no;
  }
  // Rewinds only after the destination was copied. Resuming at 2/3/4, the position becomes 1/1/0
  // while the destination stays 2/3/4, so the steps between are played in fast mode.
  if (needSmsHistoryMode) {
    state.sequence_no = 1;
    state.plan_no = 1;
    state.dialog_no = 0;
  }

  state.store_chapters = std::shared_ptr<std::vector<gc::Chapter2>>(content, &*data.chapters);
  // Shares the list inside the content instead of copying it, so a write through the state changes
  // the content itself, and the state keeps the content alive. Without a list the pointer is null.
  state.store_choices = data.choices ? std::shared_ptr<std::vector<gc::Choice>>(content, &*data.choices) : nullptr;
  state.endOfChapter = false;
  // Comes last because it compares the final position, after jump and rewind, with the
  // destination.
  CheckIfWeAreStillInFastPlaybackMode(state);
}

void FictionAppSceneParser::CheckStartStruct(const gc::RootObject& content, InGameWrapperState& state) {
  // The position is the result, and RunStep keeps what was written. A failure here is reported and
  // ParseInitial goes on with the position as it stands then.
  RunStep("CheckStartStruct", state, [&] {
    const gc::Payload& payload = PayloadOf(content);
    const gc::Scenario& scenario = Required(payload.scenario, "payload.scenario");
    if (!scenario.start) return;
    for (const gc::Start& rule : *scenario.start) {
      // A rule without a condition (music only) moves nothing.
      if (!rule.condition) continue;
      const gc::StartCondition& condition = *rule.condition;
      if (condition.type != "choice" || !condition.params) continue;
      const gc::StartConditionParams& params = *condition.params;
      const gc::Data& data = Required(Required(payload.infos, "payload.infos").userData, "infos.userData");
      const gc::Choice* stored = data.FindChoice(params.chapter, params.sequence, params.plan);
      // The rule applies only if the player's stored choice at that place is the very one it
      // names; no record, another choice or no target leaves the position alone.
      if (!stored || stored->choice != params.choice || !condition.goto_) continue;

      const gc::StartConditionGoto& target = *condition.goto_;
      // The target goes into the state first because CurrentPlan looks the plan up through the
      // state.
      state.sequence_no = target.sequence;
      state.plan_no = target.plan;
      state.dialog_no = 0;
      const gc::Plan& plan = CurrentPlan(payload, state);
      const std::vector<gc::Dialog>& dialogs = Required(plan.dialogs, "plan.dialogs");
      // The first matching dialog wins and ends the search through the rules. For actor
      // "narrative" and dialogs of types actor, narrative, actor, the dialog number becomes 1.
      // Without a match it stays 0 in the target plan, and later rules are still tried and may
      // move the position again.
      for (std::size_t i = 0; i < dialogs.size(); ++i) {
        if (!StartActorMatches(dialogs[i], target.actor)) continue;
        state.dialog_no = static_cast<int>(i);
        return;
      }
    }
  });
}

bool FictionAppSceneParser::CheckIfWeAreStillInFastPlaybackMode(InGameWrapperState& state) {
  // Compares sequence, plan and dialog in that order, a lower level counting only when those above
  // are equal. Position 2/5/0 against destination 3/1/0 is still fast because 2 < 3, although 5 >
  // 1. Standing exactly on the destination is no longer fast. A previous chapter stays fast
  // whatever the position.
  if (state.isPreviousChapter) {
    state.fastPlayBackMode = true;
  } else if (state.sequence_no != state.dest_sequence_no) {
    state.fastPlayBackMode = state.sequence_no < state.dest_sequence_no;
  } else if (state.plan_no != state.dest_plan_no) {
    state.fastPlayBackMode = state.plan_no < state.dest_plan_no;
  } else {
    state.fastPlayBackMode = state.dialog_no < state.dest_dialog_no;
  }
  return state.fastPlayBackMode;
}

// ---- one step ----

void FictionAppSceneParser::Parse(const Content& content, InGameWrapperState& state, GamePlayScreenState& out) const {
  // Built aside: a failure of the last steps hands back no state at all.
  GamePlayScreenState step;
  // The passes up to ParseCameraDisplay work on the dialog the step began with. ParseSceneElements
  // may then pass over empty lines, and what follows works on the line it stopped at.
  ParseBackgroundImage(content, state, step);
  ParseWeather(content, state, step);
  ParseCharacters(content, state, step);
  ParseExtraEvents(content, state, step);
  ParseFilters(content, state, step);
  ParseCameraDisplay(content, state, step);
  ParseSceneElements(content, state, step);
  // Has to follow ParseCharacters: in call mode it replaces the caller face chosen there.
  ParseSMSorPhoneModes(content, state, step);
  // Has to follow the passes that set the scene and mode flags, since it switches them off; run
  // earlier, they would switch them on again.
  ParseEndOfChapter(content, state, step);
  ParseBackgroundMusic(content, state, step);
  CheckForExtraEvents(content, state, step);
  // Needs the final sceneHasAnswers, and sets the fastPlayBackMode that CheckForRushMore reads.
  ParseFastPlayBackMode(content, state, step);
  CheckForRushMore(content, state, step);
  out = std::move(step);
}

void FictionAppSceneParser::ParseBackgroundImage(const Content& content, InGameWrapperState& state,
                                                 GamePlayScreenState& out) {
  RunStep("ParseBackgroundImage", state, [&] {
    const gc::Payload& payload = PayloadOf(content);
    const gc::Sequence& sequence = CurrentSequence(payload, state);
    out.sceneBackgroundUrl =
        Required(payload.assets, "payload.assets").FindBackgroundFileUri(sequence.title, sequence.variant);
  });
}

void FictionAppSceneParser::ParseWeather(const Content& content, InGameWrapperState& state, GamePlayScreenState& out) {
  RunStep("ParseWeather", state, [&] {
    // Cleared before the lookup that may throw, so a failed step leaves no weather. An fx other
    // than the three names also means none.
    out.weather.Clear();
    const std::string& fx = CurrentSequence(PayloadOf(content), state).fx;
    if (fx == "snow")
      out.weather.isWeatherSnow = true;
    else if (fx == "rain")
      out.weather.isWeatherRain = true;
    else if (fx == "fire")
      out.weather.isWeatherFire = true;
  });
}

void FictionAppSceneParser::ParseCharacters(const Content& content, InGameWrapperState& state,
                                            GamePlayScreenState& out) {
  RunStep("ParseCharacters", state, [&] {
    const gc::Plan& plan = CurrentPlan(PayloadOf(content), state);
    const std::vector<gc::Dialog>& dialogs = Required(plan.dialogs, "plan.dialogs");
    if (!out.characters) out.characters = NewList<GamePlayScreenState::Character>();
    out.characters->reserve(out.characters->size() + dialogs.size());
    const gc::Actor* lastActor = nullptr;
    const gc::Dialog* lastLine = nullptr;
    bool lastIsStatic = false;
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
      const gc::Dialog& dialog = dialogs[i];
      if (dialog.type != "actor") continue;
      if (const gc::Actor* actor = FindActorByName(*content, dialog.name)) {
        // The id is the line's index in the plan, counting lines of other types as well. An actor
        // speaking at indexes 1 and 3 is added twice, with ids 1 and 3.
        const int npcId = static_cast<int>(i);
        lastIsStatic = actor->asset.type != "animated";
        if (lastIsStatic)
          out.characters->push_back(
              GamePlayScreenState::Character::NewStatic(dialog.name, npcId, actor->GetFileByKey(dialog.emotion)));
        else
          out.characters->push_back(GamePlayScreenState::Character::NewAnimated(
              dialog.name, npcId, dialog.emotion, std::shared_ptr<const gc::Asset1>(content, &actor->asset)));
        lastActor = actor;
        lastLine = &dialog;
        // Follows its own rule, the last non-empty colour: if the last actor has none, the colour
        // of an earlier one stays.
        if (!actor->text_color.empty()) out.npcHeaderTextColor = actor->text_color;
      }
      // Stands outside the actor lookup, so a hidden name is recorded even when the assets know no
      // such actor.
      if (OptionIs(dialog, "display", "hidden")) out.AddHiddenFace(dialog.name);
    }
    // A plan without a known actor leaves the faces untouched; it also guards back() below, which
    // needs at least one character.
    if (!lastActor) return;
    // The plan's last actor line wins the faces: its picture for the emotion (a sprite's is its media already).
    out.npcCallerFace = lastIsStatic ? out.characters->back().mediaUrl : lastActor->GetFileByKey(lastLine->emotion);
    out.npcSmsFace = lastActor->GetFileByKey("thumb");
  });
}

void FictionAppSceneParser::ParseExtraEvents(const Content& content, InGameWrapperState& state,
                                             GamePlayScreenState& out) {
  RunStep("ParseExtraEvents", state, [&] {
    const gc::Dialog& dialog = CurrentDialog(CurrentPlan(PayloadOf(content), state), state);
    if (!dialog.media) return;
    const gc::Media& media = *dialog.media;
    if (media.name == "vibrate") {
      out.events_hasVibrate = true;
      // Each pulse adds its length and a fixed 25 after a leading 0: pulses of 100 and 200 give
      // "0,100,25,200,25".
      out.events_vibrationPlan = "0";
      for (int pulse : Required(Required(media.params, "media.params").milliseconds, "media.params.milliseconds"))
        out.events_vibrationPlan += "," + std::to_string(pulse) + ",25";
    } else if (media.name == "collection") {
      // The type only chooses the flag. A type outside these names sets none, yet the file, token
      // and price below are still taken over.
      if (media.type == "image" || media.type == "images" || media.type == "unknown")
        out.events_hasImage = true;
      else if (media.type == "sound" || media.type == "sounds")
        out.events_hasSound = true;
      else if (media.type == "video" || media.type == "videos")
        out.events_hasVideo = true;
      const gc::Params3& params = Required(media.params, "media.params");
      out.events_collectionUrl = params.file;
      out.events_collectionToken = params.token;
      out.events_collectionPrice = 0;
      // Conditions do not apply here. A price that cannot be read ends the reading quietly with what was set.
      if (!dialog.display) return;
      for (const gc::Display& display : *dialog.display) {
        // Leaves the whole reading, not just this display. Purchases of 5 and 7, then a display
        // without actions, then a purchase of 9 give 7. AnswerPrice, in contrast, throws on a
        // purchase it cannot read.
        if (!display.onclick) return;
        for (const gc::Onclick& action : *display.onclick) {
          if (action.action != "purchase") continue;
          if (!action.params) return;
          const std::optional<int> price = ReadStoryInt(action.params->value);
          if (!price) return;
          out.events_collectionPrice = *price;
        }
      }
    }
  });
}

void FictionAppSceneParser::ParseFilters(const Content& content, InGameWrapperState& state, GamePlayScreenState& out) {
  RunStep("ParseFilters", state,
          [&] { out.filters = ContentList(content, CurrentPlan(PayloadOf(content), state).effects); });
}

void FictionAppSceneParser::ParseCameraDisplay(const Content& content, InGameWrapperState& state,
                                               GamePlayScreenState& out) {
  RunStep("ParseCameraDisplay", state, [&] {
    const gc::Plan& plan = CurrentPlan(PayloadOf(content), state);
    // Thrown before anything is assigned, so an empty plan sets neither camera nor character
    // effects.
    if (Required(plan.dialogs, "plan.dialogs").empty()) throw ContentError("content: plan without dialogs");
    // The plan's camera moves play once, when its first line shows.
    if (state.dialog_no == 0) out.cameraEffects = ContentList(content, plan.animation);
    // Looked up without Required: a position past the last line just has no character effects, and
    // the camera effects set above stay. As dialog_no has not moved yet, an empty first line that
    // is passed over later still brings its plan's camera moves.
    if (const gc::Dialog* dialog = plan.GetDialogByNum(state.dialog_no))
      out.npcAnimEffects = ContentList(content, dialog->animation);
  });
}

void FictionAppSceneParser::ParseSceneElements(const Content& content, InGameWrapperState& state,
                                               GamePlayScreenState& out) {
  RunStep("ParseSceneElements", state, [&] {
    const gc::Plan& plan = CurrentPlan(PayloadOf(content), state);
    const std::size_t count = Required(plan.dialogs, "plan.dialogs").size();
    // An empty line passes on to the next dialog of the plan, for good; the last one ends the step without a bubble.
    for (std::size_t pass = 0;; ++pass) {
      const gc::Dialog& dialog = CurrentDialog(plan, state);
      if (!ParseDialogElements(dialog, state, out)) break;
      // With three lines of which the first two are empty, dialog_no goes from 0 to 1 to 2 and the
      // third is shown. If that is empty too, last is true and the loop ends there. The bound on
      // pass also limits the rounds to the number of lines.
      const bool last = static_cast<std::size_t>(state.dialog_no) + 1 >= count;
      if (last || pass + 1 >= count) break;
      ++state.dialog_no;
    }
    // Needs the text and answers of the line finally chosen, so it runs once, after the loop.
    TestForUsageOfUserNameInsideTexts(out, state);
  });
}

// Returns true when the line has nothing to show and the caller should try the next one. Only
// narrative, actor and voice lines ask for that; a "me" line or an unknown type ends the search
// even when it shows nothing.
bool FictionAppSceneParser::ParseDialogElements(const gc::Dialog& dialog, InGameWrapperState& state,
                                                GamePlayScreenState& out) {
  // Done on every call, so no answers of a line tried before remain, and the three lists are not
  // null when the "me" branch appends to them.
  EmptyList(out.answerTexts);
  EmptyList(out.answerTextsValue);
  EmptyList(out.answerTextsPrices);

  if (dialog.type == "narrative") {
    out.sceneHasNarrative = true;
    if (const gc::Display* display = FindOneDisplayByCondition(state, dialog.display))
      out.text = FillInTextVariables(display->text, state);
    if (!out.text.empty()) return false;
    // The flag is taken back because the next line may be of another type, and the scene would
    // then claim both.
    out.sceneHasNarrative = false;
    return true;
  }

  if (dialog.type == "actor" || dialog.type == "voice") {
    out.sceneHasNPC = true;
    if (const gc::Display* display = FindOneDisplayByCondition(state, dialog.display))
      out.text = FillInTextVariables(display->text, state);
    out.gender = dialog.gender;
    out.npcHeaderText = dialog.name;
    out.npcName = dialog.name;
    out.npcZoom = dialog.zoom;
    // Hidden actors and voices both end up with the face "voice"; an actor that is not hidden gets
    // an empty one.
    out.npcFace = OptionIs(dialog, "display", "hidden") ? "voice" : "";
    if (const std::string* surname = FindOption(dialog, "surname")) out.npcHeaderText = *surname;
    if (dialog.type == "voice") {
      out.AddHiddenFace(dialog.name);
      out.npcFace = "voice";
    }
    if (!out.text.empty()) return false;
    out.sceneHasNPC = false;
    return true;
  }

  if (dialog.type == "me") {
    // The number of displays whose condition holds decides the form: several make a choice of
    // answers, a single one with a named input makes the input panel, a single one without makes
    // the player's own line, and none sets no scene flag.
    const ShownDisplays displays(state, dialog.display);
    if (!dialog.text_color.empty()) out.meHeaderTextColor = dialog.text_color;
    if (displays.size() > 1) {
      out.sceneHasAnswers = true;
      out.npcHeaderText = dialog.name.empty() ? state.GetUserName() : dialog.name;
      out.answersOptionThoughts = OptionIs(dialog, "display", "thoughts");
      out.answerTexts->reserve(displays.size());
      out.answerTextsValue->reserve(displays.size());
      out.answerTextsPrices->reserve(displays.size());
      for (std::size_t i = 0; i < displays.size(); ++i) {
        const gc::Display* display = displays[i];
        // Read first, so the three lists stay of one length when a price fails.
        std::string text = FillInTextVariables(display->text, state);
        const int price = AnswerPrice(*display);
        out.answerTexts->push_back(std::move(text));
        out.answerTextsValue->push_back(display->choice);
        out.answerTextsPrices->push_back(price);
      }
    } else if (displays.size() == 1 && displays[0]->input && !displays[0]->input->name.empty()) {
      const gc::Input& input = *displays[0]->input;
      out.sceneHasInputPanel = true;
      out.sceneInputPanelLabelText = InputPanelTitle();
      out.sceneInputPanelPlaceholderText.clear();
      out.sceneInputPanelDefaultText = input.default_;
      state.inputVarName = input.name;
      out.inputPanelVarName = input.name;
    } else if (displays.size() == 1) {
      out.text = FillInTextVariables(displays[0]->text, state);
      out.meHeaderText = state.GetUserName();
      out.sceneHasMe = true;
      // The single line still carries its choice value, with price 0 whatever its actions say.
      // answerTexts stays empty, so here the lists differ in length.
      out.answerTextsValue->push_back(displays[0]->choice);
      out.answerTextsPrices->push_back(0);
    }
  }
  return false;
}

void FictionAppSceneParser::ParseSMSorPhoneModes(const Content& content, InGameWrapperState& state,
                                                 GamePlayScreenState& out) {
  RunStep("ParseSMSorPhoneModes", state, [&] {
    const gc::Plan& plan = CurrentPlan(PayloadOf(content), state);
    if (plan.mode == "sms") {
      out.isSMSMode = true;
    } else if (plan.mode == "call") {
      out.isCallMode = true;
      // The first dialog whose name is a known actor gives the caller, whatever its type, whereas
      // ParseCharacters lets the last actor line win.
      for (const gc::Dialog& dialog : Required(plan.dialogs, "plan.dialogs")) {
        const gc::Actor* actor = FindActorByName(*content, dialog.name);
        if (!actor) continue;
        out.npcCallerFace = actor->GetFileByKey("thumb");
        const std::string* surname = FindOption(dialog, "surname");
        out.npcCallerName = surname ? *surname : dialog.name;
        break;
      }
    }
  });
}

void FictionAppSceneParser::ParseEndOfChapter(const Content&, InGameWrapperState& state, GamePlayScreenState& out) {
  // Switches off the mode and scene flags but leaves texts and lists as they are. CheckForRushMore
  // may still take back the completed mark.
  if (!state.endOfChapter) return;
  out.endOfChapter_Next = -1;
  out.endOfChapter_Completed = true;
  out.isSMSMode = false;
  out.isCallMode = false;
  out.sceneHasAnswers = false;
  out.sceneHasInputPanel = false;
  out.sceneHasNarrative = false;
  out.sceneHasNPC = false;
  out.sceneHasMe = false;
  out.sceneHasMeThoughts = false;
}

void FictionAppSceneParser::ParseBackgroundMusic(const Content& content, InGameWrapperState& state,
                                                 GamePlayScreenState& out) {
  RunStep("ParseBackgroundMusic", state, [&] {
    const gc::Payload& payload = PayloadOf(content);
    const gc::Scenario& scenario = Required(payload.scenario, "payload.scenario");
    const gc::Media* chapterMusic = nullptr;
    if (scenario.start) {
      // No break, so the last start rule with music wins, and its condition plays no part.
      for (const gc::Start& rule : *scenario.start)
        if (rule.media && rule.media->name == "music") chapterMusic = &*rule.media;
    }
    out.musicUrl = chapterMusic ? Required(chapterMusic->params, "music params").file : std::string();
    // Looked up after musicUrl is set, so a position without a plan still keeps the chapter's
    // music.
    const gc::Plan& plan = CurrentPlan(payload, state);
    if (plan.media && plan.media->name == "music")
      out.loopMusicUrl = Required(plan.media->params, "plan music params").file;
  });
}

void FictionAppSceneParser::CheckForExtraEvents(const Content&, InGameWrapperState& state, GamePlayScreenState& out) {
  // Clears sceneHasAnswers before ParseFastPlayBackMode looks at it, so an open shop is not
  // covered by a replayed answer.
  if (!state.displayIngameShopping) return;
  out.characters = NewList<GamePlayScreenState::Character>();
  out.sceneHasAnswers = false;
  out.sceneHasInputPanel = false;
  out.sceneHasNarrative = false;
  out.sceneHasNPC = false;
  out.sceneHasMe = false;
  out.sceneHasMeThoughts = false;
  out.sceneHasInGameShopping = true;
  // Handed over once: the engine's flag stays for the engine to clear.
  out.inGameShoppingCats = std::move(state.displayIngameShoppingCategories);
  state.displayIngameShoppingCategories = nullptr;
}

void FictionAppSceneParser::ParseFastPlayBackMode(const Content& content, InGameWrapperState& state,
                                                  GamePlayScreenState& out) {
  // Recomputed on each step, since the position has moved since the last one. From here on nothing
  // is absorbed: a missing record throws out of Parse, which then leaves the caller's screen state
  // untouched.
  out.fastPlayBackMode = CheckIfWeAreStillInFastPlaybackMode(state);
  out.fastPlayBackChoice = 0;
  if (!out.sceneHasAnswers || !out.fastPlayBackMode) return;

  const gc::Payload& payload = PayloadOf(content);
  const gc::Data& data = Required(Required(payload.infos, "payload.infos").userData, "infos.userData");
  const gc::Choice* stored = data.FindChoice(state.chapter_slug, state.sequence_no, state.plan_no);
  // Replaces the offered values by the stored one alone. With answers 1, 2 and 3 and a stored 2,
  // the values become {2}, the prices {0}, and the text that of answer 2. Without a stored choice
  // both lists stay empty and fastPlayBackChoice stays 0.
  out.answerTextsValue = NewList<int>();
  out.answerTextsPrices = NewList<int>();
  if (stored) {
    out.answerTextsValue->push_back(stored->choice);
    out.answerTextsPrices->push_back(0);
    const gc::Dialog& dialog = CurrentDialog(CurrentPlan(payload, state), state);
    // Tests the conditions afresh, as ParseDialogElements kept only texts, values and prices. If
    // several shown displays carry the stored value, the last gives the text.
    const std::vector<const gc::Display*> displays = FindAllDisplayByCondition(state, dialog.display);
    if (displays.size() > 1) {
      for (const gc::Display* display : displays) {
        if (display->choice != stored->choice) continue;
        out.fastPlayBackChoice = display->choice;
        out.text = FillInTextVariables(display->text, state);
      }
    }
    out.npcHeaderText = state.GetUserName();
  }
  // The earlier answer shows as the player's line and is answered with the stored value.
  out.sceneHasMe = true;
  out.sceneHasAnswers = false;
}

void FictionAppSceneParser::CheckForRushMore(const Content& content, InGameWrapperState&, GamePlayScreenState& out) {
  gc::Payload& payload = PayloadOf(content);
  if (!payload.rush_mode) return;
  gc::RushMode& rush = *payload.rush_mode;
  // A chapter that ends while it is replayed offers the rush instead of showing its end.
  if (out.endOfChapter_Completed && out.fastPlayBackMode && rush.enable) {
    // Clearing fastPlayBackMode is what lets the next test through: a replayed chapter that ends
    // with the rush enabled would otherwise return there without the offer. The scene flags that
    // ParseEndOfChapter switched off stay off.
    out.endOfChapter_Completed = false;
    out.fastPlayBackMode = false;
  }
  // While the replay is still running this returns before enable is cleared, so the offer is not
  // used up.
  if (out.fastPlayBackMode || !rush.enable) return;
  out.sceneHasRushModeChoice = true;
  out.rushModePrice = rush.price ? rush.price->amount : 0;
  out.rushModeChapterId = rush.chapter_id;
  // Once per loaded content: the first step that is not replayed.
  rush.enable = false;
}

// ---- files of a sequence ----

std::vector<std::optional<std::string>> FictionAppSceneParser::FindAssetsForSequence(const gc::RootObject& content,
                                                                                     int sequenceNo) const {
  // Throws to the caller on a missing record, as no RunStep stands around it. The background comes
  // first and files are not made unique: two lines of the same actor with a static asset give 1 +
  // 2 * 2 = 5 entries, and an entry may be empty.
  const gc::Payload& payload = PayloadOf(content);
  const gc::Sequence& sequence = Required(payload.GetSequenceById(sequenceNo), "sequence");
  std::vector<std::optional<std::string>> files;
  files.push_back(Required(payload.assets, "payload.assets").FindBackgroundFileUri(sequence.title, sequence.variant));
  for (const gc::Plan& plan : Required(sequence.plans, "sequence.plans")) {
    for (const gc::Dialog& dialog : Required(plan.dialogs, "plan.dialogs")) {
      if (dialog.type != "actor") continue;
      const gc::Actor* actor = FindActorByName(content, dialog.name);
      if (!actor) continue;
      files.push_back(actor->GetFileByKey(dialog.emotion));
      files.push_back(actor->GetFileByKey("thumb"));
      // A skeletal character is drawn from these three, not from pictures.
      if (actor->asset.type != "animated") continue;
      for (const char* key : {"sprite", "atlas_text", "resource"}) {
        // Unlike the pictures above, a file that is not found adds no entry.
        if (std::optional<std::string> file = actor->asset.FindFileByKey(key)) files.push_back(std::move(file));
      }
    }
  }
  return files;
}

// ---- dialog operations ----

std::vector<const gc::Display*>
FictionAppSceneParser::FindAllDisplayByCondition(const InGameWrapperState& state,
                                                 const std::optional<std::vector<gc::Display>>& displays) {
  std::vector<const gc::Display*> shown;
  ForEachShownDisplay(state, displays, [&](const gc::Display& display) { shown.push_back(&display); });
  return shown;
}

const gc::Display*
FictionAppSceneParser::FindOneDisplayByCondition(const InGameWrapperState& state,
                                                 const std::optional<std::vector<gc::Display>>& displays) {
  const gc::Display* first = nullptr;
  ForEachShownDisplay(state, displays, [&](const gc::Display& display) {
    if (!first) first = &display;
  });
  return first;
}

std::string FictionAppSceneParser::FillInTextVariables(std::string_view text, const InGameWrapperState& state) {
  std::string filled(text);
  // Every marker opens with a bracket, and only a filled marker brings new text in: without one there is nothing to do.
  if (filled.find('[') == std::string::npos) return filled;
  // Measured once from the original text and shared by the replacements below, so a chain of
  // variables gets no fresh allowance for each link.
  const std::size_t limit = filled.size() + kMaxTextGrowthBytes;
  std::string marker;
  // One pass per variable, in the order of keyInputValues. With a = "[b]" before b = "x", "[a]"
  // becomes "[b]" and then "x"; with b first, the result stays "[b]".
  for (const auto& [name, value] : state.keyInputValues) {
    marker.assign(1, '[').append(name).push_back(']');
    filled = ReplaceAll(std::move(filled), marker, value, limit);
  }
  // Tests whether the name is stored, not whether it has text: a stored empty name fills in as
  // nothing, and the dots appear only when there is no entry. It comes after the loop so that
  // markers brought in by other values are covered too.
  if (!state.keyInputValues.Contains(kUserNameVariable))
    filled = ReplaceAll(std::move(filled), kUserNameMarker, "...", limit);
  return filled;
}

bool FictionAppSceneParser::DialogHasOptionValue(const gc::Dialog& dialog, std::string_view option,
                                                 std::string_view value) {
  return OptionIs(dialog, option, value);
}

bool FictionAppSceneParser::DialogGetOption(const gc::Dialog& dialog, std::string_view option, std::string& value) {
  const std::string* found = FindOption(dialog, option);
  if (!found) {
    // Emptied on a miss, so a caller reusing the string does not read the option fetched before.
    value.clear();
    return false;
  }
  value = *found;
  return true;
}

const gc::Actor* FictionAppSceneParser::FindActorByName(const gc::RootObject& content, std::string_view name) {
  // Compares with the actor's title, and the first match wins. An unknown name gives null for the
  // caller to handle, while a missing asset or actor list throws. The pointer refers into the
  // content.
  for (const gc::Actor& actor : Required(Required(PayloadOf(content).assets, "payload.assets").actors, "assets.actors"))
    if (actor.title == name) return &actor;
  return nullptr;
}

void FictionAppSceneParser::TestForUsageOfUserNameInsideTexts(GamePlayScreenState& state,
                                                              InGameWrapperState& gameState) {
  // Sees texts that FillInTextVariables has already filled, so a marker found here is one the
  // filling left in, such as one brought in by a variable that comes after username.
  bool named = state.text.find(kUserNameMarker) != std::string::npos;
  if (!named && state.answerTexts) {
    for (const std::string& answer : *state.answerTexts) {
      if (answer.find(kUserNameMarker) == std::string::npos) continue;
      named = true;
      break;
    }
  }
  if (!named) return;
  // Once the name is typed the engine shows the same dialog again, now with the name.
  state.sceneHasInputPanel = true;
  // The panel takes the place of the scene: the flags of the line go off while its texts stay. The
  // variable name goes into both states, as for an input asked for by the content, and
  // hasExtraInputNameDialog marks this panel as the extra one.
  state.sceneInputPanelLabelText = InputPanelTitle();
  state.sceneInputPanelPlaceholderText.clear();
  state.sceneInputPanelDefaultText.clear();
  gameState.inputVarName = kUserNameVariable;
  state.inputPanelVarName = kUserNameVariable;
  gameState.hasExtraInputNameDialog = true;
  state.sceneHasMe = false;
  state.sceneHasAnswers = false;
  state.sceneHasNarrative = false;
  state.sceneHasNPC = false;
}

} // namespace fk
