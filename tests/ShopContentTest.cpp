// The shop's content is checked whole: the shipped files pass with a price and a bonus for every kind,
// and each fault is refused naming the file and the entry, a box worth nothing above all.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/services/Localization.h"
#include "scenes/ShopContent.h"
#include "support/CaseName.h"
#include "support/GameSceneFixture.h"
#include "support/TempDir.h"

using namespace kemet;

namespace {

const std::filesystem::path kShipped = kemet::fixtures::kContentDir / "shop";

// One fault: edit changes the parsed JSON of the named file, and message is a fragment the error
// must contain, not the whole error text.
struct BrokenCase {
    const char* name;
    const char* file;  // "shop.json" or "wheels.json"
    std::function<void(nlohmann::json&)> edit;
    const char* message;
};

// A file that can't be opened or parsed makes parse throw, which fails the test that asked for it.
nlohmann::json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The sheets are loaded on the first call and reused by later ones. Being static, the object stays
// valid for the whole run, so its address can be passed to the loader.
const engine::Localization& Sheets() {
    // The lambda is called on the spot, which lets the object be filled by LoadDirectory and still
    // end up const.
    static const engine::Localization text = [] {
        engine::Localization t;
        t.LoadDirectory(kemet::fixtures::kContentDir / "localization");
        return t;
    }();
    return text;
}

// Copies both shipped files into a temporary folder, edits the one the case names and loads the
// folder. The other file stays as shipped, so a refusal can be put down to the single edit.
ShopContentResult LoadEdited(const BrokenCase& c) {
    engine::testsupport::TempDir dir;
    for (const char* name : {"shop.json", "wheels.json"}) {
        nlohmann::json json = Read(kShipped / name);
        // One side is made a std::string so that the text is compared, not the addresses of two
        // char arrays.
        if (std::string(name) == c.file) c.edit(json);
        // The stream is a temporary that closes at the end of this statement, so the file is fully
        // written before the loader opens it.
        std::ofstream(dir.Path() / name) << json.dump(2);
    }
    // The load finishes before dir is destroyed, so the files are still there while it reads them.
    return LoadShopContent(dir.Path(), &Sheets());
}

}  // namespace

// One fixture serves both kinds of test. GetParam may be called only in the TEST_P, since a TEST_F
// has no parameter.
class ShopContentTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_F(ShopContentTest, TheShippedShopSellsEveryKindAndEveryBoxGrantsSomething) {
    ShopContentResult r = LoadShopContent(kShipped, &Sheets());
    ASSERT_TRUE(r) << r.error;
    // A set drops repeats, so a size of nine means nine different kinds, not merely nine items.
    std::set<CurrencyType> sold;
    for (const ShopItemRecord& item : r.shop->items)
        sold.insert(item.currency);
    EXPECT_EQ(sold.size(), 9u) << "a box of every kind, the ticket too";
    // The bonus is demanded of the boxes offered at the start of a game; the ticket is sold but is
    // not among them, and its bonus reads as 0.
    for (CurrencyType kind : r.shop->startBoxes)
        EXPECT_GT(r.shop->Bonus(kind), 0) << CurrencyTypeName(kind);
    EXPECT_EQ(r.shop->Bonus(CurrencyType::ticket), 0);
    EXPECT_EQ(r.shop->menuWheel.size(), 8u);
    EXPECT_EQ(r.shop->gameWheel.size(), 8u);
}

// Three things are needed: the load fails, the error names the file, and it contains the case's
// fragment. The last shows that it failed for the intended reason.
TEST_P(ShopContentTest, RefusesTheFaultAndNamesTheEntry) {
    const BrokenCase& c = GetParam();
    ShopContentResult r = LoadEdited(c);
    ASSERT_FALSE(r) << "loaded anyway";
    EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
}

