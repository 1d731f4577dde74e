#pragma once
// The game without a window: one JSON command per line in, one JSON reply per line out.
//   {"cmd":"advance","seconds":2.5}         frames of 1/60 s ("dt" overrides) for that much real time,
//                                          at most kMaxFrames frames
//   {"cmd":"state"}                        what is running: scene, frame count, times
//   {"cmd":"exit"}                         ends the process without saving
// Replies are {"ok":true,...} or {"ok":false,"error":"..."}, always valid UTF-8. Commands are a table
// so that each subsystem can add its own.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"

namespace kemet {

class AppServices;

class HeadlessDriver {
  public:
    using Json = nlohmann::ordered_json;
    // Fills `reply` (its "ok" is set by the driver) or returns an error text.
    using Command = std::function<std::string(const Json& request, Json& reply)>;

    HeadlessDriver(engine::Engine& engine, AppServices* services);

    // Frames one command may run: 24 h at 1/60 s, so no request can hang a script.
    static constexpr int64_t kMaxFrames = 24 * 3600 * 60;
    // The shortest frame: below it a step rounds to nothing as a float.
    static constexpr double kMinDeltaTime = 1e-4;

    void Add(const std::string& name, Command command);
    // Reads request[key] as an int, or returns an error naming the field: refused when missing, not a
    // whole number, or outside int (a wider number would wrap into another level or cell).
    static std::string IntField(const Json& request, const char* key, int& out);
    // One request line -> one reply line (without the newline).
    std::string Handle(const std::string& line);
    // Reads until end of input or "quit"; returns the process exit code.
    int Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }
    // The game's own quit (a button) ends the session after the current command.
    void RequestQuit() { quit_ = true; }
    // The game reports something that went wrong while a command ran (a save that failed): that
    // command's reply becomes {"ok":false} with the reason, whatever the command itself returned.
    void FailCommand(const std::string& why) { failure_ = why; }

  private:
    void AddBuiltins();

    engine::Engine& engine_;
    AppServices* services_;
    std::map<std::string, Command> commands_;
    bool quit_ = false;
    std::string failure_;
};

}  // namespace kemet
