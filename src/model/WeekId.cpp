#include "model/WeekId.h"

namespace kemet {

int32_t WeekId(const engine::DateTime& day) {
    // The week's digits go in front of the year's, as the decimal texts are joined.
    const int64_t year = day.year;
    int64_t shift = 10;
    while (shift <= year)
        shift *= 10;
    return static_cast<int32_t>(day.IsoWeek() * shift + year);
}

}  // namespace kemet
