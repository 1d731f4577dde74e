// Recorded play: each tests/replays/NAME.jsonl runs in process through the headless driver, wired as
// main.cpp wires it, and must end in the state kept in NAME.expected.json. KEMET_RECORD_REPLAYS=1
// writes that file instead (see tests/replays/README.md).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/AppServices.h"
#include "app/GameCommands.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct Replay {
    std::string name;  // the file name without .jsonl, made fit for a test name
    fs::path commands;
    fs::path expected;
};

void PrintTo(const Replay& r, std::ostream* os) {
    *os << r.name;
}

fs::path ReplayDir() {
    return fs::path(KEMET_SOURCE_DIR) / "tests" / "replays";
}

std::vector<Replay> FindReplays() {
    std::vector<Replay> found;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(ReplayDir(), ec)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || p.extension() != ".jsonl") continue;
        std::string name = p.stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        fs::path expected = p;
        expected.replace_extension(".expected.json");
        found.push_back({name, p, expected});
    }
    // Directory order is the file system's; the list of cases should not be.
    std::sort(found.begin(), found.end(), [](const Replay& a, const Replay& b) { return a.name < b.name; });
    return found;
}

// What the final state says about the game. Left out:
// - labels: keyed by object name, and several labels share one ("Text", "Value", "Name"), so which text
//   wins depends on the order objects were created in, i.e. on wiring; their texts follow from the
//   counters, clock and goals compared here anyway.
// - frame, unscaledTime: they count the driver's frames (starting a level settles extra ones), not what
//   happened in the game.
// - buttons are kept, sorted: which ones can be pressed is behaviour, their draw order is layout.
Json Digest(const Json& state) {
    Json d = Json::object();
    for (const char* key : {"scene", "level", "clock", "stats", "goals", "risks", "disasterCount",
                            "isCompleted", "gameSpeed", "timeScale", "selected"})
        d[key] = state.contains(key) ? state[key] : Json(nullptr);
    Json buttons = state.value("buttons", Json::array());
    std::vector<std::string> names;
    for (const Json& b : buttons)
        names.push_back(b.is_string() ? b.get<std::string>() : b.dump());
    std::sort(names.begin(), names.end());
    d["buttons"] = names;
    d["map"] = state.contains("map") ? state["map"] : Json(nullptr);
    return d;
}

std::string Shown(const Json& j) {
    std::string s = j.dump();
    return s.size() > 120 ? s.substr(0, 117) + "..." : s;
}

std::string Describe(const std::string& path, const std::string& expected, const std::string& got) {
    return (path.empty() ? std::string("(top)") : path) + ": expected " + expected + ", got " + got;
}

// The first place where got differs from expected, or nothing. A float printed another way is no
// difference: numbers that are not both whole compare with a relative tolerance of 1e-6.
std::optional<std::string> FirstDifference(const Json& expected, const Json& got, const std::string& path) {
    if (expected.is_number() && got.is_number()) {
        if (expected.is_number_integer() && got.is_number_integer()) {
            if (expected == got) return std::nullopt;
        } else {
            const double a = expected.get<double>(), b = got.get<double>();
            if (std::abs(a - b) <= 1e-6 * std::max(std::abs(a), std::abs(b))) return std::nullopt;
        }
        return Describe(path, Shown(expected), Shown(got));
    }
    if (expected.type() != got.type()) return Describe(path, Shown(expected), Shown(got));
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            const std::string at = path.empty() ? key : path + "." + key;
            if (!got.contains(key)) return Describe(at, Shown(value), "nothing");
            if (auto d = FirstDifference(value, got[key], at)) return d;
        }
        for (const auto& [key, value] : got.items())
            if (!expected.contains(key))
                return Describe(path.empty() ? key : path + "." + key, "nothing", Shown(value));
        return std::nullopt;
    }
    if (expected.is_array()) {
        const size_t common = std::min(expected.size(), got.size());
        for (size_t i = 0; i < common; ++i)
            if (auto d = FirstDifference(expected[i], got[i], path + "[" + std::to_string(i) + "]")) return d;
        if (expected.size() != got.size())
            return Describe(path, std::to_string(expected.size()) + " entries", std::to_string(got.size()));
        return std::nullopt;
    }
    if (expected != got) return Describe(path, Shown(expected), Shown(got));
    return std::nullopt;
}

