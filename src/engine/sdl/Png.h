#pragma once
// PNG files through SDL2_image. Pixels are 0xRRGGBBAA words, rows from the top-left (as in Sprite).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes the image whole to a temporary name beside path and renames it into place, so an
// interrupted write never leaves a broken file under the real name. The folder must exist.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgba,
              std::string* error = nullptr);

// Any image SDL2_image reads, converted to 0xRRGGBBAA.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgba,
             std::string* error = nullptr);

}  // namespace engine
