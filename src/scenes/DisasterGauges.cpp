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

constexpr float kRowX = -40;
constexpr float kDetailWidth = 176;
constexpr float kDetailOpenX = -17.01f;  // where ToggleRiskInfo slides the panel, under its anchor
constexpr float kScreenMargin = 4;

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
    g->ragingKey = "gauge.raging." + name;

    // The detail panel opens under the gauge row, clear of the gauges beside it and of the counters
    // above; two lines of hint fit it at any language's length (the label shrinks to fit).
    // The anchor shifts the panel of an edge gauge back onto the screen.
    const float halfScreen = ui::kCanvasWidth / 2 - kScreenMargin;
    const float centre = kRowX + x + kDetailOpenX;
    float shift = 0;
    if (centre - kDetailWidth / 2 < -halfScreen) shift = -halfScreen - (centre - kDetailWidth / 2);
    if (centre + kDetailWidth / 2 > halfScreen) shift = halfScreen - (centre + kDetailWidth / 2);
    engine::Object* anchor = e.CreateObject("DetailAnchor", o);
    anchor->transform.localPosition = {shift, 68, 0};
    engine::Image* detail = ui::MakeImage(anchor, "Detail", {kDetailOpenX, 0}, {kDetailWidth, 84},
                                          Color::White(), sprites.Get("panel"));
    detail->gameObject->SetActive(false);  // shown while toggled open
    ui::MakeImage(detail->gameObject, "BigTrack", {0, -22}, {128, 18}, Color::White(), sprites.Get("bar_bg"));
    g->bigFillIndicator = ui::MakeImage(detail->gameObject, "BigFill", {0, -22}, {128, 18}, Color::White());
    engine::Label* hint = ui::MakeLabel(detail->gameObject, "Hint", {0, 14}, {160, 44},
                                        Text(e, "gauge." + name), 15, Color::Hex(0x2a170c));
    hint->autoSize = true;
    hint->minSize = 14;
    hint->verticalAlign = engine::Label::VerticalAlign::Middle;
    g->bigIndicator = detail->gameObject;

    engine::Image* icon =
        ui::MakeImage(o, name + "Button", {-44, 0}, {44, 44}, Color::White(), sprites.Get("gauge_" + name));
    auto* press = icon->gameObject->AddComponent<engine::Button>();
    press->size = icon->size;
    press->targetGraphic = icon;
    press->AddListener([g] { g->ToggleRiskInfo(); });
    g->indicatorButton = icon;

    ui::MakeImage(o, "Track", {22, 8}, {84, 16}, Color::White(), sprites.Get("bar_bg"));
    g->smallFillIndicator = ui::MakeImage(o, "Fill", {22, 8}, {84, 16}, Color::White());
    // Wider than the bar: the count of a disaster under way ("Затоплено: 12") is longer than a percentage.
    g->percentage = ui::MakeLabel(o, "Percentage", {22, -12}, {112, 20}, "0%", 16, Color::Hex(0x2a170c));
    g->percentage->autoSize = true;
    g->percentage->minSize = 14;
    g->DisplayRisk(0);
    return g;
}

}  // namespace

void BuildDisasterGauges(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                         EventManager& events) {
    engine::Object* row = e.CreateObject("RiskGauges", canvas);
    row->transform.localPosition = {kRowX, -322, 0};
    events.floodManipulator = Gauge(e, row, "flood", -150, sprites);
    events.fireManipulator = Gauge(e, row, "fire", 0, sprites);
    events.plagueManipulator = Gauge(e, row, "plague", 150, sprites);
}

}  // namespace kemet
