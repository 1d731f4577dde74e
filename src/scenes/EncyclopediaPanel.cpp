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

const Color kInk = Color::Hex(0x2a170c);
const Color kBrown = Color::Hex(0x5c3317);
const Color kLight = Color::Hex(0xfbf4e1);

constexpr float kBoxWidth = 504, kBoxHeight = 884;
constexpr float kListWidth = 468, kListHeight = 646, kListY = 14;
constexpr float kRowWidth = 452, kHeaderHeight = 64;
constexpr float kTextSize = 19, kLineHeight = 28, kMargin = 14;
constexpr float kCaptionWidth = 170;

// Stacks the labels of an unfolded detail from its top edge; Finish sizes the detail to them.
class DetailWriter {
  public:
    explicit DetailWriter(engine::Image* detail) : detail_(detail) {}

    // Text across the whole width.
    engine::Label* Paragraph(const std::string& text, float lines) {
        const float height = lines * (kTextSize + 4);
        engine::Label* l = ui::MakeLabel(detail_->gameObject, "Text", {0, y_ + height / 2},
                                         {kRowWidth - 2 * kMargin, height}, text, kTextSize, kInk,
                                         engine::Label::Align::Left);
        l->verticalAlign = engine::Label::VerticalAlign::Top;
        l->autoSize = true;
        l->minSize = 14;
        y_ += height + 6;
        return l;
    }
    // A bold caption across the whole width, for a paragraph under it.
    void Heading(const std::string& caption) {
        engine::Label* c = ui::MakeLabel(detail_->gameObject, "Caption", {0, y_ + kLineHeight / 2},
                                         {kRowWidth - 2 * kMargin, kLineHeight}, caption + ":", kTextSize,
                                         kBrown, engine::Label::Align::Left);
        c->style.bold = true;
        c->verticalAlign = engine::Label::VerticalAlign::Top;
        y_ += kLineHeight - 4;
    }
    // A caption and its value side by side; the value label is returned for the row to fill.
    engine::Label* Line(const std::string& caption, const std::string& value, float lines = 1) {
        const float height = lines * kLineHeight;
        const float left = -kRowWidth / 2 + kMargin;
        engine::Label* c = ui::MakeLabel(detail_->gameObject, "Caption",
                                         {left + kCaptionWidth / 2, y_ + height / 2}, {kCaptionWidth, height},
                                         caption + ":", kTextSize, kBrown, engine::Label::Align::Left);
        c->style.bold = true;
        c->verticalAlign = engine::Label::VerticalAlign::Top;
        const float valueWidth = kRowWidth - 2 * kMargin - kCaptionWidth;
        engine::Label* v = ui::MakeLabel(
            detail_->gameObject, "Value", {left + kCaptionWidth + valueWidth / 2, y_ + height / 2},
            {valueWidth, height}, value, kTextSize, kInk, engine::Label::Align::Left);
        v->verticalAlign = engine::Label::VerticalAlign::Top;
        v->autoSize = true;
        v->minSize = 14;
        y_ += height;
        return v;
    }
    void Finish() {
        const float height = y_ + kMargin;
        detail_->size.y = height;
        for (Object* child : detail_->gameObject->children())
            child->transform.localPosition.y -= height / 2;
    }

  private:
    engine::Image* detail_;
    float y_ = kMargin;
};

struct Row {
    SingleEncyclopedia* row = nullptr;
    engine::Image* detail = nullptr;
};

