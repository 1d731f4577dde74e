#pragma once

#include <memory>
#include <string>

#include "Store.h"

namespace kemet::scores {

// "sqlite:PATH" or a "postgresql://" / "postgres://" connection URI. Throws StoreError.
// With `readDb` (PostgreSQL only), boards and positions are read from that replica.
std::unique_ptr<Store> openStore(const std::string& db, const std::string& readDb, int connections);

}  // namespace kemet::scores
