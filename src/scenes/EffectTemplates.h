#pragma once
// The templates of the game scene's effects: the floating "+N" label, flames on a burning tile, the
// plague's miasma, the splash of a flood, and the burst over an explored or built tile.
#include "engine/core/Engine.h"
#include "engine/ui/SpriteLibrary.h"

namespace kemet {

struct EffectTemplates {
    engine::Template resourceIndicator;
    engine::Template fire;
    engine::Template plague;
    engine::Template floodReveal;
    engine::Template burst;
};

EffectTemplates MakeEffectTemplates(const engine::SpriteLibrary& sprites);

}  // namespace kemet
