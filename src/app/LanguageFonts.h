#pragma once
// The window's fonts follow the interface language: the pixel font for English alone, DejaVu Sans for
// the others, and the text already drawn is drawn again in the new font.
#include "engine/sdl/SdlPlatform.h"
#include "engine/services/Localization.h"

namespace kemet {

// Applies the current language now and on every change; returns the listener's id (remove it before
// the platform goes).
int FollowLanguage(engine::SdlPlatform& platform, engine::Localization& text);

}  // namespace kemet
