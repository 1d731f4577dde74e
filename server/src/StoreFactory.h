#pragma once

#include <memory>
#include <string>

#include "Store.h"

namespace kemet::scores {

// "sqlite:PATH" or a "postgresql://" / "postgres://" connection URI. Throws StoreError.
std::unique_ptr<Store> openStore(const std::string& db, int connections);

}  // namespace kemet::scores
