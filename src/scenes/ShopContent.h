#pragma once
// The shop, the start bonuses, the wheels and the advert placements of content/shop/ (format:
// content/shop/README.md). Checked whole; a file with any fault is refused with the message.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "meta/Reward.h"
#include "model/CurrencyType.h"

namespace engine {
class Localization;
}

namespace kemet {

struct ShopItemRecord {
    CurrencyType currency = CurrencyType::ticket;
    int32_t price = 0;        // scarabs
    std::string icon;         // sprite
    std::string name;         // localization key
    std::string description;  // localization key; empty for a box that adds to a starting counter
    bool bigIcon = false;
};

// A box that adds to one of the six starting counters (not a ticket or a tile).
bool IsCounterBox(CurrencyType type);

struct WheelSectorRecord {
    Reward reward = Reward::Scarab;
    int32_t quantity = 0;
    float degree = 0;  // the wheel angle that brings the sector under the pointer
    std::string icon;  // sprite
};

struct AdvertPlacements {
    std::string androidGameId, iOSGameId;
    bool testMode = true;
    std::string androidAdUnitId, iOSAdUnitId;
};

struct ShopContent {
    // The wheel's disc is drawn in eight equal sectors, one centred on each multiple of 45 degrees.
    static constexpr int kWheelSectors = 8;

    std::vector<ShopItemRecord> items;
    std::array<int32_t, 9> bonuses{};  // by CurrencyType; a ticket grants none
    std::vector<CurrencyType> startBoxes;
    std::vector<WheelSectorRecord> menuWheel, gameWheel;
    AdvertPlacements adverts;

    int32_t Bonus(CurrencyType type) const;
    const ShopItemRecord* Item(CurrencyType type) const;
};

struct ShopContentResult {
    std::optional<ShopContent> shop;
    std::string error;
    explicit operator bool() const { return shop.has_value(); }
};

// Reads shop.json and wheels.json of the folder.
ShopContentResult LoadShopContent(const std::filesystem::path& dir, const engine::Localization* text);

}  // namespace kemet
