// The layers hold: every include between folders of src/ is an edge of the table below (the picture in
// src/README.md), only the SDL backend includes SDL, and the logic tests reach neither SDL nor the app.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Which folders each folder of src/ includes, besides itself: exactly the edges some include uses, so
// the table says what the code does. Subfolders count as their folder (board/kinds is board), except
// the engine's modules, which are folders of their own. A new folder, or a new edge, gets its entry
// here and in src/README.md with its first include.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"engine/core", {}},
    {"engine/ui", {"engine/core"}},
    {"engine/services", {"engine/core"}},
    {"engine/synth", {"engine/services"}},
    {"engine/sdl", {"engine/core", "engine/ui", "engine/services"}},
    {"engine/web", {"engine/core", "engine/services"}},
    {"model", {"engine/core", "engine/services"}},
    {"sound", {"model", "engine/core", "engine/ui", "engine/services", "engine/synth"}},
    {"board", {"model", "engine/core", "engine/services"}},
    {"play", {"board", "sound", "model", "engine/core", "engine/ui", "engine/services"}},
    {"persistence", {"play", "board", "model", "engine/core", "engine/ui", "engine/services"}},
    {"quests", {"scores", "play", "sound", "model", "engine/core", "engine/ui", "engine/services"}},
    {"scores", {"model", "engine/core", "engine/ui", "engine/services"}},
    {"meta",
     {"scores", "persistence", "play", "sound", "model", "engine/core", "engine/ui", "engine/services"}},
    {"challenge", {"scores", "play", "sound", "model", "engine/core", "engine/ui", "engine/services"}},
    {"ui",
     {"challenge", "meta", "scores", "quests", "persistence", "play", "board", "sound", "model",
      "engine/core", "engine/ui", "engine/services"}},
    {"scenes",
     {"ui", "challenge", "meta", "scores", "quests", "persistence", "play", "board", "sound", "model",
      "engine/core", "engine/ui", "engine/services"}},
    {"desktop", {"engine/core", "engine/ui", "engine/services"}},
    {"app",
     {"desktop", "scenes", "ui", "meta", "scores", "persistence", "play", "board", "sound", "model",
      "engine/core", "engine/ui", "engine/services", "engine/sdl",
      "engine/web"}},
};

struct Hit {
    std::string file;
    int line;
    std::string text;
};

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Calls f(file, line number, line) for every line of every source file under root that may be an include.
template <class F>
void ForEachLine(const fs::path& root, F f) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (line.find("include") != std::string::npos) f(entry.path(), n, line);
    }
}

// The folder a path under src/ belongs to: "engine/<module>" inside the engine, else its first part.
std::string FolderOf(const fs::path& relative) {
    auto it = relative.begin();
    if (it == relative.end()) return "";
    const std::string first = it->string();
    if (std::next(it) == relative.end()) return ".";  // a file at the top of src/
    if (first == "engine" && std::next(std::next(it)) != relative.end())
        return "engine/" + std::next(it)->string();
    return first;
}

// Every include of a file under src that leaves its folder by an edge the table does not have.
std::vector<Hit> ForbiddenIncludes(const fs::path& src,
                                   const std::map<std::string, std::set<std::string>>& allowed) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Hit> hits;
    ForEachLine(src, [&](const fs::path& file, int n, const std::string& line) {
        std::smatch m;
        if (!std::regex_search(line, m, include) || !fs::exists(src / m[1].str())) return;
        const std::string from = FolderOf(fs::relative(file, src));
        const std::string to = FolderOf(fs::path(m[1].str()));
        if (from == to) return;
        auto row = allowed.find(from);
        if (row == allowed.end()) {
            hits.push_back({file.string(), n, "folder \"" + from + "\" has no row in the table: " + line});
        } else if (!row->second.count(to)) {
            hits.push_back({file.string(), n, from + " -> " + to + " is not an allowed edge: " + line});
        }
    });
    return hits;
}

// Every edge some include of a file under src takes, by folder.
std::map<std::string, std::set<std::string>> UsedEdges(const fs::path& src) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::set<std::string>> used;
    ForEachLine(src, [&](const fs::path& file, int, const std::string& line) {
        std::smatch m;
        if (!std::regex_search(line, m, include) || !fs::exists(src / m[1].str())) return;
        const std::string from = FolderOf(fs::relative(file, src));
        const std::string to = FolderOf(fs::path(m[1].str()));
        if (from != to) used[from].insert(to);
    });
    return used;
}

std::vector<Hit> Matching(const fs::path& root, const std::regex& pattern, const fs::path& except = {}) {
    std::vector<Hit> hits;
    if (!fs::exists(root)) return hits;
    ForEachLine(root, [&](const fs::path& file, int n, const std::string& line) {
        if (!except.empty()) {
            const fs::path rel = fs::relative(file, except);
            if (!rel.empty() && rel.native().rfind("..", 0) != 0) return;  // inside the exception
        }
        if (std::regex_search(line, pattern)) hits.push_back({file.string(), n, line});
    });
    return hits;
}

