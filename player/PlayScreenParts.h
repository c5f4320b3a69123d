#pragma once

// Small pieces both play screens build their layouts and steps from.

#include <algorithm>
#include <functional>
#include <string>

#include "core/Config.h"
#include "engine/Color.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/HomePageCanvas.h"
#include "social/MessageScreen.h"
#include "story/GamePlayScreenState.h"
#include "ui/BackStackManager.h"
#include "ui/PopupLayout.h"

namespace fk::playscreen {

// A fade's seconds from the configuration; never negative.
inline float FadeTime(const char* key) { return std::max(0.0f, Config::GetFloat(key)); }

template <class T> std::size_t Size(const GamePlayScreenState::List<T>& list) { return list ? list->size() : 0; }

inline void SetActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.Get()) o->SetActive(active);
}

inline bool IsActive(const engine::Ref<engine::Object>& object) { return object && object->ActiveSelf(); }

// A panel of the play screen that takes no taps: the full-screen tap area under it gets them.
inline engine::Object& AddPanel(engine::Scene& scene, engine::Object& parent, const char* name, engine::Vec2 anchorMin,
                                engine::Vec2 anchorMax, engine::Vec2 size, engine::Vec2 position, engine::Color color) {
  engine::Object& object = popup::Place(scene, parent, name, anchorMin, anchorMax, size, position);
  auto& image = object.AddComponent<engine::ui::Image>();
  image.color = color;
  image.raycastTarget = false;
  return object;
}

inline engine::ui::Text& AddText(engine::Scene& scene, engine::Object& parent, const char* name, int fontSize,
                                 engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 size,
                                 engine::Vec2 position, engine::ui::TextAnchor alignment) {
  auto& text = popup::AddLabel(popup::Place(scene, parent, name, anchorMin, anchorMax, size, position), fontSize);
  text.alignment = alignment;
  return text;
}

inline engine::ui::Button& AddButton(engine::Scene& scene, engine::Object& parent, const char* name,
                                     engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position, const char* caption,
                                     std::function<void()> onClick) {
  engine::Object& object = popup::Place(scene, parent, name, anchor, anchor, size, position);
  object.AddComponent<engine::ui::Image>().sprite = "button";
  if (caption && *caption) popup::AddLabel(popup::Fill(scene, object, "Text"), 40).text = caption;
  auto& button = object.AddComponent<engine::ui::Button>();
  button.onClick.Add(std::move(onClick));
  return button;
}

// A move of the rectangle's anchored height, bound to its object.
inline engine::TweenHandle SlideY(engine::ui::RectTransform& rect, float y, float seconds) {
  engine::Ref<engine::ui::RectTransform> ref(&rect);
  return engine::Tween::To(
      rect.GetObject(), [ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
      [ref](float v) {
        if (ref) ref->anchoredPosition.y = v;
      },
      y, seconds);
}

// A conversation's back arrow: from a conversation opened on the home page, the messages tab takes its place;
// otherwise the screen under it comes back.
inline void BackToMessagesOrPop() {
  BackStackManager& navigation = BackStackManager::Instance();
  CustomCanvasSceneObject* under = navigation.PeekScene_1();
  if (under && under == HomePageCanvas::Instance() && MessageScreen::Instance())
    navigation.ReplaceScene(MessageScreen::Instance(), 1, {});
  else
    navigation.PopScene();
}

} // namespace fk::playscreen
