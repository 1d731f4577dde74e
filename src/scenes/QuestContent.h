#pragma once
// The quest pools of content/quests/quests.json (format: content/quests/README.md): the daily and the
// weekly quests the menu draws from, the targets of the tutorial steps and the quest button's wiggle.
// Checked whole; a file with any fault is refused with the message.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "quests/QuestEntry.h"

namespace engine {
class Localization;
}

namespace kemet {

struct QuestContent {
    std::vector<QuestEntry> daily;
    std::vector<QuestEntry> weekly;
    // Explore, chop, slum, wheats, sawmill: the tutorial chain's targets in step order.
    std::array<int32_t, 5> tutorialTargets{};
    float wiggleSeconds = 3;
};

struct QuestContentResult {
    std::optional<QuestContent> quests;
    std::string error;
    explicit operator bool() const { return quests.has_value(); }
};

QuestContentResult LoadQuestFile(const std::filesystem::path& file, const engine::Localization* text);

}  // namespace kemet
