#pragma once
// Where a daily or weekly quest can be done. Each entry of the quest pools names the first region of the
// campaign where its thing can be done; this checks that region against the level files: what its maps
// can hold (the kinds drawn, placed at the start, left by a chopped or picked tile, grown from a meadow),
// what its player can build there (a place, the neighbour it needs and a price the level can pay from
// what it makes or starts with), and which disasters break out. The region named must have it and no
// region that opens before it may.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/TileType.h"

namespace kemet {

class TileCatalogue;
struct CampaignContent;
struct LevelRecord;
struct LevelTemplateData;
struct QuestContent;
struct SceneSettings;

// What raises a quest's counter in play: chopping a tree, picking apples, butchering a goat, a building
// of `kind` coming into play (start buildings too) or being built by the player, a fire put out, a
// plague cured.
enum class QuestNeed { Chop, PickApples, Butcher, InPlay, Build, Fire, Plague };
struct QuestThing {
    QuestNeed need = QuestNeed::Chop;
    TileType kind = TileType::None;  // InPlay and Build: the building
};
// Null for a counter the game does not raise.
std::optional<QuestThing> WhatQuestCounts(std::string_view questName);

class LevelReach {
  public:
    LevelReach(const LevelTemplateData& level, const TileCatalogue& tiles, const SceneSettings& settings);

    // The kind can stand on one of the level's maps: drawn, placed, grown, left or built.
    bool OnMap(TileType kind) const { return onMap_[Index(kind)]; }
    // The player can build it (or upgrade to it).
    bool Buildable(TileType kind) const { return built_[Index(kind)]; }
    // Why the player cannot build `kind` there, "" when it can; `region` names the level in the text.
    std::string WhyNotBuildable(TileType kind, std::string_view region) const;

    const LevelTemplateData& level() const { return level_; }

  private:
    static size_t Index(TileType kind) { return static_cast<size_t>(kind); }
    bool Pays(const std::array<int32_t, 6>& cost) const;
    bool NeighbourThere(TileType tileType) const;

    const LevelTemplateData& level_;
    const TileCatalogue& tiles_;
    std::array<bool, kLastTileKind + 1> onMap_{};
    std::array<bool, kLastTileKind + 1> built_{};
    std::array<bool, 6> makes_{};      // population, food, wood, stone, gold, faith
    std::array<int32_t, 6> starts_{};  // the level's start amounts
};

// Why the quest whose counter is `questName` cannot be done in the level, "" when it can.
std::string WhyQuestNotDoable(std::string_view questName, const LevelReach& reach, const TileCatalogue& tiles,
                              std::string_view region);

// The region name of a level: the stem of its levelName ("saqqara" of "saqqara.name").
std::string RegionStem(const std::string& levelName);

// Resolves every pool entry's firstRegion to its level id and checks it against the levels: "" when
// all pass, else the first fault, naming the file and the entry ("<file>: daily[6].firstRegion: ...").
// Each pool must also hold a quest a new player can do (in a region open and owned from the start).
std::string CheckQuestRegions(QuestContent& quests, const std::string& file,
                              const std::vector<LevelRecord>& levels, const CampaignContent& campaign,
                              const TileCatalogue& tiles, const SceneSettings& settings);

}  // namespace kemet
