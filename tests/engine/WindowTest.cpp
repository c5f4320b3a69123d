#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The device's 1080 x 1920 screen in a window of SDL's offscreen driver: a
// button covering the screen ("Screen") under a 200 x 200 one centred on
// (840, 1560) ("Corner"). The journal names the buttons that were clicked.
class WindowTest : public ::testing::Test {
protected:
  WindowTest() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL's own drawing, without the system's GL driver (which keeps memory past exit): what was
    // shown stays readable after it was presented.
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    ::setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    RectTransform& screen = RectTransform::Of(MakeButton("Screen", canvas));
    screen.anchorMin = {0, 0};
    screen.anchorMax = {1, 1};
    screen.sizeDelta = {0, 0};
    RectTransform& corner = RectTransform::Of(MakeButton("Corner", canvas));
    corner.sizeDelta = {200, 200};
    corner.anchoredPosition = {300, 600};
    std::string error;
    window = render::Window::Open(scene, "test", &error);
    EXPECT_TRUE(window) << error;
  }

  Object& MakeButton(const std::string& name, Object& parent) {
    Object& o = scene.CreateObject(name, &parent);
    o.AddComponent<Image>();
    o.AddComponent<Button>().onClick.Add([this, name] { journal.push_back(name); });
    return o;
  }

  void Resize(int width, int height) {
    SDL_SetWindowSize(window->NativeWindow(), width, height);
    Frame();
  }

  void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  void PushClick(int x, int y) {
    SDL_Event event{};
    event.button.windowID = SDL_GetWindowID(window->NativeWindow());
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    event.type = SDL_MOUSEBUTTONDOWN;
    Push(event);
    event.type = SDL_MOUSEBUTTONUP;
    Push(event);
  }
  void PushKey(SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    Push(event);
  }

  // One frame of the program's loop: the window's events, the scene, the picture.
  void Frame() {
    window->PumpEvents();
    scene.Tick(1.0 / 60);
    window->Present();
  }

  App app;
  std::vector<std::string> journal; // outlives the scene
  Scene scene;
  std::unique_ptr<render::Window> window;
};

} // namespace

TEST_F(WindowTest, AClickReachesTheButtonUnderItInTheScaledAndCentredFrame) {
  ASSERT_TRUE(window);
  struct Case {
    int width, height; // the window's size
    int x, y;          // the click, in window pixels from the top left
    std::vector<std::string> clicked;
  };
  // The frame is half size in the first three windows, with bars beside or above and below it.
  const Case cases[] = {
      {540, 960, 420, 180, {"Corner"}},    // the first size: the frame fills the window
      {1000, 960, 650, 180, {"Corner"}},   // bars of 230 at either side
      {1000, 960, 420, 180, {"Screen"}},   // the corner's place in a window without bars
      {1000, 960, 100, 180, {}},           // in a bar: nothing
      {540, 1400, 420, 400, {"Corner"}},   // bars of 220 above and below
      {540, 1400, 270, 100, {}},           // in the top bar
      {1080, 1920, 840, 360, {"Corner"}},  // full size
      {2160, 3840, 1680, 720, {"Corner"}}, // twice the size
  };
  for (const Case& c : cases) {
    Resize(c.width, c.height);
    journal.clear();
    PushClick(c.x, c.y);
    Frame();
    EXPECT_EQ(journal, c.clicked) << c.width << " x " << c.height << " at " << c.x << ", " << c.y;
  }
}

TEST_F(WindowTest, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKey) {
  ASSERT_TRUE(window);
  struct Case {
    SDL_Keycode key;
    bool repeat;
    bool back;
  } cases[] = {
      {SDLK_ESCAPE, false, true}, {SDLK_BACKSPACE, false, true}, {SDLK_AC_BACK, false, true},
      {SDLK_ESCAPE, true, false}, {SDLK_RETURN, false, false},
  };
  for (const Case& c : cases) {
    PushKey(c.key, c.repeat);
    Frame();
    EXPECT_EQ(Input::For(scene).BackKeyDown(), c.back) << SDL_GetKeyName(c.key) << (c.repeat ? " repeated" : "");
    Frame();
    EXPECT_FALSE(Input::For(scene).BackKeyDown()) << "held past its frame";
  }
}

