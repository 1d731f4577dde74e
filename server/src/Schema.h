#pragma once

#include <string_view>
#include <vector>

namespace kemet::scores {

// SQL shared by SQLite and PostgreSQL: $N parameters work in both.
namespace sql {

extern const std::string_view kCreateVersionTable;
extern const std::string_view kSelectVersion;
extern const std::string_view kInsertVersion;
extern const std::string_view kSubmit;
extern const std::string_view kTop;
extern const std::string_view kPositions;

// Migration N (1-based) is migrations()[N-1]; each entry is a list of statements.
const std::vector<std::vector<std::string_view>>& migrations();

}  // namespace sql

}  // namespace kemet::scores
