#include "engine/ui/Render.h"

#include "engine/core/Utf8.h"

namespace engine {

float ApproxTextMeasurer::Width(std::string_view utf8, const TextStyle& style) {
    // Count code points, not bytes, so Czech and Russian measure like English.
    return static_cast<float>(utf8::Count(utf8)) * style.size * 0.55f;
}

}  // namespace engine