// A header (plate, picture, name, fold arrow) and, right under it in the list, its folded detail.
Row MakeRow(Object* list, const engine::SpriteLibrary& sprites, const std::string& name,
            engine::SpritePtr picture, const engine::AudioClipPtr& click) {
    engine::Image* plate = ui::MakeImage(list, "EncyclopediaRow." + name, {0, 0}, {kRowWidth, kHeaderHeight},
                                         Color::White(), sprites.Get("panel"));
    Object* header = plate->gameObject;
    engine::Image* pic = ui::MakeImage(header, "Picture", {-kRowWidth / 2 + 40, 0}, {48, 48}, Color::White(),
                                       std::move(picture));
    pic->preserveAspect = true;
    engine::Label* title =
        ui::MakeLabel(header, "Name", {10, 0}, {300, 40}, "", 24, kInk, engine::Label::Align::Left);
    title->autoSize = true;
    title->minSize = 14;
    engine::Image* arrow = ui::MakeImage(header, "Arrow", {kRowWidth / 2 - 36, 0}, {32, 32}, Color::White(),
                                         sprites.Get("drop_down"));
    Row r;
    r.detail = ui::MakeImage(list, "EncyclopediaDetail." + name, {0, 0}, {kRowWidth - 16, 10}, Color::White(),
                             sprites.Get("bubble"));
    r.detail->gameObject->SetActive(false);
    r.row = header->AddComponent<SingleEncyclopedia>();
    r.row->encyclopediaDetail = r.detail->gameObject;
    r.row->dropdownIcon = arrow;
    r.row->dropDown = sprites.Get("drop_down");
    r.row->dropUp = sprites.Get("drop_up");
    r.row->tileName = title;
    auto* button = header->AddComponent<engine::Button>();
    button->size = plate->size;
    button->targetGraphic = plate;
    SingleEncyclopedia* row = r.row;
    button->AddListener([row, click] {
        row->ToggleDetail();
        if (SoundManager::current) SoundManager::current->Play(click);
    });
    return r;
}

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

void BuildingRows(engine::Engine& e, Object* list, const engine::SpriteLibrary& sprites,
                  const GameContent& content, const TileTemplateDictionary* templates,
                  const engine::AudioClipPtr& click) {
    for (const EncyclopediaBuilding& b : content.encyclopedia.buildings) {
        const TileTemplate* tile = b.build.buildingTile;
        Row r = MakeRow(list, sprites, std::string(TileTypeName(b.kind)),
                        tile ? sprites.Get(tile->tile.tileSprite) : nullptr, click);
        r.row->building = &b.build;
        r.row->tileTemplates = templates;
        DetailWriter w(r.detail);
        r.row->description = w.Paragraph("", 2);
        r.row->cost = w.Line(ui::Text(e, "ency.cost"), "");
        const std::string places = TileNames(e, content, b.places);
        w.Line(ui::Text(e, "ency.place"), places.empty() ? ui::Text(e, "game.none") : places);
        if (b.build.requieredTileType != TileType::None || b.kind == TileType::Sawmill)
            r.row->requiredTile = w.Line(ui::Text(e, "ency.needs"), "");
        if (const char* key = RangeKey(b.build.rangeSize)) {
            const auto cells = static_cast<int64_t>(RangeCells(b.build.rangeSize).size());
            const std::string words =
                e.services.localization ? e.services.localization->GetCounted(key, cells) : key;
            w.Line(ui::Text(e, "ency.range"), engine::FillArgument(words, "{0}", std::to_string(cells)));
        }
        w.Finish();
    }
}

const std::vector<TileType>& BoostingTiles(const SceneSettings& s, Disaster d) {
    return d == Disaster::Fire    ? s.fireBoostingTiles
           : d == Disaster::Flood ? s.floodBoostingTiles
                                  : s.plagueBoostingTiles;
}

