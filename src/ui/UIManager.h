#pragma once
// The heads-up display of the game scene: the six counters, the tile name line, the action buttons of
// the selected tile, the buildings list with the building in detail, the production bars, the tile
// description panel and the demolition question. It owns no game state: it reads the game manager's
// selection and the stats manager's counters and calls the game operations, all handed in by the
// scene; the tiles, the game manager and the map call back into it through the three seams it
// implements.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/TileDisplay.h"
#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"
#include "model/CurrencyType.h"
#include "play/GameHooks.h"
#include "play/RefusalFeedback.h"

namespace engine {
class Image;
class Label;
class Object;
class ScrollView;
}  // namespace engine

namespace kemet {

class GameManager;
class MapManager;
class RefusalLine;
class ScrollIndicator;
class SingleTile;
class SoundManager;
class StatsManager;
struct SingleBuild;

class UIManager : public engine::Component, public ITileDisplay, public IGameHud, public IRefusalFeedback {
  public:
    static UIManager* current;

    // Wired by the scene: the controller whose selection is shown and whose operations the buttons
    // call, the counts the counters show, the board that says what a fog cell or a neighbour allows,
    // and the sound manager the clicks play on.
    GameManager* game = nullptr;
    const StatsManager* statsManager = nullptr;
    const MapManager* mapManager = nullptr;
    SoundManager* soundManager = nullptr;

    ScrollIndicator* scrollIndicator = nullptr;
    engine::Label* populationText = nullptr;
    engine::Label* foodText = nullptr;
    engine::Label* goldText = nullptr;
    engine::Label* woodText = nullptr;
    engine::Label* stoneText = nullptr;
    engine::Label* faithText = nullptr;
    engine::Label* tileName = nullptr;
    engine::Label* buildingName = nullptr;
    engine::Label* buildingDescription = nullptr;
    engine::Label* buildingDescriptionNonPixel = nullptr;
    engine::Object* tileNameGO = nullptr;
    engine::Object* buildingGO = nullptr;
    engine::Object* addResourceIndicator = nullptr;
    engine::Object* buildingsPanel = nullptr;
    engine::Object* buildingsContainer = nullptr;
    engine::Object* backButton = nullptr;
    engine::Object* buildButton = nullptr;
    engine::Object* harvestButton = nullptr;
    engine::Object* butcherButton = nullptr;
    engine::Object* demolishButton = nullptr;
    engine::Object* chopButton = nullptr;
    engine::Object* discoverButton = nullptr;
    engine::Object* upgradeButton = nullptr;
    engine::Object* recruitButton = nullptr;
    engine::Object* extinguishButton = nullptr;
    engine::Object* yesButtoon = nullptr;
    engine::Object* noButton = nullptr;
    engine::Object* cureButton = nullptr;
    engine::Object* populationCostGO = nullptr;
    engine::Object* foodCostGO = nullptr;
    engine::Object* woodCostGO = nullptr;
    engine::Object* stoneCostGO = nullptr;
    engine::Object* goldCostGO = nullptr;
    engine::Object* faithCostGO = nullptr;
    engine::Label* buildingCostText = nullptr;
    engine::Object* upgradeTitle = nullptr;
    engine::Object* buildingTitle = nullptr;
    engine::Object* timeGO = nullptr;
    engine::Label* winScoreText = nullptr;
    engine::Label* rewardText = nullptr;
    engine::Object* increasePopIndicator = nullptr;
    engine::Object* increaseFoodIndicator = nullptr;
    engine::Object* increaseWoodIndicator = nullptr;
    engine::Object* increaseStoneIndicator = nullptr;
    engine::Object* increaseGoldIndicator = nullptr;
    engine::Object* increaseFaithIndicator = nullptr;
    engine::Object* particleEffectObject = nullptr;
    engine::Object* tileDescriptionPanel = nullptr;
    engine::Object* addResourceIndicatorAdditional = nullptr;
    engine::Image* resourceIndicatorSlider = nullptr;
    engine::Image* resourceIndicatorSliderAdditional = nullptr;
    engine::Label* resourceIndicatorText = nullptr;
    engine::Label* resourceIndicatorTextAdditional = nullptr;
    engine::Label* tileDescriptionText = nullptr;
    engine::AudioClipPtr clickSound;
    engine::AudioClipPtr noSound;
    // Says why beside a refused button; without it a refusal only shakes.
    RefusalLine* refusalLine = nullptr;

    // The look of one buildings-list entry, made under `parent` for an offered option (the scene's
    // layout); its object carries a BuildEntry. The list lays the entries out `entrySpacing` apart in
    // `buildingsScroll` when there is one.
    std::function<engine::Object*(SingleBuild& build, engine::Object* parent)> makeBuildEntry;
    engine::ScrollView* buildingsScroll = nullptr;
    float entrySpacing = 8;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // --- ITileDisplay ---
    void UpdateStats() override;
    void DisplayTileName(const std::string& n) override;
    void DisplayTileActions() override;
    void DisplayResourceIndicator() override;
    void UpdateResrouceIndicator(float time, float maxTime, CurrencyType resource,
                                 int32_t increment) override;
    void UpdateResrouceIndicatorAdditional(float time, float maxTime, CurrencyType resource,
                                           int32_t increment) override;
    void LeaveSelectedTile() override;

    void OpenTileDescription();
    void CloseDescription();
    void DisplayAvailableBuildings();
    // The Build button's tap: the list for the selected plain, or with nothing selected the reason why not.
    void BuildPressed();
    void HideAvailableBuildings();
    void DisplaySelectedBulding();
    void ShowDemolishVerification();
    void CloseDemolishVerification();
    void HideTileActions();
    void HideIncreaseIndicators();
    // Nothing selected: the build button greyed in its place, where a selected plain offers it.
    void ShowIdleActions();
    static void SetGreyed(engine::Object* o, bool greyed);
    void PlayNoSound(engine::Object* animationObject);
    void PlayParticleEffect(engine::Object* t) override;

    // --- IGameHud and IRefusalFeedback ---
    void OpenDemolishVerification() override { ShowDemolishVerification(); }
    void SetWinScoreText(const std::string& text) override;
    void Refuse(engine::Object* button, const Refusal& why) override;
    void Explain(engine::Object* near, const Refusal& why) override;

    // Whether the buildings list offers this option for the selected tile (the level's disasters and
    // the required neighbour).
    bool IsOffered(const SingleBuild& build) const;

    // "+", the increment and the resource's icon tag (none for a currency that is no resource).
    static std::string IndicatorText(CurrencyType resource, int32_t increment);
    // "-", amount and icon tag for each cost above 0, population to faith.
    static std::string CostLine(const SingleBuild& build);

  private:
    SingleTile* Selected() const;
    // What a new entry of the buildings list reads: this HUD, the controller and the counts.
    void HandToEntry(engine::Object& entry);
    void Click();
    std::string Localized(const std::string& key) const;
    // The action buttons only, without the rest of the tile's HUD.
    void HideActionButtons();
    static void Show(engine::Object* o, bool show);

    // The counts the six counters show, so a frame without a change writes no text.
    bool statsShown_ = false;
    int32_t shownStats_[6] = {};
    // What the main production bar last wrote to the log.
    bool barLogged_ = false;
    std::string loggedBarText_;
    float loggedBarMaxTime_ = 0;
};

}  // namespace kemet
