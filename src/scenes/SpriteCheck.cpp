/*
 * Gathers the names of pictures that the loaded content and the scene builders ask for and returns
 * those the sprite library does not have. The walk runs through tiles, fog, quests, disasters,
 * shop, wheels, layouts and then the fixed list, and each step passes a name and its place to one
 * shared check.
 */
#include "scenes/SpriteCheck.h"

#include <set>

#include "scenes/TileContent.h"

namespace kemet {

std::string MissingSprites(const GameContent& content, const engine::SpriteLibrary& sprites) {
    std::string out;
    std::set<std::string> reported;
    // The name goes into the set only after the lookup has failed, so a sprite missing in two
    // places gets one line, naming the place that was walked first.
    auto need = [&](const std::string& name, const std::string& where) {
        if (sprites.Get(name) || !reported.insert(name).second) return;
        out += where + ": sprite \"" + name + "\" is in no art file\n";
    };
    if (content.tiles)
        for (const TileCatalogue::SpriteUse& use : content.tiles->spriteUses())
            need(use.name, use.where);
    for (const std::string& fog : content.settings.fogOfWars)
        need(fog, "content/scene/game.json: fogOfWars");
    for (const auto* pool : {&content.quests.daily, &content.quests.weekly})
        for (const QuestEntry& q : *pool)
            need(q.picture, "content/quests/quests.json: " + q.questName);
    for (const EncyclopediaDisaster& d : content.encyclopedia.disasters)
        need(d.picture, "content/encyclopedia/encyclopedia.json: " + std::string(DisasterName(d.kind)));
    for (const ShopItemRecord& item : content.shop.items)
        need(item.icon, "content/shop/shop.json: " + std::string(CurrencyTypeName(item.currency)));
    for (const auto* wheel : {&content.shop.menuWheel, &content.shop.gameWheel})
        for (const WheelSectorRecord& sector : *wheel)
            need(sector.icon, "content/shop/wheels.json: " + std::string(RewardName(sector.reward)));
    for (const LayoutContent::SpriteUse& use : content.layouts.SpriteUses())
        need(use.name, use.where);
    for (const char* name : kSceneSprites)
        need(name, "the game's screens");
    // Drops the line break after the last entry; pop_back on an empty string is undefined, hence
    // the test.
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace kemet
