#pragma once
// The campaign of content/campaign/campaign.json (format: content/campaign/README.md): which levels
// are regions, in what order they open, which are owned from the start and what the others cost, and
// where each sits on the campaign map. Checked whole against the levels that loaded: a campaign with
// any fault is refused with the message, never half-built.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/Grid.h"

namespace engine {
class ISettings;
}

namespace kemet {

struct LevelRecord;

struct CampaignRegionRecord {
    int32_t levelID = 0;
    GridCell site;                         // pixel of the campaign map the region's button sits on
    bool isUnlocked = false;               // available before any result
    bool isBought = false;                 // owned before any purchase
    int32_t unlockCost = 0;                // scarabs
    std::optional<int32_t> previousLevel;  // the region to win first; none: available from content alone
    std::string position;                  // leaderboard position shown until the server gives one
};

struct CampaignContent {
    int32_t firstRegion = 0;  // selected when the panel opens
    std::vector<CampaignRegionRecord> regions;

    const CampaignRegionRecord* Region(int32_t levelID) const;
};

struct CampaignContentResult {
    std::optional<CampaignContent> campaign;
    std::string error;
    explicit operator bool() const { return campaign.has_value(); }
};

// The map picture's size bounds the sites.
inline constexpr int32_t kCampaignMapWidth = 56;
inline constexpr int32_t kCampaignMapHeight = 64;

CampaignContentResult LoadCampaignFile(const std::filesystem::path& file,
                                       const std::vector<LevelRecord>& levels);

// Whether the player can play the region of this level id now, by the stored progress as the campaign
// panel reads it: available (from the start, or its predecessor has a result) and owned (from the start,
// or bought). False for a level that is no region.
bool RegionPlayable(const CampaignContent& campaign, const std::vector<LevelRecord>& levels, int32_t levelID,
                    const engine::ISettings& store);

}  // namespace kemet
