#include "app/ButtonReach.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/UiRenderer.h"

namespace kemet {

namespace {

using engine::Object;

bool OnCanvas(engine::Vec2 p) {
    return engine::Rect{0, 0, engine::kCanvasWidth, engine::kCanvasHeight}.Contains(p);
}

// A press at p goes to the first widget of its chain that takes it: the button must come before any
// other button there that would (one that is not interactable lets the press through).
bool Reaches(const std::vector<engine::Widget*>& chain, const engine::Button& button) {
    for (const engine::Widget* w : chain) {
        if (w == &button) return true;
        if (const auto* other = dynamic_cast<const engine::Button*>(w); other && other->IsInteractable())
            return false;
    }
    return false;
}

// The open drop-down list (or other overlay) that hides the tree from every press, if one is open.
const Object* OpenOverlay(const engine::Engine& e) {
    const Object* found = nullptr;
    std::vector<engine::Widget*> widgets;
    for (Object* root : e.roots())
        if (root->activeInHierarchy()) root->GetComponentsInChildren(widgets);
    for (engine::Widget* w : widgets)
        if (engine::IOverlay* o = w->overlay();
            o && w->enabled && w->gameObject->activeInHierarchy() && o->OverlayVisible())
            found = w->gameObject;
    return found;
}

// Why a press at a point of the button met `front` instead: the panel front belongs to, named as the
// child of the nearest object it shares with the button, and the widget itself when that is deeper.
std::string Cover(const engine::Widget* front, const engine::Button& button, const engine::Engine& e) {
    const std::string quoted = "\"" + button.gameObject->name + "\"";
    if (!front) {
        if (const Object* overlay = OpenOverlay(e))
            return quoted + " is behind the open \"" + overlay->name + "\"";
        return quoted + " takes no tap where it is drawn";
    }
    std::unordered_set<const Object*> mine;
    for (const Object* o = button.gameObject; o; o = o->parent())
        mine.insert(o);
    const Object* hit = front->gameObject;
    if (mine.count(hit)) return quoted + " lies outside what \"" + hit->name + "\" shows";
    const Object* panel = hit;
    for (const Object* o = hit; o && !mine.count(o); o = o->parent())
        panel = o;
    std::string why = quoted + " is covered by \"" + panel->name + "\"";
    if (panel != hit) why += " (its \"" + hit->name + "\")";
    return why;
}

}  // namespace

void LayOutForTaps(engine::Engine& e) {
    std::vector<engine::RowLayout*> rows;
    std::vector<engine::GridLayout*> grids;
    for (Object* root : e.roots())
        if (root->activeInHierarchy()) {
            root->GetComponentsInChildren(rows);
            root->GetComponentsInChildren(grids);
        }
    for (engine::RowLayout* r : rows)
        if (r->enabled && r->gameObject->activeInHierarchy()) r->Layout();
    // A grid lays out again only when its children changed, as its frame step does.
    for (engine::GridLayout* g : grids)
        if (g->enabled && g->gameObject->activeInHierarchy()) g->Update(0);
}

std::string WhatBlocks(engine::Engine& e, const engine::Button& button) {
    const engine::Affine2 world = button.gameObject->WorldMatrix();
    if (!world.Invertible()) return "\"" + button.gameObject->name + "\" is not drawn (scaled to nothing)";
    const engine::EventSystem events(e);
    const engine::Vec2 half = button.size * 0.5f;
    // The centre first, then a grid over the rest: a button half under a panel is tapped where it shows.
    constexpr std::array<engine::Vec2, 9> kSpots = {{{0, 0},
                                                     {-0.6f, -0.6f},
                                                     {0, -0.6f},
                                                     {0.6f, -0.6f},
                                                     {-0.6f, 0},
                                                     {0.6f, 0},
                                                     {-0.6f, 0.6f},
                                                     {0, 0.6f},
                                                     {0.6f, 0.6f}}};
    bool seen = false;
    std::vector<engine::Widget*> firstChain;
    for (const engine::Vec2& spot : kSpots) {
        const engine::Vec2 p = world.Apply({spot.x * half.x, spot.y * half.y});
        if (!OnCanvas(p)) continue;
        std::vector<engine::Widget*> chain = events.PressChain(p);
        if (Reaches(chain, button)) return "";
        if (!seen) firstChain = std::move(chain);
        seen = true;
    }
    if (!seen) return "\"" + button.gameObject->name + "\" is off the screen";
    return Cover(firstChain.empty() ? nullptr : firstChain.front(), button, e);
}

engine::Button* ReachableButton(engine::Engine& e, std::string_view name, std::string* why) {
    LayOutForTaps(e);
    std::vector<engine::Button*> all;
    for (Object* root : e.roots())
        if (root->activeInHierarchy()) root->GetComponentsInChildren(all);
    std::string first;
    for (engine::Button* b : all) {
        if (b->gameObject->name != name || !b->IsInteractable()) continue;
        std::string blocked = WhatBlocks(e, *b);
        if (blocked.empty()) return b;
        if (first.empty()) first = std::move(blocked);
    }
    if (why) *why = first.empty() ? "no visible, interactable button \"" + std::string(name) + "\"" : first;
    return nullptr;
}

}  // namespace kemet
