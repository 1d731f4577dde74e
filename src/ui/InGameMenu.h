#pragma once
// The game scene's menu bar: the pause panel (time stops), the encyclopedia panel with its two pages,
// the spin panel (one spin of the wheel a level, kept in its save), and quitting to the menu — saving
// the level, or after a victory clearing its save.
#include "engine/core/Component.h"
#include "engine/services/Audio.h"
#include "engine/ui/Render.h"

namespace engine {
class Button;
class Image;
class Object;
}  // namespace engine

namespace kemet {

class GameManager;
class SaveManager;
class SoundManager;

class InGameMenu : public engine::Component {
  public:
    static constexpr const char* kMenuSceneName = "MenuScene";

    engine::Object* menuPanel = nullptr;
    engine::Object* encyclopediaPanel = nullptr;
    engine::Object* buttonsPanel = nullptr;
    engine::Object* vfxCamera = nullptr;
    engine::Object* buildingsViewport = nullptr;
    engine::Object* disastersViewport = nullptr;
    engine::Object* disasterButton = nullptr;
    engine::Object* buildingsButton = nullptr;
    engine::Object* spinPanel = nullptr;
    engine::AudioClipPtr clickSound;
    engine::SpritePtr activeRadio;
    engine::SpritePtr disableRadio;
    engine::Button* spinButton = nullptr;
    engine::SpritePtr disableSpinButton;
    // Wired by the scene: the level's controller (its win screen, its click, its one spin), the save
    // manager leaving and spinning write through, and the sound manager the clicks play on.
    GameManager* game = nullptr;
    SaveManager* saves = nullptr;
    SoundManager* soundManager = nullptr;

    void OpenMenuPanel();
    void CloseMenuPanel();
    void OpenObjectivePanel();
    void CloseObjectivePanel();
    void OpenBuildingsViewport();
    void OpenDisastersViewport();
    // The spin button is off for good once the level's one spin is used (a continued level's too).
    void Start() override;
    void OpenSpinPanel();
    void CloseSpinPanel();
    // The spin panel's wheel granted its prize: the level's one spin is used, and saved with it.
    void SpinUsed();
    void QuitGame();
    // What leaving the level does to it: saves it, or after a victory removes both saves. False when
    // the save failed.
    bool SaveOnLeaving();

    // The menu closing without its click (the back key).
    void ResumeSilently();

  private:
    void DisableSpinButton();
    void Click();
    void SetCameraZ(float z);
    // A quit whose save failed stays in the level once, so the player sees the failure; the next
    // quit leaves all the same.
    bool leaveUnsaved_ = false;
};

}  // namespace kemet
