#include "quests/QuestManager.h"

#include <optional>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Tween.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "model/SettingsKeys.h"
#include "quests/SingleQuest.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"

namespace kemet {

QuestManager* QuestManager::current = nullptr;

void QuestManager::Awake() {
    current = this;
}

void QuestManager::OnDestroy() {
    // If a newer manager has already put itself into current in its Awake, the later destruction
    // of this one must not clear it.
    if (current == this) current = nullptr;
}

void QuestManager::Start() {
    GenerateQuest();
    QuestIndicator();
}

namespace {

// The sign is tested before the cast, as -1 cast to size_t would be a huge number. With a pool of
// 4, index 3 passes and 4 does not.
bool InPool(int32_t id, size_t size) {
    return id >= 0 && static_cast<size_t>(id) < size;
}

}  // namespace

std::vector<int32_t> QuestManager::Drawable(const std::vector<QuestEntry>& pool) const {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < pool.size(); ++i)
        if (!regionOpen || regionOpen(pool[i].firstLevel)) ids.push_back(static_cast<int32_t>(i));
    if (ids.empty() && !pool.empty()) {
        // Content promises a quest in a region open from the start; a store that says otherwise (an
        // edited file) still gets a quest.
        engine::Log::Warning("QuestManager: no quest of the pool is in a region the player can play");
        for (size_t i = 0; i < pool.size(); ++i)
            ids.push_back(static_cast<int32_t>(i));
    }
    return ids;
}

void QuestManager::ResetDrawn(const QuestEntry& entry) {
    engine::ISettings& store = *engine().services.settings;
    // This has to come before the claim key is overwritten below. Keys are named after the quest,
    // so drawing the same weekly quest again would erase a prize still owed; it is moved to a
    // separate count instead.
    if (settings::GetQuestClaim(store, entry.questName) == settings::kQuestPrizeOwed) {
        settings::Add(store, settings::weeklyPrizeOwed, 1);
        engine::Log::Info("The weekly prize still owed for " + entry.questName + " is kept for the wheel");
    }
    settings::SetQuestGoal(store, entry.questName, 0);
    settings::SetQuestClaim(store, entry.questName, settings::kQuestOpen);
    settings::Set(store, settings::newQuest, 1);
    engine::Log::Info("New quest");
}

void QuestManager::GenerateQuest() {
    engine::ISettings* store = engine().services.settings;
    const engine::IClock* clock = engine().services.clock;
    if (!store || !clock || dailyQuests.empty() || weeklyQuests.empty()) {
        engine::Log::Warning("QuestManager: no settings, clock or quest pools: no quests today");
        return;
    }
    const engine::DateTime now = clock->Now();
    bool drawn = false;
    // A draw resets its quest's claim and carries a prize still owed over to the wheel: cut half-way,
    // the prize would be owed twice, or the old claim flag would stand for the new quest. Opened by
    // the first draw: a start that draws nothing writes nothing.
    std::optional<engine::SettingsTransaction> draw;
    auto group = [&] {
        if (!draw) draw.emplace(store, "draw the quests");
    };

    // A quest drawn earlier today or this week stays, even one the player could no longer be given now
    // (a campaign reset since): it is not changed under the player's eyes. Only new draws look at the
    // player's regions; the stored id is still the index in the whole pool.
    const int32_t dailyId = settings::Get(*store, settings::dailyId);
    if (now.ToDdMmYyyy() == settings::Get(*store, settings::dailyDate) &&
        InPool(dailyId, dailyQuests.size())) {
        AddQuest(dailyId);
        engine::Log::Info("Existing quest");
    } else {
        const std::vector<int32_t> drawable = Drawable(dailyQuests);
        const int32_t id = drawable[engine().metaRandom().Range(0, static_cast<int32_t>(drawable.size()))];
        AddQuest(id);
        group();
        settings::Set(*store, settings::dailyDate, now.ToDdMmYyyy());
        settings::Set(*store, settings::dailyId, id);
        ResetDrawn(dailyQuests[id]);
        drawn = true;
    }

    // The week-year too: the same week number a year later is another week.
    const int32_t weeklyId = settings::Get(*store, settings::weeklyId);
    if (now.IsoWeek() == settings::Get(*store, settings::weeklyDate) &&
        now.IsoWeekYear() == settings::Get(*store, settings::weeklyYear) &&
        InPool(weeklyId, weeklyQuests.size())) {
        engine::Log::Info("Existing weekly quest");
        AddWeeklyQuest(weeklyId);
    } else {
        const std::vector<int32_t> drawable = Drawable(weeklyQuests);
        const int32_t id = drawable[engine().metaRandom().Range(0, static_cast<int32_t>(drawable.size()))];
        AddWeeklyQuest(id);
        group();
        settings::Set(*store, settings::weeklyDate, now.IsoWeek());
        settings::Set(*store, settings::weeklyYear, now.IsoWeekYear());
        settings::Set(*store, settings::weeklyId, id);
        ResetDrawn(weeklyQuests[id]);
        drawn = true;
    }

    if (draw && draw->ok() && !draw->Commit())
        engine::Log::Warning("QuestManager: the quests drawn could not be kept");
    if (dailyQuest) dailyQuest->RewardToClaim();
    if (weeklyQuest) weeklyQuest->RewardToClaim();
    if (drawn) QuestIndicator();
}

