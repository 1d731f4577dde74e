#include "scenes/TitleScene.h"

#include "scenes/UiKit.h"
#include "sound/SoundManager.h"

namespace kemet {

using engine::Color;

void RegisterTitleScene(engine::Engine& engine, const engine::SpriteLibrary& sprites,
                        const engine::Localization& text, std::function<void()> quit,
                        std::function<void(engine::Engine&)> extra) {
    engine.RegisterScene(kTitleSceneName, [&sprites, &text, quit, extra](engine::Engine& e) {
        // Leaving a paused game comes back here; the menu side always runs at full speed.
        e.time.timeScale = 1;
        // The one sound manager outlives the game scene and its theme; the menu starts its own.
        if (SoundManager::current) SoundManager::current->MenuMusic();
        if (extra) extra(e);
        engine::Object* canvas = ui::MakeCanvas(e);
        // Sand below, dusk above: the backdrop is 60 x 40 pixels drawn at 9x.
        ui::MakeImage(canvas, "Sand", {0, 0}, {540, 960}, Color::Hex(0xd9b46a));
        ui::MakeImage(canvas, "Backdrop", {0, -300}, {540, 360}, Color::White(),
                      sprites.Get("title_backdrop"));
        ui::MakeImage(canvas, "Banner", {0, -410}, {420, 96}, Color::White(), sprites.Get("panel_blue"));
        ui::MakeLabel(canvas, "TitleName", {0, -412}, {400, 80}, text.Get("title.name"), 64,
                      Color::Hex(0xfde98a), engine::Label::Align::Center, engine::FontFace::Pixel);
        engine::Image* panel =
            ui::MakeImage(canvas, "InfoPanel", {0, 70}, {460, 250}, Color::White(), sprites.Get("panel"));
        ui::MakeLabel(panel->gameObject, "Tagline", {0, -60}, {400, 90}, text.Get("title.tagline"), 28,
                      Color::Hex(0x2a170c));
        ui::MakeLabel(panel->gameObject, "Resources", {0, 45}, {420, 90}, text.Get("title.resources"), 24,
                      Color::Hex(0x5c3317));
        engine::Button* q = ui::MakeButton(canvas, "QuitGame", {0, 320}, {260, 72}, text.Get("title.quit"),
                                           sprites.Get("button"), 30);
        q->AddListener(quit);
    });
}

}  // namespace kemet
