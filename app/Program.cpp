/*
 * Runs the program from its command line: parses the options, builds the scene, steps it frame by
 * frame and writes a stamped transcript to stdout. In each frame the scripted inputs that are due
 * go in first, then the scene ticks, and end-of-frame hooks take the pictures. Time is either
 * virtual, one fixed step a frame, or the wall clock. The options are working state too: inputs
 * and screenshots are erased from their lists once handled, and screenshots still listed at the
 * end are reported as not taken.
 */
#include "app/Program.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/HomeTranscript.h"
#include "app/StartScene.h"
#include "app/StoryDriver.h"
#include "core/Config.h"
#include "core/LocalSaveGame.h"
#include "core/api/ClientServerManager.h"
#include "engine/App.h"
#include "engine/FramePacer.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/fs/Files.h"
#include "engine/http/HttpClient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "player/ChatPlayScreen.h"
#include "player/GamePlayCanvas.h"
#include "player/GamePlayScreen.h"
#include "services/MediationManager.h"
#include "social/HomePageCanvas.h"
#include "social/SwipeManager.h"
#include "social/Swipeable.h"
#include "ui/BackStackManager.h"
#include "ui/CustomCanvasSceneObject.h"
#include "ui/MessageBoxScreen.h"

namespace fk {

namespace {

// Goes to stdout for --help, and to stderr after an unknown option or a missing value; a bad value
// gets a single line without it. The actions listed under --at mirror the forms ParseInput
// accepts, so a new action needs a change in both places.
constexpr const char* kUsage =
    "usage: fenkaria [options]\n"
    "  --seconds S      run S seconds (default 5; with --window, until the window closes)\n"
    "  --frames N       run N frames instead\n"
    "  --seed N         the seed of the scene's random numbers, a whole number >= 0 (default 1)\n"
    "  --fast           virtual time: frames back to back, as fast as they run (for transcripts\n"
    "                   against the bundled test server; not for a server you do not own)\n"
    "  --data-dir DIR   the app data folder (default: the XDG data home's fenkaria folder)\n"
    "  --package-dir D  the read-only package folder (default: the source tree's package folder)\n"
    "  --server URL     the game server for this run, e.g. http://127.0.0.1:8080\n"
    "  --config K=V     the setting K of the built-in configuration set to V for this run\n"
    "                   (repeatable), e.g. enableGDPR=true\n"
    "  --at T:ACTION    an input at game time T seconds (repeatable): \"back\" (the back key),\n"
    "                   \"pause\" or \"resume\" (the app sent to the background and back),\n"
    "                   \"click:/Scene/Path\" (a tap on that object, through the hit-test),\n"
    "                   \"drag:/Scene/Path:DX,DY\" (a press on its centre moved by DX,DY canvas\n"
    "                   units over 0.2 s, then released), \"type:/Scene/Path:TEXT\" (a tap on that\n"
    "                   field, then TEXT typed), \"open:Screen\" (that start-scene screen pushed\n"
    "                   over the top one, hiding it) or \"swipe:left\" / \"swipe:right\" (the home\n"
    "                   page's top card dragged by 40 % of the screen's width), \"video:ready\" (a\n"
    "                   rewarded video available from now), \"video:watched\" (the video shown\n"
    "                   reports its reward, then its close) or \"video:closed\" (only its close)\n"
    "  --chapter ID     once signed in, load story ID's current chapter and play it\n"
    "  --match ID       the same for match ID's conversation (its previous chapter replayed first)\n"
    "  --answers LIST   the answers to give, comma-separated: an answer's number on screen (from 1;\n"
    "                   on a rush offer 1 accepts, 2 declines), the text to type at a name input,\n"
    "                   \"back\" or, in a conversation, \"buy\"\n"
    "  --answers-file F the same, one per line\n"
    "  --screenshot T:FILE  the screen as a PNG at the end of the first frame from game time T\n"
    "                   (repeatable)\n"
    "  --screenshots DIR    a PNG in DIR for each change of the top screen, its top modal, the\n"
    "                   message box or the story step shown, 0.5 s after the last change\n"
    "                   (NNNN-<Screen>.png)\n"
    "  --window         show the screen in a window and take its pointer (the left button), typing\n"
    "                   and back keys (Escape; Backspace unless a field is being edited); frames on\n"
    "                   the wall clock, even with --fast\n"
    "  --help           this text\n";

// One scripted input of the player.
struct ScriptedInput {
  double time = 0;
  // The kind decides which of the fields below count: Back, Pause and Resume use none of them,
  // Open only the path, Swipe only dx, Video only the text.
  enum class Kind { Click, Back, Pause, Resume, Drag, Type, Open, Swipe, Video } kind = Kind::Click;
  std::string path;      // the object a click, drag or typing aims at; the screen to open
  double dx = 0, dy = 0; // a drag's movement, canvas units; a swipe's direction in dx (-1 left, 1 right)
  std::string text;      // what to type; the video's report
};

// How long a scripted drag moves.
constexpr double kDragSeconds = 0.2;

// A picture of the screen to take.
struct Screenshot {
  double time = 0;
  std::string file;
};

struct Options {
  // Left empty when not given, because the default depends on --window and is chosen in
  // RunProgram.
  std::optional<double> seconds;
  // -1 means not given; ParseOptions refuses negative values, so the two cannot be confused. When
  // given, it takes precedence over seconds.
  long frames = -1;
  std::uint64_t seed = 1;
  bool fast = false;
  std::string dataDir;
  std::string packageDir = FK_DEFAULT_PACKAGE_DIR;
  std::string server;
  std::vector<std::pair<std::string, std::string>> config; // settings changed for this run
  std::vector<ScriptedInput> inputs;
  // Set by --chapter and --match alike; storyOption tells the two apart, and the last of these
  // options on the command line wins.
  std::optional<int> chapter;
  std::string storyOption; // how the story opens: "" a plain story, "MATCH" a match conversation
  std::vector<std::string> answers;
  std::vector<Screenshot> screenshots;
  std::string screenshotsDir;
  bool window = false;
};

// Appends the non-empty items of the text, in order, to what earlier options gave, so --answers
// and --answers-file can be mixed. "1,,back" adds "1" and "back"; spaces are kept as part of an
// item.
void AddAnswers(std::string_view text, char separator, std::vector<std::string>& answers) {
  std::size_t start = 0;
  // The comparison includes the end so that a last item of one character and an empty text both
  // end cleanly: for "1,2" start goes 0, 2, 4, and 4 is past the size of 3.
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = text.substr(start, end - start);
    // A file with CRLF line ends leaves a carriage return on each line, which would otherwise
    // become part of the answer.
    if (!item.empty() && item.back() == '\r') item.remove_suffix(1);
    if (!item.empty()) answers.emplace_back(item);
    start = end + 1;
  }
}

// Succeeds only if the number fills the whole text: "12" passes, while "12x", "", " 12" and a
// value out of the type's range fail. For a double, from_chars also accepts "inf" and "nan", so
// callers that need a finite number check for it themselves.
template <class T> bool ParseNumber(std::string_view text, T& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// "2.5:back", "4:pause", "6:resume", "3:click:/Canvas/MessageBox/Panel/YesButton", "4:drag:/Canvas/List:0,-300",
// "5:type:/Canvas/Promo/Field:CODE1", "1:open:SettingScreen" or "6:swipe:right".
bool ParseInput(std::string_view text, ScriptedInput& input) {
  // The first colon ends the time; what follows may hold colons of its own. On a false return
  // input may be partly filled, which does no harm because ParseOptions then ends the run.
  auto colon = text.find(':');
  // A "nan" is not below 0, so the sign test alone would let it through; the isfinite test stops
  // it.
  if (colon == std::string_view::npos || !ParseNumber(text.substr(0, colon), input.time) || input.time < 0 ||
      !std::isfinite(input.time))
    return false;
  std::string_view action = text.substr(colon + 1);
  using Kind = ScriptedInput::Kind;
  for (const auto& [word, kind] : {std::pair{"back", Kind::Back}, {"pause", Kind::Pause}, {"resume", Kind::Resume}})
    if (action == word) {
      input.kind = kind;
      return true;
    }
  if (action == "swipe:left" || action == "swipe:right") {
    input.kind = Kind::Swipe;
    input.dx = action == "swipe:left" ? -1 : 1;
    return true;
  }
  if (action == "video:ready" || action == "video:watched" || action == "video:closed") {
    input.kind = Kind::Video;
    // Drops the six characters of "video:", leaving "ready", "watched" or "closed" for
    // DeliverInputs to compare.
    input.text = action.substr(6);
    return true;
  }
  if (action.starts_with("open:")) {
    input.kind = Kind::Open;
    input.path = action.substr(5);
    // A bare name is required because OpenScreen appends it to "/Canvas/"; a slash would reach
    // past the canvas's direct children.
    return !input.path.empty() && input.path.find('/') == std::string::npos;
  }
  // The forms with an object's path: "/Path", then ":VALUE" for a drag or typing.
  const auto word = action.substr(0, action.find(':'));
  // Without a colon, word is the whole action, so an unknown word or a "click" with no path ends
  // here.
  if (word.size() == action.size()) return false;
  std::string_view rest = action.substr(word.size() + 1);
  // A lone "/" names no object, so at least one character must follow it.
  if (!rest.starts_with('/') || rest.size() < 2) return false;
  if (word == "click") {
    input.kind = Kind::Click;
    input.path = rest;
    return true;
  }
  if (word == "drag") {
    // The movement is after the path's last colon.
    const auto last = rest.rfind(':');
    // If no colon was found, comma takes the same npos, so the next test covers both a missing
    // movement and a missing comma.
    const auto comma = last == std::string_view::npos ? last : rest.find(',', last);
    if (comma == std::string_view::npos) return false;
    input.kind = Kind::Drag;
    // For "/Canvas/List:0,-300" the last colon is at 12 and the comma at 14, which gives the path
    // "/Canvas/List", dx 0 and dy -300.
    input.path = rest.substr(0, last);
    return input.path.size() > 1 && ParseNumber(rest.substr(last + 1, comma - last - 1), input.dx) &&
           ParseNumber(rest.substr(comma + 1), input.dy) && std::isfinite(input.dx) && std::isfinite(input.dy);
  }
  if (word == "type") {
    // The text is after the path's first colon: it may hold colons itself.
    const auto first = rest.find(':');
    // Refuses a path that is only "/" and an empty text. "/Canvas/Promo/Field:a:b" types "a:b"
    // into the field.
    if (first == std::string_view::npos || first < 2 || first + 1 == rest.size()) return false;
    input.kind = Kind::Type;
    input.path = rest.substr(0, first);
    input.text = rest.substr(first + 1);
    return true;
  }
  return false;
}

// "3:exit.png" or "2.5:/tmp/shots/home.png".
bool ParseScreenshot(std::string_view text, Screenshot& shot) {
  // Only the first colon separates, so the file name may contain others; an empty name is refused.
  auto colon = text.find(':');
  if (colon == std::string_view::npos || !ParseNumber(text.substr(0, colon), shot.time) || shot.time < 0 ||
      !std::isfinite(shot.time) || colon + 1 == text.size())
    return false;
  shot.file = text.substr(colon + 1);
  return true;
}

// Returns 0 to run, 1 after --help, 2 on a usage error.
int ParseOptions(int argc, char** argv, Options& options) {
  // Reads from left to right and stops at the first --help or error. Single settings are
  // overwritten by later ones, while --config, --at, --screenshot and the answers add up.
  for (int i = 1; i < argc; ++i) {
    std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 1;
    }
    // The two flags without a value are handled before the check that a value follows; a new one
    // of this kind belongs here, or it would swallow the next argument.
    if (flag == "--fast" || flag == "--window") {
      (flag == "--fast" ? options.fast : options.window) = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "fenkaria: %s needs a value\n%s", argv[i], kUsage);
      return 2;
    }
    // Steps over the value, so from here on argv[i - 1] is the option and argv[i] its value, as
    // the error messages below use them.
    std::string_view value = argv[++i];
    bool ok = true;
    if (flag == "--seconds") {
      double seconds = 0;
      ok = ParseNumber(value, seconds) && seconds >= 0 && std::isfinite(seconds);
      options.seconds = seconds;
    } else if (flag == "--frames") {
      ok = ParseNumber(value, options.frames) && options.frames >= 0;
    } else if (flag == "--seed") {
      ok = ParseNumber(value, options.seed);
    } else if (flag == "--data-dir") {
      options.dataDir = value;
    } else if (flag == "--package-dir") {
      options.packageDir = value;
    } else if (flag == "--server") {
      options.server = value;
      ok = value.starts_with("http://") || value.starts_with("https://");
    } else if (flag == "--config") {
      const std::size_t equals = value.find('=');
      // The key may not be empty, but the value may: "K=" sets K to an empty string. Only the
      // first equals sign splits, so "K=a=b" gives the value "a=b".
      ok = equals != std::string_view::npos && equals > 0;
      if (ok) options.config.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (flag == "--chapter" || flag == "--match") {
      int id = 0;
      ok = ParseNumber(value, id) && id > 0;
      options.chapter = id;
      options.storyOption = flag == "--match" ? "MATCH" : "";
    } else if (flag == "--answers") {
      AddAnswers(value, ',', options.answers);
    } else if (flag == "--answers-file") {
      std::error_code error;
      // Opening a folder as a stream can succeed on some systems, so the type is checked first.
      // The overload with an error code reports a missing file as false instead of throwing.
      ok = std::filesystem::is_regular_file(std::string(value), error);
      std::ifstream in{std::string(value)};
      std::string text;
      if (ok) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      ok = ok && !in.bad();
      AddAnswers(text, '\n', options.answers);
    } else if (flag == "--screenshot") {
      // The entry is added before it is parsed; a half-filled one is never used, since a failed
      // parse ends the run with status 2. The same goes for --at below.
      ok = ParseScreenshot(value, options.screenshots.emplace_back());
    } else if (flag == "--screenshots") {
      options.screenshotsDir = value;
      ok = !value.empty();
    } else if (flag == "--at") {
      ok = ParseInput(value, options.inputs.emplace_back());
    } else {
      std::fprintf(stderr, "fenkaria: unknown option %s\n%s", argv[i - 1], kUsage);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "fenkaria: bad value for %s: %s\n", argv[i - 1], argv[i]);
      return 2;
    }
  }
  return 0;
}

