#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Renderer.h"

namespace engine::render {

std::unique_ptr<Window> Window::Open(Scene& scene, const std::string& title, std::string* error) {
  const auto fail = [error](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
  std::unique_ptr<Window> window(new Window(scene));
  window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kInitialWidth,
                                     kInitialHeight, SDL_WINDOW_RESIZABLE);
  if (!window->window_) return fail("cannot open a window");
  window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
  if (!window->renderer_) window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!window->renderer_) return fail("cannot draw in the window");
  // Smooth scaling: the frame is usually shown at half its size or less.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  window->texture_ = SDL_CreateTexture(window->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       window->screenWidth_, window->screenHeight_);
  if (!window->texture_) return fail("cannot make the frame's texture");
  return window;
}

Window::Window(Scene& scene)
    : scene_(scene), screenWidth_(Renderer::For(scene).Width()), screenHeight_(Renderer::For(scene).Height()) {}

Window::~Window() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

Rect Window::Viewport() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const float scale = std::min(static_cast<float>(width) / screenWidth_, static_cast<float>(height) / screenHeight_);
  const float w = screenWidth_ * scale, h = screenHeight_ * scale;
  return {(width - w) / 2, (height - h) / 2, w, h};
}

std::optional<Vec2> Window::ScreenPoint(float windowX, float windowY) const {
  const Rect view = Viewport();
  if (view.width <= 0 || view.height <= 0) return std::nullopt;
  const float u = (windowX - view.x) / view.width, v = (windowY - view.y) / view.height;
  if (u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
  // Window rows run down from the top; the screen's y runs up from the bottom.
  return Vec2{u * screenWidth_, (1 - v) * screenHeight_};
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void Window::Handle(const SDL_Event& event) {
  switch (event.type) {
  case SDL_QUIT:
    App::Get().Quit();
    break;
  case SDL_WINDOWEVENT:
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) App::Get().Quit();
    // A minimised window is the app sent to the background, as a phone's home button does.
    if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) App::Get().SetPaused(true);
    if (event.window.event == SDL_WINDOWEVENT_RESTORED) App::Get().SetPaused(false);
    stale_ = true; // resized, shown, uncovered: the window's pixels are gone
    break;
  case SDL_KEYDOWN:
    if (event.key.repeat) break;
    if (const SDL_Keycode key = event.key.keysym.sym; key == SDLK_ESCAPE || key == SDLK_AC_BACK)
      Input::For(scene_).PressBack();
    else if (key == SDLK_BACKSPACE)
      Input::For(scene_).PressBackspace(); // the back key unless a field is being edited
    break;
  case SDL_TEXTINPUT:
    Input::For(scene_).Type(event.text.text);
    break;
  case SDL_MOUSEBUTTONDOWN:
    if (event.button.button != SDL_BUTTON_LEFT) break;
    if (auto point = ScreenPoint(event.button.x, event.button.y)) {
      pressed_ = true;
      last_ = *point;
      Input::For(scene_).PointerDown(point->x, point->y);
    }
    break;
  case SDL_MOUSEMOTION:
    // Only a pressed pointer moves anything (a finger on the device's screen); in the bars it stays where it was.
    if (!pressed_) break;
    if (auto point = ScreenPoint(event.motion.x, event.motion.y)) {
      last_ = *point;
      Input::For(scene_).MovePointer(point->x, point->y);
    }
    break;
  case SDL_MOUSEBUTTONUP:
    // A press and release without a drag between them is a click, as a tap on the device's screen.
    if (event.button.button != SDL_BUTTON_LEFT || !pressed_) break;
    pressed_ = false;
    if (auto point = ScreenPoint(event.button.x, event.button.y)) last_ = *point;
    Input::For(scene_).PointerUp(last_.x, last_.y);
    break;
  default:
    break;
  }
}

void Window::Present() {
  Renderer& renderer = Renderer::For(scene_);
  if (!renderer.Render() && !stale_) return;
  stale_ = false;
  const gfx::FrameBuffer frame = renderer.CurrentFrame();
  if (SDL_UpdateTexture(texture_, nullptr, frame.pixels, static_cast<int>(frame.stride)) != 0)
    Log::Warning(std::string("window: cannot show the frame: ") + SDL_GetError());
  const Rect view = Viewport();
  const SDL_Rect target{static_cast<int>(view.x + 0.5f), static_cast<int>(view.y + 0.5f),
                        static_cast<int>(view.width + 0.5f), static_cast<int>(view.height + 0.5f)};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

} // namespace engine::render
