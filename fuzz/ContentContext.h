#pragma once
// The context the content loaders check a file against, built once from the repository's content:
// the localization sheets, the tile catalogue and the scene settings.
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "engine/services/Localization.h"
#include "scenes/SceneSettings.h"
#include "scenes/TileContent.h"

namespace fuzz {

struct ContentContext {
    engine::Localization localization;
    std::unique_ptr<kemet::TileCatalogue> tiles;
    kemet::SceneSettings settings;
};

// Aborts when the shipped content itself does not load: every input would be refused for nothing.
inline const ContentContext& Content() {
    static const std::unique_ptr<ContentContext> context = [] {
        auto c = std::make_unique<ContentContext>();
        std::string error;
        if (!c->localization.LoadDirectory(ContentDir() / "localization", &error)) std::abort();
        kemet::TileContentResult tiles = kemet::LoadTileContent(ContentDir() / "tiles", &c->localization);
        if (!tiles) std::abort();
        c->tiles = std::move(tiles.catalogue);
        kemet::SceneSettingsResult settings =
            kemet::LoadSceneSettings(ContentDir() / "scene" / "game.json", *c->tiles, &c->localization);
        if (!settings) std::abort();
        c->settings = *settings.settings;
        return c;
    }();
    return *context;
}

}  // namespace fuzz
