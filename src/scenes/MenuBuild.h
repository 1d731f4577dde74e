#pragma once
// What the menu scene's panel builders share: the content with the menu's layouts, the controllers
// already made, and small builders for the menu's buttons and overlay panels. Each panel of the menu is
// built by a function taking a MenuBuild, in its own file where it is more than a few widgets.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/LayoutKit.h"
#include "engine/ui/SpriteLibrary.h"
#include "scenes/UiKit.h"

namespace kemet {

struct GameContent;
class CampaignManager;
class LevelCatalogue;
class MenuManager;
class MultiLanguage;
class SaveManager;
class SoundBank;
class SoundManager;
class UserManager;

struct MenuBuild {
    engine::Engine& e;
    const GameContent& content;
    const LevelCatalogue& levels;
    const engine::SpriteLibrary& sprites;
    const SoundBank& sounds;
    engine::LayoutKit kit = ui::Kit(e, sprites);
    engine::Object* canvas = nullptr;
    engine::Object* mainColumn = nullptr;  // the title and main buttons, which slide in
    MenuManager* menu = nullptr;
    CampaignManager* campaign = nullptr;
    UserManager* user = nullptr;  // made before the panels; its counters are drawn over every panel
    SaveManager* saves = nullptr;
    MultiLanguage* language = nullptr;
    SoundManager* sound = nullptr;  // from before the scene: it outlives every scene

    // A layout file of the menu (content/layout/).
    const engine::LayoutFile& Layout(std::string_view file) const;
    engine::SpritePtr Sprite(const std::string& name) const { return kit.Sprite(name); }
    std::string Text(const std::string& key) const { return ui::Text(e, key); }
    // A captioned button.
    engine::Button* Button(engine::Object* parent, const engine::LayoutEntry& look,
                           std::function<void()> onClick) const;
    // A hidden full-screen layer that swallows taps meant for what lies under it, with its "Panel" on it.
    engine::Object* Overlay(const engine::LayoutEntry& look) const;
    // Places o, an entry of the main column, as it stands once the column rests.
    void OnColumn(engine::Object* o) const;
};

}  // namespace kemet
