#pragma once
// One game in this process, wired as `kemet --headless` wires it, on a data folder of its own that
// is removed with it. The bot reaches the game only through the driver's command lines.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace kemet {
class AppServices;
class GameSession;
class HeadlessDriver;
}  // namespace kemet

namespace kemet::balance {

class GameLink {
  public:
    using Json = nlohmann::ordered_json;

    struct Setup {
        std::filesystem::path contentDir;
        uint64_t seed = 0;
        std::string now = "2026-12-22T10:00:00";  // the local clock's start; it picks the challenge week
    };

    // Null with the reason when the game cannot start (a broken content folder, no temporary folder).
    static std::unique_ptr<GameLink> Open(const Setup& setup, std::string* error);
    ~GameLink();

    // One command line in, its reply out.
    Json Send(const Json& command);

  private:
    GameLink() = default;

    std::filesystem::path data_;  // removed last, after everything that holds it open
    std::unique_ptr<AppServices> services_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace kemet::balance
