/*
 * Turns the folder's two JSON files into one ShopContent, checking values as they are read.
 * LoadShopContent runs the Read helpers in turn on one ContentReader per file; a helper that finds
 * a fault calls Fail, which throws ContentError and ends the load there. The shop is moved into
 * the result only after both files have passed, so a caller gets a whole shop or a message. Bonus
 * and Item are the lookups on the loaded data.
 */
#include "scenes/ShopContent.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Localization.h"
#include "scenes/ContentReader.h"

namespace kemet {

namespace {

// The eight kinds of box that add something at the start of a level (all but the ticket).
constexpr CurrencyType kBonusKinds[] = {CurrencyType::population, CurrencyType::food,    CurrencyType::wood,
                                        CurrencyType::stone,      CurrencyType::gold,    CurrencyType::faith,
                                        CurrencyType::house,      CurrencyType::forester};

// The dereference at the end relies on Fail not returning: an unknown name has left by exception
// before it.
CurrencyType ReadCurrency(ContentReader& r, const char* key) {
    const std::string name = r.Required<std::string>(key);
    const std::optional<CurrencyType> type = CurrencyTypeFromName(name);
    if (!type) r.Fail(key, "unknown kind of box \"" + name + "\"");
    return *type;
}

// A null localization table skips the check, so the content can be read without the sheets.
void RequireText(ContentReader& r, const char* key, const std::string& value,
                 const engine::Localization* text) {
    if (text && !text->HasKey(value)) r.Fail(key, "\"" + value + "\" is in no localization sheet");
}

// The currency is read first because it decides whether a description is required or refused.
// RejectUnknownKeys is given no list of names, so it must stay after the last read, when the
// reader has been asked for each key an item may have.
ShopItemRecord ReadItem(ContentReader& r, const engine::Localization* text) {
    ShopItemRecord item;
    item.currency = ReadCurrency(r, "currency");
    item.price = r.Required<int32_t>("price");
    if (item.price <= 0) r.Fail("price", "a price must be above 0");
    item.icon = r.Required<std::string>("icon");
    item.name = r.Required<std::string>("name");
    RequireText(r, "name", item.name, text);
    if (IsCounterBox(item.currency)) {
        // Its text is what the box adds, written from its bonus.
        if (r.Has("description"))
            r.Fail("description", "a box for a starting counter describes its bonus itself");
    } else {
        item.description = r.Required<std::string>("description");
        RequireText(r, "description", item.description, text);
    }
    item.bigIcon = r.Optional<bool>("bigIcon", false);
    r.RejectUnknownKeys();
    return item;
}

void ReadBonuses(ContentReader& top, ShopContent& shop) {
    ContentReader bonuses = top.Object("bonuses");
    for (CurrencyType kind : kBonusKinds) {
        const std::string key(CurrencyTypeName(kind));
        const int32_t amount = bonuses.Required<int32_t>(key.c_str());
        // A box worth nothing would still place its tile and never be taken: a free building a level.
        if (amount <= 0) bonuses.Fail(key, "a box must grant more than 0");
        // The enum value is the index. The loop has no ticket entry, so that slot keeps the 0 the
        // array starts with.
        shop.bonuses[static_cast<size_t>(kind)] = amount;
    }
    bonuses.RejectUnknownKeys();
}

// Keeps the order of the file. Messages name an entry by its index: in food, wood, food the third
// fails as startBoxes[2], because the kinds accepted so far are searched before each push.
void ReadStartBoxes(ContentReader& top, ShopContent& shop) {
    const std::vector<std::string> names = top.Required<std::vector<std::string>>("startBoxes");
    if (names.empty()) top.Fail("startBoxes", "the start-bonus panel would offer nothing");
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string entry = "startBoxes[" + std::to_string(i) + "]";
        const std::optional<CurrencyType> type = CurrencyTypeFromName(names[i]);
        if (!type) top.Fail(entry, "unknown kind of box \"" + names[i] + "\"");
        if (*type == CurrencyType::ticket) top.Fail(entry, "a ticket is no start bonus");
        if (std::ranges::find(shop.startBoxes, *type) != shop.startBoxes.end())
            top.Fail(entry, "\"" + names[i] + "\" is offered twice");
        shop.startBoxes.push_back(*type);
    }
}

// The four ids go through one table of key and target, so they share the empty check. testMode is
// required, so the struct's default of true does not stand in for a missing value.
void ReadAdverts(ContentReader& top, ShopContent& shop) {
    ContentReader ads = top.Object("adverts");
    AdvertPlacements& p = shop.adverts;
    const std::pair<const char*, std::string*> ids[] = {{"androidGameId", &p.androidGameId},
                                                        {"iOSGameId", &p.iOSGameId},
                                                        {"androidAdUnitId", &p.androidAdUnitId},
                                                        {"iOSAdUnitId", &p.iOSAdUnitId}};
    for (const auto& [key, out] : ids) {
        *out = ads.Required<std::string>(key);
        if (out->empty()) ads.Fail(key, "must not be empty");
    }
    p.testMode = ads.Required<bool>("testMode");
    ads.RejectUnknownKeys();
}

std::vector<WheelSectorRecord> ReadWheel(ContentReader& wheels, const char* key) {
    std::vector<WheelSectorRecord> sectors;
    for (ContentReader& s : wheels.ObjectList(key, true)) {
        WheelSectorRecord sector;
        const std::string reward = s.Required<std::string>("reward");
        const std::optional<Reward> kind = RewardFromName(reward);
        if (!kind) s.Fail("reward", "unknown prize \"" + reward + "\"");
        sector.reward = *kind;
        sector.quantity = s.Required<int32_t>("quantity");
        if (sector.quantity <= 0) s.Fail("quantity", "a prize must be more than 0");
        sector.degree = s.Required<float>("degree");
        // With eight sectors the step is 45: 90 leaves remainder 0 and passes, 100 leaves 10 and
        // fails. 360 fails the range, being the same angle as 0, and the negated test also refuses
        // a NaN. Multiples of 45 are exact in a float, so no tolerance is needed here or in the
        // comparison below.
        const float step = 360.0f / ShopContent::kWheelSectors;
        if (!(sector.degree >= 0 && sector.degree < 360) || std::fmod(sector.degree, step) != 0)
            s.Fail("degree", "must be a sector's centre: 0, 45, ... 315");
        for (const WheelSectorRecord& other : sectors)
            if (other.degree == sector.degree) s.Fail("degree", "two sectors sit at the same angle");
        sector.icon = s.Required<std::string>("icon");
        s.RejectUnknownKeys();
        sectors.push_back(std::move(sector));
    }
    // Eight different multiples of 45 from 0 to 315 fill each place on the disc once, so this
    // count and the two angle checks together leave no gap.
    if (sectors.size() != ShopContent::kWheelSectors)
        wheels.Fail(key, "the disc has " + std::to_string(ShopContent::kWheelSectors) + " sectors, not " +
                             std::to_string(sectors.size()));
    return sectors;
}

}  // namespace

