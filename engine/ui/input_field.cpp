/*
 * Edits one line of text by character index and shows the part that fits in a separate Text.
 * Presses, typed text and keys change the text, the caret and the selection anchor; prepareDraw
 * then chooses the window of characters to show, and drawOverlay places the selection and caret
 * over it. The window is kept between frames, so a press is mapped through the one last prepared.
 * Times passed in for blinking must come from the same clock as realNow(), because they are
 * compared with blinkStart_.
 */
#include "ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "platform/input.h"
#include "ui/choice.h"
#include "ui/graphic.h"
#include "ui/layout.h"
#include "ui/panel.h"
#include "ui/text.h"
#include "ui/text_metrics.h"
#include "ui/theme.h"
#include "ui/ui_system.h"
#include "ui/utf8.h"

namespace eng::ui {

namespace {
constexpr double kRepeatDelay = 0.45;   // seconds a key is held before it repeats
constexpr double kRepeatEvery = 0.035;  // seconds between repeats
constexpr double kBlinkPeriod = 1.0;    // caret on for the first half

// Other keys act once per press, however long they are held.
bool repeats(const std::string& k) {
  return k == "backspace" || k == "delete" || k == "left" || k == "right";
}

// Null without an engine or a UI system; the field then counts as not focused and focus() does
// nothing.
UiSystem* uiOf(const Component&) {
  Engine* e = Engine::currentPtr();
  return e ? e->service<UiSystem>() : nullptr;
}
}  // namespace

InputField::InputField() {
  const Theme& t = Theme::current();
  caretColor = t.caret;
  selectionColor = t.selection;
}

void InputField::reflect(Reflector& r) {
  reflectSelectable(r);
  field(r, "characterLimit", characterLimit);
  // characterLimit is read before the text so that the new text is cut to the new limit. Unchanged
  // text skips the call, which would move the caret to the end.
  const std::string before = text;
  field(r, "text", text);
  if (text != before) setTextWithoutNotify(text);
  field(r, "placeholderText", placeholderText);
  field(r, "textComponent", textComponent);
  field(r, "placeholder", placeholder);
  field(r, "contentType", contentType);
  checkChoice("InputField", "contentType", contentType, {"standard", "password"});
  field(r, "caretColor", caretColor);
  field(r, "selectionColor", selectionColor);
  field(r, "onValueChanged", onValueChanged);
  field(r, "onSubmit", onSubmit);
  field(r, "onEndEdit", onEndEdit);
}

// Cleans the text, cuts it to the limit and puts the caret at the end with nothing selected. With
// a limit of 5, "abcdefg" becomes "abcde".
void InputField::setTextWithoutNotify(const std::string& t) {
  text = utf8::sanitize(t);
  if (characterLimit > 0 && utf8::count(text) > size_t(characterLimit))
    text = utf8::slice(text, 0, size_t(characterLimit));
  caret_ = anchor_ = utf8::count(text);
}

void InputField::setText(const std::string& t) {
  const std::string old = text;
  setTextWithoutNotify(t);
  // Compared after cleaning and cutting, so a new string that ends up the same as the old text
  // raises no event.
  if (text != old) {
    onValueChanged.invoke();
    valueChanged.invoke(text);
  }
}

// One mask per character keeps indexes in the shown string equal to indexes in the text, so the
// caret and window code serves both content types.
std::string InputField::displayText() const {
  return isPassword() ? utf8::repeat(kMask, utf8::count(text)) : text;
}

bool InputField::focused() const {
  UiSystem* ui = uiOf(*this);
  return ui && ui->focused() == this;
}

void InputField::focus() {
  if (UiSystem* ui = uiOf(*this)) ui->setFocus(this);
}

void InputField::blur() {
  if (focused()) uiOf(*this)->clearFocus();
}

// The anchor may lie after the caret, as when selecting leftwards; code that needs a range takes
// the smaller and larger of the two. Positions past the end are pulled back to it.
void InputField::setSelection(size_t anchor, size_t caret) {
  const size_t n = utf8::count(text);
  anchor_ = std::min(anchor, n);
  caret_ = std::min(caret, n);
}

std::string InputField::selectedText() const {
  return utf8::slice(text, std::min(anchor_, caret_), std::max(anchor_, caret_));
}

void InputField::focusGained(bool selectAll) {
  const size_t n = utf8::count(text);
  caret_ = n;
  anchor_ = selectAll ? 0 : n;
  // Restarting the blink shows the caret at once, and dropping the repeat key stops one held in an
  // earlier session from editing now.
  blinkStart_ = realNow();
  repeatKey_.clear();
}

void InputField::focusLost() {
  anchor_ = caret_;
  repeatKey_.clear();
  // Raised last, when the selection is already collapsed and no key is repeating.
  onEndEdit.invoke();
}

void InputField::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (!isInteractable()) return;
  // Focus comes before the caret is placed, because focusGained sets both caret and anchor and
  // would undo the placement.
  if (!focused()) focus();
  if (!textComponent || !textComponent->objectPtr()) return;
  auto frame = frameOf(textComponent->object());
  if (!frame) return;
  auto local = frame->toLocal(e.position);
  if (!local) return;
  // The caret goes to the character boundary nearest the press.
  const auto stops = caretStops(*frame);
  // With stops at 0, 10 and 20 a press at 14 picks stop 1, being 4 away rather than 6. Stops count
  // from the window's start, so with shownFrom_ at 3 the caret goes to 4.
  size_t best = 0;
  for (size_t i = 1; i < stops.size(); ++i)
    if (std::abs(stops[i] - local->x) < std::abs(stops[best] - local->x)) best = i;
  moveCaret(shownFrom_ + best, false);
}

