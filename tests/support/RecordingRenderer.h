#pragma once
// A renderer that draws nothing and keeps a list of what it was asked to draw, in canvas units,
// so tests can check what the widgets put on screen.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Render.h"

namespace engine {

class RecordingRenderer : public IRenderer {
  public:
    enum class Kind { Rect, Sprite, Text, PushClip, PopClip };
    struct Call {
        Kind kind = Kind::Rect;
        Rect bounds{};       // canvas bounding box of what was drawn (PushClip: the clip after intersecting)
        Color color{};       // fill colour, sprite tint or text colour
        std::string sprite;  // sprite name
        Rect uv{};           // sprite part
        std::string text;
        TextStyle style{};
        bool clipped = false;  // a clip was in force
        Rect clip{};           // the intersected clip in force
    };

    std::vector<Call> calls;
    int frames = 0;

    void BeginFrame(Color clear) override;
    void EndFrame() override {}
    void FillRect(const Affine2& m, Rect local, Color color) override;
    void DrawSprite(const Sprite& sprite, const Affine2& m, Rect dst, Rect uv, Color tint) override;
    void DrawText(std::string_view utf8, const TextStyle& style, const Affine2& m, Vec2 origin) override;
    void PushClip(Rect canvasRect) override;
    void PopClip() override;
    ITextMeasurer& measurer() override { return measurer_; }

    void Clear();
    size_t ClipDepth() const { return clips_.size(); }
    // Calls of one kind, in order.
    std::vector<const Call*> Of(Kind kind) const;
    // The first text call whose text equals `text`, or null.
    const Call* FindText(std::string_view text) const;
    // The first sprite call of that sprite name, or null.
    const Call* FindSprite(std::string_view name) const;

  private:
    void Stamp(Call& c) const;
    std::vector<Rect> clips_;
    ApproxTextMeasurer measurer_;
};

}  // namespace engine
