/*
 * Builds one chapter reply in memory and writes it out as JSON, once per process. ChapterText
 * calls MakeChapterText on first use; that fills a gc::RootObject from the top down, calling
 * MakeActor for the cast and MakeDialog for each line, which in turn uses Line and Action for the
 * parts. Nothing is random: everything follows from the loop counters, so each run times the same
 * bytes.
 */
#pragma once

// A large generated chapter reply shared by the benchmarks: 20 sequences of 10 plans of 25 dialogs (5,000 in all),
// the kinds of line rotating as in a real chapter, every declared key written.

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "story/GameContent.h"

namespace bench {

namespace gc = fk::GameContent;

constexpr int kSequences = 20;
constexpr int kPlansPerSequence = 10;
constexpr int kDialogsPerPlan = 25; // 5,000 dialogs in all

// Sets the text alone; choice, onclick, condition and input stay default-constructed for the
// caller to fill.
inline gc::Display Line(std::string text) {
  gc::Display display;
  display.text = std::move(text);
  return display;
}

// The inner params.action is "increment" for the store and the purchase action alike; amounts
// travel as text, so a price of twelve is "12".
inline gc::Onclick Action(std::string action, std::string key, std::string value) {
  gc::Onclick onclick;
  onclick.action = std::move(action);
  auto& params = onclick.params.emplace();
  params.action = "increment";
  params.key = std::move(key);
  params.value = std::move(value);
  return onclick;
}

// One line of a generated script; the kinds rotate as in a real chapter: mostly
// spoken lines and narration, answers every few lines, now and then an input or an event.
inline gc::Dialog MakeDialog(int s, int p, int d) {
  gc::Dialog dialog;
  const std::string where = std::to_string(s) + "." + std::to_string(p) + "." + std::to_string(d);
  // Unique while plan and dialog numbers stay below 100: sequence 3, plan 7, dialog 12 gives (300
  // + 7) * 100 + 12 = 30712. Larger numbers would run into the ids of the next plan or sequence.
  dialog.id = (s * 100 + p) * 100 + d;
  // With 25 dialogs, remainder 0 comes up four times a plan (0, 8, 16, 24) and each other
  // remainder three times.
  switch (d % 8) {
  case 0:
    dialog.type = "narrative";
    dialog.display.emplace().push_back(Line("The tide turns under the quay, scene " + where + ", and nobody speaks."));
    break;
  case 1:
  case 4:
    dialog.type = "actor";
    // Remainder 1 means an odd d and so Leo, remainder 4 an even d and so Mara; the emotion turns
    // angry where d divides by 3, as at 9 and 12.
    dialog.name = d % 2 ? "Leo" : "Mara";
    dialog.emotion = d % 3 ? "smile" : "angry";
    dialog.gender = d % 2 ? "male" : "female";
    dialog.display.emplace().push_back(Line("[username], you \"promised\" me \xE2\x80\x94 line " + where + "."));
    dialog.animation.emplace().push_back({"appear", gc::CameraEffectParams{"left", "fast", "", "100%"}});
    break;
  // No display is emplaced here, so the optional stays empty and the reader meets a line without
  // text.
  case 2:
    dialog.type = "actor";
    dialog.name = "Leo";
    dialog.emotion = "default";
    break;
  case 3: {
    dialog.type = "me";
    auto& answers = dialog.display.emplace();
    for (int a = 1; a <= 3; ++a) {
      gc::Display answer = Line("Answer " + std::to_string(a) + " at " + where);
      answer.choice = a;
      answer.onclick.emplace().push_back(Action("store", "love", std::to_string(a)));
      if (a == 2) answer.onclick->push_back(Action("purchase", "", "12"));
      if (a == 3) {
        auto& condition = answer.condition.emplace();
        condition.type = "compare";
        condition.params.emplace().key = "love";
        condition.params->comparator = ">=";
        condition.params->value = "3";
      }
      answers.push_back(std::move(answer));
    }
    dialog.options.emplace()["display"] = "thoughts";
    break;
  }
  case 5:
    dialog.type = "voice";
    dialog.name = "Mara";
    dialog.options.emplace()["display"] = "hidden";
    dialog.display.emplace().push_back(Line("Whispers from the dark, " + where));
    dialog.media.emplace().name = "vibrate";
    dialog.media->params.emplace().milliseconds = std::vector<int>{200, 300};
    break;
  case 6: {
    dialog.type = "me";
    gc::Display input = Line("What do you call him?");
    input.input.emplace().name = "pet";
    input.input->default_ = "Biscuit";
    dialog.display.emplace().push_back(std::move(input));
    break;
  }
  default:
    dialog.type = "me";
    dialog.display.emplace().push_back(Line("I stay quiet."));
    dialog.media.emplace().name = "collection";
    dialog.media->type = "image";
    dialog.media->params.emplace().file = "https://cdn.fenkaria.example/collections/" + where + ".jpg";
    dialog.media->params->token = "col-" + where;
  }
  return dialog;
}

inline gc::Actor MakeActor(std::string title, std::string type) {
  gc::Actor actor;
  // Copied, not moved, because the title is still needed for the path and the file names, such as
  // "Leosmile.png".
  actor.title = title;
  actor.asset.path_root = "https://cdn.fenkaria.example/actors/" + title + "/";
  actor.asset.type = std::move(type);
  for (const char* key : {"default", "smile", "angry", "thumb"})
    actor.asset.files.push_back({key, title + key + ".png"});
  return actor;
}

inline std::string MakeChapterText() {
  gc::RootObject root;
  root.status = "OK";
  root.version = "2.4.0";
  gc::Payload& p = root.payload.emplace();
  gc::Infos& infos = p.infos.emplace();
  infos.id = 311;
  infos.title = "Harbour Lights";
  gc::Data& data = infos.userData.emplace();
  data.inputs.emplace().Set("username", "Ava");
  auto& choices = data.choices.emplace();
  for (int i = 0; i < 200; ++i) choices.push_back({"arrival", i / 10, i % 10, i % 3});
  data.chapters.emplace().push_back({"arrival", 4101, 5, 2, 3, 1, 1, 0});
  p.chapter.emplace();
  p.chapter->id = 4102;
  p.chapter->slug = "the-harbour-ball";
  p.chapter->mode = "classic";
  p.rush_mode.emplace().enable = true;
  gc::Assets& assets = p.assets.emplace();
  assets.actors.emplace() = {MakeActor("Leo", "image"), MakeActor("Mara", "animated")};
  auto& backgrounds = assets.backgrounds.emplace();
  gc::Scenario& scenario = p.scenario.emplace();
  gc::Media& music = scenario.start.emplace().emplace_back().media.emplace();
  music.name = "music";
  music.params.emplace().file = "https://cdn.fenkaria.example/music/harbour.mp3";
  auto& sequences = scenario.sequences.emplace();
  for (int s = 1; s <= kSequences; ++s) {
    // This reference, like sequence and plan below, is used only until its own vector grows again;
    // emplace_back may move the elements, so none may be kept for a later round.
    gc::Background& background = backgrounds.emplace_back();
    background.title = "place" + std::to_string(s);
    background.asset.path_root = "https://cdn.fenkaria.example/backgrounds/" + background.title + "/";
    background.asset.files = {{"default", "day.jpg"}, {"night", "night.jpg"}};
    gc::Sequence& sequence = sequences.emplace_back();
    sequence.num = s;
    sequence.title = background.title;
    sequence.variant = s % 2 ? "night" : "default";
    // Sequences 5, 10, 15 and 20 get rain; the rest have an empty fx.
    sequence.fx = s % 5 ? "" : "rain";
    auto& plans = sequence.plans.emplace();
    for (int pl = 1; pl <= kPlansPerSequence; ++pl) {
      gc::Plan& plan = plans.emplace_back();
      plan.num = pl;
      if (pl % 4 == 0) plan.effects.emplace().push_back("flashback");
      if (pl == 1)
        plan.animation.emplace().push_back({"move", gc::CameraEffectParams{"left_to_right", "slow", "", ""}});
      auto& dialogs = plan.dialogs.emplace();
      for (int d = 0; d < kDialogsPerPlan; ++d) dialogs.push_back(MakeDialog(s, pl, d));
    }
  }
  return engine::json::Write(root);
}

// The static is built on the first call and, as the function is inline, shared by every source
// file that includes this header. Call it before a timed loop, or the first iteration pays for the
// building.
inline const std::string& ChapterText() {
  static const std::string text = MakeChapterText();
  return text;
}

} // namespace bench
