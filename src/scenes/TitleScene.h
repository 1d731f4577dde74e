#pragma once
// The title screen shown when the game starts and when a level is left: backdrop, name, the six
// resources, and quit. It is the menu scene until the main menu takes its place.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/services/Localization.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

inline constexpr const char* kTitleSceneName = "MenuScene";

// Registers the scene; `quit` is what its quit button does (the window closes).
// `extra` adds what the menu side needs besides its widgets (the save manager).
void RegisterTitleScene(engine::Engine& engine, const engine::SpriteLibrary& sprites,
                        const engine::Localization& text, std::function<void()> quit,
                        std::function<void(engine::Engine&)> extra = {});

}  // namespace kemet