void InputField::handleKeys(const Input& input, double now) {
  if (!isInteractable()) {
    blur();
    return;
  }
  const bool shift = input.key("lshift") || input.key("rshift");
  const bool ctrl = input.key("lctrl") || input.key("rctrl");
  // Text goes in before the keys are handled, so characters arriving in the same frame as Enter
  // are part of what is submitted. Ctrl blocks it, so that Ctrl+A does not also type a letter.
  if (!input.typed().empty() && !ctrl) insert(input.typed());
  for (const auto& k : input.keysPressedInOrder()) {
    if (!focused()) return;  // Enter or Escape ended the editing
    applyKey(k, shift, ctrl);
    // The latest repeating key pressed takes over the repeat and starts its own delay.
    if (repeats(k)) {
      repeatKey_ = k;
      repeatAt_ = now + kRepeatDelay;
    }
  }
  if (repeatKey_.empty()) return;
  if (!input.key(repeatKey_)) {
    repeatKey_.clear();
  } else if (!input.keyPressed(repeatKey_)) {
    // A long frame repeats a few times, not without bound.
    for (int n = 0; now >= repeatAt_ && n < 4 && focused(); ++n) {
      applyKey(repeatKey_, shift, ctrl);
      repeatAt_ += kRepeatEvery;
    }
    // Drops repeats still overdue after the four allowed: a 0.5 second frame is due about 14, does
    // 4, and the next comes 0.035 seconds from now instead of in a burst.
    if (now >= repeatAt_) repeatAt_ = now + kRepeatEvery;
  }
}

void InputField::applyKey(const std::string& k, bool shift, bool ctrl) {
  const size_t n = utf8::count(text);
  const bool selection = anchor_ != caret_;
  if (k == "backspace" || k == "delete") {
    // A selection is deleted as a whole, and the character beside it stays.
    if (eraseSelection()) return edited();
    const bool back = k == "backspace";
    if (back ? caret_ == 0 : caret_ >= n) return;
    // In "abcd" with the caret at 2, Backspace removes index 1 and leaves "acd" with the caret at
    // 1; Delete removes index 2 and leaves "abd" with the caret still at 2.
    const size_t at = back ? caret_ - 1 : caret_;
    text = utf8::slice(text, 0, at) + utf8::slice(text, at + 1, n);
    caret_ = anchor_ = at;
    edited();
  } else if (k == "left") {
    // Without Shift an arrow collapses the selection to its edge on that side and moves no
    // further: a selection from 2 to 5 puts the caret at 2.
    if (selection && !shift)
      moveCaret(std::min(anchor_, caret_), false);
    else
      moveCaret(caret_ > 0 ? caret_ - 1 : 0, shift);
  } else if (k == "right") {
    if (selection && !shift)
      moveCaret(std::max(anchor_, caret_), false);
    else
      moveCaret(caret_ + 1, shift);
  } else if (k == "home") {
    moveCaret(0, shift);
  } else if (k == "end") {
    moveCaret(n, shift);
  } else if (k == "a" && ctrl) {
    anchor_ = 0;
    caret_ = n;
  } else if (k == "return" || k == "enter" || k == "kp_enter") {
    submit();
  } else if (k == "escape") {
    // Leaves without submitting; the text typed so far stays.
    blur();
  }
}

