/*
 * Runs the week file generator from the command line. RunChallengeGen parses the options, loads
 * the settings and tile templates, and only then hands the seed and an output file system to
 * GenerateWeekFiles. Both loads come before any writing, so a bad input file leaves the output
 * folder untouched. Failures go through Fail, which prints one line and passes back the exit code.
 */
#include "challenge-gen/ChallengeGenCommand.h"

#include <charconv>
#include <chrono>
#include <ostream>

#include "challenge-gen/ChallengeGenerator.h"
#include "challenge-gen/GeneratorSettings.h"
#include "engine/services/Files.h"

namespace kemet::challenge_gen {

namespace fs = std::filesystem;

namespace {

// Fixed at build time, so the defaults do not depend on the folder the tool is started from.
const fs::path kContent = fs::path(KEMET_SOURCE_DIR) / "content";

// The whole text must be digits that fit in 64 bits. from_chars stops at the first other
// character, so "12x" fails the end test; "-1", "+5" and an empty string fail as well.
bool ParseSeed(const std::string& s, uint64_t& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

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

}  // namespace

std::string UsageText() {
    return "usage: kemet-challenge-gen [options]\n"
           "Draws the weekly challenge's 54 week files (0.json to 53.json) into <out>/streaming/.\n"
           "  --seed N         seed of the draw, so a run can be repeated (default: from the clock)\n"
           "  --out DIR        content folder to write into (default: " +
           kContent.string() +
           ")\n"
           "  --settings FILE  generator settings (default: " +
           (kContent / "challenge" / "generator.json").string() +
           ")\n"
           "  --verbose        print every log line on stdout\n"
           "  --help           this text\n";
}

// Stops at the first bad option and returns its message in error; the caller must test that before
// using the options. A repeated option overrides the earlier one. Reading goes on after --help, so
// a later unknown option is still an error.
ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommand r;
    CommandOptions& o = r.options;
    o.out = kContent;
    o.settings = kContent / "challenge" / "generator.json";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value so that the loop does not read it as an option. Whatever comes
        // next is taken as the value, even if it starts with dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                r.error = "missing value after " + a;
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t seed = 0;
            if (!ParseSeed(v, seed)) {
                r.error = "--seed needs a non-negative whole number, got \"" + v + "\"";
                return r;
            }
            // Set only when given, so that a seed of 0 is kept apart from no seed at all.
            o.seed = seed;
        } else if (a == "--out") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--out needs a folder";
                return r;
            }
            o.out = v;
        } else if (a == "--settings") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--settings needs a file";
                return r;
            }
            o.settings = v;
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    return r;
}

int RunChallengeGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedCommand parsed = ParseCommandLine(args);
    // Errors are tested before help, so a faulty line with --help in it still fails.
    if (!parsed.error.empty()) return Fail(err, kExitBadOptions, parsed.error + " (see --help)");
    const CommandOptions& o = parsed.options;
    if (o.help) {
        out << UsageText();
        return 0;
    }
    // Without --seed the clock's tick count is used. The seed is printed at the end, so such a run
    // can be repeated too.
    const uint64_t seed =
        o.seed.value_or(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::ostream* echo = o.verbose ? &out : nullptr;

    const SettingsResult settings = LoadGeneratorSettings(o.settings);
    if (!settings) return Fail(err, kExitRefused, settings.error + "; nothing written");
    // The templates come from the built-in content folder even when --out names another one.
    const fs::path tilesDir = kContent / "tiles";
    const TileTemplates templates = LoadTileTemplates(tilesDir);
    if (!templates) return Fail(err, kExitRefused, templates.error + "; nothing written");

    const fs::path folder = fs::absolute(o.out / "streaming").lexically_normal();
    // The game's atomic write. Its read-only folder is the tile templates: the tool only reads them.
    engine::DiskFileSystem files(folder, tilesDir);
    const GenerateResult result =
        GenerateWeekFiles(*settings.settings, seed, templates.dictionary, files, echo);
    if (!result.error.empty()) {
        // Generation can fail after some files are out, so the message gives the count instead of
        // claiming that nothing changed.
        const std::string written =
            result.written == 0 ? "nothing written" : std::to_string(result.written) + " files written";
        return Fail(err, kExitRefused, result.error + "; " + written);
    }
    out << "wrote " << result.written << " week files to " << folder.string() << " (seed " << seed << ")\n";
    return 0;
}

}  // namespace kemet::challenge_gen
