/*
 * Builds the encyclopedia panel under the canvas and hands its parts to the in-game menu.
 * BuildEncyclopedia makes the frame, the tabs and two scrolling pages, then BuildingRows and
 * DisasterRows fill the pages, using MakeRow for header and folded detail and DetailWriter for the
 * lines inside. Disaster texts are written at once, while a building row gets some empty labels
 * and pointers to its build and the tile registry, to be filled later by SingleEncyclopedia. Those
 * pointers lead into the content, which must therefore outlive the panel.
 */
#include "scenes/EncyclopediaPanel.h"

#include <functional>
#include <string>
#include <vector>

#include "board/RangeCells.h"
#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/VerticalScrollView.h"
#include "scenes/GameContent.h"
#include "scenes/UiKit.h"
#include "sound/SoundManager.h"
#include "ui/InGameMenu.h"
#include "ui/SingleEncyclopedia.h"
#include "ui/UIManager.h"

namespace kemet {

namespace {

using engine::Color;
using engine::Object;

using engine::LayoutEntry;

// Stacks the labels of an unfolded detail from its top edge; Finish sizes the detail to them.
class DetailWriter {
  public:
    // y_ is the next free position, measured down from the detail's top edge. The final height is
    // unknown until the last line, so labels are first placed as if that edge were at 0, and
    // Finish moves them.
    DetailWriter(const engine::LayoutKit& kit, const LayoutEntry& look, engine::Image* detail)
        : kit_(kit), look_(look), detail_(detail), y_(look.Number("margin")) {}

    // Text across the whole width.
    engine::Label* Paragraph(const std::string& text, float lines) {
        // A line takes the font size plus 4. At size 16, two lines make a label 40 high, placed by
        // its centre at y_ + 20, and y_ moves on by 46 with the gap of 6.
        const LayoutEntry& look = look_["Paragraph"];
        const float height = lines * (look.text.size + 4);
        engine::Label* l = Make(look, "Text", {0, y_ + height / 2}, {Width(), height});
        l->text = text;
        y_ += height + 6;
        return l;
    }
    // A bold caption across the whole width, for a paragraph under it.
    void Heading(const std::string& caption) {
        const float line = look_.Number("lineHeight");
        Make(look_["Heading"], "Caption", {0, y_ + line / 2}, {Width(), line})->text = caption + ":";
        // Advances 4 less than the line height, so the paragraph sits closer to its caption.
        y_ += line - 4;
    }
    // A caption and its value side by side, a space apart however long the caption; the value label is
    // returned for the row to fill.
    engine::Label* Line(const std::string& caption, const std::string& value, float lines = 1) {
        // The gap is taken out of the caption's width, so the value column starts at the same x on
        // each line. With a text width of 440 and a caption width of 120, the caption spans -220
        // to -108 and the value -100 to 220.
        constexpr float kGap = 8;
        const float height = lines * look_.Number("lineHeight");
        const float left = -Width() / 2, captionWidth = look_.Number("captionWidth");
        Make(look_["Caption"], "Caption", {left + (captionWidth - kGap) / 2, y_ + height / 2},
             {captionWidth - kGap, height})
            ->text = caption + ":";
        const float valueWidth = Width() - captionWidth;
        engine::Label* v =
            Make(look_["Value"], "Value", {left + captionWidth + valueWidth / 2, y_ + height / 2},
                 {valueWidth, height});
        v->text = value;
        y_ += height;
        return v;
    }
    // Call once, after the last line: a second call would shift the labels again, and a line added
    // later would be neither shifted nor counted in the height.
    void Finish() {
        const float height = y_ + look_.Number("margin");
        // Positions are relative to the detail's centre, so the labels move up by half the height.
        // With y_ at 180 and a margin of 10 the detail is 190 high, and a label at 30 ends at -65.
        detail_->size.y = height;
        for (engine::Object* child : detail_->gameObject->children())
            child->transform.localPosition.y -= height / 2;
    }

