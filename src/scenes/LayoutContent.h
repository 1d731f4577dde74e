#pragma once
// The screens' layouts, content/layout/*.json: where every widget sits, how big it is and how it looks
// (content/layout/README.md). Read and checked at start like the other content: an entry a screen needs
// that is missing, an entry no screen builds, an unknown field, a sprite or text key that names nothing,
// a pressable thing smaller than the touch grid or a text under the smallest readable size is an error
// naming the file and the entry.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine {
class Localization;
}

namespace kemet {

struct LayoutContent {
    // By file name without ".json": "hud", "menu".
    std::map<std::string, engine::LayoutFile, std::less<>> files;

    // A file the screens read; every one is there once the content has loaded (an empty file otherwise).
    const engine::LayoutFile& operator[](std::string_view file) const;

    struct SpriteUse {
        std::string name;
        std::string where;
    };
    // Every sprite the layouts name, with the entry that names it.
    std::vector<SpriteUse> SpriteUses() const;
};

struct LayoutContentResult {
    std::optional<LayoutContent> layouts;
    std::string error;
    explicit operator bool() const { return layouts.has_value(); }
};

// Reads every file of dir against what the screens ask of it. Without sheets the text keys go
// unchecked.
LayoutContentResult LoadLayoutContent(const std::filesystem::path& dir, const engine::Localization* text);

// The faults a finger or an eye would find in a file's entries: pressable areas under the touch grid
// and texts that can be drawn under the smallest readable size, in canvas units through the entries'
// scales. One line each, naming the entry.
std::vector<std::string> LayoutReachFaults(const engine::LayoutFile& file);

}  // namespace kemet