// Raises no event itself but reports whether anything was removed, so that insert can replace a
// selection and notify once.
bool InputField::eraseSelection() {
  if (anchor_ == caret_) return false;
  const size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  text = utf8::slice(text, 0, a) + utf8::slice(text, b, utf8::count(text));
  caret_ = anchor_ = a;
  return true;
}

void InputField::insert(const std::string& typed) {
  std::string s = utf8::sanitize(typed);
  if (s.empty()) return;
  const bool erased = eraseSelection();
  const size_t n = utf8::count(text);
  if (characterLimit > 0) {
    // Room is counted after the selection is gone, so typing over it works in a full field: limit
    // 5, 5 characters and 2 selected leave room for 2.
    const size_t room = n >= size_t(characterLimit) ? 0 : size_t(characterLimit) - n;
    s = utf8::slice(s, 0, room);
  }
  if (s.empty()) {
    // The selection has been deleted even though nothing fitted, so listeners still need to hear
    // of it.
    if (erased) edited();
    return;
  }
  text = utf8::slice(text, 0, caret_) + s + utf8::slice(text, caret_, n);
  caret_ += utf8::count(s);
  anchor_ = caret_;
  edited();
}

// Call this once text, caret and anchor are final, because the handlers it runs may read them.
void InputField::edited() {
  blinkStart_ = realNow();
  onValueChanged.invoke();
  valueChanged.invoke(text);
}

void InputField::submit() {
  // Copied first because handlers run before submitted is raised, and one that clears the field
  // would otherwise change the value passed on.
  const std::string value = text;
  // Leave first, so a submit handler may focus another field.
  blur();
  onSubmit.invoke();
  submitted.invoke(value);
}

// Clamps to the end of the text, so callers may ask for one past it. Without extend the anchor
// follows and the selection ends.
void InputField::moveCaret(size_t to, bool extend) {
  caret_ = std::min(to, utf8::count(text));
  if (!extend) anchor_ = caret_;
  blinkStart_ = realNow();
}

void InputField::prepareDraw() {
  const std::string shown = displayText();
  const size_t n = utf8::count(shown);
  // text is a public field that can be shortened without going through the setters, so both
  // positions are brought back into range before use.
  caret_ = std::min(caret_, n);
  anchor_ = std::min(anchor_, n);
  if (textComponent) {
    size_t from = 0, to = n;
    auto frame = textComponent->objectPtr() ? frameOf(textComponent->object()) : std::nullopt;
    // Without a frame the width is 0, and the whole text is passed on instead of a window.
    const float width = frame ? frame->rect.size.x : 0;
    if (width > 0) {
      const std::string font = textComponent->fontName();
      const float size = textComponent->fontSize;
      const bool bold = textComponent->bold;
      auto fits = [&](size_t a, size_t b) {
        return measureText(font, size, bold, utf8::slice(shown, a, b)).x <= width;
      };
      // Keep the caret in view: scroll only as far as it needs.
      from = std::min(shownFrom_, caret_);
      while (from < caret_ && !fits(from, caret_)) ++from;
      // The right end shrinks back towards the caret, then the left end grows while there is room,
      // so deleting at the end does not leave the box half empty. If 5 equal characters fit, 8
      // exist, the caret is at 7 and the window began at 0, the window becomes 2 to 7.
      to = n;
      while (to > caret_ && !fits(from, to)) --to;
      while (from > 0 && fits(from - 1, to)) --from;
    }
    shownFrom_ = from;
    shownTo_ = to;
    textComponent->text = utf8::slice(shown, from, to);
  }
  // Focus shows in the field's own border, so nothing has to be drawn over the text.
  if (auto* p = dynamic_cast<Panel*>(target())) {
    const Theme& theme = Theme::current();
    if (focused())
      p->setStateBorder(theme.focusRing, theme.focusRingWidth);
    else
      p->clearStateBorder();
  }
  if (placeholder) {
    placeholder->setShown(text.empty() ? 1.f : 0.f);
    if (!placeholderText.empty()) placeholder->text = placeholderText;
  }
}

