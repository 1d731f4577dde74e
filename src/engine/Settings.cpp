#include "engine/Settings.h"

namespace engine {

ISettings::~ISettings() = default;

}  // namespace engine
