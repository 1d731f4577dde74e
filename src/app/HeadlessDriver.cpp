#include "app/HeadlessDriver.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/AppServices.h"

namespace kemet {

namespace {

// Real time a single command may ask for, so a typo cannot hang a script for hours.
constexpr double kMaxAdvanceSeconds = 24 * 3600;

std::string NumberField(const HeadlessDriver::Json& j, const char* key, double& out, bool required) {
    auto it = j.find(key);
    if (it == j.end()) return required ? std::string("missing \"") + key + "\"" : "";
    if (!it->is_number()) return std::string("\"") + key + "\" must be a number";
    out = it->get<double>();
    if (!std::isfinite(out)) return std::string("\"") + key + "\" must be finite";
    return "";
}

}  // namespace

HeadlessDriver::HeadlessDriver(engine::Engine& engine, AppServices* services)
    : engine_(engine), services_(services) {
    AddBuiltins();
}

void HeadlessDriver::Add(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

void HeadlessDriver::AddBuiltins() {
    Add("advance", [this](const Json& req, Json& reply) -> std::string {
        double seconds = 0, dt = 1.0 / 60.0;
        if (auto e = NumberField(req, "seconds", seconds, true); !e.empty()) return e;
        if (auto e = NumberField(req, "dt", dt, false); !e.empty()) return e;
        if (seconds < 0 || seconds > kMaxAdvanceSeconds) return "\"seconds\" must be between 0 and 86400";
        if (dt <= 0 || dt > engine::Time::kMaxDeltaTime) return "\"dt\" must be above 0 and at most 1/3";
        double left = seconds;
        int64_t frames = 0;
        while (left > 1e-9) {
            float step = static_cast<float>(std::min(dt, left));
            engine_.Step(step);
            if (services_) services_->AdvanceClock(step);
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
        quit_ = true;
        return "";
    });
}

std::string HeadlessDriver::Handle(const std::string& line) {
    Json reply;
    reply["ok"] = true;
    auto fail = [](const std::string& why) {
        Json r;
        r["ok"] = false;
        r["error"] = why;
        return r.dump();
    };
    Json req = Json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (req.is_discarded()) return fail("not a JSON object: " + line.substr(0, 80));
    if (!req.is_object()) return fail("a command must be a JSON object");
    auto cmd = req.find("cmd");
    if (cmd == req.end() || !cmd->is_string()) return fail("missing \"cmd\"");
    auto it = commands_.find(cmd->get<std::string>());
    if (it == commands_.end()) return fail("unknown command \"" + cmd->get<std::string>() + "\"");
    std::string error;
    try {
        error = it->second(req, reply);
    } catch (const std::exception& e) {
        error = std::string("command failed: ") + e.what();
    }
    if (!error.empty()) return fail(error);
    return reply.dump();
}

int HeadlessDriver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(line) << '\n' << std::flush;
    }
    return 0;
}

}  // namespace kemet
