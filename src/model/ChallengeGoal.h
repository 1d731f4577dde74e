#pragma once
// The kind of the weekly challenge's goal. Gold comes before faith here, the other way round from
// ResourceType: convert between the two by name, never by number.
#include <cstdint>

namespace kemet {

enum class ChallengeGoal : int32_t {
    population = 0,
    food = 1,
    wood = 2,
    stone = 3,
    gold = 4,
    faith = 5,
};

}  // namespace kemet
