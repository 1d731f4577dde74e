/*
 * Moves images between PNG files and plain pixel vectors, using a temporary SDL surface in each
 * direction. Both functions report failure by returning false with a message in the optional error
 * string, which stays untouched on success. Surfaces are freed by hand, so each exit after
 * creating one has to release it first.
 */
#include "engine/sdl/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& rgba,
              std::string* error) {
    namespace fs = std::filesystem;
    if (path.empty()) return Fail(error, "No file name for the PNG");
    if (width <= 0 || height <= 0) return Fail(error, "PNG \"" + path + "\": empty image");
    // SDL will read width * height pixels from the buffer, so the size must match exactly.
    // Widening before multiplying avoids int overflow, as with 50000 x 50000.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return Fail(error, "PNG \"" + path + "\": " + std::to_string(rgba.size()) + " pixels for " +
                               std::to_string(width) + " x " + std::to_string(height));
    fs::path target(path);
    std::error_code ec;
    fs::path folder = target.parent_path();
    // A bare file name has an empty parent and goes to the current directory, so there is no
    // folder to check.
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return Fail(error, "PNG \"" + path + "\": folder does not exist");
    if (fs::is_directory(target, ec)) return Fail(error, "PNG \"" + path + "\" is a folder");

    // SDL only reads the pixels here; the cast is for its C signature.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!surface) return Fail(error, std::string("PNG \"") + path + "\": " + SDL_GetError());
    // "a.png" is first written as "a.png.part" in the same folder, which keeps the rename within
    // one file system.
    fs::path temp = target;
    temp += ".part";
    int saved = IMG_SavePNG(surface, temp.string().c_str());
    // The surface borrowed the caller's pixels, so freeing it leaves rgba intact.
    SDL_FreeSurface(surface);
    if (saved != 0) {
        std::string why = IMG_GetError();
        fs::remove(temp, ec);
        return Fail(error, "PNG \"" + path + "\" could not be written: " + why);
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return Fail(error, "PNG \"" + path + "\" could not be written: " + ec.message());
    }
    return true;
}

// The three output pointers must not be null; they are written only once everything has succeeded.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* rgba,
             std::string* error) {
    if (path.empty()) return Fail(error, "No file name for the PNG");
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return Fail(error, "PNG \"" + path + "\" could not be read: " + IMG_GetError());
    // Conversion makes a new surface, so the loaded one can be freed whether or not this worked.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return Fail(error, "PNG \"" + path + "\" could not be converted: " + SDL_GetError());
    std::vector<uint32_t> pixels(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    SDL_LockSurface(surface);
    // Copied row by row because pitch, in bytes, may exceed w * 4 through padding, while the
    // vector has no gaps.
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * surface->w,
                    static_cast<const Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    SDL_UnlockSurface(surface);
    *width = surface->w;
    *height = surface->h;
    *rgba = std::move(pixels);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace engine
