#pragma once
// Everything the game scene is built from, read and validated once at start-up: the tile templates,
// the scene settings, the level templates, the campaign, the quest pools, the dialogues, the
// encyclopedia's pages, the shop and the screens' layouts.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scenes/CampaignContent.h"
#include "scenes/DialogueContent.h"
#include "scenes/EncyclopediaContent.h"
#include "scenes/LayoutContent.h"
#include "scenes/LevelContent.h"
#include "scenes/QuestContent.h"
#include "scenes/SceneSettings.h"
#include "scenes/ShopContent.h"
#include "scenes/TileContent.h"

namespace engine {
class Engine;
class Localization;
}  // namespace engine

namespace kemet {

class LevelTemplate;

struct GameContent {
    std::unique_ptr<TileCatalogue> tiles;
    SceneSettings settings;
    std::vector<LevelRecord> levels;  // only the levels that passed validation
    CampaignContent campaign;
    QuestContent quests;
    DialogueContent dialogues;
    EncyclopediaContent encyclopedia;
    ShopContent shop;
    LayoutContent layouts;

    // Null when a level with this id is missing (or was refused).
    const LevelRecord* Level(int32_t levelID) const;
};

struct GameContentResult {
    std::unique_ptr<GameContent> content;
    std::string error;  // fatal faults (tiles, scene settings); refused levels are in warnings
    std::vector<std::string> warnings;
    explicit operator bool() const { return content != nullptr; }
};

GameContentResult LoadGameContent(const std::filesystem::path& contentDir, const engine::Localization* text);

}  // namespace kemet
