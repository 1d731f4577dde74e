/*
 * Edits one line of UTF-8 text, keeping the caret in code points and turning it into a byte offset
 * only where the string is cut or measured. A press and a release inside give focus; after that
 * HandleText and HandleKey change text and caret, and Changed restarts the blink and notifies.
 * Draw derives the scroll from the caret each time, so no scroll position is stored. The text
 * field is public and may shrink behind the caret's back, so editing and drawing read the caret
 * through caret(), which clamps it. Listeners run as the last step of an edit, since one may
 * destroy the field.
 */
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

namespace {

// The code points of s as byte slices, dropping bad bytes and control characters.
std::vector<std::string_view> TypedCodePoints(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        const utf8::CodePoint cp = utf8::Decode(s, i);
        // Newlines and tabs are below 0x20, so a pasted "a\nb" comes in as "ab" and the field
        // stays on one line.
        const bool control = cp.value < 0x20 || cp.value == 0x7F;
        if (cp.valid && !control) out.push_back(s.substr(i, cp.length));
        i += cp.length;
    }
    return out;
}

int CountCodePoints(std::string_view s) {
    return static_cast<int>(utf8::Count(s));
}

// Byte offset of code point `index` (clamped to the end).
size_t ByteOffset(std::string_view s, int index) {
    return utf8::OffsetOf(s, static_cast<size_t>(std::max(0, index)));
}

// Cuts between code points, never inside one: limit 2 on "čau" keeps "ča", which is 3 bytes. A
// limit of 0 or less keeps everything.
std::string Truncate(std::string s, int limit) {
    if (limit > 0) s.resize(ByteOffset(s, limit));
    return s;
}

}  // namespace

double TextInput::Now() const {
    return gameObject ? engine().time.unscaledTime : 0.0;
}

bool TextInput::CanEdit() const {
    return interactable && enabled && gameObject && gameObject->activeInHierarchy();
}

int TextInput::Length() const {
    return CountCodePoints(text);
}

int TextInput::caret() const {
    return std::clamp(caret_, 0, Length());
}

size_t TextInput::CaretByte() const {
    return ByteOffset(text, caret());
}

void TextInput::SetTextWithoutNotify(std::string value) {
    text = Truncate(std::move(value), characterLimit);
    caret_ = std::min(caret_, Length());
}

void TextInput::SetText(std::string value) {
    // Compared after the limit is applied: with limit 3 and text "abc", setting "abcd" changes
    // nothing and notifies nobody.
    std::string before = text;
    SetTextWithoutNotify(std::move(value));
    if (text != before) Changed();
}

void TextInput::Changed() {
    blinkStart_ = Now();
    std::string copy = text;  // a listener may destroy this field
    onValueChanged.Invoke(copy);
}

bool TextInput::Focus() {
    if (!CanEdit()) return false;
    // Focusing a field that already has focus leaves the caret where it is and only restarts the
    // blink.
    if (!focused_) {
        focused_ = true;
        caret_ = Length();
    }
    blinkStart_ = Now();
    return true;
}

void TextInput::EndEdit() {
    if (!focused_) return;
    // Cleared before the listeners run, so a listener that calls EndEdit again finds nothing to
    // end.
    focused_ = false;
    pressed_ = false;
    std::string copy = text;
    onEndEdit.Invoke(copy);
}

bool TextInput::HandleText(std::string_view utf8) {
    if (!focused_ || !CanEdit()) return false;
    int length = Length();
    size_t at = CaretByte();
    std::string inserted;
    int added = 0;
    for (std::string_view cp : TypedCodePoints(utf8)) {
        // Input past the limit is cut, not refused: with limit 5 and 3 code points present, typing
        // "abcd" inserts "ab".
        if (characterLimit > 0 && length + added >= characterLimit) break;
        inserted.append(cp);
        ++added;
    }
    if (added == 0) return false;
    // Must come before the insert: caret() clamps to the current length, and a stale caret_ would
    // be clamped to the longer text instead.
    caret_ = caret() + added;
    text.insert(at, inserted);
    Changed();
    return true;
}