// For log lines: %g drops trailing zeros, so -300 reads "-300" where std::to_string would give
// "-300.000000". Six significant digits are kept.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Pushes a start-scene screen over the top one, hiding it, as the buttons that open screens do.
void OpenScreen(engine::Scene& scene, const std::string& name) {
  engine::Object* object = scene.Find("/Canvas/" + name);
  // An object without a screen component is treated like one that does not exist: the line is
  // logged and nothing is pushed.
  CustomCanvasSceneObject* screen = object ? object->GetComponent<CustomCanvasSceneObject>() : nullptr;
  if (!screen) {
    engine::Log::Info("input: open " + name + " (no such screen)");
    return;
  }
  // Pushing the screen that is already on top would put it on the stack twice.
  if (BackStackManager::Instance().PeekScene() == screen) {
    engine::Log::Info("input: open " + name + " (already on top)");
    return;
  }
  engine::Log::Info("input: open " + name);
  BackStackManager::Instance().PushScene(screen, true, {});
}

// The home page's top card dragged sideways by 40 % of the screen's width, as a player swipes it.
void SwipeTopCard(engine::Scene& scene, const ScriptedInput& scripted) {
  const char* side = scripted.dx < 0 ? "left" : "right";
  // Each link may be missing while another screen is up or the deck is empty, so they are followed
  // one by one and tested together below.
  const HomePageCanvas* home = HomePageCanvas::Instance();
  const SwipeManager* deck = home ? home->swipeManager.Get() : nullptr;
  Swipeable* card = deck ? deck->currentCard.Get() : nullptr;
  engine::Object* canvas = scene.Find("/Canvas");
  // A card can exist while its page is hidden; ActiveInHierarchy refuses the swipe then, as a
  // player could not touch it either.
  if (!card || !canvas || !card->GetObject().ActiveInHierarchy()) {
    engine::Log::Info(std::string("input: swipe ") + side + " (no card on screen)");
    return;
  }
  engine::Input& input = engine::Input::For(scene);
  const float width = engine::ui::RectTransform::Of(*canvas).Rect().width;
  // The drag is spread over whole frames: 0.2 s at 60 frames a second gives 12. The lower bound of
  // 1 keeps a very low frame rate from giving a drag of no frames.
  const int frames = std::max(1, static_cast<int>(std::lround(kDragSeconds * scene.TargetFrameRate())));
  // dx is only the direction here, -1 or 1, so on a canvas 1000 units wide a left swipe moves the
  // card by -400.
  const bool started = input.DragObject(card->GetObject(), {static_cast<float>(scripted.dx) * 0.4f * width, 0}, frames);
  engine::Log::Info(std::string("input: swipe ") + side + (started ? "" : " (another drag under way)"));
}

