// The campaign file is checked whole against the levels: each fault is refused with the file and the
// entry named, and the shipped campaign passes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/CampaignContent.h"
#include "support/CaseName.h"
#include "support/GameSceneFixture.h"
#include "support/TempDir.h"

using namespace kemet;

namespace {

// The shipped campaign file serves twice: loaded as it is, it must pass, and with one edit applied
// to a copy, it must be refused. Both ways run through LoadCampaignFile together with the levels
// of a loaded game, because many rules compare regions with levels. Starting from a valid file
// means that a refusal comes from the edit.
const std::filesystem::path kShipped = kemet::fixtures::kContentDir / "campaign" / "campaign.json";

struct BrokenCase {
    const char* name;
    // Works on the parsed copy in memory, so the shipped file is not changed.
    std::function<void(nlohmann::json&)> edit;
    const char* message;  // part of the error
};

// Keeps the levels and the temporary folder alive together for the length of one test.
class Campaign {
  public:
    Campaign() : fixture_() {}
    // A reference into the fixture's content, valid as long as this object lives.
    const std::vector<LevelRecord>& levels() const { return fixture_.content->levels; }
    CampaignContentResult LoadEdited(const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream in(kShipped);
        nlohmann::json json = nlohmann::json::parse(in);
        edit(json);
        const auto file = dir_.Path() / "campaign.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(file) << json.dump(2);
        return LoadCampaignFile(file, levels());
    }

  private:
    kemet::fixtures::GameSceneFixture fixture_;
    engine::testsupport::TempDir dir_;
};

}  // namespace

// The one TEST_F on this class has no parameter and must not call GetParam.
class CampaignContentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_F(CampaignContentTest, TheShippedCampaignHasEveryRegionInOneChain) {
    Campaign c;
    CampaignContentResult r = LoadCampaignFile(kShipped, c.levels());
    ASSERT_TRUE(r) << r.error;
    ASSERT_EQ(r.campaign->regions.size(), 9u);
    // Following the predecessors from Alexandria reaches every region once, ending at Saqqara.
    int steps = 0;
    // Starts at region 8 and follows previousLevel until a region has none. A walk that ends
    // cannot have met a region twice, so nine steps over nine regions means each was visited once.
    // A loop would never end here, but loading has already refused it.
    for (const CampaignRegionRecord* p = r.campaign->Region(8); p;
         p = p->previousLevel ? r.campaign->Region(*p->previousLevel) : nullptr)
        ++steps;
    EXPECT_EQ(steps, 9);
    // The region the campaign begins with must be owned from the start, not just available.
    EXPECT_TRUE(r.campaign->Region(r.campaign->firstRegion)->isBought);
}

TEST_P(CampaignContentTest, RefusesTheFaultAndNamesTheEntry) {
    Campaign c;
    CampaignContentResult r = c.LoadEdited(GetParam().edit);
    // Asserted first, since the error text means something only after a refusal.
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("campaign.json"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(GetParam().message), std::string::npos) << r.error;
}

// The message is matched in part because one edit can break two rules: giving regions[4] the
// levelID 3 lists level 3 twice and also leaves another level without a region.
INSTANTIATE_TEST_SUITE_P(
    Broken, CampaignContentTest,
    ::testing::Values(
        BrokenCase{"UnknownKey", [](nlohmann::json& j) { j["regions"][2]["price"] = 4; },
                   "regions[2].price: unknown field"},
        BrokenCase{"MissingKey", [](nlohmann::json& j) { j["regions"][1].erase("isBought"); },
                   "regions[1].isBought: missing"},
        BrokenCase{"NoSuchLevel", [](nlohmann::json& j) { j["regions"][3]["levelID"] = 12; },
                   "no campaign level"},
        BrokenCase{"TheChallengeIsNoRegion", [](nlohmann::json& j) { j["regions"][3]["levelID"] = -1; },
                   "no campaign level"},
        BrokenCase{"ListedTwice", [](nlohmann::json& j) { j["regions"][4]["levelID"] = 3; }, "listed twice"},
        BrokenCase{"ALevelWithoutRegion", [](nlohmann::json& j) { j["regions"].erase(8); }, "level 8"},
        BrokenCase{"SiteOffTheMap",
                   [](nlohmann::json& j) {
                       j["regions"][0]["site"] = {56, 3};
                   },
                   "outside"},
        BrokenCase{"NegativePrice", [](nlohmann::json& j) { j["regions"][6]["unlockCost"] = -5; },
                   "negative"},
        BrokenCase{"NeitherOwnedNorPriced", [](nlohmann::json& j) { j["regions"][6]["unlockCost"] = 0; },
                   "needs a price"},
        BrokenCase{"NeverAvailable", [](nlohmann::json& j) { j["regions"][0]["isUnlocked"] = false; },
                   "could never become available"},
        BrokenCase{"PredecessorNoRegion", [](nlohmann::json& j) { j["regions"][2]["previous"] = 9; },
                   "regions[2].previous"},
        BrokenCase{"ALoopOfPredecessors", [](nlohmann::json& j) { j["regions"][1]["previous"] = 2; },
                   "comes back"},
        BrokenCase{"FirstRegionUnknown", [](nlohmann::json& j) { j["firstRegion"] = 11; }, "firstRegion"}),
    kemet::test::CaseName<BrokenCase>);
