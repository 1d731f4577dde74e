/*
 * Runs one game on a temporary folder and passes it JSON commands as text. Open builds services,
 * engine, driver and session in that order, since each later part uses earlier ones, and the
 * destructor takes them down in reverse.
 */
#include "balance/GameLink.h"

#include <unistd.h>

#include <system_error>

#include "app/AppServices.h"
#include "app/GameCommands.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/Options.h"
#include "engine/core/Engine.h"

namespace kemet::balance {

namespace fs = std::filesystem;

std::unique_ptr<GameLink> GameLink::Open(const Setup& setup, std::string* error) {
    std::unique_ptr<GameLink> link(new GameLink());
    std::string pattern = (fs::temp_directory_path() / "kemet-balance-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!::mkdtemp(pattern.data())) {
        *error = "no temporary data folder under " + fs::temp_directory_path().string();
        return nullptr;
    }
    // Set before the next step that can fail, so that an early return also removes the folder.
    link->data_ = pattern;
    Options options;
    options.headless = true;
    options.seed = setup.seed;
    options.now = setup.now;
    options.dataDir = link->data_.string();
    options.contentDir = setup.contentDir.string();
    link->services_ = AppServices::Create(options, /*withSound=*/false, error);
    if (!link->services_) return nullptr;
    link->engine_ = std::make_unique<engine::Engine>(setup.seed);
    link->driver_ = std::make_unique<HeadlessDriver>(*link->engine_, link->services_.get());
    HeadlessDriver* driver = link->driver_.get();
    link->session_ =
        std::make_unique<GameSession>(*link->engine_, *link->services_, [driver] { driver->RequestQuit(); });
    AddGameCommands(*link->driver_, *link->session_);
    link->session_->Begin();
    return link;
}

// The resets are explicit because members are otherwise destroyed after this body, when the folder
// would already be gone.
GameLink::~GameLink() {
    session_.reset();
    driver_.reset();
    engine_.reset();
    services_.reset();
    std::error_code ec;
    if (!data_.empty()) fs::remove_all(data_, ec);
}

// An unreadable reply becomes a discarded value, which ReadBoard refuses.
GameLink::Json GameLink::Send(const Json& command) {
    return Json::parse(driver_->Handle(command.dump()), nullptr, /*allow_exceptions=*/false);
}

}  // namespace kemet::balance
