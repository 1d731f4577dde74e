#pragma once
// What the menu scene's panel builders share: the content, the controllers already made, and small
// builders for the menu's buttons and overlay panels. Each panel of the menu is built by a function
// taking a MenuBuild, in its own file where it is more than a few widgets.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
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

namespace menu_look {
inline const engine::Color kInk = engine::Color::Hex(0x2a170c);
inline const engine::Color kBrown = engine::Color::Hex(0x5c3317);
inline const engine::Color kGold = engine::Color::Hex(0xfde98a);
}  // namespace menu_look

struct MenuBuild {
    engine::Engine& e;
    const GameContent& content;
    const LevelCatalogue& levels;
    const engine::SpriteLibrary& sprites;
    const SoundBank& sounds;
    engine::Object* canvas = nullptr;
    engine::Object* mainColumn = nullptr;  // the title and main buttons, which slide in (rest at y -42.9)
    MenuManager* menu = nullptr;
    CampaignManager* campaign = nullptr;
    UserManager* user = nullptr;  // made before the panels; its counters are drawn over every panel
    SaveManager* saves = nullptr;
    MultiLanguage* language = nullptr;
    SoundManager* sound = nullptr;  // from before the scene: it outlives every scene

    engine::SpritePtr Sprite(const char* name) const { return sprites.Get(name); }
    std::string Text(const std::string& key) const { return ui::Text(e, key); }
    // A captioned button; an empty key gives no caption.
    engine::Button* Button(engine::Object* parent, const std::string& name, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& key, std::function<void()> onClick,
                           const char* sprite = "button", float font = 28) const {
        engine::Button* b =
            ui::MakeButton(parent, name, pos, size, key.empty() ? "" : Text(key), Sprite(sprite), font);
        b->AddListener(std::move(onClick));
        return b;
    }
    // A hidden full-screen layer that swallows taps meant for what lies under it, with a panel on it.
    engine::Object* Overlay(const std::string& name, engine::Vec2 panelPos, engine::Vec2 panelSize,
                            const char* panelSprite = "panel") const {
        engine::Image* shade = ui::MakeImage(canvas, name, {0, 0}, {ui::kCanvasWidth, ui::kCanvasHeight},
                                             engine::Color{0.08f, 0.05f, 0.03f, 0.72f});
        shade->raycastTarget = true;
        ui::MakeImage(shade->gameObject, "Panel", panelPos, panelSize, engine::Color::White(),
                      Sprite(panelSprite));
        shade->gameObject->SetActive(false);
        return shade->gameObject;
    }
};

}  // namespace kemet
