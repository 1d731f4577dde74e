// The tile registry: the forty-one kinds in their order, the current manager, and what the template
// dictionary refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "board/TileManager.h"
#include "support/BoardFixture.h"

using namespace kemet;
using kemet::test::Board;
using kemet::test::StubContent;

// Checks the registry a tile manager holds against the numeric kinds and the stub content, then
// the static pointer to the live manager, and last a dictionary filled by hand. The first two
// tests take their manager from a Board. The third builds a bare dictionary, so what it refuses is
// decided by the dictionary alone.
TEST(TileManagerTest, RegistersFortyOneKindsInItsOrder) {
    Board board(3);
    TileManager* m = board.tiles;
    EXPECT_EQ(TileManager::current, m);
    const auto& dict = m->tileTemplateDictionary;
    ASSERT_EQ(dict.size(), 41u);

    // Kind 40 sits between 10 and 11, and 41 closes the list, so iteration does not follow the
    // numbers: 10 + 1 + 29 + 1 = 41 entries.
    std::vector<int32_t> expectedOrder;
    for (int32_t k = 1; k <= 10; ++k)
        expectedOrder.push_back(k);
    expectedOrder.push_back(40);
    for (int32_t k = 11; k <= 39; ++k)
        expectedOrder.push_back(k);
    expectedOrder.push_back(41);
    std::vector<int32_t> order;
    for (const auto& [kind, tmpl] : dict) {
        order.push_back(ToInt(kind));
        EXPECT_EQ(tmpl, board.content[kind]) << TileTypeName(kind);  // the field of the same name
    }
    EXPECT_EQ(order, expectedOrder);

    EXPECT_FALSE(dict.contains(TileType::None));
    EXPECT_THROW(dict.at(TileType::None), std::out_of_range);
    EXPECT_THROW(dict.at(static_cast<TileType>(42)), std::out_of_range);
    EXPECT_EQ(dict[TileType::Apothecary]->tile.tileID, 41);
}

TEST(TileManagerTest, CurrentIsClearedWithItsObject) {
    Board board(3);
    board.engine.DestroyImmediate(board.tiles->gameObject);
    EXPECT_EQ(TileManager::current, nullptr);
}

TEST(TileManagerTest, DictionaryRefusesNoneUnknownAndDuplicates) {
    StubContent content;
    TileTemplateDictionary dict;
    dict.Add(TileType::Plain, content[TileType::Plain]);
    // Each refused Add throws and must leave the dictionary as it was, which is why the size is
    // still 1 after three failures.
    EXPECT_THROW(dict.Add(TileType::Plain, content[TileType::Plain]), std::invalid_argument);
    EXPECT_THROW(dict.Add(TileType::None, content[TileType::Plain]), std::invalid_argument);
    EXPECT_THROW(dict.Add(static_cast<TileType>(99), content[TileType::Plain]), std::invalid_argument);
    EXPECT_EQ(dict.size(), 1u);
    // A registered but unset field is present yet has nothing to build from.
    dict.Add(TileType::Forest, nullptr);
    EXPECT_TRUE(dict.contains(TileType::Forest));
    EXPECT_FALSE(dict.HasTemplate(TileType::Forest));
    EXPECT_TRUE(dict.HasTemplate(TileType::Plain));
}
