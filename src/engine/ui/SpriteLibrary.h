#pragma once
// The sprites a scene can name: pixel art loaded from content/art/, plus any added by code.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Render.h"

namespace engine {

class SpriteLibrary {
  public:
    // Every *.txt below folder, recursively, in path order. A faulty file loads nothing and is reported,
    // as are names already taken by an earlier file; the good files are still loaded. Faults are
    // appended to *error as "<file>:<line>: <what>" lines, or logged when no error string is given.
    // False when anything was reported (also for a missing folder).
    bool LoadFolder(const std::filesystem::path& folder, std::string* error = nullptr);
    bool LoadFile(const std::filesystem::path& file, std::string* error = nullptr);
    // The same for text already in memory; sourceName stands for the file in messages.
    bool LoadText(std::string_view text, std::string_view sourceName, std::string* error = nullptr);

    // Sprites loaded from now on are enlarged by this whole factor (see Upscale); 1 keeps them as drawn.
    void SetLoadScale(int factor) { loadScale_ = factor < 1 ? 1 : factor; }
    int loadScale() const { return loadScale_; }

    // Adds or replaces the sprite of that name; one without an id gets a fresh one.
    SpritePtr Add(Sprite sprite);

    SpritePtr Get(std::string_view name) const;  // null when there is none
    bool Has(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }
    size_t Count() const { return sprites_.size(); }
    std::vector<std::string> Names() const;  // sorted

  private:
    struct Entry {
        SpritePtr sprite;
        std::string source;  // "<file>:<line>", empty when added by code
    };
    bool Report(const std::string& faults, std::string* error);

    std::map<std::string, Entry, std::less<>> sprites_;
    int loadScale_ = 1;
};

}  // namespace engine
