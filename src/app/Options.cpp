#include "app/Options.h"

#include <charconv>

#include "engine/services/Http.h"
#include "scores/ScoreProtocol.h"

namespace kemet {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w > 0 && h > 0;
}

}  // namespace

std::string UsageText() {
    return "usage: kemet [options]\n"
           "  --headless            no window: JSON commands on stdin, one JSON reply per line on stdout\n"
           "  --data-dir DIR        settings and saves (default $XDG_DATA_HOME/kemet or "
           "~/.local/share/kemet)\n"
           "  --content DIR         the game's content folder\n"
           "  --seed N              seed of all randomness\n"
           "  --now YYYY-MM-DDTHH:MM:SS   start of the local clock, which then runs with the game\n"
           "  --level N             start campaign region N (0-8) instead of the menu\n"
           "  --continue            resume the saved campaign game instead of the menu\n"
           "  --no-story            start levels without their loading screen, story and tutorial\n"
           "  --script FILE         run headless-style commands (one JSON object a line) in the window\n"
           "  --window WxH          window size in pixels (shrunk, keeping its shape, to fit the display)\n"
           "  --ads fail|skip|complete   force the local adverts down one path\n"
           "  --screenshot FILE     draw --frames N frames (default 60), save the window as PNG, quit\n"
           "  --score-server URL    the leaderboards' server, kept for later starts (\"\" = offline);\n"
           "                        https://, or http:// on 127.0.0.1, localhost or [::1]\n"
           "  --default-score-server URL  the same, only when no score server is kept yet\n"
           "  --score-server-ca FILE  trust these PEM certificates (a local server's) instead of the "
           "system's\n"
           "  --streaming-url URL   fetch the week files from URL/<week>.json instead of the content folder\n"
           "  --verbose             echo every log line to stderr (default: warnings and errors only)\n"
           "  --probe-gl            print the OpenGL renderer a window here would get, and quit\n"
           "  --help                this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "missing value after " + a;
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--probe-gl") {
            o.probeGl = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            o.dataDir = v;
        } else if (a == "--content") {
            if (!value(v)) return r;
            o.contentDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            uint64_t seed = 0;
            if (!ParseNumber(v, seed)) {
                r.error = "--seed needs a non-negative whole number, got \"" + v + "\"";
                return r;
            }
            o.seed = seed;
        } else if (a == "--now") {
            if (!value(v)) return r;
            o.now = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return r;
            o.screenshot = v;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.frames) || o.frames < 1) {
                r.error = "--frames needs a whole number of at least 1, got \"" + v + "\"";
                return r;
            }
        } else if (a == "--level") {
            if (!value(v)) return r;
            int level = 0;
            if (!ParseNumber(v, level) || level < 0) {
                r.error = "--level needs a region number from 0, got \"" + v + "\"";
                return r;
            }
            o.level = level;
        } else if (a == "--continue") {
            o.continueGame = true;
        } else if (a == "--no-story") {
            o.noStory = true;
        } else if (a == "--script") {
            if (!value(v)) return r;
            o.script = v;
        } else if (a == "--ads") {
            if (!value(v)) return r;
            if (v != "fail" && v != "skip" && v != "complete") {
                r.error = "--ads needs fail, skip or complete, got \"" + v + "\"";
                return r;
            }
            o.ads = v;
        } else if (a == "--score-server") {
            if (!value(v)) return r;
            if (const std::string why = v.empty() ? "" : score_server::CheckBaseUrl(v); !why.empty()) {
                r.error = "--score-server: " + why + ", got \"" + v + "\"";
                return r;
            }
            o.scoreServer = v;
        } else if (a == "--streaming-url") {
            if (!value(v)) return r;
            if (!engine::HasHttpScheme(v)) {
                r.error = "--streaming-url needs an http:// or https:// URL, got \"" + v + "\"";
                return r;
            }
            while (!v.empty() && v.back() == '/')
                v.pop_back();
            o.streamingUrl = v;
        } else if (a == "--default-score-server") {
            if (!value(v)) return r;
            if (const std::string why = score_server::CheckBaseUrl(v); !why.empty()) {
                r.error = "--default-score-server: " + why + ", got \"" + v + "\"";
                return r;
            }
            o.defaultScoreServer = v;
        } else if (a == "--score-server-ca") {
            if (!value(v)) return r;
            o.scoreServerCa = v;
        } else if (a == "--window") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                r.error = "--window needs WIDTHxHEIGHT, got \"" + v + "\"";
                return r;
            }
        } else {
            r.error = "unknown option " + a;
            return r;
        }
    }
    return r;
}

}  // namespace kemet
