#pragma once
// Refusals as a failed expectation prints them: the reason and what is missing.
#include <ostream>

#include "model/CurrencyType.h"
#include "model/Refusal.h"

namespace kemet {

inline void PrintTo(const Refusal& r, std::ostream* os) {
    static const char* const kReasons[] = {"Shortfall", "FogOutOfReach", "NotRipe", "NotOffered", "NoTile"};
    *os << kReasons[static_cast<int>(r.reason)] << " {";
    for (const Shortfall& s : r.missing)
        *os << " " << s.amount << " " << CurrencyTypeName(s.resource);
    *os << " }";
}

}  // namespace kemet
