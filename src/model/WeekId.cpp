#include "model/WeekId.h"

#include <chrono>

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
    using namespace std::chrono;
    // 4 January is always in week 1; its week's Monday starts the count.
    const sys_days jan4{year{weekYear} / January / 4};
    const sys_days monday = jan4 - (weekday{jan4} - Monday) + weeks{week - 1};
    return WeekId(engine::DateTime::FromDay(monday + days{3}));
}

}  // namespace kemet
