#pragma once
// The level templates of content/levels (format: content/levels/README.md): the nine regions and the
// weekly challenge. Each file is checked whole against the tile catalogue and the scene settings; a
// level with any fault is refused with the message and left out, never half-built.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "play/LevelTemplate.h"

namespace engine {
class Engine;
class Localization;
}  // namespace engine

namespace kemet {

class TileCatalogue;
struct SceneSettings;

// The level-quest kinds a level may name as its main quest.
bool IsMainQuestKind(std::string_view kind);

struct LevelRecord {
    LevelTemplateData data;
    std::string file;  // where it was read from
};

struct LevelFileResult {
    std::optional<LevelRecord> level;
    std::string error;

    explicit operator bool() const { return level.has_value(); }
};

struct LevelContentResult {
    std::vector<LevelRecord> levels;  // in file-name order, only the ones that passed
    std::vector<std::string> errors;  // one per refused file
    std::string listingError;         // the folder itself could not be read: no level is known
};

LevelFileResult LoadLevelFile(const std::filesystem::path& file, const TileCatalogue& tiles,
                              const SceneSettings& settings, const engine::Localization* localization);
// Every *.json in dir; two files with the same levelID refuse the second.
LevelContentResult LoadLevelContent(const std::filesystem::path& dir, const TileCatalogue& tiles,
                                    const SceneSettings& settings, const engine::Localization* localization);

// A root object "Level <levelName>" carrying the record's LevelTemplate, kept across scene loads: the
// level catalogue outlives both scenes.
LevelTemplate* InstantiateLevelTemplate(engine::Engine& engine, const LevelRecord& record);

}  // namespace kemet
