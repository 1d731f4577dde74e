#pragma once
// What the fuzz targets share: the repository's content folder, a scratch folder for parsers that only
// read files, and a quiet log (every log line would otherwise cost a write to stderr).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline std::filesystem::path ContentDir() {
    return std::filesystem::path(KEMET_SOURCE_DIR) / "content";
}

inline std::string_view Text(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Keeps the buffer small too: a long run logs millions of refusals.
inline void Quiet() {
    engine::Log::SetEcho(false);
    static int calls = 0;
    if (++calls % 4096 == 0) engine::Log::Clear();
}

// One folder per process (libFuzzer's -jobs and -fork run several), in memory when /dev/shm exists.
inline std::filesystem::path& ScratchPath() {
    static std::filesystem::path dir;
    return dir;
}

inline const std::filesystem::path& ScratchDir() {
    std::filesystem::path& dir = ScratchPath();
    if (dir.empty()) {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        dir = base / ("kemet-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(ScratchPath(), e);
        });
    }
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace fuzz