// A tap, a drag or typing on an object on screen, through the hit-test.
void AimedInput(engine::Scene& scene, const ScriptedInput& scripted, engine::Object& target) {
  engine::Input& input = engine::Input::For(scene);
  using Kind = ScriptedInput::Kind;
  if (scripted.kind == Kind::Click) {
    // The tap goes through the hit-test, so something lying over the target may take it; received
    // tells only whether anything did.
    const bool received = input.ClickObject(target);
    engine::Log::Info("input: click " + scripted.path + (received ? "" : " (nothing took it)"));
  } else if (scripted.kind == Kind::Drag) {
    const int frames = std::max(1, static_cast<int>(std::lround(kDragSeconds * scene.TargetFrameRate())));
    const bool started =
        input.DragObject(target, {static_cast<float>(scripted.dx), static_cast<float>(scripted.dy)}, frames);
    engine::Log::Info("input: drag " + scripted.path + " by " + Number(scripted.dx) + "," + Number(scripted.dy) +
                      (started ? "" : " (another drag under way)"));
  } else {
    // The tap selects the field (or whatever covers it); the text follows in the next frame.
    input.ClickObject(target);
    const engine::ui::InputField* field = input.FocusedField();
    // The focused field must sit on the target object itself. Otherwise the text could land in a
    // field that was focused earlier or one that covers the target.
    const bool typed = field && &field->GetObject() == &target;
    if (typed) input.Type(scripted.text);
    engine::Log::Info("input: type " + scripted.path + " \"" + scripted.text + "\"" +
                      (typed ? "" : " (not a field being edited)"));
  }
}

