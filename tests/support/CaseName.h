#pragma once
// A table case's description as a gtest case name: "a tiny dt" -> "ATinyDt" (letters and digits only,
// each word capitalised), so a parameterized case is listed by what it tries.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kemet::test {

inline std::string CamelCaseName(const char* words) {
    std::string name;
    bool upper = true;
    for (const char* p = words; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (!std::isalnum(ch)) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(ch)) : *p;
        upper = false;
    }
    return name;
}

// The name generator for a table whose cases carry their description in `name`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return CamelCaseName(info.param.name);
}

}  // namespace kemet::test
