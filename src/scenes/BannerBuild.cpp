#include "scenes/BannerBuild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/EventManager.h"
#include "scenes/UiKit.h"
#include "ui/DisasterBanner.h"

namespace kemet {

namespace {

// The map's top edge is at y -280; the gauge row ends above it at -306.
constexpr float kBannerY = -250;
constexpr float kBannerWidth = 508;
constexpr float kBannerHeight = 48;
constexpr float kIconSize = 36;

}  // namespace

DisasterBanner* BuildDisasterBanner(engine::Engine& e, engine::Object* canvas,
                                    const engine::SpriteLibrary& sprites, EventManager& events,
                                    MapManager* map) {
    using engine::Color;
    engine::Object* holder = e.CreateObject("DisasterBanners", canvas);
    auto* banner = holder->AddComponent<DisasterBanner>();

    // The parchment plate dyed brick red: it reads as an alarm over the fog, the sand and the ochre HUD.
    engine::Image* plate =
        ui::MakeImage(holder, "DisasterBanner", {0, kBannerY}, {kBannerWidth, kBannerHeight},
                      Color::Hex(0xc8452f), sprites.Get("panel"));
    auto* press = plate->gameObject->AddComponent<engine::Button>();
    press->size = plate->size;
    press->targetGraphic = plate;
    press->AddListener([banner] { banner->Tap(); });
    const float iconX = -kBannerWidth / 2 + 8 + kIconSize / 2;
    banner->icon = ui::MakeImage(plate->gameObject, "DisasterBannerIcon", {iconX, 0}, {kIconSize, kIconSize},
                                 Color::White());
    const float textLeft = iconX + kIconSize / 2 + 6;
    const float textWidth = kBannerWidth / 2 - 10 - textLeft;
    engine::Label* line = ui::MakeLabel(plate->gameObject, "DisasterBannerText",
                                        {textLeft + textWidth / 2, 0}, {textWidth, kBannerHeight - 8}, "", 22,
                                        Color::Hex(0xfbf4e1), engine::Label::Align::Left);
    line->autoSize = true;
    line->minSize = 14;  // the smallest text a phone shows readably
    line->wrap = false;
    line->verticalAlign = engine::Label::VerticalAlign::Middle;
    banner->plate = plate->gameObject;
    banner->line = line;
    banner->fireIcon = sprites.Get("gauge_fire");
    banner->floodIcon = sprites.Get("gauge_flood");
    banner->plagueIcon = sprites.Get("gauge_plague");
    banner->fireSound = events.fireSound;
    banner->floodSound = events.floodSound;
    banner->plagueSound = events.plagueSound;
    banner->soundManager = events.soundManager;
    banner->map = map;
    banner->events = &events;
    events.alerts = banner;
    plate->gameObject->SetActive(false);
    // Over the map, under the gauges: a gauge's detail, opened on purpose, shows over the banner.
    if (engine::Object* gauges = canvas->FindChild("RiskGauges"))
        holder->SetSiblingIndex(gauges->GetSiblingIndex());
    return banner;
}

}  // namespace kemet