// Delivers the scripted inputs that are due: what a player's finger, keyboard or back key would do.
void DeliverInputs(engine::App& app, engine::Scene& scene, std::vector<ScriptedInput>& inputs) {
  // Called once a frame, before the tick. Inputs due in the same frame go in the order of the
  // command line, not sorted by time.
  engine::Input& input = engine::Input::For(scene);
  for (auto it = inputs.begin(); it != inputs.end();) {
    // Game time may fall a rounding error short of a decimal such as 0.3; the small tolerance
    // keeps the input from slipping to the next frame.
    if (it->time > scene.Time() + 1e-9) {
      ++it;
      continue;
    }
    if (it->kind == ScriptedInput::Kind::Back) {
      engine::Log::Info("input: back");
      input.PressBack();
    } else if (it->kind == ScriptedInput::Kind::Pause || it->kind == ScriptedInput::Kind::Resume) {
      const bool pause = it->kind == ScriptedInput::Kind::Pause;
      engine::Log::Info(pause ? "input: the app goes to the background" : "input: the app comes back");
      // Goes to the app and not to the scene's input, unlike the taps and the back key.
      app.SetPaused(pause);
    } else if (it->kind == ScriptedInput::Kind::Open) {
      OpenScreen(scene, it->path);
    } else if (it->kind == ScriptedInput::Kind::Swipe) {
      SwipeTopCard(scene, *it);
    } else if (it->kind == ScriptedInput::Kind::Video) {
      // What the ads SDK would report; the program's SDK is the stand-in.
      engine::Log::Info("input: video " + it->text);
      StandInAdsSdk& ads = MediationManager::Instance().StandIn();
      if (it->text == "ready") {
        // Only changes what is available from now on; no report is delivered until a "watched" or
        // "closed" input.
        ads.rewardedVideoAvailable = true;
      } else {
        // The reward has to come before the close, and "watched" delivers both. "closed" skips the
        // reward, like a video left early.
        if (it->text == "watched") ads.DeliverRewardedVideoWatched();
        ads.DeliverRewardedVideoClosed();
      }
    } else if (engine::Object* target = scene.Find(it->path); target && target->ActiveInHierarchy()) {
      AimedInput(scene, *it, *target);
    } else {
      const char* verb = it->kind == ScriptedInput::Kind::Drag   ? "drag"
                         : it->kind == ScriptedInput::Kind::Type ? "type"
                                                                 : "click";
      engine::Log::Info(std::string("input: ") + verb + " " + it->path + " (no such object on screen)");
    }
    // Erased whatever came of it: an input whose target is not on screen is logged and dropped,
    // not tried again. erase returns the next element, which is why the loop has no step of its
    // own.
    it = inputs.erase(it);
  }
}

