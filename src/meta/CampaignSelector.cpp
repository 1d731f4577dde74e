/*
 * Publishes the most recently awakened selector and finds level templates by id.
 */
#include "meta/CampaignSelector.h"

namespace kemet {

CampaignSelector* CampaignSelector::current = nullptr;

void CampaignSelector::Awake() {
    current = this;
}

void CampaignSelector::OnDestroy() {
    // An older selector destroyed late must not clear the pointer of its successor.
    if (current == this) current = nullptr;
}

LevelTemplate* CampaignSelector::Template(int32_t levelID) const {
    auto it = levels.find(levelID);
    return it == levels.end() ? nullptr : it->second;
}

}  // namespace kemet
