/*
 * Builds the campaign leaderboard panel and the GetScore client that fills it. The client is
 * created first and shared with the campaign and menu managers, then given the region dropdown,
 * the status label, the row holder and a template for its rows. Choosing a region calls
 * ChangeLeaderboard, and changed positions go back to the CampaignManager through a callback. The
 * opening button is placed on the campaign panel, which must already exist.
 */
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

using engine::LayoutEntry;
using engine::Object;

namespace {

// One place: the medal or rank, the name, the time in years.
engine::Template RowTemplate(const MenuBuild& b, const LayoutEntry& look) {
    // Runs for each row made later, not now. The kit is copied, but look is held by reference, so
    // the layout must outlive the template.
    return {"LeaderboardItem", [kit = b.kit, &look](Object& o) {
                auto* background = o.AddComponent<engine::Image>();
                kit.Dress(*background, look);
                auto* item = o.AddComponent<SingleLeaderboardItem>();
                item->buttonBackground = background;
                item->playerBackground = kit.Sprite(look.SpriteOf("own"));
                item->goldIcon = kit.MakeImage(&o, look["goldIcon"])->gameObject;
                item->silverIcon = kit.MakeImage(&o, look["silverIcon"])->gameObject;
                item->bronzeIcon = kit.MakeImage(&o, look["bronzeIcon"])->gameObject;
                item->rankText = kit.MakeLabel(&o, look["rankText"]);
                item->nameText = kit.MakeLabel(&o, look["nameText"]);
                item->nameText->richText = false;  // a player's name, never markup
                item->scoreText = kit.MakeLabel(&o, look["scoreText"]);
            }};
}

engine::Dropdown* RegionChooser(const MenuBuild& b, Object* panel, const LayoutEntry& look) {
    auto* regions = b.kit.MakeDropdown(panel, look);
    // One option per id from 0, so an option's index equals its region id. A region with no level
    // still gets an entry, its number as text: leaving out id 2 would shift region 3 to index 2.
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
    // The client gets the addresses of the CampaignManager's own fields, not copies, so both sides
    // see the same values and the CampaignManager must outlive the client's use of them.
    scores->playerPositionScore = &c->playerPositionScore;
    scores->playerCampaignScore = &c->playerCampaignScore;
    scores->onPositionsChanged = [c] { c->ShowPlayerPosition(); };
    engine::AudioClipPtr click = b.sounds.Get("click");
    // The sound manager is looked up at each click, not captured, and with no manager or no clip
    // the click is silent.
    scores->playClick = [click] {
        if (SoundManager::current && click) SoundManager::current->Play(click);
    };

    const LayoutEntry& look = b.Layout("leaderboard")["leaderboardPanel"];
    Object* panel = m->leaderboardPanel = b.Overlay(look);
    b.kit.MakeLabel(panel, look["LeaderboardTitle"]);
    scores->dropDown = RegionChooser(b, panel, look["LeaderboardRegion"]);
    // Attached after RegionChooser has filled the options, so filling them cannot set off a board
    // change.
    scores->dropDown->AddListener([scores](int) { scores->ChangeLeaderboard(); });
    scores->statusText = b.kit.MakeLabel(panel, look["leaderboardStatus"]);
    const LayoutEntry& holderLook = look["leaderboardHolder"];
    scores->leaderboardHolder = b.kit.MakeGroup(panel, holderLook);
    const LayoutEntry& rowLook = holderLook["LeaderboardItem"];
    // Distance from one row to the next: a row 60 high with a gap of 8 gives 68.
    scores->rowSpacing = rowLook.Size().y + rowLook.Number("gap");
    scores->leaderboardItem = RowTemplate(b, rowLook);
    b.Button(panel, look["CloseLeaderboardPanel"], [m] { m->CloseLeaderboardPanel(); });

    // Beside the campaign panel's Start: the selected region's board.
    const LayoutEntry& openLook = b.Layout("campaign")["campaignPanel/OpenLeaderboardPanel"];
    engine::Button* open = b.Button(c->campaignPanel, openLook, [m] { m->OpenLeaderboardPanel(); });
    b.kit.MakeImage(open->gameObject, openLook["Podium"]);
}

}  // namespace kemet
