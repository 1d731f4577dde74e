#pragma once
// The leaderboard id of a challenge week: the ISO week number followed directly by the calendar year of
// the day, read as a number (ISO week 7 of 2026 gives 72026). Other clients and the server compute it the
// same way, so it stays exactly this.
//
// The year is the day's own calendar year, not the ISO week-numbering year: the days of one ISO week that
// straddle New Year carry two ids. 31 December 2026 is in ISO week 53 and gives 532026, 1 January 2027 is
// in the same week and gives 532027, so that week's players are split over two boards.
#include <cstdint>

#include "engine/core/DateTime.h"

namespace kemet {

int32_t WeekId(const engine::DateTime& day);
// The id of an ISO week known only by its number and week-year (a continued challenge save): the id
// of its Thursday, the day that is always in the week-year.
int32_t WeekIdOfIsoWeek(int32_t week, int32_t weekYear);

}  // namespace kemet
