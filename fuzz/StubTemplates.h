#pragma once
// A registry with one bare template per kind: the record checks only ask whether a kind has one and
// which kind it stamps, so the real content is not needed.
#include <array>
#include <cstddef>

#include "board/TileManager.h"

namespace fuzz {

inline const kemet::TileTemplateDictionary& StubTemplates() {
    static std::array<kemet::TileTemplate, kemet::kTileKindCount> stubs;
    static const kemet::TileTemplateDictionary dictionary = [] {
        kemet::TileTemplateDictionary d;
        for (int32_t k = kemet::kFirstTileKind; k <= kemet::kLastTileKind; ++k) {
            kemet::TileTemplate& t = stubs[static_cast<std::size_t>(k - kemet::kFirstTileKind)];
            t.tile.tileType = static_cast<kemet::TileType>(k);
            d.Add(t.tile.tileType, &t);
        }
        return d;
    }();
    return dictionary;
}

}  // namespace fuzz
