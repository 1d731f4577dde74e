#include "WeekId.h"

namespace kemet::scores {

using namespace std::chrono;

namespace {

// Monday of ISO week 1: the week that holds 4 January.
sys_days isoWeekOneStart(year y) {
    const sys_days jan4{y / January / 4};
    const weekday wd{jan4};
    return jan4 - days{(wd.iso_encoding() - 1)};
}

}  // namespace

unsigned isoWeek(year_month_day date) {
    const sys_days d{date};
    // The Thursday of the date's week decides which ISO year the week belongs to.
    const sys_days thursday = d + days{4 - static_cast<int>(weekday{d}.iso_encoding())};
    const year isoYear = year_month_day{thursday}.year();
    return static_cast<unsigned>((d - isoWeekOneStart(isoYear)).count() / 7 + 1);
}

int weekIdOf(year_month_day date) {
    return static_cast<int>(isoWeek(date)) * 10000 + static_cast<int>(date.year());
}

}  // namespace kemet::scores
