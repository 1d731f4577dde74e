// The score server a page names as its default (its own origin, when the score server serves the
// game) is kept only while the player has none: a server the player chose, or "" for offline, wins.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "InProcessHeadless.h"
#include "app/AppServices.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "model/SettingsKeys.h"

namespace {

struct Start {
    std::optional<std::string> chosen;       // --score-server
    std::optional<std::string> pageDefault;  // --default-score-server
};

// The stored server after a start with these options on that data folder.
std::string StoredAfter(const std::string& dataDir, const Start& start) {
    kemet::Options options;
    options.dataDir = dataDir;
    options.scoreServer = start.chosen;
    options.defaultScoreServer = start.pageDefault;
    std::string error;
    auto services = kemet::AppServices::Create(options, /*withSound=*/false, &error);
    EXPECT_NE(services, nullptr) << error;
    if (!services) return "<no start>";
    if (!kemet::settings::Has(services->settings(), kemet::settings::scoreServer.key)) return "<none>";
    return kemet::settings::Get(services->settings(), kemet::settings::scoreServer);
}

TEST(DefaultScoreServerTest, ThePagesOriginOnlyWhileThePlayerChoseNone) {
    engine::Log::SetEcho(false);
    const std::string origin = "http://127.0.0.1:8080";
    struct Case {
        const char* what;
        std::optional<std::string> before;  // chosen at an earlier start
        Start start;
        std::string stored;
    };
    const Case cases[] = {
        {"a new player gets the page's origin", std::nullopt, {std::nullopt, origin}, origin},
        {"a chosen server stays",
         std::string("https://scores.example/"),
         {std::nullopt, origin},
         "https://scores.example/"},
        {"offline, once chosen, stays offline", std::string(""), {std::nullopt, origin}, ""},
        {"a server chosen now wins over the page's",
         std::nullopt,
         {std::string("https://other.example/"), origin},
         "https://other.example/"},
        {"no default: nothing is stored", std::nullopt, {std::nullopt, std::nullopt}, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kemet::fixtures::InProcessHeadless::Folder data;
        if (c.before) {
            ASSERT_EQ(StoredAfter(data.path.string(), {c.before, std::nullopt}), *c.before);
        }
        EXPECT_EQ(StoredAfter(data.path.string(), c.start), c.stored);
    }
}

}  // namespace
