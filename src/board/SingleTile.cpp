#include "board/SingleTile.h"

#include <stdexcept>
#include <string>

#include "board/MapManager.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"

namespace kemet {

void SingleTile::Awake() {
    beingDestroyed = false;
    productionMultiplier = 1;
    // A hand-written description is looked up once, here. An empty key is left for the production
    // description, which the production rules write.
    if (!tileDescription.empty()) {
        if (const engine::Localization* loc = engine().services.localization)
            tileDescription = loc->Get(tileDescription);
    }
}

int32_t SingleTile::CalculateRangeProduction() {
    throw std::logic_error("CalculateRangeProduction is not implemented for tile " + tileName);
}

engine::Object* SingleTile::RevealEffect() {
    throw std::logic_error("RevealEffect is not implemented for tile " + tileName);
}

void SingleTile::DemolishTile() {
    throw std::logic_error("DemolishTile is not implemented for tile " + tileName);
}

void SingleTile::ExploreTile() {
    isExplored = true;
}

void SingleTile::SetCoordinates(int32_t x, int32_t y) {
    corX = x;
    corY = y;
}

void SingleTile::ShowFog(int32_t index, const std::string& sprite) {
    fogOfWarIndex = index;
    fogSprite = sprite;
}

void SingleTile::CreateFire() {
    MapManager* map = MapManager::current;
    const int32_t count = map ? ++map->disasterCount : 0;
    engine::Log::Info("New fire created, disaster count = " + std::to_string(count));
    isOnFire = true;
}

void SingleTile::CreatePlague() {
    MapManager* map = MapManager::current;
    const int32_t count = map ? ++map->disasterCount : 0;
    engine::Log::Info("New plague created, disaster count = " + std::to_string(count));
    isPlagued = true;
}

}  // namespace kemet
