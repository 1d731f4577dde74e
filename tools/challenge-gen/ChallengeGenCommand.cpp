#include "challenge-gen/ChallengeGenCommand.h"

#include <chrono>
#include <ostream>

#include "challenge-gen/ChallengeGenerator.h"
#include "challenge-gen/GeneratorSettings.h"
#include "engine/core/CommandLine.h"
#include "engine/services/Files.h"

namespace kemet::challenge_gen {

namespace fs = std::filesystem;

namespace {

// Fixed at build time, so the defaults do not depend on the folder the tool is started from.
const fs::path kContent = fs::path(KEMET_SOURCE_DIR) / "content";

// Loader messages may hold one fault per line; the tool's failure is one line.
std::string OneLine(std::string text) {
    std::string line;
    for (char ch : text) {
        if (ch == '\n') {
            // A line break before any text is dropped. "a\nb\n" becomes "a; b; ", and the loop
            // below cuts the trailing separator to leave "a; b".
            if (!line.empty()) line += "; ";
        } else {
            line += ch;
        }
    }
    while (line.size() >= 2 && line.compare(line.size() - 2, 2, "; ") == 0)
        line.resize(line.size() - 2);
    return line;
}

int Fail(std::ostream& err, int code, const std::string& message) {
    err << "kemet-challenge-gen: " << OneLine(message) << '\n';
    return code;
}

// The tool's options, in the order the help lists them.
void Declare(engine::CommandLine& line, CommandOptions& o) {
    line.Value("--seed", "N", "seed of the draw, so a run can be repeated (default: from the clock)",
               [&o](const std::string& v) -> std::string {
                   uint64_t seed = 0;
                   if (!engine::ReadWholeNumber(v, seed)) return "needs a non-negative whole number";
                   o.seed = seed;
                   return {};
               });
    line.Value("--out", "DIR", "content folder to write into (default: " + kContent.string() + ")",
               [&o](const std::string& v) -> std::string {
                   if (v.empty()) return "needs a folder";
                   o.out = v;
                   return {};
               });
    line.Value("--settings", "FILE",
               "generator settings (default: " + (kContent / "challenge" / "generator.json").string() + ")",
               [&o](const std::string& v) -> std::string {
                   if (v.empty()) return "needs a file";
                   o.settings = v;
                   return {};
               });
    line.Flag("--verbose", o.verbose, "print every log line on stdout");
    line.Flag("--help,-h", o.help, "this text");
}

constexpr const char* kSynopsis =
    "usage: kemet-challenge-gen [options]\n"
    "Draws the weekly challenge's 54 week files (0.json to 53.json) into <out>/streaming/.\n";
constexpr std::size_t kColumn = 19;

}  // namespace

std::string UsageText() {
    engine::CommandLine line(kSynopsis, kColumn);
    CommandOptions unused;
    Declare(line, unused);
    return line.Help();
}

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommand r;
    CommandOptions& o = r.options;
    o.out = kContent;
    o.settings = kContent / "challenge" / "generator.json";
    engine::CommandLine line(kSynopsis, kColumn);
    Declare(line, o);
    r.error = line.Parse(args);
    return r;
}

int RunChallengeGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedCommand parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        err << engine::CommandLine::RefusalLine("kemet-challenge-gen", parsed.error);
        return kExitBadOptions;
    }
    const CommandOptions& o = parsed.options;
    if (o.help) {
        out << UsageText();
        return 0;
    }
    const uint64_t seed =
        o.seed.value_or(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::ostream* echo = o.verbose ? &out : nullptr;

    const SettingsResult settings = LoadGeneratorSettings(o.settings);
    if (!settings) return Fail(err, kExitRefused, settings.error + "; nothing written");
    const fs::path tilesDir = kContent / "tiles";
    const TileTemplates templates = LoadTileTemplates(tilesDir);
    if (!templates) return Fail(err, kExitRefused, templates.error + "; nothing written");

    const fs::path folder = fs::absolute(o.out / "streaming").lexically_normal();
    // The game's atomic write. Its read-only folder is the tile templates: the tool only reads them.
    engine::DiskFileSystem files(folder, tilesDir);
    const GenerateResult result =
        GenerateWeekFiles(*settings.settings, seed, templates.dictionary, files, echo);
    if (!result.error.empty()) {
        const std::string written =
            result.written == 0 ? "nothing written" : std::to_string(result.written) + " files written";
        return Fail(err, kExitRefused, result.error + "; " + written);
    }
    out << "wrote " << result.written << " week files to " << folder.string() << " (seed " << seed << ")\n";
    return 0;
}

}  // namespace kemet::challenge_gen
