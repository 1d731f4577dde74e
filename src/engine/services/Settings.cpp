/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "engine/services/Settings.h"

namespace engine {

ISettings::~ISettings() = default;

}  // namespace engine
