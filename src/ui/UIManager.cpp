/*
 * Shows and hides the HUD's widgets to match the selected tile and the selected building, which
 * are read from the game manager on each call. HideTileActions is the common reset: the views for
 * a tile's actions, the buildings list and the demolition question start from it and then switch
 * on what they need, so anything shown before it is lost. The counters work apart from this and
 * are polled each frame. Show and SetText skip null widgets, so a scene may leave some unwired.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "board/MapManager.h"
#include "board/SingleBuild.h"
#include "board/SingleTile.h"
#include "board/TileTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "sound/SoundManager.h"
#include "ui/AffordableIndicator.h"
#include "ui/BuildEntry.h"
#include "ui/MultiLanguage.h"
#include "ui/ParticleEffect.h"
#include "ui/RefusalLine.h"
#include "ui/ScrollIndicator.h"

namespace kemet {

UIManager* UIManager::current = nullptr;

// --- particle effect ---

// --- lifecycle ---

namespace {

// Gives the icon name used in the label markup, or null for a currency without an icon, which
// callers must test for.
const char* TagOf(CurrencyType resource) {
    switch (resource) {
        case CurrencyType::population:
            return "pop";
        case CurrencyType::food:
            return "food";
        case CurrencyType::wood:
            return "wood";
        case CurrencyType::stone:
            return "stone";
        case CurrencyType::gold:
            return "gold";
        case CurrencyType::faith:
            return "faith";
        default:
            return nullptr;
    }
}

void SetText(engine::Label* label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void UIManager::Awake() {
    current = this;
}

void UIManager::Start() {
    // A tile selected before this component starts keeps its own buttons; only an empty selection
    // gets the greyed one.
    if (!Selected()) ShowIdleActions();
}

void UIManager::OnDestroy() {
    // Clears the pointer only while it is still this one, so a HUD that woke later is not
    // unregistered by the old one going away.
    if (current == this) current = nullptr;
}

void UIManager::Update(float) {
    UpdateStats();
}

SingleTile* UIManager::Selected() const {
    return game ? game->selectedTile : nullptr;
}

void UIManager::Click() {
    if (clickSound && soundManager) soundManager->Play(clickSound);
}

std::string UIManager::Localized(const std::string& key) const {
    const engine::Localization* loc = engine().services.localization;
    return engine::Localize(loc, key);
}

void UIManager::Show(engine::Object* o, bool show) {
    if (o) o->SetActive(show);
}

void UIManager::ShowIdleActions() {
    SetGreyed(buildButton, true);
    Show(buildButton, true);
}

// Changes only the button's greyed flag, never whether the object is active; an object without a
// Button is left alone.
void UIManager::SetGreyed(engine::Object* o, bool greyed) {
    if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->greyed = greyed;
}

void UIManager::BuildPressed() {
    // Greyed with nothing selected: the tap says what to do instead of doing nothing.
    if (!Selected()) {
        Refuse(buildButton, Refusal::Because(RefusalReason::NoTile));
        return;
    }
    DisplayAvailableBuildings();
}

// --- counters and the name line ---

void UIManager::UpdateStats() {
    const StatsManager* s = statsManager;
    if (!s) return;
    const int32_t now[6] = {s->population, s->food, s->wood, s->stone, s->gold, s->faith};
    // shownStats_ starts as six zeros, so without statsShown_ a game that opens with all counts at
    // 0 would compare equal and never write its labels.
    if (statsShown_ && std::equal(std::begin(now), std::end(now), std::begin(shownStats_))) return;
    statsShown_ = true;
    std::copy(std::begin(now), std::end(now), std::begin(shownStats_));
    SetText(populationText, std::to_string(s->population));
    SetText(foodText, std::to_string(s->food));
    SetText(woodText, std::to_string(s->wood));
    SetText(stoneText, std::to_string(s->stone));
    SetText(goldText, std::to_string(s->gold));
    SetText(faithText, std::to_string(s->faith));
}

// The tile name, the building title and the time give way to each other: showing the name hides
// the other two, and LeaveSelectedTile brings the time back.
void UIManager::DisplayTileName(const std::string& n) {
    SetText(tileName, n);
    Show(tileNameGO, true);
    Show(buildingGO, false);
    Show(timeGO, false);
}

// --- the selected tile's actions ---

void UIManager::DisplayTileActions() {
    // The reset must come first, since it switches off the very buttons set below. It also drops
    // the highlight and the tile range, which callers restore if they want them.
    HideTileActions();
    HideIncreaseIndicators();
    Show(backButton, true);
    // ShowIdleActions greys this same button while nothing is selected, so it has to be made live
    // again for a tile.
    SetGreyed(buildButton, false);
    const SingleTile* t = Selected();
    if (!t) return;
    const bool explored = t->isExplored;
    const bool fire = t->isOnFire;
    const MapManager* map = mapManager;
    // Fire blocks every action but discovering, extinguishing and curing. An explored burning tile
    // that is also chopable shows extinguish and not chop; once the fire is out, chop returns at
    // the next call.
    Show(demolishButton, t->isBuild && t->isDestructable && !fire);
    Show(buildButton, !t->isBuild && explored && !t->allowedBuildings.empty() && !fire);
    // The one action that needs an unexplored tile; without a map to ask, it stays hidden.
    Show(discoverButton, !explored && map && map->CanBeExplored(t->corX, t->corY));
    Show(chopButton, t->isChopable && explored && !fire);
    Show(recruitButton, t->isRecruitable && explored && !fire);
    Show(harvestButton, t->isHarvestable && explored && !fire);
    Show(butcherButton, t->isButcherable && explored && !fire);
    // Plague blocks upgrading as well as fire does, while the other actions ignore it.
    Show(upgradeButton, t->isUpgradable && !fire && !t->isPlagued);
    Show(extinguishButton, fire && explored);
    Show(cureButton, t->isPlagued && explored);
    // These six follow what the tile itself yields; DisplaySelectedBulding reuses the same icons
    // for what a building would yield.
    Show(increasePopIndicator, t->populationProduction > 0 && explored);
    Show(increaseFoodIndicator, t->foodProduction > 0 && explored);
    Show(increaseWoodIndicator, t->woodProduction > 0 && explored);
    Show(increaseStoneIndicator, t->stoneProduction > 0 && explored);
    Show(increaseGoldIndicator, t->goldProduction > 0 && explored);
    Show(increaseFaithIndicator, t->faithProduction > 0 && explored);
}

// --- production bars ---

void UIManager::DisplayResourceIndicator() {
    const SingleTile* t = Selected();
    // Only switches bars on. HideTileActions is what takes them off, so this has to run after it.
    if (!t || !t->isBuild || !t->isProducing) return;
    Show(addResourceIndicator, true);
    if (t->multipleProduction) Show(addResourceIndicatorAdditional, true);
}

std::string UIManager::IndicatorText(CurrencyType resource, int32_t increment) {
    std::string text = "+" + std::to_string(increment);
    if (const char* tag = TagOf(resource)) text += std::string(" <sprite name=\"") + tag + "\">";
    return text;
}

namespace {

// A cycle without a length is always due: a full bar rather than a division by zero.
float Fill(float time, float maxTime) {
    // The bar fills as `time` runs down to 0: with 3 left of 12 it stands at 1 - 3/12 = 0.75, and
    // at 0 it is full.
    return maxTime > 0 ? 1 - time / maxTime : 1;
}

}  // namespace

void UIManager::UpdateResrouceIndicator(float time, float maxTime, CurrencyType resource, int32_t increment) {
    if (resourceIndicatorSlider) resourceIndicatorSlider->fillAmount = Fill(time, maxTime);
    const std::string text = IndicatorText(resource, increment);
    SetText(resourceIndicatorText, text);
    // Redrawn every frame while a producer is selected: the line is written when it shows another
    // production or cycle.
    if (!barLogged_ || loggedBarText_ != text || loggedBarMaxTime_ != maxTime) {
        barLogged_ = true;
        loggedBarText_ = text;
        loggedBarMaxTime_ = maxTime;
        engine::Log::Info(text);
    }
}

void UIManager::UpdateResrouceIndicatorAdditional(float time, float maxTime, CurrencyType resource,
                                                  int32_t increment) {
    if (resourceIndicatorSliderAdditional)
        resourceIndicatorSliderAdditional->fillAmount = Fill(time, maxTime);
    SetText(resourceIndicatorTextAdditional, IndicatorText(resource, increment));
}

// --- tile description ---

void UIManager::OpenTileDescription() {
    const SingleTile* t = Selected();
    if (!t || !t->isExplored) return;
    // This brings the tile's normal view back, buttons included, so the buttons are hidden again
    // right after it and only the name, the bars and the production icons stay beside the
    // description.
    HideAvailableBuildings();
    HideActionButtons();
    Show(tileDescriptionPanel, true);
    SetText(tileDescriptionText, t->tileDescription);
    Click();
}

void UIManager::CloseDescription() {
    Show(tileDescriptionPanel, false);
    // Selects the tile anew instead of rebuilding its buttons here.
    if (SingleTile* t = Selected()) t->TileSelect();
    Click();
}

// --- buildings list ---

bool UIManager::IsOffered(const SingleBuild& build) const {
    const SingleTile* t = Selected();
    if (!t) return false;
    // A building that needs a certain neighbour is judged by the map alone: the level check below
    // is not reached, and without a map it is not offered.
    if (build.requieredTileType != TileType::None) {
        const MapManager* map = mapManager;
        return map && map->ValidateTypeOfAdjustedTiles(t->corX, t->corY, build.requieredTileType);
    }
    if (!build.buildingTile) return true;
    // A counter-measure is pointless in a level where its disaster never breaks out.
    const LevelTemplate* level = SceneTransferObject::LevelInPlay();
    // With no level in play, a default-built set of level data answers instead.
    return OffersBuilding(level ? static_cast<const LevelTemplateData&>(*level) : LevelTemplateData{},
                          static_cast<TileType>(build.buildingTile->tile.tileID));
}

void UIManager::DisplayAvailableBuildings() {
    HideTileActions();
    if (scrollIndicator) scrollIndicator->RestartPosition();
    SingleTile* t = Selected();
    // Set after the reset above, which removes the highlight.
    if (game && t) game->SetHighliteTile(t->transform());

    if (buildingsContainer) {
        // The first child is part of the list's frame; only the copies of earlier openings go.
        const std::vector<engine::Object*> children = buildingsContainer->children();
        // Walks a copy of the child list, so removing children cannot upset the loop; index 0 is
        // skipped to keep the frame.
        for (size_t i = 1; i < children.size(); ++i) {
            children[i]->SetActive(false);  // out of the layout now, gone at the end of the frame
            engine().Destroy(children[i]);
        }
        // The option in detail belonged to those copies.
        if (game) game->selectedBuild = nullptr;
        if (t) {
            if (!makeBuildEntry)
                engine::Log::Error("UIManager: no look for the buildings-list entries");
            else
                for (SingleBuild& build : t->allowedBuildings) {
                    // `build` refers to the element inside the tile's own list, not to a copy, so
                    // what the entry is built from is only valid as long as that list stays
                    // unchanged.
                    if (!IsOffered(build)) continue;
                    engine::Object* entry = makeBuildEntry(build, buildingsContainer);
                    if (!entry) continue;
                    HandToEntry(*entry);
                    // Clears any offset, turn or scale the factory left, before the scroll view
                    // lays out the row.
                    entry->transform.localPosition = {0, 0, 0};
                    entry->transform.rotationZ = 0;
                    entry->transform.localScale = {1, 1, 1};
                }
        }
        if (buildingsScroll) buildingsScroll->LayoutHorizontally(entrySpacing);
    }
    Show(tileNameGO, true);
    Show(buildingsPanel, true);
    Click();
}

// Serves as the way back to the tile's normal view from the list, the description and the
// demolition question alike.
void UIManager::HideAvailableBuildings() {
    HideTileActions();
    DisplayTileActions();
    // The name, the bars and the highlight were all switched off by the reset, so each is restored
    // after it.
    Show(tileNameGO, true);
    DisplayResourceIndicator();
    if (game) {
        if (const SingleTile* t = Selected()) game->SetHighliteTile(t->transform());
        game->RemoveTileRange();
    }
    Click();
}

void UIManager::HandToEntry(engine::Object& entry) {
    if (auto* e = entry.GetComponent<BuildEntry>()) {
        e->hud = this;
        e->game = game;
        e->statsManager = statsManager;
    }
    // An entry can hold several price indicators or none; each one found reads the same counts as
    // the HUD.
    std::vector<AffordableIndicator*> prices;
    entry.GetComponentsInChildren(prices);
    for (AffordableIndicator* price : prices)
        price->statsManager = statsManager;
}

std::string UIManager::CostLine(const SingleBuild& b) {
    // A throwaway indicator writes the line, so the text comes from the same cost code as the
    // building title's indicator. Costs go in as population, food, wood, stone, gold, faith in
    // both places, and a swap would put an amount under the wrong icon.
    AffordableIndicator price;
    price.ApplyCost(b.populationCost, b.foodCost, b.woodCost, b.stoneCost, b.goldCost, b.faithCost);
    return price.PriceLine(nullptr);
}

void UIManager::DisplaySelectedBulding() {
    const SingleBuild* b = game ? game->selectedBuild : nullptr;
    if (!b) return;
    Show(buildingGO, true);
    Show(tileNameGO, false);
    SetText(buildingName, Localized(b->buildingName));

    // The pixel font only has the English letters.
    const engine::Localization* loc = engine().services.localization;
    // Exactly one of the two description labels is shown, though both get the text. Without a
    // localization service the pixel one is used.
    const bool pixel = !loc || MultiLanguage::LanguageFont(loc->CurrentLanguage()) == engine::FontFace::Pixel;
    if (buildingDescription) Show(buildingDescription->gameObject, pixel);
    if (buildingDescriptionNonPixel) Show(buildingDescriptionNonPixel->gameObject, !pixel);
    SetText(buildingDescription, b->buildingDesc);
    SetText(buildingDescriptionNonPixel, b->buildingDesc);

    SetText(buildingCostText, CostLine(*b));
    if (buildingTitle)
        if (auto* indicator = buildingTitle->GetComponent<AffordableIndicator>()) {
            indicator->statsManager = statsManager;
            indicator->ApplyCost(b->populationCost, b->foodCost, b->woodCost, b->stoneCost, b->goldCost,
                                 b->faithCost);
        }

    HideIncreaseIndicators();
    // Now the icons describe the chosen building, no longer the tile it would stand on.
    Show(increasePopIndicator, b->producePopulation);
    Show(increaseFoodIndicator, b->produceFood);
    Show(increaseWoodIndicator, b->produceWood);
    Show(increaseStoneIndicator, b->produceStone);
    Show(increaseGoldIndicator, b->produceGold);
    Show(increaseFaithIndicator, b->produceFaith);

    // `game` needs no test here, since a non-null `b` can only have come from it. The old range
    // goes first, so the range of an option looked at earlier does not linger.
    game->RemoveTileRange();
    if (const SingleTile* t = Selected()) game->SetTileRange(t->transform(), b->rangeSize);
    Click();
}

// --- demolition ---

void UIManager::ShowDemolishVerification() {
    HideTileActions();
    const SingleTile* t = Selected();
    if (game && t) game->SetHighliteTile(t->transform());
    // The question borrows the tile name's label; CloseDemolishVerification writes the name back.
    // The reset hid that label's object, hence the Show below.
    SetText(tileName, Localized("game.demolishVerification"));
    Show(tileNameGO, true);
    Show(yesButtoon, true);
    Show(noButton, true);
    Click();
}

void UIManager::CloseDemolishVerification() {
    // Also removes the yes and no buttons, which HideActionButtons counts among the action
    // buttons.
    HideAvailableBuildings();
    if (const SingleTile* t = Selected()) SetText(tileName, Localized(t->tileName));
    Click();
}

// --- hiding ---

void UIManager::HideActionButtons() {
    // Every button that depends on the selection must be listed here, or it would stay on screen
    // after the tile is left.
    for (engine::Object* b :
         {backButton, buildButton, harvestButton, butcherButton, demolishButton, chopButton, discoverButton,
          upgradeButton, recruitButton, extinguishButton, yesButtoon, noButton, cureButton})
        Show(b, false);
}

// Leaves the selection itself and the time display alone; LeaveSelectedTile deals with those.
void UIManager::HideTileActions() {
    HideActionButtons();
    Show(tileNameGO, false);
    Show(addResourceIndicator, false);
    Show(addResourceIndicatorAdditional, false);
    Show(tileDescriptionPanel, false);
    Show(buildingGO, false);
    Show(buildingsPanel, false);
    HideIncreaseIndicators();
    if (game) {
        game->RemoveTileRange();
        game->RemoveHighliteTile();
    }
}

void UIManager::HideIncreaseIndicators() {
    for (engine::Object* o : {increasePopIndicator, increaseFoodIndicator, increaseWoodIndicator,
                              increaseStoneIndicator, increaseGoldIndicator, increaseFaithIndicator})
        Show(o, false);
}

void UIManager::LeaveSelectedTile() {
    if (game) {
        game->selectedTile = nullptr;
        game->selectedBuild = nullptr;  // it lived in the tile's build list
    }
    // The order matters: the reset hides the build button, and ShowIdleActions then puts it back
    // greyed.
    HideTileActions();
    ShowIdleActions();
    Show(timeGO, true);
    Click();
}

// --- feedback ---

void UIManager::PlayNoSound(engine::Object* animationObject) {
    // The sound does not depend on the object, so a refusal without a button to shake is still
    // heard.
    if (noSound && soundManager) soundManager->Play(noSound);
    if (!animationObject) return;
    engine::TweenManager& tweens = engine().tweens();
    // A second refusal restarts the shake from where the first left the button.
    tweens.Kill(animationObject);
    // The delays chain the three turns: to -3 until 0.15 s, to 3 until 0.35 s, and back to 0 by
    // 0.5 s. Changing one duration means shifting the delays after it.
    tweens.RotateZ(animationObject, -3, 0.15f);
    tweens.RotateZ(animationObject, 3, 0.2f).SetDelay(0.15f);
    tweens.RotateZ(animationObject, 0, 0.15f).SetDelay(0.35f);
}

// Shakes the button and gives the reason; Explain alone gives the reason without sound or shake.
void UIManager::Refuse(engine::Object* button, const Refusal& why) {
    PlayNoSound(button);
    Explain(button, why);
}

void UIManager::Explain(engine::Object* near, const Refusal& why) {
    if (refusalLine) refusalLine->Show(RefusalLine::Describe(why, engine().services.localization), near);
}

void UIManager::PlayParticleEffect(engine::Object* t) {
    if (!particleEffectObject || !t) return;
    // Copies the local position, so the effect lands on the target only if both parents share the
    // same coordinate space.
    particleEffectObject->transform.localPosition = t->transform.localPosition;
    if (auto* effect = particleEffectObject->GetComponent<ParticleEffect>())
        effect->Play();
    else
        particleEffectObject->SetActive(true);
}

void UIManager::SetWinScoreText(const std::string& text) {
    SetText(winScoreText, text);
}

}  // namespace kemet
