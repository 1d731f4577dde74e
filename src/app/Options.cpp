/*
 * Turns the argument list into an Options value and produces the help text, both from one
 * declaration table. Declare binds each option to a field of the Options it is given, either
 * directly or through a callback that checks the text first. ParseOptions fills the Options it
 * returns and puts a refusal in the error string, while UsageText builds the same table only to
 * print it. Because the table holds references, the bound Options must stay in place until parsing
 * is over.
 */
#include "app/Options.h"

#include "engine/core/CommandLine.h"
#include "engine/services/Http.h"
#include "scores/ScoreProtocol.h"

namespace kemet {

namespace {

// Splits at the first 'x': "1280x720" gives "1280" and "720", so w = 1280 and h = 720. Both sides
// must be positive, since 0 in Options means "fit the desktop". On failure w or h may already have
// been written, so the caller reads into locals.
bool ReadSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    return engine::ReadWholeNumber(s.substr(0, x), w) && engine::ReadWholeNumber(s.substr(x + 1), h) &&
           w > 0 && h > 0;
}

constexpr const char* kSynopsis = "usage: kemet [options]\n";
constexpr std::size_t kColumn = 24;

// Where a start begins: the mode, the folders, the seed and the clock, the first screen.
void DeclareStart(engine::CommandLine& line, Options& o) {
    line.Flag("--headless", o.headless,
              "no window: JSON commands on stdin, one JSON reply per line on stdout");
    line.Text("--data-dir", "DIR", o.dataDir,
              "settings and saves (default $XDG_DATA_HOME/kemet or ~/.local/share/kemet)");
    line.Text("--content", "DIR", o.contentDir, "the game's content folder");
    // Value callbacks answer with the reason for a refusal, or an empty string to accept. They
    // store into Options only after the check has passed, so a refused text leaves the field as it
    // was.
    line.Value("--seed", "N", "seed of all randomness", [&o](const std::string& v) -> std::string {
        uint64_t seed = 0;
        if (!engine::ReadWholeNumber(v, seed)) return "needs a non-negative whole number";
        o.seed = seed;
        return {};
    });
    line.Text("--now", "YYYY-MM-DDTHH:MM:SS", o.now,
              "start of the local clock, which then runs with the game");
    line.Value("--level", "N", "start campaign region N (0-8) instead of the menu",
               [&o](const std::string& v) -> std::string {
                   int level = 0;
                   // Only the lower bound is checked here. In a windowed run a region that
                   // StartCampaignLevel refuses is reported later, and the process exits with 2.
                   if (!engine::ReadWholeNumber(v, level) || level < 0) return "needs a region number from 0";
                   o.level = level;
                   return {};
               });
    line.Flag("--continue", o.continueGame, "resume the saved campaign game instead of the menu");
    line.Flag("--no-story", o.noStory, "start levels without their loading screen, story and tutorial");
}

// How a run plays and what it shoots.
void DeclarePlay(engine::CommandLine& line, Options& o) {
    line.Text("--script", "FILE", o.script,
              "run headless-style commands (one JSON object a line) in the window");
    line.Value("--window", "WxH", "window size in pixels (shrunk, keeping its shape, to fit the display)",
               [&o](const std::string& v) -> std::string {
                   int w = 0, h = 0;
                   if (!ReadSize(v, w, h)) return "needs WIDTHxHEIGHT";
                   o.windowWidth = w;
                   o.windowHeight = h;
                   return {};
               });
    line.Value("--ads", "fail|skip|complete", "force the local adverts down one path",
               [&o](const std::string& v) -> std::string {
                   // The match is exact and case-sensitive: "Skip" is refused.
                   if (v != "fail" && v != "skip" && v != "complete") return "needs fail, skip or complete";
                   o.ads = v;
                   return {};
               });
    line.Text("--screenshot", "FILE", o.screenshot, "draw --frames frames, save the window as PNG, quit");
    line.Value("--frames", "N", "frames --screenshot draws first (default 60)",
               [&o](const std::string& v) -> std::string {
                   int frames = 0;
                   // RunWindowed counts frames up from 1 and takes the picture when the count
                   // equals this number, so 0 would never match and the run would not end by
                   // itself.
                   if (!engine::ReadWholeNumber(v, frames) || frames < 1)
                       return "needs a whole number of at least 1";
                   o.frames = frames;
                   return {};
               });
}

// The servers the game talks to.
void DeclareOnline(engine::CommandLine& line, Options& o) {
    line.Value("--score-server", "URL",
               "the leaderboards' server, kept for later starts (\"\" = offline);\n"
               "https://, or http:// on 127.0.0.1, localhost or [::1]",
               [&o](const std::string& v) -> std::string {
                   // An empty value skips the URL check because it is the way to choose offline
                   // play. It is still stored, so the field holds "" rather than nothing, which
                   // keeps it distinct from the option not being given.
                   if (!v.empty())
                       if (std::string why = score_server::CheckBaseUrl(v); !why.empty()) return why;
                   o.scoreServer = v;
                   return {};
               });
    line.Value("--default-score-server", "URL", "the same, only when no score server is kept yet",
               [&o](const std::string& v) -> std::string {
                   // Here an empty value gets no exemption: it goes through the URL check like any
                   // other text.
                   if (std::string why = score_server::CheckBaseUrl(v); !why.empty()) return why;
                   o.defaultScoreServer = v;
                   return {};
               });
    line.Text("--score-server-ca", "FILE", o.scoreServerCa,
              "trust these PEM certificates (a local server's) instead of the system's");
    line.Value("--streaming-url", "URL",
               "fetch the week files from URL/<week>.json instead of the content folder",
               [&o](const std::string& v) -> std::string {
                   if (!engine::HasHttpScheme(v)) return "needs an http:// or https:// URL";
                   std::string url = v;
                   while (!url.empty() && url.back() == '/')
                       url.pop_back();
                   o.streamingUrl = url;
                   return {};
               });
}

// The game's options, in the order the help lists them.
void Declare(engine::CommandLine& line, Options& o) {
    DeclareStart(line, o);
    DeclarePlay(line, o);
    DeclareOnline(line, o);
    line.Flag("--verbose", o.verbose, "echo every log line to stderr (default: warnings and errors only)");
    line.Flag("--probe-gl", o.probeGl, "print the OpenGL renderer a window here would get, and quit");
    line.Flag("--help,-h", o.help, "this text");
}

}  // namespace

std::string UsageText() {
    engine::CommandLine line(kSynopsis, kColumn);
    // Declare needs fields to bind to, but nothing is parsed here, so this object is thrown away.
    Options unused;
    Declare(line, unused);
    return line.Help();
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    engine::CommandLine line(kSynopsis, kColumn);
    // The table writes straight into r.options, so r has to exist before it and parsing must
    // finish before r is returned. After an error the options may be partly filled, so callers
    // look at the error first, as main does.
    Declare(line, r.options);
    r.error = line.Parse(args);
    return r;
}

}  // namespace kemet