void WriteScreenshot(engine::Scene& scene, const std::string& file) {
  engine::render::Renderer& renderer = engine::render::Renderer::For(scene);
  // Draws the scene anew for the picture, so a file shows the state at the time of the call, with
  // or without a window.
  renderer.Render();
  std::string error;
  if (renderer.WritePng(file, &error))
    engine::Log::Info("screenshot: " + file);
  else
    engine::Log::Error("screenshot: cannot write " + file + ": " + error);
}

// What is on top: the top screen, its top modal and whether the message box is up.
struct OnTop {
  std::string screen, modal;
  bool messageBox = false;
  int step = 0; // the play screen's steps: a picture of each
  // Compares all four fields, so a new story step alone counts as a change although the picture's
  // name stays the same.
  bool operator==(const OnTop&) const = default;
  // The name of the picture: the topmost of the three.
  const std::string& Name() const {
    static const std::string kMessageBox = "MessageBox";
    // The message box wins over a modal, and a modal over its screen. The name is empty when none
    // of them is up, which ScreenChangeShots takes as nothing to picture.
    return messageBox ? kMessageBox : modal.empty() ? screen : modal;
  }
};

OnTop CurrentlyOnTop() {
  OnTop top;
  if (BackStackManager::HasInstance())
    if (CustomCanvasSceneObject* screen = BackStackManager::Instance().PeekScene()) {
      top.screen = screen->GetObject().Name();
      // Each modal that is set overwrites the one before, so the last in the list counts as the
      // top one.
      for (const auto& modal : screen->arrModalScreens)
        if (modal) top.modal = modal->GetObject().Name();
    }
  if (MessageBoxScreen* box = MessageBoxScreen::Instance()) top.messageBox = box->PopupState();
  // Steps count only while the play canvas is the top screen; elsewhere step stays 0, so a story
  // hidden behind another screen triggers no pictures.
  if (GamePlayCanvas* host = GamePlayCanvas::Instance(); host && top.screen == host->GetObject().Name()) {
    if (const PlayScreenBase* play = host->ActiveScreen()) top.step = play->stepsShown;
  }
  return top;
}

