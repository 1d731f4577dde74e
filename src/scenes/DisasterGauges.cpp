#include "scenes/DisasterGauges.h"

#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "play/DisasterManipulator.h"
#include "play/EventManager.h"
#include "scenes/UiKit.h"

namespace kemet {

namespace {

using ui::Text;

DisasterManipulator* Gauge(engine::Engine& e, engine::Object* row, const char* kind, float x,
                           const engine::SpriteLibrary& sprites) {
    using engine::Color;
    const std::string name = std::string(kind);
    engine::Object* o = e.CreateObject(name + "Gauge", row);
    o->transform.localPosition = {x, 0, 0};
    auto* g = o->AddComponent<DisasterManipulator>();
    g->smallGreen = sprites.Get("gauge_small_green");
    g->smallYellow = sprites.Get("gauge_small_yellow");
    g->smallRed = sprites.Get("gauge_small_red");
    g->bigGreen = sprites.Get("gauge_big_green");
    g->bigYellow = sprites.Get("gauge_big_yellow");
    g->bigRed = sprites.Get("gauge_big_red");

    // The detail panel sits behind the gauge and slides out from under it.
    engine::Image* detail =
        ui::MakeImage(o, "Detail", {-17.01f, 50}, {170, 64}, Color::White(), sprites.Get("panel"));
    detail->gameObject->SetActive(false);  // shown while toggled open
    ui::MakeImage(detail->gameObject, "BigTrack", {0, -8}, {120, 18}, Color::White(), sprites.Get("bar_bg"));
    g->bigFillIndicator = ui::MakeImage(detail->gameObject, "BigFill", {0, -8}, {120, 18}, Color::White());
    ui::MakeLabel(detail->gameObject, "Hint", {0, 14}, {156, 24}, Text(e, "gauge." + name), 15,
                  Color::Hex(0x2a170c));
    g->bigIndicator = detail->gameObject;

    engine::Image* icon =
        ui::MakeImage(o, name + "Button", {-44, 0}, {44, 44}, Color::White(), sprites.Get("gauge_" + name));
    auto* press = icon->gameObject->AddComponent<engine::Button>();
    press->size = icon->size;
    press->targetGraphic = icon;
    engine::Object* panel = detail->gameObject;
    press->AddListener([g, panel] {
        g->ToggleRiskInfo();
        panel->SetActive(g->isToggle);
    });
    g->indicatorButton = icon;

    ui::MakeImage(o, "Track", {22, 8}, {84, 16}, Color::White(), sprites.Get("bar_bg"));
    g->smallFillIndicator = ui::MakeImage(o, "Fill", {22, 8}, {84, 16}, Color::White());
    g->percentage = ui::MakeLabel(o, "Percentage", {22, -12}, {84, 20}, "0%", 16, Color::Hex(0x2a170c));
    g->DisplayRisk(0);
    return g;
}

}  // namespace

void BuildDisasterGauges(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                         EventManager& events) {
    engine::Object* row = e.CreateObject("RiskGauges", canvas);
    row->transform.localPosition = {-40, -322, 0};
    events.floodManipulator = Gauge(e, row, "flood", -150, sprites);
    events.fireManipulator = Gauge(e, row, "fire", 0, sprites);
    events.plagueManipulator = Gauge(e, row, "plague", 150, sprites);
}

}  // namespace kemet
