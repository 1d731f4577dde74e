/*
 * Assembles the disaster banner from layout entries and connects it with the event manager in both
 * directions. The holder carries the banner component and stays active, while the plate and the
 * tap guard inside it start hidden. The risk gauges have to be on the canvas before this runs,
 * because the holder takes its place in the drawing order from them; without them it stays where
 * it was created.
 */
#include "scenes/BannerBuild.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "play/EventManager.h"
#include "scenes/UiKit.h"
#include "ui/DisasterBanner.h"

namespace kemet {

DisasterBanner* BuildDisasterBanner(engine::Engine& e, engine::Object* canvas,
                                    const engine::SpriteLibrary& sprites, const engine::LayoutFile& layout,
                                    EventManager& events, MapManager* map) {
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    const engine::LayoutEntry& holderLook = layout["DisasterBanners"];
    engine::Object* holder = kit.MakeGroup(canvas, holderLook);
    auto* banner = holder->AddComponent<DisasterBanner>();

    const engine::LayoutEntry& look = holderLook["DisasterBanner"];
    engine::Image* plate = kit.MakeImage(holder, look);
    // The listener keeps a bare pointer to the banner, which sits on the holder above this button.
    engine::LayoutKit::AddButton(plate, look)->AddListener([banner] { banner->Tap(); });
    banner->icon = kit.MakeImage(plate->gameObject, look["DisasterBannerIcon"]);
    engine::Label* line = kit.MakeLabel(plate->gameObject, look["DisasterBannerText"]);
    // Over the plate's place, after it in the holder: takes a tap and does nothing with it.
    engine::Object* guard = e.CreateObject("DisasterBannerGuard", holder);
    // Plate and guard share a parent, so copying the local position and the size makes the guard
    // cover exactly the plate.
    guard->transform.localPosition = plate->gameObject->transform.localPosition;
    auto* cover = guard->AddComponent<engine::Widget>();
    cover->size = plate->size;
    cover->raycastTarget = true;
    // An active guard would take the taps meant for the plate, so it starts off and is handed to
    // the banner as tapGuard.
    guard->SetActive(false);
    banner->tapGuard = guard;
    banner->plate = plate->gameObject;
    banner->line = line;
    banner->fireIcon = kit.Sprite(look.SpriteOf("fire"));
    banner->floodIcon = kit.Sprite(look.SpriteOf("flood"));
    banner->plagueIcon = kit.Sprite(look.SpriteOf("plague"));
    // The sounds and the sound manager are read once, here, so events must already hold them when
    // the banner is built.
    banner->fireSound = events.fireSound;
    banner->floodSound = events.floodSound;
    banner->plagueSound = events.plagueSound;
    banner->soundManager = events.soundManager;
    banner->map = map;
    banner->events = &events;
    // Set after the banner's own fields are filled, so events does not get a half-wired banner.
    events.alerts = banner;
    plate->gameObject->SetActive(false);
    // Over the map, under the gauges: a gauge's detail, opened on purpose, shows over the banner.
    if (engine::Object* gauges = canvas->FindChild("RiskGauges"))
        holder->SetSiblingIndex(gauges->GetSiblingIndex());
    return banner;
}

}  // namespace kemet
