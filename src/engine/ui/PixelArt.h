#pragma once
// Pixel-art sprites as text: palettes of one-character keys and rows of keys, several sprites per file.
// The format is described in content/art/README.md.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Render.h"

namespace engine {

// A fresh id for a sprite whose pixels are new (backends cache uploads by id). Never 0.
uint64_t NextSpriteId();

struct PixelArtEntry {
    Sprite sprite;
    int line = 0;  // of its "sprite" header
};

// Parses one file. On success appends the file's sprites, in file order, each with a fresh id, and
// returns true. On failure appends nothing, returns false and, when error is given, appends one line
// per fault, "<fileName>:<line>: <what>", naming the sprite or palette concerned.
bool ParsePixelArt(std::string_view text, std::string_view fileName, std::vector<Sprite>& out,
                   std::string* error);
bool ParsePixelArt(std::string_view text, std::string_view fileName, std::vector<PixelArtEntry>& out,
                   std::string* error);

// Every pixel becomes a factor x factor block; the borders scale with it. A factor below 1 counts as 1.
// The result has a fresh id.
Sprite Upscale(const Sprite& sprite, int factor);

}  // namespace engine
