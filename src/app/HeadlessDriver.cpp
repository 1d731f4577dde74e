/*
 * Runs the game from text: Run reads a line, Handle parses it, looks its "cmd" up in the command
 * table and turns the outcome into one JSON reply. A command can fail by returning a text, by
 * throwing a std::exception, or by the game calling FailCommand while it runs, and Handle folds
 * all three into the same error reply. Engine time is moved by "advance" in steps the request
 * sets, not by a wall clock. Quitting is a flag that Run tests between lines.
 */
#include "app/HeadlessDriver.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>

#include "app/AppServices.h"
#include "engine/core/Utf8.h"

namespace kemet {

namespace {

// Real time a single command may ask for, so a typo cannot hang a script for hours.
constexpr double kMaxAdvanceSeconds = 24 * 3600;

// Returns an error text, empty on success. An optional field that is absent leaves `out` alone, so
// the caller's initial value is the default: "advance" without "dt" keeps 1/60.
std::string NumberField(const HeadlessDriver::Json& j, const char* key, double& out, bool required) {
    auto it = j.find(key);
    if (it == j.end()) return required ? std::string("missing \"") + key + "\"" : "";
    if (!it->is_number()) return std::string("\"") + key + "\" must be a number";
    out = it->get<double>();
    if (!std::isfinite(out)) return std::string("\"") + key + "\" must be finite";
    return "";
}

// Replies never abort: a stored string, a log line or an echoed request may hold bytes that are not
// UTF-8, and they come out as U+FFFD.
std::string Dump(const HeadlessDriver::Json& j) {
    // Indent -1 puts the whole value on one line, which the one-reply-per-line protocol depends
    // on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// At most `limit` bytes of the text, never ending inside a UTF-8 character.
std::string Excerpt(const std::string& text, std::size_t limit) {
    return std::string(engine::utf8::TruncateBytes(text, limit));
}

}  // namespace

std::string HeadlessDriver::IntField(const Json& j, const char* key, int& out) {
    const std::string name = std::string("\"") + key + "\"";
    auto it = j.find(key);
    if (it == j.end()) return "missing " + name + " (a whole number)";
    bool fits = false;
    // The parser stores non-negative whole numbers as unsigned, so they are compared as uint64_t
    // and a huge one cannot turn negative first. 2147483648 is refused here, -5 takes the signed
    // branch, and 2.0 is a float that matches neither and is refused too.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        fits = v <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    } else if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    if (!fits)
        return name + " must be a whole number from " + std::to_string(std::numeric_limits<int>::min()) +
               " to " + std::to_string(std::numeric_limits<int>::max()) + ", got " + Excerpt(Dump(*it), 40);
    out = static_cast<int>(it->get<int64_t>());
    return "";
}

HeadlessDriver::HeadlessDriver(engine::Engine& engine, AppServices* services)
    : engine_(engine), services_(services) {
    AddBuiltins();
}

void HeadlessDriver::Add(const std::string& name, Command command) {
    // A name already in the table is replaced, built-in commands included.
    commands_[name] = std::move(command);
}

void HeadlessDriver::AddBuiltins() {
    // The built-in commands capture `this`, so a copy of the driver would still act on the
    // original.
    Add("advance", [this](const Json& req, Json& reply) -> std::string {
        double seconds = 0, dt = 1.0 / 60.0;
        if (auto e = NumberField(req, "seconds", seconds, true); !e.empty()) return e;
        if (auto e = NumberField(req, "dt", dt, false); !e.empty()) return e;
        if (seconds < 0 || seconds > kMaxAdvanceSeconds) return "\"seconds\" must be between 0 and 86400";
        // Also keeps zero out of the division by `dt` below.
        if (dt <= 0 || dt > engine::Time::kMaxDeltaTime) return "\"dt\" must be above 0 and at most 1/3";
        if (dt < kMinDeltaTime) return "\"dt\" must be at least 0.0001: a shorter frame rounds to nothing";
        // Within a rounding of the frame count, so 86400 s at 1/60 s still fits.
        if (seconds / dt > static_cast<double>(kMaxFrames) + 0.5)
            return "\"seconds\" " + Dump(Json(seconds)) + " at \"dt\" " + Dump(Json(dt)) + " makes " +
                   std::to_string(std::llround(std::ceil(seconds / dt))) +
                   " frames; one command runs at most " + std::to_string(kMaxFrames) + " (24 h at 1/60 s)";
        double left = seconds;
        int64_t frames = 0;
        // The last frame is cut to what is left: 0.5 s at 0.2 s runs 0.2, 0.2 and about 0.1, three
        // frames. Remainders up to 1e-9 are rounding and get no frame, and 0 s runs none. The
        // count is tested as well because rounding could otherwise add a frame beyond the limit.
        while (left > 1e-9 && frames < kMaxFrames) {
            float step = static_cast<float>(std::min(dt, left));
            engine_.Step(step);
            if (services_) services_->AdvanceClock(step);
            // Takes off the float actually stepped, not `dt`, so the time left agrees with what
            // the engine was given.
            left -= step;
            ++frames;
        }
        reply["frames"] = frames;
        return "";
    });
    Add("state", [this](const Json&, Json& reply) -> std::string {
        reply["scene"] = engine_.sceneName();
        reply["frame"] = engine_.time.frameCount;
        reply["time"] = engine_.time.time;
        reply["unscaledTime"] = engine_.time.unscaledTime;
        reply["timeScale"] = engine_.time.timeScale;
        return "";
    });
    // Ends the process without saving.
    Add("exit", [this](const Json&, Json&) -> std::string {
        // Only sets the flag, so this command's own reply is still written before Run stops.
        quit_ = true;
        return "";
    });
}

std::string HeadlessDriver::Handle(const std::string& line) {
    Json reply;
    reply["ok"] = true;
    auto fail = [](const std::string& why) {
        // Starts from a fresh object, so fields a command filled before failing do not reach the
        // reply.
        Json r;
        r["ok"] = false;
        r["error"] = why;
        return Dump(r);
    };
    Json req = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (req.is_discarded()) return fail("not a JSON object: " + Excerpt(line, 80));
    if (!req.is_object()) return fail("a command must be a JSON object");
    auto cmd = req.find("cmd");
    if (cmd == req.end() || !cmd->is_string()) return fail("missing \"cmd\"");
    auto it = commands_.find(cmd->get<std::string>());
    if (it == commands_.end()) return fail("unknown command \"" + cmd->get<std::string>() + "\"");
    std::string error;
    // Drops a failure reported between commands, which would otherwise be blamed on this one.
    failure_.clear();
    try {
        error = it->second(req, reply);
    } catch (const std::exception& e) {
        error = std::string("command failed: ") + e.what();
    }
    // The command's own error wins; a reported failure is used when it returned none. An "advance"
    // during which a save fails returns "" yet is answered with "ok" false, although its frames
    // have run.
    if (error.empty()) error.swap(failure_);
    if (!error.empty()) return fail(error);
    return Dump(reply);
}

int HeadlessDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        // Blank lines, including a lone carriage return, get no reply, so a script must not wait
        // for one.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Flushed for each reply, so a script that waits for the answer before sending its next
        // line does not stall.
        out << Handle(line) << '\n' << std::flush;
    }
    // Failed commands show only in their replies; the exit code stays 0.
    return 0;
}

}  // namespace kemet
