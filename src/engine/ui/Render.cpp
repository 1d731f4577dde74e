#include "engine/ui/Render.h"

namespace engine {

float ApproxTextMeasurer::Width(std::string_view utf8, const TextStyle& style) {
    // Count code points, not bytes, so Czech and Russian measure like English.
    int points = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++points;
    return points * style.size * 0.55f;
}

}  // namespace engine
