#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/PlayerNotices.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Singleton.h"
#include "engine/Vector.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
} // namespace engine::ui

namespace fk {

// The app-wide OK and yes/no dialog, outside the navigation stack. The handler
// receives 1 for OK or yes and 0 for no or the back key, once per dialog; a
// dialog shown over an unanswered one takes its place and drops its handler.
// The latest box created holds the instance; it starts hidden.
class MessageBoxScreen : public engine::SceneSingleton<MessageBoxScreen, engine::SingletonRule::LatestWins> {
public:
  // One of the box's text widgets; compares and prints as the text it shows
  // (empty while the widget is gone), so a dialog reads as the player sees it.
  class TextField : public engine::Ref<engine::ui::Text> {
  public:
    using Ref::Ref;
    std::string Value() const;
    friend bool operator==(const TextField& field, std::string_view text) { return field.Value() == text; }
    friend std::ostream& operator<<(std::ostream& out, const TextField& field) {
      return out << '"' << field.Value() << '"';
    }
  };

  static constexpr float FADE_TIME = 0.2f;
  static constexpr int DIALOG_OK = PlayerNotices::DIALOG_OK;
  static constexpr int DIALOG_YES = PlayerNotices::DIALOG_YES;
  static constexpr int DIALOG_NO = PlayerNotices::DIALOG_NO;
  // Above the loading panel, so a dialog stays answerable while the panel blocks.
  static constexpr int kSortingOrder = 120;

  // The box's object "MessageBox" under `parent` (null: a root): a dimmed
  // background (child 0) and the dialog panel (child 1) with the texts and buttons.
  static MessageBoxScreen& Create(engine::Scene& scene, engine::Object* parent);

  // A caption of exactly "-" stands for the text of "NO" (no button) or "YES" (yes button).
  static void ShowDialogYesNo(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                              bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton);
  // One button with the text of "OK"; it answers 1.
  static void ShowDialogOK(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent);
  // The account deletion's question: the same dialog as ShowDialogYesNo.
  static void ShowRemoveAccountDialog(const std::string& title, const std::string& msg,
                                      std::function<void(int)> optionEvent, bool isNoButtonActive,
                                      const std::string& sNoButton, const std::string& sYesButton);
  // The worker of the three, captions already resolved; isRemoveAccount changes nothing.
  void DoShowDialogYesNo(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                         bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton,
                         bool isRemoveAccount);

  void YesClickEvent();
  void NoClickEvent();
  // Show or hide with the fade and scale tweens; hiding deactivates the object at the end.
  void EnableDisableObject(bool value);
  // Whether the box object is active (also while it fades out).
  bool PopupState() const;
  // The back key. The navigation service calls this first in every frame the
  // key went down: while the box is active it answers no and takes the press
  // (true); otherwise the press is the navigation service's (false).
  bool HandleBackKey();

  engine::Vec2 hiddenPosition{0, -400}; // not read
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::ui::RectTransform> animatingTransform;
  TextField txtMessage;
  TextField txtTitle;
  TextField txtYes;
  TextField txtNo;
  engine::Ref<engine::ui::Button> btnNo;
  // Also the OK button.
  engine::Ref<engine::ui::Button> btnYes;
  std::string btn = "button";        // not read
  std::string redBtn = "button_red"; // not read
  std::function<void(int)> optionEvent;

protected:
  void OnCreated() override;

private:
  // Resolves the "-" captions and shows the dialog on the registered box.
  static void ShowOnBox(const std::string& title, const std::string& msg, std::function<void(int)> optionEvent,
                        bool isNoButtonActive, const std::string& sNoButton, const std::string& sYesButton,
                        bool isRemoveAccount);
  void Build();
  void Answer(int option);
};

} // namespace fk
