#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fk::GameContent {

// The chapter's script: start rules, then sequences of plans of dialogs. A
// position is (sequence num, plan num, dialog index). Where the story code
// tells an absent record or list from an empty one, the field is optional.

// The extra event of a line, a plan's or the chapter's music.
struct Params3 {
  std::string token; // unlock key of a collection media
  std::string file;  // URL of the picture, sound, video or music
  std::string text;
  std::string param;
  std::optional<std::vector<int>> milliseconds; // vibration pulses
  template <class V> void Fields(V& v) {
    v("token", token);
    v("file", file);
    v("text", text);
    v("param", param);
    v("milliseconds", milliseconds);
  }
};

struct Media {
  std::string name; // "vibrate", "collection", "music"
  std::string type; // of a collection: "image", "images", "unknown", "sound", "sounds", "video", "videos"
  std::optional<Params3> params;
  template <class V> void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("params", params);
  }
};

struct CameraEffectParams {
  std::string direction;
  std::string speed;            // "slow", "fast", anything else normal
  std::string seconds;          // a whole number and one unit letter: "3s"
  std::string percent = "100%"; // a number and "%"; absent reads as 100%
  template <class V> void Fields(V& v) {
    v("direction", direction);
    v("speed", speed);
    v("seconds", seconds);
    v("percent", percent);
  }
};

// A camera effect of a plan, or an animation of the speaking character.
struct CameraEffect {
  std::string action; // "move", "zoom", "appear", "disappear", "wait"
  std::optional<CameraEffectParams> params;
  template <class V> void Fields(V& v) {
    v("action", action);
    v("params", params);
  }
};

struct Input {
  std::string label;
  std::string name;     // the story variable that receives the typed text
  std::string default_; // prefilled value
  template <class V> void Fields(V& v) {
    v("label", label);
    v("name", name);
    v("default", default_);
  }
};

struct Params2 {
  std::string chapter;
  int sequence = 0;
  int plan = 0;
  int choice = 0;
  std::string key;
  std::string comparator; // "<", ">", "<=", ">=", "="
  std::string value;
  template <class V> void Fields(V& v) {
    v("chapter", chapter);
    v("sequence", sequence);
    v("plan", plan);
    v("choice", choice);
    v("key", key);
    v("comparator", comparator);
    v("value", value);
  }
};

// Whether a display is shown: "choice" (a stored answer), "compare" (a story
// variable against a value), any other type shows it.
struct Condition {
  std::string type;
  std::optional<Params2> params;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("params", params);
  }
};

struct Params {
  std::string chapter;
  int sequence = 0;
  int plan = 0;
  std::string key;
  std::string from;
  std::string action; // of "store": "increment", "decrement", "set"
  std::string value;
  std::optional<std::vector<std::string>> display; // shop categories of "wear"
  template <class V> void Fields(V& v) {
    v("chapter", chapter);
    v("sequence", sequence);
    v("plan", plan);
    v("key", key);
    v("from", from);
    v("action", action);
    v("value", value);
    v("display", display);
  }
};

// An action run when a display is chosen or passed: "end", "store", "wear", "goto", "purchase".
struct Onclick {
  std::string action;
  std::optional<Params> params;
  template <class V> void Fields(V& v) {
    v("action", action);
    v("params", params);
  }
};

// One text or answer of a dialog.
struct Display {
  std::string text; // may hold "[variable]" placeholders
  std::optional<Input> input;
  int choice = 0; // the answer's value, stored as the choice
  std::optional<std::vector<Onclick>> onclick;
  std::optional<Condition> condition;
  template <class V> void Fields(V& v) {
    v("text", text);
    v("input", input);
    v("choice", choice);
    v("onclick", onclick);
    v("condition", condition);
  }
};