// Each edit breaks one rule and leaves the rest valid. Erasing a bonus and setting it to 0 are
// separate cases, as a missing entry and a worthless one get different messages. Eight sectors lie
// 45 degrees apart, so 100 falls between the centres 90 and 135, while 0 is a proper centre that
// another sector already holds. Indexes such as items[4] depend on the order of the shipped lists,
// so reordering those means revisiting these cases.
INSTANTIATE_TEST_SUITE_P(
    Broken, ShopContentTest,
    ::testing::Values(
        BrokenCase{"AHouseBoxWorthNothing", "shop.json", [](nlohmann::json& j) { j["bonuses"]["house"] = 0; },
                   "bonuses.house: a box must grant more than 0"},
        BrokenCase{"AFoodBoxWorthLessThanNothing", "shop.json",
                   [](nlohmann::json& j) { j["bonuses"]["food"] = -5; }, "bonuses.food"},
        BrokenCase{"ABonusMissing", "shop.json", [](nlohmann::json& j) { j["bonuses"].erase("forester"); },
                   "bonuses.forester: missing"},
        BrokenCase{"AFreeItem", "shop.json", [](nlohmann::json& j) { j["items"][2]["price"] = 0; },
                   "items[2].price"},
        BrokenCase{"AnUnknownKind", "shop.json",
                   [](nlohmann::json& j) { j["items"][0]["currency"] = "camel"; },
                   "items[0].currency: unknown kind of box \"camel\""},
        BrokenCase{"AKindSoldTwice", "shop.json",
                   [](nlohmann::json& j) { j["items"][4]["currency"] = "wood"; }, "is sold twice"},
        BrokenCase{"ACounterBoxWithADescription", "shop.json",
                   [](nlohmann::json& j) { j["items"][4]["description"] = "shop.ticketInfo"; },
                   "items[4].description"},
        BrokenCase{"ATicketWithoutDescription", "shop.json",
                   [](nlohmann::json& j) { j["items"][0].erase("description"); },
                   "items[0].description: missing"},
        BrokenCase{"ANameNoSheetHas", "shop.json",
                   [](nlohmann::json& j) { j["items"][1]["name"] = "shop.villa"; },
                   "items[1].name: \"shop.villa\" is in no localization sheet"},
        BrokenCase{"NothingForSale", "shop.json",
                   [](nlohmann::json& j) { j["items"] = nlohmann::json::array(); },
                   "items: the shop would sell nothing"},
        BrokenCase{"ATicketAsAStartBonus", "shop.json",
                   [](nlohmann::json& j) { j["startBoxes"].push_back("ticket"); },
                   "a ticket is no start bonus"},
        BrokenCase{"ABoxOfferedTwice", "shop.json",
                   [](nlohmann::json& j) { j["startBoxes"].push_back("food"); }, "is offered twice"},
        BrokenCase{"AnUnknownField", "shop.json", [](nlohmann::json& j) { j["adverts"]["reward"] = 20; },
                   "adverts.reward: unknown field"},
        BrokenCase{"AnEmptyPlacement", "shop.json",
                   [](nlohmann::json& j) { j["adverts"]["androidAdUnitId"] = ""; },
                   "adverts.androidAdUnitId"},
        BrokenCase{"AWheelWithoutSectors", "wheels.json",
                   [](nlohmann::json& j) { j["game"] = nlohmann::json::array(); },
                   "game: the disc has 8 sectors"},
        BrokenCase{"ASectorOffItsCentre", "wheels.json",
                   [](nlohmann::json& j) { j["menu"][3]["degree"] = 100; }, "menu[3].degree"},
        BrokenCase{"TwoSectorsAtOneAngle", "wheels.json",
                   [](nlohmann::json& j) { j["menu"][3]["degree"] = 0; },
                   "two sectors sit at the same angle"},
        BrokenCase{"AnUnknownPrize", "wheels.json",
                   [](nlohmann::json& j) { j["game"][1]["reward"] = "Camel"; },
                   "game[1].reward: unknown prize \"Camel\""},
        BrokenCase{"APrizeOfNothing", "wheels.json", [](nlohmann::json& j) { j["game"][5]["quantity"] = 0; },
                   "game[5].quantity"}),
    kemet::test::CaseName<BrokenCase>);