std::string Describe(const std::vector<Hit>& hits) {
    std::string s;
    for (const Hit& h : hits)
        s += h.file + ":" + std::to_string(h.line) + ": " + h.text + "\n";
    return s;
}

const fs::path kSource = fs::path(KEMET_SOURCE_DIR);
const std::regex kSdlInclude(R"(^\s*#\s*include\s*[<"](SDL2/|SDL)[^>"]*[>"])");

// A folder of its own per test: CTest runs them side by side.
struct ProbeTree {
    fs::path root = fs::temp_directory_path() / ("kemet-layering-probe-" + std::to_string(::getpid()));
    ProbeTree() { fs::create_directories(root); }
    ~ProbeTree() { fs::remove_all(root); }
    void Write(const std::string& path, const std::string& text) const {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
};

}  // namespace

TEST(LayeringTest, EveryIncludeBetweenFoldersIsAnAllowedEdge) {
    const auto hits = ForbiddenIncludes(kSource / "src", kAllowed);
    EXPECT_TRUE(hits.empty()) << Describe(hits);
}

TEST(LayeringTest, EveryEdgeOfTheTableIsTakenBySomeInclude) {
    // An edge no include takes tells a reader of a dependency that is not there.
    const auto used = UsedEdges(kSource / "src");
    std::string unused;
    for (const auto& [from, edges] : kAllowed)
        for (const std::string& to : edges) {
            auto row = used.find(from);
            if (row == used.end() || !row->second.count(to)) unused += from + " -> " + to + "\n";
        }
    EXPECT_TRUE(unused.empty()) << "edges no include takes:\n" << unused;
}

TEST(LayeringTest, TheTableHasNoCycle) {
    // Depth-first search for a way back: an edge in both directions, or a longer loop.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::string loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        for (const std::string& to : kAllowed.at(f)) {
            if (state[to] == 1) {
                loop = f + " -> " + to;
                return true;
            }
            if (state[to] == 0 && kAllowed.count(to) && visit(to)) return true;
        }
        state[f] = 2;
        return false;
    };
    for (const auto& [folder, edges] : kAllowed) {
        if (state[folder] == 0) {
            ASSERT_FALSE(visit(folder)) << "the table has a cycle through " << loop;
        }
    }
}

TEST(LayeringTest, TheDetectorNamesAPlantedBackEdgeAndAnUnknownFolder) {
    ProbeTree tree;
    tree.Write("play/GameManager.h", "#pragma once\n");
    tree.Write("board/MapManager.h", "#pragma once\n");
    tree.Write("board/kinds/FarmTile.cpp",
               "#include \"board/MapManager.h\"\n\n#include \"play/GameManager.h\"\n");
    tree.Write("unlisted/Quest.cpp", "#include \"board/MapManager.h\"\n");
    tree.Write("play/GameManager.cpp", "#include \"board/MapManager.h\"\n#include \"missing/Gone.h\"\n");
    const auto hits = ForbiddenIncludes(tree.root, kAllowed);
    ASSERT_EQ(hits.size(), 2u) << Describe(hits);
    const std::string all = Describe(hits);
    EXPECT_NE(all.find("FarmTile.cpp:3: board -> play is not an allowed edge"), std::string::npos) << all;
    EXPECT_NE(all.find("Quest.cpp:1: folder \"unlisted\" has no row"), std::string::npos) << all;
}

TEST(LayeringTest, OnlyTheSdlBackendIncludesSdl) {
    for (const char* dir : {"src", "tests", "bench"}) {
        const auto hits = Matching(kSource / dir, kSdlInclude, kSource / "src" / "engine" / "sdl");
        EXPECT_TRUE(hits.empty()) << Describe(hits);
    }
}

TEST(LayeringTest, OnlyTheBrowserBackendIncludesEmscripten) {
    // The web build's differences stay in engine/web (the app's seams only test __EMSCRIPTEN__).
    const std::regex emscripten(R"(^\s*#\s*include\s*[<"]emscripten)");
    for (const char* dir : {"src", "tests", "bench"}) {
        const auto hits = Matching(kSource / dir, emscripten, kSource / "src" / "engine" / "web");
        EXPECT_TRUE(hits.empty()) << Describe(hits);
    }
    ProbeTree tree;
    tree.Write("bad.cpp", "#include <emscripten.h>\n#include <emscripten/html5.h>\n");
    EXPECT_EQ(Matching(tree.root, emscripten).size(), 2u);
}

TEST(LayeringTest, TheDetectorSeesAnSdlInclude) {
    // Guards the check above against a pattern that never matches.
    ProbeTree tree;
    tree.Write("bad.cpp", "#include <SDL2/SDL.h>\n#include \"SDL_ttf.h\"\n");
    EXPECT_EQ(Matching(tree.root, kSdlInclude).size(), 2u);
}

TEST(LayeringTest, LogicTestsReachNeitherSdlNorTheApp) {
    // tests/app/ builds the binary that links them; everything else runs without a display library.
    const std::regex app(R"(^\s*#\s*include\s*"(app/|engine/sdl/))");
    const auto hits = Matching(kSource / "tests", app, kSource / "tests" / "app");
    EXPECT_TRUE(hits.empty()) << Describe(hits);
}