// The data folder of one case; side-by-side cases never share settings or saves.
struct TempFolder {
    explicit TempFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("kemet-replay-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

bool Recording() {
    const char* v = std::getenv("KEMET_RECORD_REPLAYS");
    return v && std::string(v) == "1";
}

class ReplayTest : public ::testing::TestWithParam<Replay> {};

TEST_P(ReplayTest, MatchesItsRecording) {
    const Replay& replay = GetParam();
    const std::string file = replay.commands.filename().string();
    std::ifstream in(replay.commands);
    ASSERT_TRUE(in) << "cannot read " << replay.commands;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    ASSERT_FALSE(lines.empty()) << file << ": empty, the first line must be the header";
    const Json header = Json::parse(lines[0], nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(header.is_object() && header.contains("seed") && header["seed"].is_number_unsigned() &&
                header.contains("now") && header["now"].is_string())
        << file << ":1: the header must be {\"seed\": N, \"now\": \"YYYY-MM-DDTHH:MM:SS\"}, got " << lines[0];

    engine::Log::SetEcho(false);
    TempFolder data(replay.name);  // declared first: removed after everything that holds it open
    kemet::Options options;
    options.headless = true;
    options.seed = header["seed"].get<uint64_t>();
    options.now = header["now"].get<std::string>();
    options.dataDir = data.path.string();
    options.noStory = true;  // recorded before levels had stories

    // As main.cpp runs --headless.
    std::string error;
    auto services = kemet::AppServices::Create(options, /*withSound=*/false, &error);
    ASSERT_TRUE(services) << file << ": " << error;
    engine::Engine engine(options.seed.value_or(0));
    kemet::HeadlessDriver driver(engine, services.get());
    kemet::GameSession session(engine, *services, [&driver] { driver.RequestQuit(); });
    kemet::AddGameCommands(driver, session);
    session.Begin();

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        ASSERT_FALSE(driver.quitRequested())
            << file << ":" << i + 1 << ": the game has quit, this line never runs";
        const Json reply = Json::parse(driver.Handle(line), nullptr, /*allow_exceptions=*/false);
        ASSERT_TRUE(reply.is_object() && reply.value("ok", false))
            << file << ":" << i + 1 << ": " << line << "\n  replied " << Shown(reply);
    }

    const Json state = Json::parse(driver.Handle(R"({"cmd":"state"})"), nullptr, false);
    ASSERT_TRUE(state.is_object() && state.value("ok", false)) << file << ": state replied " << Shown(state);
    const Json digest = Digest(state);

    if (Recording()) {
        // A recording made by CI would hide the very change it is there to catch.
        ASSERT_EQ(std::getenv("CI"), nullptr) << "KEMET_RECORD_REPLAYS is refused under CI";
        std::ofstream(replay.expected) << digest.dump(2) << '\n';
        std::cout << "[ RECORDED ] " << replay.expected.string() << std::endl;
        return;
    }

    std::ifstream expectedIn(replay.expected);
    ASSERT_TRUE(expectedIn) << file << ": no recording " << replay.expected
                            << "; make one with KEMET_RECORD_REPLAYS=1 (see tests/replays/README.md)";
    std::stringstream text;
    text << expectedIn.rdbuf();
    const Json expected = Json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(expected.is_discarded()) << replay.expected << " is not JSON";
    if (auto d = FirstDifference(expected, digest, "")) ADD_FAILURE() << file << ": " << *d;
}

std::string NameOf(const ::testing::TestParamInfo<Replay>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayTest, ::testing::ValuesIn(FindReplays()), NameOf);

}  // namespace