bool IsCounterBox(CurrencyType type) {
    return ToResourceType(type).has_value();
}

// A value outside the array gives 0. The cast turns a negative one into a huge index, which the
// same test catches.
int32_t ShopContent::Bonus(CurrencyType type) const {
    const auto i = static_cast<size_t>(type);
    return i < bonuses.size() ? bonuses[i] : 0;
}

// Null when the kind is not sold. The pointer leads into items, so it must not be kept across a
// change to that vector.
const ShopItemRecord* ShopContent::Item(CurrencyType type) const {
    for (const ShopItemRecord& item : items)
        if (item.currency == type) return &item;
    return nullptr;
}

ShopContentResult LoadShopContent(const std::filesystem::path& dir, const engine::Localization* text) {
    ShopContentResult result;
    try {
        ShopContent shop;
        const std::filesystem::path shopFile = dir / "shop.json";
        const engine::Json json = ParseContentFile(shopFile);
        ContentReader top(json, shopFile.string());
        for (ContentReader& r : top.ObjectList("items", true)) {
            ShopItemRecord item = ReadItem(r, text);
            if (shop.Item(item.currency))
                r.Fail("currency", "\"" + std::string(CurrencyTypeName(item.currency)) + "\" is sold twice");
            shop.items.push_back(std::move(item));
        }
        if (shop.items.empty()) top.Fail("items", "the shop would sell nothing");
        ReadBonuses(top, shop);
        ReadStartBoxes(top, shop);
        ReadAdverts(top, shop);
        top.RejectUnknownKeys();

        const std::filesystem::path wheelFile = dir / "wheels.json";
        const engine::Json wheelJson = ParseContentFile(wheelFile);
        ContentReader wheels(wheelJson, wheelFile.string());
        shop.menuWheel = ReadWheel(wheels, "menu");
        shop.gameWheel = ReadWheel(wheels, "game");
        wheels.RejectUnknownKeys();
        result.shop = std::move(shop);
    } catch (const ContentError& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace kemet
