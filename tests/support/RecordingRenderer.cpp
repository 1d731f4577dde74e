/*
 * Turns each draw or clip request into a Call with its canvas bounds and the clip in force, and
 * appends it to one list in drawing order. The clip stack lives beside the list and is emptied
 * with it, so a frame starts unclipped. The lookups scan that list from the front.
 */
#include "support/RecordingRenderer.h"

#include <algorithm>

#include "engine/ui/UiRenderer.h"

namespace engine {

// Drops the previous frame's calls, so the list describes one frame; Clear does the same without
// counting a frame.
void RecordingRenderer::BeginFrame(Color) {
    ++frames;
    calls.clear();
    clips_.clear();
}

void RecordingRenderer::Clear() {
    calls.clear();
    clips_.clear();
}

// Must run before the call is stored, as it fills in the clip from the top of the stack.
void RecordingRenderer::Stamp(Call& c) const {
    c.clipped = !clips_.empty();
    if (c.clipped) c.clip = clips_.back();
}

void RecordingRenderer::FillRect(const Affine2& m, Rect local, Color color) {
    Call c;
    c.kind = Kind::Rect;
    c.bounds = CanvasBounds(m, local);
    c.color = color;
    Stamp(c);
    calls.push_back(std::move(c));
}

void RecordingRenderer::DrawSprite(const Sprite& sprite, const Affine2& m, Rect dst, Rect uv, Color tint) {
    Call c;
    c.kind = Kind::Sprite;
    c.bounds = CanvasBounds(m, dst);
    c.color = tint;
    c.sprite = sprite.name;
    c.uv = uv;
    Stamp(c);
    calls.push_back(std::move(c));
}

void RecordingRenderer::DrawText(std::string_view utf8, const TextStyle& style, const Affine2& m,
                                 Vec2 origin) {
    Call c;
    c.kind = Kind::Text;
    // Text has no rectangle of its own, so the bounds come from the approximate measurer's width
    // and one line height.
    c.bounds =
        CanvasBounds(m, {origin.x, origin.y, measurer_.Width(utf8, style), measurer_.LineHeight(style)});
    c.color = style.color;
    c.text = std::string(utf8);
    c.style = style;
    Stamp(c);
    calls.push_back(std::move(c));
}

void RecordingRenderer::PushClip(Rect r) {
    if (!clips_.empty()) {
        // Nested clips intersect.
        r = r.Intersection(clips_.back());
    }
    // Recorded before the push: bounds hold the new clip, while the stamp holds the one around it.
    Call c;
    c.kind = Kind::PushClip;
    c.bounds = r;
    Stamp(c);
    calls.push_back(std::move(c));
    clips_.push_back(r);
}

void RecordingRenderer::PopClip() {
    Call c;
    c.kind = Kind::PopClip;
    // Popped before the stamp, so the call shows the clip that remains. A pop on an empty stack is
    // still recorded.
    if (!clips_.empty()) clips_.pop_back();
    Stamp(c);
    calls.push_back(std::move(c));
}

// The pointers lead into the list, so the next recorded call or clear can invalidate them.
std::vector<const RecordingRenderer::Call*> RecordingRenderer::Of(Kind kind) const {
    std::vector<const Call*> out;
    for (const Call& c : calls)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

const RecordingRenderer::Call* RecordingRenderer::FindText(std::string_view text) const {
    for (const Call& c : calls)
        if (c.kind == Kind::Text && c.text == text) return &c;
    return nullptr;
}

const RecordingRenderer::Call* RecordingRenderer::FindSprite(std::string_view name) const {
    for (const Call& c : calls)
        if (c.kind == Kind::Sprite && c.sprite == name) return &c;
    return nullptr;
}

}  // namespace engine
