#pragma once
// What the settings tests share: a fresh folder, direct file reads and writes, the awkward keys and
// exact floats every store must keep, and a fixture for a SQLite file in that folder.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testsupport {

// A fresh folder per test, removed afterwards.
class SettingsTempDir {
  public:
    SettingsTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kemet-settings-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~SettingsTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Keys come from content and player input: none of them may be taken as SQL or collide with another.
inline const std::vector<std::string>& AwkwardKeys() {
    static const std::vector<std::string> keys = {
        "plain",
        "it's",
        "say \"hi\"",
        "x'; DROP TABLE settings; --",
        "a;b;c",
        "?1",
        "%_*",
        "ключ",
        "鍵🔑",
        "quest.daily",
        "",
        " padded ",
        std::string("nul\0inside", 10),
        std::string("nul\0other", 9),
    };
    return keys;
}

inline std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

inline const std::vector<float>& ExactFloats() {
    static const std::vector<float> values = {0.35f,
                                              0.8f,
                                              0.1f,
                                              -0.0f,
                                              1.0f / 3.0f,
                                              std::numeric_limits<float>::denorm_min(),
                                              std::numeric_limits<float>::min(),
                                              std::numeric_limits<float>::max(),
                                              std::numeric_limits<float>::lowest(),
                                              std::numeric_limits<float>::infinity(),
                                              -std::numeric_limits<float>::infinity()};
    return values;
}

class SqliteFileFixture : public ::testing::Test {
  protected:
    void SetUp() override { Log::Clear(); }

    std::filesystem::path File() const { return dir.path() / "settings.db"; }

    SettingsTempDir dir;
};

}  // namespace engine::testsupport
