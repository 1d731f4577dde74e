#include "engine/ui/Render.h"

#include "engine/core/Utf8.h"

namespace engine {

float ApproxTextMeasurer::Width(std::string_view utf8, const TextStyle& style) {
    // Count code points, not bytes, so Czech and Russian measure like English; a soft hyphen is drawn
    // only at a break, as the "-" written there.
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const utf8::CodePoint cp = utf8::Decode(utf8, i);
        if (cp.value != 0xAD) ++count;
        i += cp.length;
    }
    return static_cast<float>(count) * style.size * 0.55f;
}

}  // namespace engine
