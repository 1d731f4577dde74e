#pragma once
// The menu's daily and weekly quests: one drawn per local day and one per ISO week from the content's
// two pools, kept in the stored settings, and the quest button that lights and wiggles when something
// new can be seen or claimed.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"
#include "quests/QuestEntry.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace kemet {

class SingleQuest;

class QuestManager : public engine::Component {
  public:
    // Steps a second of the quest scroll's wiggle.
    static constexpr float kWiggleRate = 24;
    static QuestManager* current;

    std::vector<QuestEntry> dailyQuests;
    std::vector<QuestEntry> weeklyQuests;
    engine::Object* wheelObject = nullptr;  // the spin wheel that pays a weekly quest; absent without one
    engine::Object* questHolder = nullptr;
    engine::Image* questButton = nullptr;
    engine::SpritePtr activeButton, inactiveButton;
    SingleQuest* weeklyQuest = nullptr;
    SingleQuest* dailyQuest = nullptr;
    bool isActive = false;
    float timer = 0;
    float maxTimer = 3;
    engine::AudioClipPtr clickSound;

    // Wired by the scene: makes a live entry of a pool entry under questHolder.
    std::function<SingleQuest*(const QuestEntry& entry, bool weekly)> makeEntry;
    // Wired by the scene: whether the player can play the campaign region of a level id now (available
    // and owned, from the stored progress). A new quest is drawn only among those whose first region
    // the player can play; without it, among them all.
    std::function<bool(int32_t levelID)> regionOpen;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void GenerateQuest();
    engine::Object* AddQuest(int32_t id);
    engine::Object* AddWeeklyQuest(int32_t id);
    void QuestIndicator();
    void SetActiveIndicator();
    void OpenWheel();
    void CloseWheel();
    bool HasWheel() const { return wheelObject != nullptr; }

    // The indices of the pool's quests the player can do now: those whose first region is open, or, when
    // none is, the whole pool.
    std::vector<int32_t> Drawable(const std::vector<QuestEntry>& pool) const;

  private:
    // A newly drawn quest starts from nothing and is news. (A stored index the pool no longer has,
    // after content shrank it, is drawn anew as on a new day.)
    void ResetDrawn(const QuestEntry& entry);
    void Wiggle();
};

}  // namespace kemet
