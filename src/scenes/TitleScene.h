#pragma once
// The title screen shown when the game starts: backdrop, name, the six resources, and quit.
#include <functional>

#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/SpriteLibrary.h"

namespace kemet {

inline constexpr const char* kTitleSceneName = "TitleScene";

// Registers the scene; `quit` is what its quit button does (the window closes).
void RegisterTitleScene(engine::Engine& engine, const engine::SpriteLibrary& sprites,
                        const engine::Localization& text, std::function<void()> quit);

}  // namespace kemet