// One line of the script.
struct Dialog {
  std::string type;    // "narrative", "actor", "voice", "me"
  std::string name;    // the speaker's actor title; for "me" the header name (empty: the player's)
  std::string emotion; // file key of the character's picture
  std::string gender;
  bool zoom = false;
  std::optional<std::map<std::string, std::string>> options; // "display": "hidden"/"thoughts"; "surname"
  std::string text_color;
  std::optional<std::vector<Display>> display; // an "actor" line without displays only enters the stage
  std::optional<Media> media;
  std::optional<std::vector<CameraEffect>> animation; // effects on the speaking character
  int id = 0;
  std::string display_name;
  bool hidden = false;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("name", name);
    v("emotion", emotion);
    v("gender", gender);
    v("zoom", zoom);
    v("options", options);
    v("text_color", text_color);
    v("display", display);
    v("media", media);
    v("animation", animation);
    v("id", id);
    v("display_name", display_name);
    v("hidden", hidden);
  }
};

struct Plan {
  int num = 0;
  std::optional<std::vector<Dialog>> dialogs;         // required
  std::optional<std::vector<std::string>> effects;    // screen filters
  std::string mode;                                   // "sms", "call", anything else the normal scene
  std::optional<Media> media;                         // "music": the plan's looped music
  std::optional<std::vector<CameraEffect>> animation; // played when the plan's first dialog shows
  template <class V> void Fields(V& v) {
    v("num", num);
    v("dialogs", dialogs);
    v("effects", effects);
    v("mode", mode);
    v("media", media);
    v("animation", animation);
  }

  // The dialog at index num; null, with a soft error, when there is none.
  // Throws ContentError when the plan has no dialogs list.
  const Dialog* GetDialogByNum(int num) const;
  Dialog* GetDialogByNum(int num) { return const_cast<Dialog*>(static_cast<const Plan*>(this)->GetDialogByNum(num)); }
};

struct Sequence {
  int num = 0;
  std::string title;                      // the background's title
  std::string variant;                    // the background's file key
  std::string fx;                         // weather: "snow", "rain", "fire"
  std::optional<std::vector<Plan>> plans; // required
  template <class V> void Fields(V& v) {
    v("num", num);
    v("title", title);
    v("variant", variant);
    v("fx", fx);
    v("plans", plans);
  }

  // The first plan with that num; null, with a soft error, when missing.
  // Both throw ContentError when the sequence has no plans list.
  const Plan* GetPlanById(int planId) const;
  Plan* GetPlanById(int planId) { return const_cast<Plan*>(static_cast<const Sequence*>(this)->GetPlanById(planId)); }
  // The same without a report.
  const Plan* GetPlanById_NoError(int planId) const;
  Plan* GetPlanById_NoError(int planId) {
    return const_cast<Plan*>(static_cast<const Sequence*>(this)->GetPlanById_NoError(planId));
  }
};

// The stored answer a start rule needs.
struct StartConditionParams {
  std::string chapter;
  int sequence = 0;
  int plan = 0;
  int choice = 0;
  template <class V> void Fields(V& v) {
    v("chapter", chapter);
    v("sequence", sequence);
    v("plan", plan);
    v("choice", choice);
  }
};

// Where play begins when a start rule applies.
struct StartConditionGoto {
  std::string chapter;
  int sequence = 0;
  int plan = 0;
  std::string actor; // "me", "narrative", "voice" or an actor title
  template <class V> void Fields(V& v) {
    v("chapter", chapter);
    v("sequence", sequence);
    v("plan", plan);
    v("actor", actor);
  }
};

struct StartCondition {
  std::string type; // only "choice" is acted on
  std::optional<StartConditionParams> params;
  std::optional<StartConditionGoto> goto_;
  template <class V> void Fields(V& v) {
    v("type", type);
    v("params", params);
    v("goto", goto_);
  }
};

struct Start {
  std::optional<StartCondition> condition;
  std::optional<Media> media; // "music": the chapter's music (the last rule carrying one counts)
  template <class V> void Fields(V& v) {
    v("condition", condition);
    v("media", media);
  }
};

struct Scenario {
  std::optional<std::vector<Start>> start;
  std::optional<std::vector<Sequence>> sequences; // required
  template <class V> void Fields(V& v) {
    v("start", start);
    v("sequences", sequences);
  }
};

} // namespace fk::GameContent