  private:
    float Width() const { return look_.Number("textWidth"); }
    // The entry supplies the look; the position and size it may give are replaced by those
    // computed here.
    engine::Label* Make(const LayoutEntry& look, const char* name, engine::Vec2 at, engine::Vec2 size) const {
        engine::Label* l = kit_.MakeLabel(detail_->gameObject, look, name);
        l->gameObject->transform.localPosition = {at.x, at.y, 0};
        l->size = size;
        return l;
    }

    // The kit and the look are held by reference, so a writer must not outlive them. It is meant
    // as a local for one detail.
    const engine::LayoutKit& kit_;
    const LayoutEntry& look_;
    engine::Image* detail_;
    float y_;
};

struct Row {
    SingleEncyclopedia* row = nullptr;
    engine::Image* detail = nullptr;
};

// What the rows of both pages are made with.
struct RowKit {
    // The layout entries are references into the content's layouts. `row` and `detail` have the
    // same type, so swapping them in the braces that fill this struct would still compile.
    engine::Engine& e;
    const engine::LayoutKit kit;
    const LayoutEntry& row;     // the header
    const LayoutEntry& detail;  // the folded detail under it
    engine::AudioClipPtr click;
};

// A header (plate, picture, name, fold arrow) and, right under it in the list, its folded detail.
Row MakeRow(const RowKit& k, Object* list, const std::string& name, engine::SpritePtr picture) {
    // Plate and detail are siblings in the list, and their creation order puts the detail after
    // its own header. Making anything in the list between them would separate the two.
    engine::Image* plate = k.kit.MakeImage(list, k.row, "EncyclopediaRow." + name);
    Object* header = plate->gameObject;
    k.kit.MakeImage(header, k.row["Picture"])->sprite = std::move(picture);
    engine::Label* title = k.kit.MakeLabel(header, k.row["Name"]);
    const LayoutEntry& arrowLook = k.row["Arrow"];
    engine::Image* arrow = k.kit.MakeImage(header, arrowLook);
    Row r;
    r.detail = k.kit.MakeImage(list, k.detail, "EncyclopediaDetail." + name);
    r.detail->size = {k.detail.Number("width"), 10};  // grown to its lines when written
    r.detail->gameObject->SetActive(false);
    r.row = header->AddComponent<SingleEncyclopedia>();
    r.row->encyclopediaDetail = r.detail->gameObject;
    r.row->dropdownIcon = arrow;
    // The arrow's normal sprite serves as the "down" picture, and the layout's "up" sprite as the
    // other.
    r.row->dropDown = k.kit.Sprite(arrowLook.sprite);
    r.row->dropUp = k.kit.Sprite(arrowLook.SpriteOf("up"));
    r.row->tileName = title;
    // The listener outlives this call, so it copies the component pointer and the sound rather
    // than referring to the local Row or the RowKit.
    SingleEncyclopedia* row = r.row;
    engine::LayoutKit::AddButton(plate, k.row)->AddListener([row, click = k.click] {
        row->ToggleDetail();
        if (SoundManager::current) SoundManager::current->Play(click);
    });
    return r;
}

// Joins the names with commas, skipping a kind without a template: kinds A, B and C with no
// template for B give "A, C". The result is empty when nothing is left, which the caller must
// handle.
std::string TileNames(engine::Engine& e, const GameContent& content, const std::vector<TileType>& kinds) {
    std::string out;
    for (TileType k : kinds) {
        const TileTemplate* t = content.tiles->Get(k);
        if (!t) continue;
        out += (out.empty() ? "" : ", ") + ui::Text(e, t->tile.tileName);
    }
    return out;
}

// The words for the cells a range reaches ("the 4 tiles beside it"), or null for none.
const char* RangeKey(RangeSize size) {
    // With no default case, `none` and an unlisted value both end in null, and the caller then
    // leaves the range line out.
    switch (size) {
        case RangeSize::small:
            return "ency.range.small";
        case RangeSize::medium:
            return "ency.range.medium";
        case RangeSize::large:
            return "ency.range.large";
        case RangeSize::none:
            break;
    }
    return nullptr;
}

// A price of more than three amounts takes a second line (three amounts and their icons fill one).
float CostLines(const SingleBuild& b) {
    // Six amounts at most, so two lines are enough: food and wood take one line, while four
    // different costs take two.
    int amounts = 0;
    for (int32_t cost : {b.populationCost, b.foodCost, b.woodCost, b.stoneCost, b.goldCost, b.faithCost})
        if (cost > 0) ++amounts;
    return amounts > 3 ? 2 : 1;
}

// The loop must go by reference, because each row keeps the address of its build. Copying the
// entries, or resizing the buildings vector later, would leave the rows with dangling pointers.
void BuildingRows(const RowKit& k, Object* list, const GameContent& content,
                  const TileTemplateDictionary* templates) {
    engine::Engine& e = k.e;
    for (const EncyclopediaBuilding& b : content.encyclopedia.buildings) {
        const TileTemplate* tile = b.build.buildingTile;
        Row r = MakeRow(k, list, std::string(TileTypeName(b.kind)),
                        tile ? k.kit.Sprite(tile->tile.tileSprite) : nullptr);
        r.row->building = &b.build;
        r.row->tileTemplates = templates;
        DetailWriter w(k.kit, k.detail, r.detail);
        // The text comes later but the height is settled now: two lines are reserved, and a longer
        // description would not enlarge the detail.
        r.row->description = w.Paragraph("", 2);
        // The value is filled later too, so its line count is worked out here from the build's
        // costs.
        r.row->cost = w.Line(ui::Text(e, "ency.cost"), "", CostLines(b.build));
        const std::string places = TileNames(e, content, b.places);
        w.Line(ui::Text(e, "ency.place"), places.empty() ? ui::Text(e, "game.none") : places);
        // The sawmill gets this line even when its build names no required tile type. For other
        // kinds without one, no label is made and requiredTile is not set here.
        if (b.build.requieredTileType != TileType::None || b.kind == TileType::Sawmill)
            r.row->requiredTile = w.Line(ui::Text(e, "ency.needs"), "");
        if (const char* key = RangeKey(b.build.rangeSize)) {
            // The count chooses the wording's plural form and also replaces "{0}", so a range of 4
            // cells shows 4 in the text. Without a localization service the key itself is shown.
            const auto cells = static_cast<int64_t>(RangeCells(b.build.rangeSize).size());
            const std::string words =
                e.services.localization ? e.services.localization->GetCounted(key, cells) : key;
            w.Line(ui::Text(e, "ency.range"), engine::FillArgument(words, "{0}", std::to_string(cells)), 2);
        }
        w.Finish();
    }
}

// Anything but fire and flood gets the plague's list, Disaster::None included. The reference
// points into the settings.
const std::vector<TileType>& BoostingTiles(const SceneSettings& s, Disaster d) {
    return d == Disaster::Fire    ? s.fireBoostingTiles
           : d == Disaster::Flood ? s.floodBoostingTiles
                                  : s.plagueBoostingTiles;
}

// What the player can do about a disaster on a tile, with its price; none for a flood.
void ActionLine(engine::Engine& e, DetailWriter& w, Disaster d) {
    // CostLine takes a build, so a temporary one carries the single amount. The amounts are
    // SingleTile's own constants, so the text follows a change to them.
    SingleBuild price;
    const char* caption = nullptr;
    if (d == Disaster::Fire) {
        caption = "hud.extinguish";
        price.populationCost = SingleTile::kExtinguishPopulationCost;
    } else if (d == Disaster::Plague) {
        caption = "hud.cure";
        price.foodCost = SingleTile::kCureFoodCost;
    }
    if (caption) w.Line(ui::Text(e, caption), UIManager::CostLine(price));
}

// Unlike building rows, these are complete when built. The `disaster` flag tells the row component
// which sort it has, and the title is set here.
void DisasterRows(const RowKit& k, Object* list, const GameContent& content) {
    engine::Engine& e = k.e;
    for (const EncyclopediaDisaster& d : content.encyclopedia.disasters) {
        Row r = MakeRow(k, list, DisasterName(d.kind), k.kit.Sprite(d.picture));
        r.row->disaster = true;
        r.row->tileName->text = ui::Text(e, d.name);
        DetailWriter w(k.kit, k.detail, r.detail);
        w.Paragraph(ui::Text(e, d.cause), 4);
        w.Heading(ui::Text(e, "ency.raisedBy"));
        w.Paragraph(TileNames(e, content, BoostingTiles(content.settings, d.kind)), 2);
        w.Paragraph(ui::Text(e, d.remedy), 2);
        ActionLine(e, w, d.kind);
        // Null when the guard is None or has no template. The row then says there is no guard, and
        // the description paragraph is left out.
        const TileTemplate* guard = content.tiles->Get(d.guard);
        w.Line(ui::Text(e, "ency.guard"),
               guard ? ui::Text(e, guard->tile.tileName) : ui::Text(e, "ency.noGuard"));
        if (guard) w.Paragraph(SingleTile::SetDescription(guard->tile, e.services.localization), 2);
        w.Finish();
    }
}

// A page: a clipped list that scrolls, in its own viewport object the menu shows and hides.
Object* MakePage(const engine::LayoutKit& kit, Object* box, const LayoutEntry& look, Object** list) {
    // Returns the viewport, which the menu switches on and off, and passes back through `list` the
    // scrolled object the rows must be added to.
    auto* scroll = kit.MakeVerticalScroll(box, look);
    scroll->keepStacked = true;
    *list = box->engine().CreateObject("Rows", scroll->gameObject);
    scroll->content = *list;
    return scroll->gameObject;
}

// A tab: the button of the page not on show; under it the plate that marks the page on show.
engine::Object* Tab(const engine::LayoutKit& kit, Object* box, const LayoutEntry& boxLook,
                    const std::string& name, std::function<void()> open) {
    // Plate and button are separate children of the box. Hiding the button leaves the plate to
    // mark the open page, so only the button is returned. The layout must hold both the name and
    // the name with "Plate" added.
    const LayoutEntry& plateLook = boxLook[name + "Plate"];
    engine::Image* plate = kit.MakeImage(box, plateLook);
    kit.MakeLabel(plate->gameObject, plateLook["Text"]);
    engine::Button* b = kit.MakeButton(box, boxLook[name]);
    b->AddListener(std::move(open));
    return b->gameObject;
}

}  // namespace

// The listeners keep the menu pointer, and the building rows keep `templates` and addresses inside
// `content`, so these must live as long as the panel.
void BuildEncyclopedia(engine::Engine& e, Object* canvas, const engine::SpriteLibrary& sprites,
                       const GameContent& content, const TileTemplateDictionary* templates,
                       InGameMenu* menu) {
    const engine::LayoutKit kit = ui::Kit(e, sprites);
    const LayoutEntry& look = content.layouts["encyclopedia"]["EncyclopediaPanel"];
    Object* shade = menu->encyclopediaPanel = kit.MakeImage(canvas, look)->gameObject;
    const LayoutEntry& boxLook = look["Box"];
    Object* box = kit.MakeImage(shade, boxLook)->gameObject;
    kit.MakeLabel(box, boxLook["Title"]);

    menu->buildingsButton =
        Tab(kit, box, boxLook, "OpenBuildingsViewport", [menu] { menu->OpenBuildingsViewport(); });
    // The starting state is the buildings page: its tab is hidden here and the disasters viewport
    // below. Change both together, or the tabs and the page on show disagree.
    menu->buildingsButton->SetActive(false);  // the page on show hides its own tab
    menu->disasterButton =
        Tab(kit, box, boxLook, "OpenDisastersViewport", [menu] { menu->OpenDisastersViewport(); });

    Object* buildings = nullptr;
    Object* disasters = nullptr;
    menu->buildingsViewport = MakePage(kit, box, boxLook["BuildingsViewport"], &buildings);
    menu->disastersViewport = MakePage(kit, box, boxLook["DisastersViewport"], &disasters);
    menu->disastersViewport->SetActive(false);
    // The click sound is copied from the menu now, so it must be set before this function is
    // called. A later change would not reach the rows.
    const RowKit rows{e, kit, boxLook["Row"], boxLook["Detail"], menu->clickSound};
    BuildingRows(rows, buildings, content, templates);
    DisasterRows(rows, disasters, content);

    kit.MakeButton(box, boxLook["CloseObjectivePanel"])->AddListener([menu] { menu->CloseObjectivePanel(); });
    shade->SetActive(false);
}

}  // namespace kemet
