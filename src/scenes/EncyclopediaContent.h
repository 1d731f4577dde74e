#pragma once
// The pages of the encyclopedia (content/encyclopedia/encyclopedia.json, format in the README there):
// which buildings in which order, and the three disasters with their hand-written texts. Everything a
// building row says comes from the tile templates, so the file only orders them; it must name every
// building the game can build, and the camp. Checked whole; a fault refuses the file with the message.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/SingleBuild.h"
#include "model/Disaster.h"
#include "model/TileType.h"

namespace engine {
class Localization;
}

namespace kemet {

class TileCatalogue;
class TileTemplateDictionary;
struct SceneSettings;

struct EncyclopediaBuilding {
    TileType kind = TileType::None;
    // The build option the row describes: the first a template offers, in kind order; for the camp,
    // which is never built, one made from its template.
    SingleBuild build;
    // Every kind whose build options hold it, in kind order: where it may stand.
    std::vector<TileType> places;
};

struct EncyclopediaDisaster {
    Disaster kind = Disaster::None;
    std::string name;  // localization keys
    std::string cause;
    std::string remedy;
    std::string picture;              // sprite
    TileType guard = TileType::None;  // the building that keeps it off the tiles around it
};

struct EncyclopediaContent {
    std::vector<EncyclopediaBuilding> buildings;
    std::vector<EncyclopediaDisaster> disasters;
};

struct EncyclopediaContentResult {
    std::unique_ptr<EncyclopediaContent> encyclopedia;
    std::string error;
    explicit operator bool() const { return encyclopedia != nullptr; }
};

// Against the registry the game looks kinds up in: a row whose kind, neighbour or place has no template
// there would read "none", so it is refused.
EncyclopediaContentResult LoadEncyclopediaFile(const std::filesystem::path& file,
                                               const TileTemplateDictionary& tiles,
                                               const SceneSettings& settings,
                                               const engine::Localization* text);
// The same against the registry of the tile templates of content.
EncyclopediaContentResult LoadEncyclopediaFile(const std::filesystem::path& file, const TileCatalogue& tiles,
                                               const SceneSettings& settings,
                                               const engine::Localization* text);

// The disaster's name as content writes it ("Fire", "Flood", "Plague").
const char* DisasterName(Disaster d);

}  // namespace kemet