// A picture of each new state of what is on top, once it has held for half a second.
class ScreenChangeShots {
public:
  explicit ScreenChangeShots(std::string folder) : folder_(std::move(folder)) {}

  // Has to run every frame: it notices a change by comparing with the state of the last call, and
  // measures the settling from the frame where the change was seen.
  void AtEndOfFrame(engine::Scene& scene) {
    OnTop now = CurrentlyOnTop();
    if (!seen_ || now != last_) {
      // A new story step on the same screen is shown as soon as its bubble has faded in: the player may move on
      // within the half second.
      OnTop sameStep = now;
      // With the old step put in, the copy equals last_ only if nothing but the step differs. Step
      // 3 to 4 on one screen waits 0.03 s; if a modal opens in the same frame, it waits 0.5 s.
      sameStep.step = last_.step;
      settle_ = seen_ && sameStep == last_ ? kStepSettle : kSettle;
      last_ = std::move(now);
      seen_ = true;
      // Each change restarts the clock, so a state replaced before it has settled leaves no
      // picture.
      changedAt_ = scene.Time();
      pending_ = !last_.Name().empty();
    }
    if (pending_ && scene.Time() - changedAt_ >= settle_ - 1e-9) Take(scene);
  }
  // The state the run ends on, when it had no time to settle.
  void AtEnd(engine::Scene& scene) {
    if (pending_) Take(scene);
  }

private:
  static constexpr double kSettle = 0.5;
  static constexpr double kStepSettle = 0.03;