// What the player can do about a disaster on a tile, with its price; none for a flood.
void ActionLine(engine::Engine& e, DetailWriter& w, Disaster d) {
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

void DisasterRows(engine::Engine& e, Object* list, const engine::SpriteLibrary& sprites,
                  const GameContent& content, const engine::AudioClipPtr& click) {
    for (const EncyclopediaDisaster& d : content.encyclopedia.disasters) {
        Row r = MakeRow(list, sprites, DisasterName(d.kind), sprites.Get(d.picture), click);
        r.row->disaster = true;
        r.row->tileName->text = ui::Text(e, d.name);
        DetailWriter w(r.detail);
        w.Paragraph(ui::Text(e, d.cause), 4);
        w.Heading(ui::Text(e, "ency.raisedBy"));
        w.Paragraph(TileNames(e, content, BoostingTiles(content.settings, d.kind)), 2);
        w.Paragraph(ui::Text(e, d.remedy), 2);
        ActionLine(e, w, d.kind);
        const TileTemplate* guard = content.tiles->Get(d.guard);
        w.Line(ui::Text(e, "ency.guard"),
               guard ? ui::Text(e, guard->tile.tileName) : ui::Text(e, "ency.noGuard"));
        if (guard) w.Paragraph(SingleTile::SetDescription(guard->tile, e.services.localization), 2);
        w.Finish();
    }
}

// A page: a clipped list that scrolls, in its own viewport object the menu shows and hides.
Object* MakePage(engine::Engine& e, Object* box, const char* name, Object** list) {
    Object* viewport = e.CreateObject(name, box);
    viewport->transform.localPosition = {0, kListY, 0};
    auto* scroll = viewport->AddComponent<engine::VerticalScrollView>();
    scroll->size = {kListWidth, kListHeight};
    scroll->spacing = 6;
    scroll->padding = 4;
    scroll->keepStacked = true;
    *list = e.CreateObject("Rows", viewport);
    scroll->content = *list;
    return viewport;
}

// A tab: the button of the page not on show; under it the plate that marks the page on show.
engine::Object* Tab(Object* box, const engine::SpriteLibrary& sprites, const char* name, float x,
                    const std::string& caption, std::function<void()> open) {
    constexpr float kTabY = -kBoxHeight / 2 + 106;
    engine::Image* plate = ui::MakeImage(box, std::string(name) + "Plate", {x, kTabY}, {210, 56},
                                         Color::White(), sprites.Get("panel_blue"));
    ui::MakeLabel(plate->gameObject, "Text", {0, 0}, {190, 44}, caption, 23, kLight);
    engine::Button* b = ui::MakeButton(box, name, {x, kTabY}, {210, 56}, caption, sprites.Get("button"), 23);
    b->AddListener(std::move(open));
    return b->gameObject;
}

}  // namespace

void BuildEncyclopedia(engine::Engine& e, Object* canvas, const engine::SpriteLibrary& sprites,
                       const GameContent& content, const TileTemplateDictionary* templates,
                       InGameMenu* menu) {
    engine::Image* shade = ui::MakeImage(canvas, "EncyclopediaPanel", {0, 0},
                                         {ui::kCanvasWidth, ui::kCanvasHeight}, Color{0, 0, 0, 0.55f});
    shade->raycastTarget = true;  // the map under it takes no taps
    menu->encyclopediaPanel = shade->gameObject;
    engine::Image* boxImage = ui::MakeImage(shade->gameObject, "Box", {0, 10}, {kBoxWidth, kBoxHeight},
                                            Color::White(), sprites.Get("panel"));
    Object* box = boxImage->gameObject;
    ui::MakeLabel(box, "Title", {0, -kBoxHeight / 2 + 48}, {440, 50}, ui::Text(e, "menu.encyclopedia"), 34,
                  kInk);

    menu->buildingsButton = Tab(box, sprites, "OpenBuildingsViewport", -112, ui::Text(e, "menu.buildings"),
                                [menu] { menu->OpenBuildingsViewport(); });
    menu->buildingsButton->SetActive(false);  // the page on show hides its own tab
    menu->disasterButton = Tab(box, sprites, "OpenDisastersViewport", 112, ui::Text(e, "menu.disasters"),
                               [menu] { menu->OpenDisastersViewport(); });

    Object* buildings = nullptr;
    Object* disasters = nullptr;
    menu->buildingsViewport = MakePage(e, box, "BuildingsViewport", &buildings);
    menu->disastersViewport = MakePage(e, box, "DisastersViewport", &disasters);
    menu->disastersViewport->SetActive(false);
    BuildingRows(e, buildings, sprites, content, templates, menu->clickSound);
    DisasterRows(e, disasters, sprites, content, menu->clickSound);

    engine::Button* close = ui::MakeButton(box, "CloseObjectivePanel", {0, kBoxHeight / 2 - 52}, {300, 60},
                                           ui::Text(e, "menu.close"), sprites.Get("button"), 26);
    close->AddListener([menu] { menu->CloseObjectivePanel(); });
    shade->gameObject->SetActive(false);
}

}  // namespace kemet
