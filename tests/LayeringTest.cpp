// The layers hold: only the SDL backend includes SDL, and the engine knows nothing of the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Hit {
    std::string file;
    int line;
    std::string text;
};

std::vector<Hit> FindIncludes(const fs::path& root, const std::regex& pattern, const fs::path& allowed) {
    std::vector<Hit> hits;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path& p = entry.path();
        std::string ext = p.extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".cc") continue;
        if (!allowed.empty()) {
            auto rel = fs::relative(p, allowed);
            if (!rel.empty() && rel.native()[0] != '.') continue;  // inside the allowed folder
        }
        std::ifstream in(p);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            if (std::regex_search(line, pattern)) hits.push_back({p.string(), n, line});
        }
    }
    return hits;
}

std::string Describe(const std::vector<Hit>& hits) {
    std::string s;
    for (const Hit& h : hits)
        s += h.file + ":" + std::to_string(h.line) + ": " + h.text + "\n";
    return s;
}

const fs::path kSource = fs::path(KEMET_SOURCE_DIR);

}  // namespace

TEST(Layering, OnlyTheSdlBackendIncludesSdl) {
    const std::regex sdl(R"(^\s*#\s*include\s*[<"](SDL2/|SDL)[^>"]*[>"])");
    for (const char* dir : {"src", "tests", "bench"}) {
        fs::path root = kSource / dir;
        if (!fs::exists(root)) continue;
        auto hits = FindIncludes(root, sdl, kSource / "src" / "engine" / "sdl");
        EXPECT_TRUE(hits.empty()) << Describe(hits);
    }
}

TEST(Layering, TheDetectorSeesAnSdlInclude) {
    // Guards the check above against a pattern that never matches.
    fs::path dir = fs::temp_directory_path() / ("kemet-layering-probe-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.cpp") << "#include <SDL2/SDL.h>\n#include \"SDL_ttf.h\"\n";
    const std::regex sdl(R"(^\s*#\s*include\s*[<"](SDL2/|SDL)[^>"]*[>"])");
    EXPECT_EQ(FindIncludes(dir, sdl, {}).size(), 2u);
    fs::remove_all(dir);
}

TEST(Layering, EngineDoesNotIncludeTheGame) {
    const std::regex game(
        R"(^\s*#\s*include\s*"(board|play|quests|challenge|scores|persistence|meta|ui|scenes|app)/)");
    auto hits = FindIncludes(kSource / "src" / "engine", game, {});
    EXPECT_TRUE(hits.empty()) << Describe(hits);
}
