#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Device.h"
#include "engine/Vector.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {
class Scene;
}

namespace engine::render {

// A desktop window (SDL2) that shows a scene's frames and plays the player's
// part in it. The frame keeps the device's screen size; it is scaled to fit the
// window, whatever its size, and centred between black bars. The left button
// is the pointer: pressed in the frame, moved and released, it is a press, its
// moves and its release at those points of the screen (released in a bar: at
// the last point in the frame). Typed text goes to the input's typing; Escape
// and the Android back key are the back key, and so is Backspace unless a field
// is being edited; closing the window asks the app to quit.
// The host loop paces the frames; the window only pumps its events and shows
// what the scene's renderer drew.
class Window {
public:
  static constexpr int kInitialWidth = 540;
  static constexpr int kInitialHeight = 960;

  // Opens a resizable window of kInitialWidth x kInitialHeight for the scene;
  // null, with `error` set, when there is no video device or SDL fails.
  static std::unique_ptr<Window> Open(Scene& scene, const std::string& title, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles the window's pending events: the pointer, typing and back keys go to the
  // scene's input for its next frame, closing to the current app's quit request.
  void PumpEvents();
  // Shows the scene's current frame: drawn (when anything changed) and
  // copied to the window; an unchanged frame in an unchanged window is not
  // shown again.
  void Present();

  // Where the frame sits in the window, in window pixels from the top left.
  Rect Viewport() const;
  // The screen point (pixels, y-up from the bottom left) under a window point;
  // none in the bars around the frame.
  std::optional<Vec2> ScreenPoint(float windowX, float windowY) const;
  SDL_Window* NativeWindow() const { return window_; }

private:
  explicit Window(Scene& scene);
  void Handle(const SDL_Event& event);

  Scene& scene_;
  int screenWidth_, screenHeight_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool pressed_ = false; // the left button went down in the frame
  Vec2 last_{};          // the pressed pointer's last point in the frame
  bool stale_ = true;    // the window needs the frame again (shown, resized, uncovered)
};

} // namespace engine::render
