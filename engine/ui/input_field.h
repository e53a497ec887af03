#pragma once
// A one-line text field. A press focuses it (and places the caret); a press anywhere
// else, Escape or Enter leaves it. While focused it takes typed UTF-8 text and the
// editing keys: Backspace, Delete, Left/Right/Home/End (with Shift: select),
// Ctrl+A (select all), Enter (submit), Tab (next field, via the UI system).
// characterLimit counts characters, not bytes; contentType "password" shows a dot
// per character. It shows its text through textComponent and, while empty, the
// placeholder Text (with placeholderText, when set).
#include <string>

#include "core/reflect.h"
#include "ui/selectable.h"
#include "ui/value_event.h"

namespace eng {
class Input;
}

namespace eng::ui {

class Text;
struct DrawContext;
struct UiFrame;

class InputField : public Selectable {
 public:
  InputField();
  std::string text;
  std::string placeholderText;
  Handle<Text> textComponent;
  Handle<Text> placeholder;
  int characterLimit = 0;                // 0: no limit
  std::string contentType = "standard";  // "standard" or "password"
  Color caretColor;
  Color selectionColor;
  Event onValueChanged;  // the text changed by editing or setText
  Event onSubmit;        // Enter
  Event onEndEdit;       // focus left the field
  ValueEvent<std::string> valueChanged;
  ValueEvent<std::string> submitted;

  static constexpr const char* kMask = "\u2022";

  void reflect(Reflector& r) override;
  void setText(const std::string& t);
  void setTextWithoutNotify(const std::string& t);
  bool isPassword() const { return contentType == "password"; }
  // What the field shows (dots for a password).
  std::string displayText() const;

  bool focused() const;
  void focus();
  void blur();
  // Caret and selection in characters; the selection runs between anchor and caret.
  size_t caret() const { return caret_; }
  size_t selectionAnchor() const { return anchor_; }
  void setSelection(size_t anchor, size_t caret);
  std::string selectedText() const;

  bool shrinksWhenPressed() const override { return false; }
  void onPointerDown(const PointerEvent& e) override;

  // ---- called by the UI system ----
  void focusGained(bool selectAll);
  void focusLost();
  void handleKeys(const Input& input, double now);
  // Before the children draw: fills the text and placeholder.
  void prepareDraw();
  // Real seconds until the caret blinks on or off (nullopt while not focused).
  std::optional<double> nextBlink(double realNow) const;
  // After the children draw: the selection and the caret.
  void drawOverlay(DrawContext& ctx, double now);

 private:
  void applyKey(const std::string& key, bool shift, bool ctrl);
  void insert(const std::string& typed);
  bool eraseSelection();
  void edited();
  void submit();
  void moveCaret(size_t to, bool extend);
  // Caret x positions of the shown characters, in the text's space.
  std::vector<float> caretStops(const UiFrame& textFrame) const;

  size_t caret_ = 0, anchor_ = 0;
  size_t shownFrom_ = 0, shownTo_ = 0;  // the window of characters that fits the box
  double blinkStart_ = 0;
  std::string repeatKey_;
  double repeatAt_ = 0;
};

}  // namespace eng::ui