// Needs a textComponent whose text is the window set by prepareDraw; entry 0 is the boundary at
// shownFrom_. There is one more stop than characters, so the list is never empty. Three characters
// 10 wide, centred in a box from 0 to 100, start at 35 and give 35, 45, 55 and 65.
std::vector<float> InputField::caretStops(const UiFrame& tf) const {
  const std::string& shown = textComponent->text;
  const std::string font = textComponent->fontName();
  const float size = textComponent->fontSize;
  const bool bold = textComponent->bold;
  const size_t n = utf8::count(shown);
  const float width = measureText(font, size, bold, shown).x;
  const Rect& r = tf.rect;
  const render::HAlign h = textComponent->hAlign();
  const float left = h == render::HAlign::Left    ? r.min.x
                     : h == render::HAlign::Right ? r.max().x - width
                                                  : r.center().x - width * 0.5f;
  std::vector<float> stops;
  stops.reserve(n + 1);
  for (size_t i = 0; i <= n; ++i)
    stops.push_back(left +
                    (i == 0 ? 0.f : measureText(font, size, bold, utf8::slice(shown, 0, i)).x));
  return stops;
}

std::optional<double> InputField::nextBlink(double now) const {
  if (!focused()) return std::nullopt;
  const double half = kBlinkPeriod * 0.5;
  // The caret changes every half period: 0.7 seconds after the blink started, 0.2 of the current
  // half has passed and 0.3 remains.
  return half - std::fmod(now - blinkStart_, half);
}

void InputField::drawOverlay(DrawContext& ctx, double now) {
  if (!focused()) return;
  if (!textComponent || !textComponent->activeAndEnabled()) return;
  auto tf = frameOf(textComponent->object());
  if (!tf) return;
  // The stops are in the text's space, so the commands use the text's frame, while their source
  // remains the one passed in.
  DrawContext tctx{ctx.list, *tf, ctx.source};
  const auto stops = caretStops(*tf);
  const float lineH = textComponent->fontSize * 1.25f;
  const Rect& r = tf->rect;
  const render::VAlign v = textComponent->vAlign();
  const float midY = v == render::VAlign::Top      ? r.max().y - lineH * 0.5f
                     : v == render::VAlign::Bottom ? r.min.y + lineH * 0.5f
                                                   : r.center().y;
  auto stopAt = [&](size_t i) {
    // Ends outside the window are pulled to its edge, so a long selection is cut off at the box.
    // The second limit covers a Text holding fewer characters than the window says.
    const size_t k = std::clamp(i, shownFrom_, shownTo_) - shownFrom_;
    return stops[std::min(k, stops.size() - 1)];
  };
  if (anchor_ != caret_) {
    const float x0 = stopAt(std::min(anchor_, caret_)), x1 = stopAt(std::max(anchor_, caret_));
    auto& sel =
        tctx.add(render::DrawCmd::Kind::Sprite, {{x0, midY - lineH * 0.5f}, {x1 - x0, lineH}});
    sel.tint = selectionColor;
    sel.tint.a *= ctx.frame.alpha;
  }
  // Edits and caret moves reset blinkStart_, which keeps the caret visible while the user types.
  if (std::fmod(now - blinkStart_, kBlinkPeriod) < kBlinkPeriod * 0.5) {
    const float w = 2.5f;
    const float x = stopAt(caret_);
    auto& c =
        tctx.add(render::DrawCmd::Kind::Sprite, {{x - w * 0.5f, midY - lineH * 0.5f}, {w, lineH}});
    c.tint = caretColor;
    c.tint.a *= ctx.frame.alpha;
  }
}

}  // namespace eng::ui
