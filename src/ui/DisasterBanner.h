#pragma once
// The one-line banner over the top of the map that names each disaster as it breaks out and where:
// "Fire at House (4, 7)". An outbreak the disaster engine strikes gets a line of its own, with the
// disaster's sound as it comes up; lines wait their turn and never stack. A spread from a burning,
// flooded or sick tile gets no line of its own: it is counted on the newest line of its kind. A tap
// selects the line's tile and brings up the next line. A tap meant for a line that has just gone by
// itself lands where it was: for a moment after, a tap there is swallowed instead of reaching the map.
#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"
#include "model/Disaster.h"
#include "play/DisasterAlerts.h"

namespace engine {
class Image;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class EventManager;
class SoundManager;
class MapManager;

class DisasterBanner : public engine::Component, public IDisasterAlerts {
  public:
    // How long a line stays, in frame time (a pause keeps it up): long enough to read it alone, shorter
    // while others wait, so a burst of outbreaks is told within a few seconds.
    static constexpr float kShowSeconds = 4;
    static constexpr float kShowSecondsWhileOthersWait = 2.5f;
    // Real seconds after a line goes by itself in which a tap in its place is swallowed: a finger on its
    // way to the banner as it vanished would otherwise land on the fog under it ("Too far").
    static constexpr float kTapGuardSeconds = 0.3f;

    engine::Object* plate = nullptr;  // shown while a line is up
    // An invisible cover over the plate's place that takes taps and does nothing; shown only for
    // kTapGuardSeconds after the banner went by itself (may be absent).
    engine::Object* tapGuard = nullptr;
    engine::Label* line = nullptr;
    engine::Image* icon = nullptr;
    engine::SpritePtr fireIcon, floodIcon, plagueIcon;
    engine::AudioClipPtr fireSound, floodSound, plagueSound;
    // Where a tap finds the tile again: it may have burnt down or drained since.
    MapManager* map = nullptr;
    // The disaster engine that tells this banner; it forgets the banner when the banner goes.
    EventManager* events = nullptr;
    SoundManager* soundManager = nullptr;

    void Start() override;
    void OnDestroy() override;
    void Update(float dt) override;

    void Outbreak(Disaster kind, const SingleTile& tile) override;
    void Spread(Disaster kind, const SingleTile& tile) override;
    void Tap();

    // The line on show ("" when none), what it names, and the lines waiting after it.
    const std::string& Text() const { return text_; }
    bool Showing() const { return !lines_.empty(); }
    Disaster ShownKind() const { return lines_.empty() ? Disaster::None : lines_.front().kind; }
    int32_t ShownX() const { return lines_.empty() ? -1 : lines_.front().x; }
    int32_t ShownY() const { return lines_.empty() ? -1 : lines_.front().y; }
    size_t Waiting() const { return lines_.empty() ? 0 : lines_.size() - 1; }
    bool Guarding() const { return guardLeft_ > 0; }

    // The tile's name as the name line shows it and its place as a player counts it on the map:
    // column from the left, row from the top, both from 1.
    static std::string Place(const std::string& name, int32_t x, int32_t y);

  private:
    struct Line {
        Disaster kind = Disaster::None;
        int32_t x = 0, y = 0;
        std::string place;
        int32_t spreads = 0;
    };

    std::string NameOf(const SingleTile& tile) const;
    std::string Compose(const Line& l) const;
    // Whether the line's tile still has its disaster: one put out while it waited is not told.
    bool StillRaging(const Line& l) const;
    void Show();
    void Next();
    void Hide();
    void Guard(bool on);
    void PlayFor(Disaster kind);

    std::deque<Line> lines_;  // the front one is on show
    float shownFor_ = 0;
    float guardLeft_ = 0;
    std::string text_;
};

}  // namespace kemet
