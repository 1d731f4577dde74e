#pragma once
// The headless driver with the real services and game commands, in this process: what main.cpp runs
// for --headless, with the data folder in a fresh temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/AppServices.h"
#include "app/GameCommands.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kemet::fixtures {

struct InProcessHeadless {
    struct Folder {
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "kemet-driver-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
            path = pattern;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };

    Folder data;  // first: removed after everything that holds it open
    std::unique_ptr<AppServices> services;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<HeadlessDriver> driver;
    std::unique_ptr<GameSession> session;

    // contentDir: a content folder other than the shipped one (a fixture), or empty; noStory: as
    // --no-story; ads: as --ads.
    explicit InProcessHeadless(const std::string& contentDir = "", bool noStory = false,
                               std::optional<std::string> ads = std::nullopt) {
        engine::Log::SetEcho(false);
        Options options;
        if (!contentDir.empty()) options.contentDir = contentDir;
        options.ads = std::move(ads);
        options.headless = true;
        options.noStory = noStory;
        options.seed = 3;
        options.now = "2026-12-22T10:00:00";
        options.dataDir = data.path.string();
        std::string error;
        services = AppServices::Create(options, /*withSound=*/false, &error);
        if (!services) throw std::runtime_error(error);
        engine = std::make_unique<engine::Engine>(3);
        driver = std::make_unique<HeadlessDriver>(*engine, services.get());
        session = std::make_unique<GameSession>(*engine, *services, [this] { driver->RequestQuit(); });
        AddGameCommands(*driver, *session);
        session->Begin();
    }

    // A level just started with its story: past the loading screen (1.5 s) and the story skipped, as a
    // player who taps Skip gets to the map. Until then both cover the HUD, and "press" is refused.
    void SkipTheStory() {
        Send(R"({"cmd":"advance","seconds":1.6})");
        if (!Send(R"({"cmd":"state"})")["dialogue"].is_null())
            Send(R"({"cmd":"press","button":"SkipDialogue"})");
    }
    // The menu's buttons slide up into place as it opens (1.1 s): a tap reaches them once they are there.
    void LetTheMenuSettle() { Send(R"({"cmd":"advance","seconds":1.2})"); }

    // The reply line as strict JSON: it throws on bytes that are not UTF-8, as a script's reader would.
    nlohmann::json Send(const std::string& line) { return nlohmann::json::parse(driver->Handle(line)); }
};

}  // namespace kemet::fixtures
