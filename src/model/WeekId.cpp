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

int32_t WeekIdOfIsoWeek(int32_t week, int32_t weekYear) {
    // 4 January is always in week 1; its week's Monday starts the count.
    const engine::DateTime jan4 = engine::DateTime::FromCivil(weekYear, 1, 4);
    const int isoDay = jan4.DayOfWeek() == 0 ? 7 : jan4.DayOfWeek();
    return WeekId(jan4.AddDays(1 - isoDay + 7 * (week - 1) + 3));
}

}  // namespace kemet