TEST_F(WindowTest, ClosingTheWindowRequestsTheQuit) {
  ASSERT_TRUE(window);
  Frame();
  EXPECT_FALSE(app.QuitRequested());
  for (int closing : {0, 1}) {
    App scoped; // each case its own quit request
    SDL_Event event{};
    if (closing) {
      event.type = SDL_WINDOWEVENT;
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      event.window.windowID = SDL_GetWindowID(window->NativeWindow());
    } else {
      event.type = SDL_QUIT;
    }
    Push(event);
    Frame();
    EXPECT_TRUE(scoped.QuitRequested()) << (closing ? "window closed" : "quit event");
  }
}

TEST_F(WindowTest, MinimisingPausesTheAppAndRestoringResumesIt) {
  ASSERT_TRUE(window);
  std::vector<bool> raised;
  app.OnApplicationPause.Add([&](bool paused) { raised.push_back(paused); });
  for (Uint8 change : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    event.window.windowID = SDL_GetWindowID(window->NativeWindow());
    Push(event);
    Frame();
  }
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  EXPECT_FALSE(app.IsPaused());
}

TEST_F(WindowTest, TheFrameIsShownBetweenBlackBarsAndAgainAfterEachResize) {
  ASSERT_TRUE(window);
  scene.Find("/Canvas/Screen")->GetComponent<Image>()->color = {1, 0, 0, 1};
  const auto pixel = [this](int x, int y) {
    std::uint32_t value = 0;
    const SDL_Rect one{x, y, 1, 1};
    SDL_RenderReadPixels(SDL_GetRenderer(window->NativeWindow()), &one, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    return value & 0xffffffu;
  };
  struct Case {
    int width, height;
    int barX, barY;     // a point in a bar
    int frameX, frameY; // a point in the frame, on the red screen
  } cases[] = {{1000, 960, 100, 480, 300, 480}, {540, 1400, 270, 100, 270, 300}, {1000, 960, 900, 480, 700, 480}};
  for (const Case& c : cases) {
    Resize(c.width, c.height); // the scene's frame is drawn once and does not change
    EXPECT_EQ(pixel(c.barX, c.barY), 0u) << c.width << " x " << c.height;
    EXPECT_EQ(pixel(c.frameX, c.frameY), 0xff0000u) << c.width << " x " << c.height;
  }
}

// The left button pressed, moved and released is a drag, not a click; typed text and Backspace go to the field
// being edited, and Backspace is the back key only while none is.
TEST_F(WindowTest, APressedPointerDragsAndTypingGoesToTheFieldBeingEdited) {
  ASSERT_TRUE(window);
  Object& fieldObject = *scene.Find("/Canvas/Corner");
  auto& field = fieldObject.AddComponent<InputField>();
  const Uint32 id = SDL_GetWindowID(window->NativeWindow());
  const auto mouse = [&](Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = id;
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.windowID = id;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    Push(event);
  };
  // At half size: 20 window pixels are 40 on the screen, past the threshold.
  mouse(SDL_MOUSEBUTTONDOWN, 420, 180);
  mouse(SDL_MOUSEMOTION, 420, 200);
  mouse(SDL_MOUSEBUTTONUP, 420, 200);
  Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Input::For(scene).Selected(), nullptr);

  PushClick(420, 180);
  Frame();
  EXPECT_TRUE(field.isFocused()) << "a click on the field";
  EXPECT_EQ(journal, (std::vector<std::string>{"Corner"})) << "its button clicked too";
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = id;
  std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "ab");
  Push(typed);
  PushKey(SDLK_BACKSPACE);
  Frame();
  EXPECT_EQ(field.text(), "a");
  EXPECT_FALSE(Input::For(scene).BackKeyDown());
  field.DeactivateInputField();
  PushKey(SDLK_BACKSPACE);
  Frame();
  EXPECT_TRUE(Input::For(scene).BackKeyDown());
  EXPECT_EQ(field.text(), "a");
}
