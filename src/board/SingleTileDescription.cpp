// The generated description of a tile: what it produces, how often, and what its neighbours add.
// Built from localized pieces, so each language reads its own words around the numbers.
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "board/SingleTile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"

namespace kemet {

namespace {

// Sacred ground, well, dam, wonder and apothecary have hand-written descriptions.
bool HasHandWrittenDescription(int32_t tileID) {
    return tileID == ToInt(TileType::Sacred) || tileID == ToInt(TileType::Well) ||
           tileID == ToInt(TileType::Dam) || tileID == ToInt(TileType::Wonder) ||
           tileID == ToInt(TileType::Apothecary);
}

// The shortest text that reads back as the same float: 3, 2.5, 3.3333333.
std::string ShortestForm(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return std::to_string(value);
    return std::string(buffer, end);
}

std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

class Pieces {
  public:
    explicit Pieces(const engine::Localization* loc) : loc_(loc) {}
    std::string operator()(std::string_view key) const {
        if (key.empty() || !loc_) return std::string(key);
        return loc_->Get(key);
    }

  private:
    const engine::Localization* loc_;
};

}  // namespace

std::string SingleTile::SetDescription() const {
    // Awake has already turned a hand-written key into its text.
    if (HasHandWrittenDescription(tileID) && awoken()) return tileDescription;
    return SetDescription(*this, gameObject ? engine().services.localization : nullptr);
}

std::string SingleTile::SetDescription(const TileRecord& tile, const engine::Localization* localization) {
    const Pieces L(localization);
    if (HasHandWrittenDescription(tile.tileID)) return L(tile.tileDescription);

    struct Entry {
        int32_t amount;
        const char* tag;
    };
    const Entry amounts[] = {
        {tile.populationProduction, "<sprite name=\"pop\">"},
        {tile.foodProduction, "<sprite name=\"food\">"},
        {tile.woodProduction, "<sprite name=\"wood\">"},
        {tile.stoneProduction, "<sprite name=\"stone\">"},
        {tile.goldProduction, "<sprite name=\"gold\">"},
        {tile.faithProduction, "<sprite name=\"faith\">"},
    };
    // Looked up only for a tile that makes something: most of a map makes nothing.
    std::string joinerText;
    auto joiner = [&]() -> const std::string& {
        if (joinerText.empty()) joinerText = " " + L("game.and") + " ";
        return joinerText;
    };
    std::string joined;
    std::string lastTag;
    for (const Entry& e : amounts) {
        if (e.amount <= 0) continue;
        if (!joined.empty()) joined += joiner();
        joined += std::to_string(e.amount) + " " + e.tag;
        lastTag = e.tag;
    }

    // A tile that makes nothing itself (a wheat field, a meadow) says what it is for instead of naming
    // an empty product; every shipped one has its text (TileDescriptionTest).
    if (joined.empty()) return tile.tileDescription.empty() ? std::string() : L(tile.tileDescription);

    const float months = tile.actionTimerMax / 3;
    std::string result;
    if (months > 1)
        result = L("game.produce") + " " + joined + " " + L("game.every") + " " + ShortestForm(months) + " " +
                 L("game.months");
    else
        result = L("game.produce") + " " + joined + " " + L("game.everyMonth");

    if (tile.rangeBonus < 1) return result;

    const std::string bonus = std::to_string(tile.rangeBonus);
    if (tile.tileID == ToInt(TileType::Sawmill) || tile.tileID == ToInt(TileType::Workshop)) {
        const std::vector<std::string> keys = SplitAtCommas(tile.rangeBonusTile);
        const std::string first = keys[0];
        const std::string second = keys.size() > 1 ? keys[1] : std::string();
        engine::Log::Info("orchad - " + first + " forest - " + second);
        result += "," + joiner() + "+" + bonus + " " + lastTag + " " + L("game.per") + " " + L(first) + " " +
                  L("game.or") + " " + L(second) + " " + L("game.withinRange");
        return result;
    }
    if (tile.tileID == ToInt(TileType::TaxOffice)) {
        std::vector<std::string> keys = SplitAtCommas(tile.rangeBonusTile);
        keys.resize(3);  // a missing key reads as empty rather than failing
        result += "," + joiner() + "+" + bonus + " " + lastTag + " " + L("game.per") + " " + L(keys[0]) +
                  ", " + L(keys[1]) + " " + L("game.or") + " " + L(keys[2]) + " " + L("game.withinRange");
        engine::Log::Info("Description set - " + result);
        return result;
    }
    result += "," + joiner() + "+" + bonus + " " + lastTag + " " + L("game.per") + " " +
              L(tile.rangeBonusTile) + " " + L("game.withinRange");
    return result;
}

}  // namespace kemet
