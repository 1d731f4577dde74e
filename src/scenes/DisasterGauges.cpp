/*
 * Builds a row of three gauges on the canvas and leaves each gauge's DisasterManipulator in the
 * event manager. BuildDisasterGauges makes the row and calls Gauge for each disaster, which wires
 * sprites, button, fill and percentage to a manipulator and has BuildDetail add the folded panel.
 * Looks and spacing come from the "RiskGauges" layout entry, while the kind string picks texts and
 * icons.
 */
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

using engine::LayoutEntry;
using ui::Text;

// Where ToggleRiskInfo slides an open detail panel, under its anchor.
constexpr float kDetailOpenX = -17.01f;

// How far the detail panel of the gauge at x must move to lie on the screen, margin inside its edges.
float DetailShift(const LayoutEntry& row, const LayoutEntry& detail, float x) {
    // Positions are canvas units from the centre. With a half screen of 260, a row at 0 and x =
    // -200, a panel 200 wide is centred at -217.01 and its left edge lies at -317.01, so the shift
    // is +57.01.
    const float halfScreen = ui::kCanvasWidth / 2 - row.Number("screenMargin");
    const float width = detail.Size().x;
    const float centre = row.at.x + x + kDetailOpenX;
    if (centre - width / 2 < -halfScreen) return -halfScreen - (centre - width / 2);
    if (centre + width / 2 > halfScreen) return halfScreen - (centre + width / 2);
    return 0;
}

// The detail panel opens under the gauge row, clear of the gauges beside it and of the counters above.
void BuildDetail(engine::Engine& e, const engine::LayoutKit& kit, const LayoutEntry& row,
                 engine::Object* gauge, const std::string& kind, float x, DisasterManipulator* g) {
    const LayoutEntry& anchorLook = row["Gauge"]["DetailAnchor"];
    const LayoutEntry& look = anchorLook["Detail"];
    engine::Object* anchor = kit.MakeObject(gauge, anchorLook);
    // The correction goes to the anchor because the panel's own x is fixed at kDetailOpenX when
    // open. Adding it keeps the offset the layout gives the anchor.
    anchor->transform.localPosition.x += DetailShift(row, look, x);
    engine::Image* detail = kit.MakeImage(anchor, look);
    detail->gameObject->transform.localPosition.x = kDetailOpenX;
    detail->gameObject->SetActive(false);  // shown while toggled open
    kit.MakeImage(detail->gameObject, look["BigTrack"]);
    g->bigFillIndicator = kit.MakeImage(detail->gameObject, look["BigFill"]);
    kit.MakeLabel(detail->gameObject, look["Hint"])->text = Text(e, "gauge." + kind);
    g->bigIndicator = detail->gameObject;
}

// The kind is part of several names: for "flood" the sprite is "gauge_flood" and the text keys are
// "gauge.flood" and "gauge.raging.flood". A new kind needs each of them.
DisasterManipulator* Gauge(engine::Engine& e, const engine::LayoutKit& kit, const LayoutEntry& row,
                           engine::Object* rowObject, const std::string& kind, float x) {
    const LayoutEntry& look = row["Gauge"];
    engine::Object* o = kit.MakeObject(rowObject, look, kind + "Gauge");
    o->transform.localPosition.x = x;
    auto* g = o->AddComponent<DisasterManipulator>();
    g->smallGreen = kit.Sprite(look.SpriteOf("smallGreen"));
    g->smallYellow = kit.Sprite(look.SpriteOf("smallYellow"));
    g->smallRed = kit.Sprite(look.SpriteOf("smallRed"));
    g->bigGreen = kit.Sprite(look.SpriteOf("bigGreen"));
    g->bigYellow = kit.Sprite(look.SpriteOf("bigYellow"));
    g->bigRed = kit.Sprite(look.SpriteOf("bigRed"));
    g->ragingKey = "gauge.raging." + kind;
    BuildDetail(e, kit, row, o, kind, x, g);

    const LayoutEntry& buttonLook = look["Button"];
    engine::Image* icon = kit.MakeImage(o, buttonLook, kind + "Button");
    icon->sprite = kit.Sprite("gauge_" + kind);
    engine::LayoutKit::AddButton(icon, buttonLook)->AddListener([g] { g->ToggleRiskInfo(); });
    g->indicatorButton = icon;

    kit.MakeImage(o, look["Track"]);
    g->smallFillIndicator = kit.MakeImage(o, look["Fill"]);
    g->percentage = kit.MakeLabel(o, look["Percentage"]);
    // Shown last, once the sprites, both fills and the label are set, so the gauge starts at zero
    // risk.
    g->DisplayRisk(0);
    return g;
}

}  // namespace

// The gauges stand one step apart around the row's origin: a step of 150 gives x = -150, 0 and
// 150. The event manager gets plain pointers to components of the scene's objects.
void BuildDisasterGauges(engine::Engine& e, engine::Object* canvas, const engine::SpriteLibrary& sprites,
                         const engine::LayoutFile& layout, EventManager& events) {
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    const LayoutEntry& look = layout["RiskGauges"];
    engine::Object* row = kit.MakeGroup(canvas, look);
    const float step = look.Number("step");
    events.floodManipulator = Gauge(e, kit, look, row, "flood", -step);
    events.fireManipulator = Gauge(e, kit, look, row, "fire", 0);
    events.plagueManipulator = Gauge(e, kit, look, row, "plague", step);
}

}  // namespace kemet
