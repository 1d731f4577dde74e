#pragma once
// The desktop's advert network and store review, set up from the options and the content: the films
// the adverts show (each region of the campaign on its map, and the weekly challenge) and their looks.
#include <memory>

#include "app/Options.h"
#include "desktop/LocalAdvertising.h"
#include "desktop/LocalStoreReview.h"

namespace engine {
class SpriteLibrary;
}

namespace kemet {

struct GameContent;

// The forced path of --ads ("fail", "skip", "complete"); None without the option.
LocalAdvertisingSettings::Forced ForcedAdvertPath(const Options& options);

std::unique_ptr<LocalAdvertising> MakeLocalAdvertising(const Options& options, const GameContent& content,
                                                       const engine::SpriteLibrary& sprites);
std::unique_ptr<LocalStoreReview> MakeLocalStoreReview(const Options& options,
                                                       const engine::SpriteLibrary& sprites);

}  // namespace kemet