  // Clearing pending_ first limits each state to one picture, however long it lasts.
  void Take(engine::Scene& scene) {
    pending_ = false;
    char number[16];
    // Numbers start at 0001 and are padded to four digits, so the files sort in the order taken
    // and a screen shown twice does not overwrite its earlier picture.
    std::snprintf(number, sizeof number, "%04d-", ++count_);
    WriteScreenshot(scene, (std::filesystem::path(folder_) / (number + last_.Name() + ".png")).string());
  }

  std::string folder_;
  OnTop last_;
  bool seen_ = false, pending_ = false;
  double changedAt_ = 0;
  double settle_ = kSettle;
  int count_ = 0;
};

// Writes each screenshot that is due, at the end of the frame; the renderer is made for the first.
void TakeScreenshots(engine::Scene& scene, std::vector<Screenshot>& shots) {
  // Works through the list like DeliverInputs: due entries are written and erased, also when
  // writing fails, so what remains at the end of the run never came due.
  for (auto it = shots.begin(); it != shots.end();) {
    if (it->time > scene.Time() + 1e-9) {
      ++it;
      continue;
    }
    WriteScreenshot(scene, it->file);
    it = shots.erase(it);
  }
}

} // namespace

int RunProgram(int argc, char** argv) {
  Options options;
  // Status 1 stands for --help, which is a success to the shell; a usage error leaves with 2.
  if (int status = ParseOptions(argc, argv, options); status != 0) return status == 1 ? 0 : status;

  // Declared before the scene, so it is destroyed after it.
  engine::App app(engine::AppSettings{"fenkaria", options.dataDir, options.packageDir});
  engine::Scene scene;
  scene.SetRandomSeed(options.seed);
  // The transcript: every log line, stamped with the frame and game time.
  auto previousSink = engine::Log::SetSink([&scene](engine::LogLevel level, std::string_view line) {
    const char* tag = level == engine::LogLevel::Error ? "error " : level == engine::LogLevel::Warning ? "warn " : "";
    // A string_view need not end in a zero byte, hence the explicit length.
    std::printf("[%6llu %8.3fs] %s%.*s\n", scene.FrameCount(), scene.Time(), tag, static_cast<int>(line.size()),
                line.data());
    // Flushed line by line, so a transcript sent to a pipe or file is complete up to the last line
    // even if the run is killed.
    std::fflush(stdout);
  });
  // The server and the settings are applied before the scene is composed, so that its components
  // see them from their first use.
  if (!options.server.empty()) Config::SetServerUrl(options.server);
  // Held in a vector so that each override lives until RunProgram returns; a plain local in the
  // loop would end with its own round.
  std::vector<std::unique_ptr<Config::ScopedOverride>> settings;
  for (const auto& [key, value] : options.config) {
    settings.push_back(std::make_unique<Config::ScopedOverride>(key, value));
    engine::Log::Info("fenkaria: setting " + key + " = " + value);
  }
  // A run killed while replacing a file leaves its temp file behind: gone at the next start.
  engine::fs::RemoveStaleTempFiles(app.DataDir());

  engine::Log::Info("fenkaria: data folder " + app.DataDir().string() + ", server " + Config::GetString("apiUrlBase"));
  ComposeStartScene(scene);
  scene.CreateObject("HomeTranscript").AddComponent<HomeTranscript>();
  scene.CreateObject("StoryDriver")
      .AddComponent<StoryDriver>()
      .Configure({options.chapter, options.storyOption, options.answers});
  if (!options.screenshots.empty())
    scene.AddFrameHook(engine::FramePhase::EndOfFrame, [&] { TakeScreenshots(scene, options.screenshots); });
  // Declared outside the if because the hook refers to it in every frame and AtEnd uses it after
  // the loop.
  std::optional<ScreenChangeShots> changeShots;
  if (!options.screenshotsDir.empty()) {
    changeShots.emplace(options.screenshotsDir);
    scene.AddFrameHook(engine::FramePhase::EndOfFrame, [&] { changeShots->AtEndOfFrame(scene); });
  }
  // Declared after the scene it shows, so it is destroyed first.
  std::unique_ptr<engine::render::Window> window;
  if (options.window) {
    std::string error;
    window = engine::render::Window::Open(scene, "fenkaria", &error);
    if (!window) {
      engine::Log::Error("window: " + error);
      // The sink goes back after the error line, so that line is still part of the transcript.
      engine::Log::SetSink(std::move(previousSink));
      return 1;
    }
    if (options.fast) engine::Log::Info("window: frames on the wall clock, not --fast");
  }
  // A window stays until it is closed unless the run is given a length.
  const double seconds = options.seconds.value_or(window ? INFINITY : 5);
  if (options.fast && !window) {
    // Virtual time: frames back to back; while requests are out a frame waits
    // (briefly) for the network rather than racing ahead of it.
    const double step = 1.0 / scene.TargetFrameRate();
    // A given frame count wins; otherwise 2.5 s at 60 frames a second makes 150 frames.
    long frames = options.frames >= 0 ? options.frames : std::lround(seconds * scene.TargetFrameRate());
    for (long i = 0; i < frames && !app.QuitRequested(); ++i) {
      // Before the tick, so that the frame about to run already sees the input. The wall-clock
      // loop keeps the same order.
      DeliverInputs(app, scene, options.inputs);
      if (auto* http = app.HttpClientIfCreated(); http && http->InFlight() > 0) http->WaitForActivity(10);
      scene.Tick(step);
    }
  } else {
    // The wall clock: timers, retry delays and banners take the time they say.
    engine::FramePacer pacer(scene.TargetFrameRate());
    for (long i = 0; !app.QuitRequested(); ++i) {
      // With --frames the count alone ends the loop; otherwise the elapsed time does. Checking at
      // the top makes --frames 0 run no frame at all.
      if (options.frames >= 0 ? i >= options.frames : pacer.Elapsed() >= seconds) break;
      // The window's own events go in before the scripted ones, and both before the tick that
      // handles them.
      if (window) window->PumpEvents();
      DeliverInputs(app, scene, options.inputs);
      // The step comes from the pacer instead of being fixed as in the virtual-time loop.
      scene.Tick(pacer.NextStep());
      if (window) window->Present();
      pacer.WaitForNextFrame(app.HttpClientIfCreated());
    }
  }
  // Has to come before the sink is put back, as the picture's log line needs the stamp of the last
  // frame.
  if (changeShots) changeShots->AtEnd(scene);
  for (const Screenshot& shot : options.screenshots)
    engine::Log::Warning("screenshot: " + shot.file + " not taken: the run ended before its time");
  // The local save's last writes are on disk before the program ends.
  LocalSaveGame::Flush();
  // Every call the run made has ended once or is still under way.
  const ClientServerManager::CallCounts calls = ClientServerManager::Counts();
  engine::Log::Info("calls: " + std::to_string(calls.sent) + " sent, " + std::to_string(calls.ended) + " ended, " +
                    std::to_string(calls.waiting) + " waiting, " + std::to_string(calls.endedTwice) + " ended twice");
  if (BackStackManager::HasInstance()) {
    const BackStackManager& queue = BackStackManager::Instance();
    engine::Log::Info("callbacks: " + std::to_string(queue.callbacksList.size()) + " waiting, " +
                      (queue._isInsideCallbackPopup ? "held" : "free"));
  }
  engine::Log::Info(app.QuitRequested() ? "fenkaria: quit requested" : "fenkaria: stopped");
  // Last of all, since the lines above are still part of the transcript and the sink must not
  // outlive the scene it refers to.
  engine::Log::SetSink(std::move(previousSink));
  return 0;
}

} // namespace fk
