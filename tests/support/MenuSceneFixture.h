#pragma once
// The real menu scene (and the game scene it starts) built from the shipped content with in-memory
// services, for driving the menu's buttons without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "meta/CampaignManager.h"
#include "meta/SingleCampaign.h"
#include "scenes/MenuScene.h"
#include "scores/UserManager.h"
#include "sound/SoundManager.h"
#include "support/GameSceneFixture.h"
#include "ui/MenuManager.h"

namespace kemet::fixtures {

struct MenuSceneFixture : GameSceneFixture {
    bool quit = false;

    // streamingUrl: the week files come from "<url>/<week>.json" through the HTTP client, as on a page.
    explicit MenuSceneFixture(uint64_t seed = 2027, std::string streamingUrl = "", bool stories = false,
                              const std::filesystem::path& contentDir = kContentDir)
        : GameSceneFixture(seed, stories, contentDir) {
        MenuSceneHooks hooks;
        hooks.quit = [this] { quit = true; };
        hooks.streamingAssetsUrl = std::move(streamingUrl);
        RegisterMenuScene(e, *content, *levels, sprites, sounds, hooks);
        // The one sound manager of a run, as the app makes it.
        e.Build([this] { e.CreateObject("SoundManager")->AddComponent<SoundManager>(); });
    }

    // Loads the menu and runs its first frame (the components' start steps).
    void OpenMenu() {
        e.LoadSceneNow(kMenuSceneName);
        e.Step(0);
    }
    // The player's press of a visible button; false when there is none to press.
    bool Press(const std::string& name) {
        engine::Button* b = engine::EventSystem::FindButton(e, name);
        if (!b || !b->Press()) return false;
        e.Step(0);
        return true;
    }
    bool Showing(const std::string& name) const {
        engine::Object* o = e.Find(name, true);
        return o && o->activeInHierarchy();
    }
    std::string LabelText(const std::string& name) const {
        engine::Object* o = e.Find(name, true);
        auto* l = o ? o->GetComponent<engine::Label>() : nullptr;
        return l ? l->text : "<no label " + name + ">";
    }
    CampaignManager& campaign() const { return *CampaignManager::current; }
    MenuManager& menu() const { return *e.FindComponent<MenuManager>(true); }
    UserManager& user() const { return *UserManager::current; }
    SingleCampaign& Region(int32_t levelID) const { return *campaign().RegionOf(levelID); }
    // A new game of the region through the menu's own start, then the map finished.
    void StartFromMenu(int32_t levelID) {
        Region(levelID).SelectCampaign();
        menu().StartCampaign(kGameSceneName);
        e.Step(0);
        e.Step(0);
        e.Advance(0.15);
    }
};

}  // namespace kemet::fixtures
