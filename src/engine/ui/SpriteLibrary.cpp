/*
 * Turns pixel-art text into named, immutable sprites and hands out shared pointers to them. A
 * folder load gathers paths and gives each to the file load, which reads the bytes and passes them
 * to the text load, where parsing, the duplicate check and storing happen. Faults travel back up
 * as newline-terminated lines in one string, and Report decides at each level where they go and
 * what is returned. An entry's source string separates sprites that came from text, which later
 * text may not redefine, from those added by code, which it may replace.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/ui/PixelArt.h"

namespace engine {

namespace fs = std::filesystem;

bool SpriteLibrary::Report(const std::string& faults, std::string* error) {
    if (faults.empty()) return true;
    if (error) {
        error->append(faults);
    } else {
        // Splits the faults so that each becomes its own log entry: "a\nb\n" gives two, with no
        // empty third after the last newline.
        std::istringstream lines(faults);
        for (std::string line; std::getline(lines, line);)
            Log::Error(line);
    }
    return false;
}

bool SpriteLibrary::LoadFolder(const fs::path& folder, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return Report(folder.generic_string() + ": not a folder of pixel art\n", error);

    std::vector<fs::path> files;
    std::string faults;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, which ends the loop: one unreadable entry is noted and the listing
        // goes on.
        std::error_code typeEc;
        if (it->path().extension() != ".txt") continue;
        if (it->is_regular_file(typeEc))
            files.push_back(it->path());
        else if (typeEc && typeEc != std::errc::no_such_file_or_directory)  // a link to nothing is no file
            faults += it->path().generic_string() + ": cannot be read: " + typeEc.message() + "\n";
    }
    if (ec) faults += folder.generic_string() + ": cannot list the folder: " + ec.message() + "\n";
    // Directory iteration has no specified order; sorting fixes which of two files defining the
    // same name is loaded and which is reported.
    std::sort(files.begin(), files.end());

    for (const fs::path& f : files) {
        std::string fileFaults;
        LoadFile(f, &fileFaults);
        faults += fileFaults;
    }
    return Report(faults, error);
}

bool SpriteLibrary::LoadFile(const fs::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Report(file.generic_string() + ": cannot be read\n", error);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Report(file.generic_string() + ": cannot be read\n", error);
    return LoadText(text.str(), file.generic_string(), error);
}

bool SpriteLibrary::LoadText(std::string_view text, std::string_view sourceName, std::string* error) {
    std::vector<PixelArtEntry> entries;
    std::string faults;
    if (!ParsePixelArt(text, sourceName, entries, &faults)) return Report(faults, error);

    // The whole file or nothing, here as in the parser.
    for (const PixelArtEntry& e : entries) {
        auto it = sprites_.find(e.sprite.name);
        if (it != sprites_.end() && !it->second.source.empty())
            faults += std::string(sourceName) + ":" + std::to_string(e.line) + ": sprite \"" + e.sprite.name +
                      "\" is already defined at " + it->second.source + "\n";
    }
    if (!faults.empty()) return Report(faults, error);

    for (PixelArtEntry& e : entries) {
        std::string source = std::string(sourceName) + ":" + std::to_string(e.line);
        Sprite s = loadScale_ > 1 ? Upscale(e.sprite, loadScale_) : std::move(e.sprite);
        // Read from s, because e.sprite may already be moved from, and before s itself is moved
        // into the shared pointer.
        std::string name = s.name;
        sprites_[name] = {std::make_shared<const Sprite>(std::move(s)), std::move(source)};
    }
    return true;
}

SpritePtr SpriteLibrary::Add(Sprite sprite) {
    if (sprite.id == 0) sprite.id = NextSpriteId();
    std::string name = sprite.name;
    auto ptr = std::make_shared<const Sprite>(std::move(sprite));
    // The empty source marks the sprite as added by code. Pointers handed out earlier for this
    // name still hold the sprite they were given.
    sprites_[name] = {ptr, {}};
    return ptr;
}

SpritePtr SpriteLibrary::Get(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.sprite;
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& [name, entry] : sprites_)
        names.push_back(name);
    return names;
}

}  // namespace engine
