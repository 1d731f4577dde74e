/*
 * Gives the panel builders their layout lookup, captioned buttons, hidden overlays and placement
 * on the sliding column.
 */
#include "scenes/MenuBuild.h"

#include "scenes/GameContent.h"
#include "ui/FadeInMenu.h"

namespace kemet {

const engine::LayoutFile& MenuBuild::Layout(std::string_view file) const {
    return content.layouts[file];
}

engine::Button* MenuBuild::Button(engine::Object* parent, const engine::LayoutEntry& look,
                                  std::function<void()> onClick) const {
    engine::Button* b = kit.MakeButton(parent, look);
    b->AddListener(std::move(onClick));
    return b;
}

engine::Object* MenuBuild::Overlay(const engine::LayoutEntry& look) const {
    engine::Object* shade = kit.MakeImage(canvas, look)->gameObject;
    kit.MakeImage(shade, look["Panel"]);
    shade->SetActive(false);
    return shade;
}

void MenuBuild::OnColumn(engine::Object* o) const {
    // Taking the column's resting height off the child's y cancels it once the column rests. The
    // shift is relative, so call this once per object, after the layout has placed it.
    o->transform.localPosition.y += -FadeInMenu::kRestY;
}

}  // namespace kemet
