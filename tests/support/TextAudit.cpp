#include "support/TextAudit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "board/SingleTile.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRenderer.h"
#include "quests/QuestTab.h"

namespace kemet::test {

namespace {

using engine::Affine2;
using engine::Object;
using engine::Rect;
using engine::Vec2;

// Rounding of the fonts' pixels: a text this much over its rectangle is not cut anywhere.
constexpr float kSlack = 0.5f;
// Less than this of two things on top of each other is the antialiasing of their edges.
constexpr float kTouch = 1.5f;
// A text closer than this to another on its line reads as one with it ("Se construye en:Llanura"), and
// one this close to a control's picture reads as cramped under it.
constexpr float kWordGap = 3;
const Rect kCanvas{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};

bool Overlap(Rect r) {
    return r.w > kTouch && r.h > kTouch;
}

bool Inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool Contains(Rect r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

Vec2 Centre(Rect r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

std::string Number(float v) {
    std::ostringstream s;
    s << std::round(v * 10) / 10;
    return s.str();
}

std::string Size(float w, float h) {
    return Number(w) + " x " + Number(h);
}

// The object's path from the nearest ancestor that names a panel: enough to find its layout entry.
std::string PathOf(const Object* o) {
    std::string path = o->name;
    int depth = 0;
    for (const Object* p = o->parent(); p && depth < 3; p = p->parent(), ++depth) {
        if (!p->parent()) break;  // the canvas
        path = p->name + "/" + path;
    }
    return path;
}

bool Within(const Object* o, const Object* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Most of the picture is solid: what lies under it is hidden.
bool Solid(const engine::Image& image) {
    const engine::Color c = image.color * image.tint;
    if (c.a < 0.5f) return false;
    if (!image.sprite) return true;
    static std::map<uint64_t, bool> known;
    const engine::Sprite& s = *image.sprite;
    if (auto it = known.find(s.id); it != known.end() && s.id != 0) return it->second;
    size_t solid = 0;
    for (uint32_t px : s.pixels)
        if ((px & 0xff) >= 0x80) ++solid;
    const bool result = !s.pixels.empty() && solid * 10 >= s.pixels.size() * 8;
    if (s.id != 0) known[s.id] = result;
    return result;
}

struct Text {
    engine::Label* label;
    Affine2 world;
    Rect clip;
    int order;
    bool drawn;  // on the canvas, in sight of its clip, not scaled to nothing, not faded out
    Rect ink{};  // what is drawn of it, in canvas units (unclipped)
};

struct Control {
    const Object* object;
    Rect rect;  // its picture, in canvas units, clipped
    int order;
    bool solid;  // a picture that hides what it covers
    // An icon's picture (not a sliced plate), drawn over `drawn`: only its opaque pixels count.
    const engine::Sprite* icon = nullptr;
    Rect drawn{};

    // Whether the picture shows anything inside the canvas rectangle r.
    bool Shows(Rect r) const {
        if (!icon || icon->width <= 0 || icon->height <= 0 || drawn.w <= 0 || drawn.h <= 0) return true;
        const int x0 = std::max(0, static_cast<int>((r.x - drawn.x) / drawn.w * icon->width));
        const int x1 =
            std::min(icon->width, static_cast<int>(std::ceil((r.x + r.w - drawn.x) / drawn.w * icon->width)));
        const int y0 = std::max(0, static_cast<int>((r.y - drawn.y) / drawn.h * icon->height));
        const int y1 = std::min(icon->height,
                                static_cast<int>(std::ceil((r.y + r.h - drawn.y) / drawn.h * icon->height)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((icon->pixels[static_cast<size_t>(y) * icon->width + x] & 0xff) >= 0x80) return true;
        return false;
    }
};

struct Cover {
    const Object* object;
    Rect rect;
    int order;
};

// The widget tree in draw order, as the UI renderer visits it.
class Scene {
  public:
    std::vector<Text> texts;
    std::vector<Control> controls;
    std::vector<Cover> covers;

    explicit Scene(engine::Engine& e) {
        for (Object* root : e.roots())
            Visit(root, Affine2{}, kCanvas);
    }

    // Whether anything drawn after `order` that is not part of `except` hides point p.
    bool Hidden(Vec2 p, int order, const Object* except, const Object* except2) const {
        for (const Cover& c : covers)
            if (c.order > order && Contains(c.rect, p) && !Within(c.object, except) &&
                !Within(c.object, except2))
                return true;
        return false;
    }

  private:
    void Visit(Object* o, const Affine2& parentWorld, Rect clip) {
        if (!o->activeInHierarchy() || o->destroyPending()) return;
        const Affine2 world = parentWorld * o->LocalMatrix();
        const bool shown = world.Invertible();
        std::vector<engine::Widget*> widgets;
        for (const auto& c : o->components())
            if (auto* w = engine::AsWidget(c.get()); w && w->enabled) widgets.push_back(w);
        for (engine::Widget* w : widgets) {
            ++order_;
            if (auto* label = dynamic_cast<engine::Label*>(w)) {
                texts.push_back({label, world, clip, order_, shown && label->style.color.a > 0.05f});
                continue;
            }
            if (!shown) continue;
            if (auto* image = dynamic_cast<engine::Image*>(w); image && Solid(*image))
                covers.push_back(
                    {o, engine::CanvasBounds(world, image->DrawRect()).Intersection(clip), order_});
            Rect picture{};
            bool control = false, solid = false;
            const engine::Sprite* icon = nullptr;
            if (auto* b = dynamic_cast<engine::Button*>(w)) {
                // The map lies under the HUD's floating gains and the banner by design.
                if (o->GetComponent<SingleTile>()) continue;
                if (b->targetGraphic && b->targetGraphic->gameObject == o) {
                    picture = b->targetGraphic->DrawRect();
                    control = true;
                    solid = Solid(*b->targetGraphic);
                    if (const engine::SpritePtr& sprite = b->targetGraphic->sprite;
                        sprite && !sprite->sliced())
                        icon = sprite.get();
                }
            } else if (auto* slider = dynamic_cast<engine::Slider*>(w)) {
                // The track and the handle on it, centred.
                const float h = std::max(slider->trackHeight, slider->handleSize.y);
                picture = {-w->size.x / 2, -h / 2, w->size.x, h};
                control = true;
            } else if (dynamic_cast<engine::TextInput*>(w) || dynamic_cast<engine::Dropdown*>(w) ||
                       dynamic_cast<QuestTab*>(w)) {
                picture = w->LocalRect();
                control = true;
            }
            if (control) {
                const Rect drawn = engine::CanvasBounds(world, picture);
                controls.push_back({o, drawn.Intersection(clip), order_, solid, icon, drawn});
            }
        }
        for (engine::Widget* w : widgets)
            if (w->clipsChildren && shown)
                clip = clip.Intersection(engine::CanvasBounds(world, w->LocalRect()));
        for (Object* k : o->children())
            Visit(k, world, clip);
    }

    int order_ = 0;
};

// The box the label's letters and icons are drawn in, in its own units.
Rect InkOf(const engine::Label& l, const engine::RichLayout& layout, engine::ITextMeasurer& measurer,
           const InkRows& rows) {
    const Rect r = l.LocalRect();
    const Vec2 origin = l.LayoutOrigin();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool any = false;
    auto add = [&](Rect b) {
        if (b.w <= 0 || b.h <= 0) return;
        if (!any) x0 = b.x, x1 = b.x + b.w, y0 = b.y, y1 = b.y + b.h;
        x0 = std::min(x0, b.x), x1 = std::max(x1, b.x + b.w);
        y0 = std::min(y0, b.y), y1 = std::max(y1, b.y + b.h);
        any = true;
    };
    for (const engine::RichLine& line : layout.lines) {
        float x = origin.x;
        if (l.align == engine::Label::Align::Center) x = r.x + (r.w - line.width) / 2;
        if (l.align == engine::Label::Align::Right) x = r.x + r.w - line.width;
        for (const engine::RichGlyphRun& run : line.runs) {
            const float height = measurer.LineHeight(run.style);
            const auto [top, bottom] = rows ? rows(run.text, run.style) : std::pair<float, float>{0, height};
            add({x + run.position.x, origin.y + run.position.y + top, run.width, bottom - top});
        }
        for (const engine::RichIcon& icon : line.icons)
            add({x + icon.rect.x, origin.y + icon.rect.y, icon.rect.w, icon.rect.h});
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

bool Moving(engine::Engine& e, const Object* o) {
    for (; o; o = o->parent())
        if (e.tweens().IsTweening(o)) return true;
    return false;
}

std::string Quoted(const engine::Label& l) {
    return "\"" + PathOf(l.gameObject) + "\" (\"" + l.text + "\")";
}

// The faults of one label on its own.
void CheckFit(Text& t, engine::ITextMeasurer& measurer, const InkRows& rows,
              std::vector<std::string>& faults) {
    engine::Label& l = *t.label;
    const engine::RichLayout& layout = l.Layout(measurer);
    t.ink = engine::CanvasBounds(t.world, InkOf(l, layout, measurer, rows));
    const std::string who = Quoted(l);
    if (layout.width > l.size.x + kSlack || layout.height > l.size.y + kSlack)
        faults.push_back(who + " does not fit its " + Size(l.size.x, l.size.y) + ": it takes " +
                         Size(layout.width, layout.height) + " at " + Number(l.fittedSize()));
    if (layout.splitWord) faults.push_back(who + " breaks a word");
    const float scale = std::hypot(t.world.c, t.world.d);
    if (t.drawn && l.fittedSize() * scale < engine::kMinTextSize - 0.01f)
        faults.push_back(who + " is drawn at " + Number(l.fittedSize() * scale));
}

// The texts a drop-down and a text field draw themselves: each option beside the arrow, the placeholder
// inside the field's padding, one line each.
void CheckFieldTexts(engine::Engine& e, engine::ITextMeasurer& measurer, std::vector<std::string>& faults) {
    std::vector<engine::Dropdown*> dropdowns;
    std::vector<engine::TextInput*> inputs;
    for (Object* root : e.roots())
        if (root->activeInHierarchy()) {
            root->GetComponentsInChildren(dropdowns);
            root->GetComponentsInChildren(inputs);
        }
    for (const engine::Dropdown* d : dropdowns) {
        if (!d->enabled || !d->gameObject->activeInHierarchy()) continue;
        const float room = d->size.x - 2 * d->padding - (d->arrowSprite ? d->size.y * 0.5f : 0);
        for (const std::string& option : d->options)
            if (const float w = measurer.Width(option, d->textStyle); w > room + kSlack)
                faults.push_back("\"" + PathOf(d->gameObject) + "\" (\"" + option +
                                 "\") does not fit beside its arrow: " + Number(w) + " wide in " +
                                 Number(room));
    }
    for (const engine::TextInput* t : inputs) {
        if (!t->enabled || !t->gameObject->activeInHierarchy() || t->placeholder.empty()) continue;
        const float room = t->size.x - 2 * t->padding;
        if (const float w = measurer.Width(t->placeholder, t->textStyle); w > room + kSlack)
            faults.push_back("\"" + PathOf(t->gameObject) + "\" (\"" + t->placeholder +
                             "\") does not fit its field: " + Number(w) + " wide in " + Number(room));
    }
}

}  // namespace

std::vector<std::string> TextFaults(engine::Engine& e, engine::ITextMeasurer& measurer, const InkRows& ink) {
    std::vector<std::string> faults;
    CheckFieldTexts(e, measurer, faults);
    Scene scene(e);
    std::vector<Text*> inSight;
    for (Text& t : scene.texts) {
        if (t.label->text.empty()) continue;
        CheckFit(t, measurer, ink, faults);
        // Sliding in or out: judged where it comes to rest.
        if (!t.drawn || Moving(e, t.label->gameObject)) continue;
        const Rect own = engine::CanvasBounds(t.world, t.label->LocalRect());
        // Parked off the screen (a marker before it slides in, a strip tucked away): not in sight.
        if (!Overlap(own.Intersection(kCanvas)) || !Overlap(t.ink.Intersection(t.clip))) continue;
        if (!Inside(t.ink, kCanvas))
            faults.push_back(Quoted(*t.label) + " runs off the screen: drawn at " + Size(t.ink.w, t.ink.h) +
                             " from (" + Number(t.ink.x) + ", " + Number(t.ink.y) + ")");
        inSight.push_back(&t);
    }
    for (const Text* t : inSight) {
        const Object* mine = t->label->gameObject;
        const Rect ink = t->ink.Intersection(t->clip);
        for (const Control& c : scene.controls) {
            if (Within(mine, c.object) || Within(c.object, mine)) continue;
            const Rect both = Rect{ink.x - kWordGap, ink.y, ink.w + 2 * kWordGap, ink.h}.Intersection(c.rect);
            if (!Overlap(both) || !c.Shows(both)) continue;
            // Wholly hidden under it (a tab over the plate that marks the page on show): nothing shows.
            if (c.solid && c.order > t->order && Inside(ink, c.rect)) continue;
            const Vec2 p = Centre(both);
            if (scene.Hidden(p, t->order, c.object, mine) || scene.Hidden(p, c.order, c.object, mine))
                continue;
            faults.push_back(Quoted(*t->label) +
                             (t->order > c.order ? " is drawn over \"" : " lies under \"") +
                             PathOf(c.object) + "\"");
        }
        for (const Text* u : inSight) {
            if (u->order <= t->order) continue;
            const Object* theirs = u->label->gameObject;
            if (Within(mine, theirs) || Within(theirs, mine)) continue;
            const Rect spaced{ink.x - kWordGap, ink.y, ink.w + 2 * kWordGap, ink.h};
            const Rect both = spaced.Intersection(u->ink.Intersection(u->clip));
            if (!Overlap(both)) continue;
            const Vec2 p = Centre(both);
            if (scene.Hidden(p, t->order, theirs, mine) || scene.Hidden(p, u->order, theirs, mine)) continue;
            faults.push_back(Quoted(*t->label) + " runs into " + Quoted(*u->label));
        }
    }
    return faults;
}

}  // namespace kemet::test
