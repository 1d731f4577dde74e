#pragma once
#include <functional>
// The 41 tile templates of content/tiles (format: content/tiles/README.md), read into the board's
// TileTemplate records. Each template's build adds the tile class the file names, with that class's
// own fields. The set is loaded whole or not at all: templates refer to each other (build options,
// meadows), so one bad file refuses the lot with a message naming the file and the entry.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/TileTemplate.h"
#include "model/TileType.h"

namespace engine {
class Localization;
class Object;
}  // namespace engine

namespace kemet {

class TileManager;

// The classes a template may carry, as content names them ("FarmTile"); SingleTile is the plain tile.
bool IsTileClassName(std::string_view className);
// The classes that compute range production, the only ones a range bonus is allowed on.
bool ComputesRangeProduction(std::string_view className);

class TileCatalogue {
  public:
    // Null for None or a kind without a template.
    const TileTemplate* Get(TileType kind) const;
    // The class the kind's template carries ("WellTile"); empty when there is none.
    const std::string& ClassOf(TileType kind) const;
    // What the kind's terrain leaves when it is chopped, picked, butchered or recruited (its meadow),
    // None for a kind that leaves nothing; and the kinds a meadow of this kind grows into.
    TileType LeavesBehind(TileType kind) const;
    const std::vector<TileType>& GrowsInto(TileType kind) const;
    // The 41 template fields of the registry, set before it wakes.
    void AssignTo(TileManager& manager) const;
    // What every tile object carries besides its tile component (its look and its button): the scene
    // sets it once, for every template.
    void SetObjectBuild(const std::function<void(engine::Object&)>& build);
    // Every template, for the scene to hand it the effects it shows (floating text, flames).
    void ForEachTemplate(const std::function<void(TileTemplate&)>& f);

    // Every sprite the templates name, with where ("<file>: <entry>"), for the check that the art has
    // them all.
    struct SpriteUse {
        std::string name;
        std::string where;
    };
    const std::vector<SpriteUse>& spriteUses() const { return spriteUses_; }

  private:
    friend class TileContentLoader;
    static constexpr std::size_t kSlots = static_cast<std::size_t>(kLastTileKind) + 1;
    std::array<std::unique_ptr<TileTemplate>, kSlots> templates_;
    std::array<std::string, kSlots> classes_;
    std::array<TileType, kSlots> leaves_{};
    std::array<std::vector<TileType>, kSlots> grows_;
    std::vector<SpriteUse> spriteUses_;
};

struct TileContentResult {
    std::unique_ptr<TileCatalogue> catalogue;  // null when the content was refused
    std::string error;                         // one fault per line

    explicit operator bool() const { return catalogue != nullptr; }
};

// Reads every *.json in dir. With a localization table every key the templates name must be in it.
TileContentResult LoadTileContent(const std::filesystem::path& dir, const engine::Localization* localization);

}  // namespace kemet