engine::Object* QuestManager::AddQuest(int32_t id) {
    if (!makeEntry || !InPool(id, dailyQuests.size())) return nullptr;
    dailyQuest = makeEntry(dailyQuests[id], false);
    return dailyQuest ? dailyQuest->gameObject : nullptr;
}

engine::Object* QuestManager::AddWeeklyQuest(int32_t id) {
    if (!makeEntry || !InPool(id, weeklyQuests.size())) return nullptr;
    weeklyQuest = makeEntry(weeklyQuests[id], true);
    return weeklyQuest ? weeklyQuest->gameObject : nullptr;
}

void QuestManager::QuestIndicator() {
    const engine::ISettings* store = engine().services.settings;
    const bool news = store && settings::Get(*store, settings::newQuest) == 1;
    if (questButton) questButton->sprite = news ? activeButton : inactiveButton;
    isActive = news;
    // Each call restarts the wait, so the first wiggle comes a full maxTimer after the latest
    // refresh.
    if (news) timer = maxTimer;
    if (dailyQuest) dailyQuest->DisplayQuest();
    if (weeklyQuest) weeklyQuest->DisplayQuest();
}

// Changes the sprite alone. isActive stays as it was, so this starts no wiggling, and the next
// QuestIndicator sets the sprite from the stored flag again.
void QuestManager::SetActiveIndicator() {
    if (questButton) questButton->sprite = activeButton;
}

void QuestManager::OpenWheel() {
    if (wheelObject) wheelObject->SetActive(true);
}

void QuestManager::CloseWheel() {
    if (wheelObject) wheelObject->SetActive(false);
    if (UserManager::current) UserManager::current->UpdateScarabCount();
    if (SoundManager::current && clickSound) SoundManager::current->Play(clickSound);
}

void QuestManager::Update(float dt) {
    if (!isActive) return;
    timer -= dt;
    if (timer >= 0) return;
    // Set anew rather than added to, so a frame of 10 seconds gives one wiggle and not three.
    timer = maxTimer;
    Wiggle();
}

void QuestManager::Wiggle() {
    engine::Object* button = questButton ? questButton->gameObject : nullptr;
    if (!button) return;
    engine::TweenManager& tweens = engine().tweens();
    const float tilt = engine().metaRandom().Value() < 0.5f ? 5.0f : -5.0f;
    // A nudge to the eye: its own few steps a second read as smooth and cost a third of the redraws.
    tweens.RotateZ(button, tilt, 0.2f).SetEase(engine::Ease::InQuad).SetRate(kWiggleRate);
    // The delay equals the length of the first tilt, so the button turns back as soon as it is
    // fully tilted. The scale does the same: up until 0.2 s, back to 1 at 0.55 s, well before the
    // next wiggle at the default maxTimer of 3.
    tweens.RotateZ(button, 0, 0.2f).SetDelay(0.2f).SetRate(kWiggleRate);
    tweens.Scale(button, {1.2f, 1.2f, 0}, 0.2f).SetEase(engine::Ease::InOutCubic).SetRate(kWiggleRate);
    tweens.Scale(button, {1, 1, 0}, 0.35f).SetDelay(0.2f).SetRate(kWiggleRate);
}

}  // namespace kemet
