/*
 * Loads the campaign's regions, checks them against the loaded levels, and answers whether a
 * region can be played. LoadCampaignFile reads the regions one by one, then runs the checks that
 * need the whole list: every campaign level has a region, the first region exists, and the
 * predecessor chains end. The first fault throws and becomes the result's error text, leaving its
 * campaign empty. RegionPlayable later combines the loaded records with the stored results and
 * purchases.
 */
#include "scenes/CampaignContent.h"

#include <set>

#include "model/SettingsKeys.h"
#include "scenes/ContentReader.h"
#include "scenes/LevelContent.h"

namespace kemet {

bool RegionPlayable(const CampaignContent& campaign, const std::vector<LevelRecord>& levels, int32_t levelID,
                    const engine::ISettings& store) {
    // Results and purchases are stored under level names while regions refer to ids, so ids are
    // translated here; null means no such level.
    auto nameOf = [&](int32_t id) -> const std::string* {
        for (const LevelRecord& l : levels)
            if (l.data.levelID == id) return &l.data.levelName;
        return nullptr;
    };
    const CampaignRegionRecord* region = campaign.Region(levelID);
    const std::string* name = nameOf(levelID);
    if (!region || !name) return false;
    // Stays null when there is no predecessor or its level is not in the list; then only
    // isUnlocked can make the region available.
    const std::string* previous = region->previousLevel ? nameOf(*region->previousLevel) : nullptr;
    // Any stored result other than the default opens the next region.
    const bool available = region->isUnlocked || (previous && settings::GetRegionResult(store, *previous) !=
                                                                  settings::kRegionResultDefault);
    return available && (region->isBought || settings::IsRegionBought(store, *name));
}

// Returns the first match, or null. The pointer goes into the regions vector, so adding a region
// may invalidate it.
const CampaignRegionRecord* CampaignContent::Region(int32_t levelID) const {
    for (const CampaignRegionRecord& r : regions)
        if (r.levelID == levelID) return &r;
    return nullptr;
}

namespace {

// Negative ids are not campaign levels, even when a loaded level carries one.
bool IsCampaignLevel(const std::vector<LevelRecord>& levels, int32_t id) {
    if (id < 0) return false;
    for (const LevelRecord& l : levels)
        if (l.data.levelID == id) return true;
    return false;
}

CampaignRegionRecord ReadRegion(ContentReader& r, const std::vector<LevelRecord>& levels) {
    CampaignRegionRecord region;
    region.levelID = r.Required<int32_t>("levelID");
    if (!IsCampaignLevel(levels, region.levelID))
        r.Fail("levelID", std::to_string(region.levelID) + " is no campaign level in content/levels");
    region.site = r.RequiredCell("site");
    // Sites are zero-based: x runs from 0 to 55 and y from 0 to 63.
    if (region.site.x < 0 || region.site.y < 0 || region.site.x >= kCampaignMapWidth ||
        region.site.y >= kCampaignMapHeight)
        r.Fail("site", "outside the " + std::to_string(kCampaignMapWidth) + " x " +
                           std::to_string(kCampaignMapHeight) + " campaign map");
    region.isUnlocked = r.Required<bool>("isUnlocked");
    region.isBought = r.Required<bool>("isBought");
    region.unlockCost = r.Required<int32_t>("unlockCost");
    if (region.unlockCost < 0) r.Fail("unlockCost", "a price cannot be negative");
    // A price of 0 is accepted only for a region owned from the start.
    if (!region.isBought && region.unlockCost == 0)
        r.Fail("unlockCost", "a region not owned from the start needs a price above 0");
    // Only the form of the id is checked here, since the predecessor may be listed further down;
    // CheckChains looks it up once all regions are in.
    if (r.Has("previous")) region.previousLevel = r.Required<int32_t>("previous");
    if (!region.previousLevel && !region.isUnlocked)
        r.Fail("isUnlocked", "a region without \"previous\" could never become available");
    region.position = r.Required<std::string>("position");
    // Has to follow all the reads, because a key counts as known once it has been asked for.
    r.RejectUnknownKeys();
    return region;
}

// Every region's predecessor is another region, and following them never comes back.
void CheckChains(const CampaignContent& c, ContentReader& top) {
    // Walks back from each region, collecting the ids it meets. With 1 after 2, 2 after 3 and 3
    // after 1, the walk from 1 adds 2 and 3, then meets 1 again and fails; a region naming itself
    // fails on the first step. A missing predecessor further along merely ends the walk, as that
    // region is reported on its own turn.
    for (size_t i = 0; i < c.regions.size(); ++i) {
        const CampaignRegionRecord& region = c.regions[i];
        if (!region.previousLevel) continue;
        const std::string entry = "regions[" + std::to_string(i) + "].previous";
        if (!c.Region(*region.previousLevel))
            throw ContentError(top.file() + ": " + entry + ": level " +
                               std::to_string(*region.previousLevel) + " is no region of the campaign");
        std::set<int32_t> seen{region.levelID};
        for (const CampaignRegionRecord* p = c.Region(*region.previousLevel); p;
             p = p->previousLevel ? c.Region(*p->previousLevel) : nullptr)
            if (!seen.insert(p->levelID).second)
                throw ContentError(top.file() + ": " + entry +
                                   ": the chain of predecessors comes back to level " +
                                   std::to_string(p->levelID));
    }
}

}  // namespace

CampaignContentResult LoadCampaignFile(const std::filesystem::path& file,
                                       const std::vector<LevelRecord>& levels) {
    CampaignContentResult result;
    try {
        const engine::Json json = ParseContentFile(file);
        ContentReader top(json, file.string());
        CampaignContent c;
        c.firstRegion = top.Required<int32_t>("firstRegion");
        // These readers point into json, which therefore has to outlive the loop below.
        std::vector<ContentReader> entries = top.ObjectList("regions", true);
        top.RejectUnknownKeys();
        for (ContentReader& entry : entries) {
            CampaignRegionRecord region = ReadRegion(entry, levels);
            // Tested before the region is added, so it cannot find itself and ids stay unique.
            if (c.Region(region.levelID))
                entry.Fail("levelID", "level " + std::to_string(region.levelID) + " is listed twice");
            c.regions.push_back(std::move(region));
        }
        // The reverse of the check in ReadRegion: there each region needs a level, here each level
        // with an id of 0 or more needs a region.
        for (const LevelRecord& l : levels)
            if (l.data.levelID >= 0 && !c.Region(l.data.levelID))
                top.Fail("regions", "level " + std::to_string(l.data.levelID) + " (" + l.data.levelName +
                                        ") has no region");
        if (!c.Region(c.firstRegion))
            top.Fail("firstRegion", "level " + std::to_string(c.firstRegion) + " is no region");
        CheckChains(c, top);
        // The only place the campaign is set, after every check has passed.
        result.campaign = std::move(c);
    } catch (const ContentError& e) {
        // Only content faults become an error text; other exceptions go on to the caller.
        result.error = e.what();
    }
    return result;
}

}  // namespace kemet
