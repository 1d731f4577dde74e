#include "scenes/MenuLeaderboard.h"

#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "meta/CampaignManager.h"
#include "play/LevelTemplate.h"
#include "scenes/LevelCatalogue.h"
#include "scenes/MenuBuild.h"
#include "scores/GetScore.h"
#include "scores/ScoreProtocol.h"
#include "scores/SingleLeaderboardItem.h"
#include "sound/SoundBank.h"
#include "sound/SoundManager.h"
#include "ui/MenuManager.h"

namespace kemet {

using engine::Color;
using engine::Object;
using engine::Vec2;
using namespace menu_look;

namespace {

constexpr float kRowWidth = 460, kRowHeight = 28, kRowGap = 2;

// One place: the medal or rank, the name, the time in years.
engine::Template RowTemplate(const MenuBuild& b) {
    const engine::SpritePtr row = b.Sprite("board_row"), own = b.Sprite("board_row_player");
    const engine::SpritePtr gold = b.Sprite("medal_gold"), silver = b.Sprite("medal_silver"),
                            bronze = b.Sprite("medal_bronze");
    return {
        "LeaderboardItem", [=](Object& o) {
            auto* background = o.AddComponent<engine::Image>();
            background->size = {kRowWidth, kRowHeight};
            background->sprite = row;
            background->borderScale = 2;
            auto* item = o.AddComponent<SingleLeaderboardItem>();
            item->buttonBackground = background;
            item->playerBackground = own;
            const Vec2 medal{-kRowWidth / 2 + 26, 0};
            item->goldIcon = ui::MakeImage(&o, "goldIcon", medal, {25, 25}, Color::White(), gold)->gameObject;
            item->silverIcon =
                ui::MakeImage(&o, "silverIcon", medal, {25, 25}, Color::White(), silver)->gameObject;
            item->bronzeIcon =
                ui::MakeImage(&o, "bronzeIcon", medal, {25, 25}, Color::White(), bronze)->gameObject;
            item->rankText = ui::MakeLabel(&o, "rankText", medal, {44, 26}, "", 20, kInk,
                                           engine::Label::Align::Center, engine::FontFace::Pixel);
            item->nameText =
                ui::MakeLabel(&o, "nameText", {-30, 0}, {300, 26}, "", 20, kInk, engine::Label::Align::Left);
            item->nameText->wrap = false;
            item->nameText->richText = false;  // a player's name, never markup
            item->scoreText = ui::MakeLabel(&o, "scoreText", {kRowWidth / 2 - 56, 0}, {90, 26}, "", 20, kInk,
                                            engine::Label::Align::Right, engine::FontFace::Pixel);
            for (engine::Label* text : {item->rankText, item->nameText, item->scoreText})
                text->verticalAlign = engine::Label::VerticalAlign::Middle;
        }};
}

engine::Dropdown* RegionChooser(const MenuBuild& b, Object* panel) {
    Object* o = b.e.CreateObject("LeaderboardRegion", panel);
    o->transform.localPosition = {0, -322, 0};
    auto* regions = o->AddComponent<engine::Dropdown>();
    regions->size = {320, 50};
    regions->sprite = b.Sprite("field");
    regions->listSprite = b.Sprite("region_panel");
    regions->arrowSprite = b.Sprite("arrow_down");
    regions->textStyle.size = 24;
    regions->textStyle.color = kInk;
    for (int32_t id = 0; id < score_server::kRegionCount; ++id) {
        const LevelTemplate* level = b.levels.Get(id);
        regions->options.push_back(level ? b.Text(level->levelName) : std::to_string(id));
    }
    return regions;
}

}  // namespace

void BuildLeaderboardPanel(MenuBuild& b) {
    CampaignManager* c = b.campaign;
    MenuManager* m = b.menu;
    auto* scores = b.e.CreateObject("GetScore", b.canvas)->AddComponent<GetScore>();
    c->getScore = m->getScore = scores;
    scores->playerPositionScore = &c->playerPositionScore;
    scores->playerCampaignScore = &c->playerCampaignScore;
    scores->onPositionsChanged = [c] { c->ShowPlayerPosition(); };
    engine::AudioClipPtr click = b.sounds.Get("click");
    scores->playClick = [click] {
        if (SoundManager::current && click) SoundManager::current->Play(click);
    };

    Object* panel = m->leaderboardPanel = b.Overlay("leaderboardPanel", {0, 28}, {508, 864});
    ui::MakeLabel(panel, "LeaderboardTitle", {0, -374}, {440, 48}, b.Text("leaderboard.title"), 34, kInk,
                  engine::Label::Align::Center, engine::FontFace::Pixel);
    scores->dropDown = RegionChooser(b, panel);
    scores->dropDown->AddListener([scores](int) { scores->ChangeLeaderboard(); });
    scores->statusText = ui::MakeLabel(panel, "leaderboardStatus", {0, -176}, {440, 80}, "", 24, kBrown,
                                       engine::Label::Align::Center);
    Object* holder = scores->leaderboardHolder = b.e.CreateObject("leaderboardHolder", panel);
    holder->transform.localPosition = {0, -276, 0};
    scores->rowSpacing = kRowHeight + kRowGap;
    scores->leaderboardItem = RowTemplate(b);
    b.Button(panel, "CloseLeaderboardPanel", {0, 412}, {240, 64}, "menu.close",
             [m] { m->CloseLeaderboardPanel(); });

    // Beside the campaign panel's Start: the selected region's board.
    engine::Button* open = b.Button(c->campaignPanel, "OpenLeaderboardPanel", {185, 406}, {90, 72}, "",
                                    [m] { m->OpenLeaderboardPanel(); });
    ui::MakeImage(open->gameObject, "Podium", {0, -2}, {48, 48}, Color::White(), b.Sprite("leaderboard"));
}

}  // namespace kemet
