#pragma once
// The risk gauge of one disaster kind: the percentage, a green, yellow or red fill, and a ten-second
// flicker that warns of the kind chosen to strike next. The heads-up display lays it out. Beside it,
// the on/off icon of a disaster kind.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Render.h"

namespace engine {
class Image;
class Label;
class Object;
}  // namespace engine

namespace kemet {

class DisasterManipulator : public engine::Component {
  public:
    // The flash colour of the warning.
    static constexpr engine::Color kWarningColor{180 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1};

    engine::Label* percentage = nullptr;
    engine::Image* smallFillIndicator = nullptr;
    engine::Image* bigFillIndicator = nullptr;
    engine::Image* indicatorButton = nullptr;
    engine::Object* bigIndicator = nullptr;
    engine::SpritePtr smallGreen;
    engine::SpritePtr smallYellow;
    engine::SpritePtr smallRed;
    engine::SpritePtr bigGreen;
    engine::SpritePtr bigYellow;
    engine::SpritePtr bigRed;
    bool isToggle = false;
    bool isFlickering = false;
    float flickTime = 0;
    float timeBetween = 0;
    float maxTimeBetween = 0;
    float wiggleTime = 0;

    // Runs on engine frame time: a dialogue (gameSpeed 0) does not stop the warning.
    void Update(float dt) override;

    // An open detail panel closes by itself after this long (engine frame time), so it never stays
    // over the map.
    static constexpr float kDetailOpenSeconds = 6;
    float detailTimeLeft = 0;

    // The line a gauge shows while its disaster is under way, "{0}" the tiles it holds
    // ("gauge.raging.fire"); without one the gauge shows the risk alone.
    std::string ragingKey;

    // Writes the gauge's text, fill and colour; asked every frame, it rewrites them only for another
    // risk or count. While tiles burn, flood or are sick (raging above 0) the gauge is full and red
    // and counts them: the risk of the next outbreak says nothing of the one under way.
    void DisplayRisk(int risk, int raging = 0);
    void IndicateDisaster();
    // Opens or closes the detail panel (bigIndicator); opening one closes the other gauges' panels
    // beside it, since they share the space under the gauge row.
    void ToggleRiskInfo();

  private:
    std::string RagingLine(int raging) const;
    void Wiggle();
    void UpdateFlicker(float dt);
    void SetDetailOpen(bool open);

    bool riskShown_ = false;
    int shownRisk_ = 0;
    int shownRaging_ = 0;
};

}  // namespace kemet