bool TextInput::HandleKey(Key key) {
    if (!focused_) return false;
    switch (key) {
        case Key::Enter:
        case Key::Back:
            EndEdit();
            return true;
        case Key::Backspace: {
            if (!CanEdit()) return false;
            int c = caret();
            // At the start there is nothing to erase, but the key still counts as handled.
            if (c == 0) return true;
            // Both ends are byte offsets, so a whole code point goes: in "ač" with the caret at 2
            // this erases bytes 1 and 2.
            size_t from = ByteOffset(text, c - 1), to = ByteOffset(text, c);
            text.erase(from, to - from);
            caret_ = c - 1;
            Changed();
            return true;
        }
        case Key::Left:
            caret_ = std::max(0, caret() - 1);
            blinkStart_ = Now();
            return true;
        case Key::Right:
            caret_ = std::min(Length(), caret() + 1);
            blinkStart_ = Now();
            return true;
    }
    return false;
}

bool TextInput::CaretVisibleAt(double unscaledTime) const {
    if (!focused_) return false;
    if (caretBlinkSeconds <= 0) return true;
    // With 0.5 the period is 1 second: 0.7 s after the last restart the caret is off, at 1.2 s the
    // phase is 0.2 and it is on. A time before the restart counts as phase 0, so the caret shows.
    double phase = std::fmod(std::max(0.0, unscaledTime - blinkStart_), 2.0 * caretBlinkSeconds);
    return phase < caretBlinkSeconds;
}

void TextInput::Update(float) {
    // Made non-interactable while editing: editing ends.
    if (focused_ && !interactable) EndEdit();
}

bool TextInput::OnPointerDown(PointerEventData&) {
    if (!CanEdit()) return false;
    pressed_ = true;
    return true;
}

void TextInput::OnPointerUp(PointerEventData&, bool inside) {
    bool was = pressed_;
    pressed_ = false;
    // Focus waits for the release, so a press cancelled in between, which clears pressed_, does
    // not start editing.
    if (was && inside) Focus();
}

void TextInput::Draw(DrawContext& ctx) {
    Rect r = LocalRect();
    DrawSpriteRect(ctx.renderer, ctx.world, r, sprite.get(), color, 1.0f, borderScale);

    Rect inner{r.x + padding, r.y, std::max(0.0f, r.w - 2 * padding), r.h};
    ITextMeasurer& m = ctx.renderer.measurer();
    float lineHeight = m.LineHeight(textStyle);
    float top = -lineHeight / 2;
    bool showPlaceholder = text.empty();
    // Keep the caret in view when the text is wider than the field.
    float caretX = m.Width(std::string_view(text).substr(0, CaretByte()), textStyle);
    // Zero while the caret fits, else just enough to put it at the right edge: width 100, caret
    // width 2 and caretX 130 give -32, so the caret covers 98 to 100.
    float scroll = std::min(0.0f, inner.w - caretWidth - caretX);

    ctx.renderer.PushClip(CanvasBounds(ctx.world, inner));
    if (showPlaceholder) {
        if (!placeholder.empty()) {
            TextStyle ps = textStyle;
            ps.color = placeholderColor;
            ctx.renderer.DrawText(placeholder, ps, ctx.world, {inner.x, top});
        }
    } else {
        ctx.renderer.DrawText(text, textStyle, ctx.world, {inner.x + scroll, top});
    }
    if (CaretVisibleAt(ctx.unscaledTime)) {
        float caretHeight = lineHeight * 0.9f;
        ctx.renderer.FillRect(ctx.world,
                              {inner.x + scroll + caretX, -caretHeight / 2, caretWidth, caretHeight},
                              textStyle.color);
    }
    ctx.renderer.PopClip();
}

}  // namespace engine
