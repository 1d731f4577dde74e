#include "app/GameCommands.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/AppServices.h"
#include "app/ButtonReach.h"
#include "app/GameSession.h"
#include "app/HeadlessDriver.h"
#include "app/LanguageFonts.h"
#include "app/ScoresState.h"
#include "board/MapManager.h"
#include "board/SingleTile.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Localization.h"
#include "engine/services/SqliteSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRenderer.h"
#include "model/SaveData.h"
#include "model/SettingsKeys.h"
#include "persistence/SaveManager.h"
#include "play/DisasterManipulator.h"
#include "play/EventManager.h"
#include "play/GameManager.h"
#include "play/LevelTemplate.h"
#include "play/SceneTransferObject.h"
#include "play/StatsManager.h"
#include "play/TimeSystem.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "ui/DialogueManager.h"
#include "ui/DisasterBanner.h"
#include "ui/RefusalLine.h"

namespace kemet {

namespace {

using Json = HeadlessDriver::Json;

// A new scene loads at the end of a frame, starts in the next, and finishes its map 0.1 s later:
// replies come once the map is complete, as a player first sees it.
void SettleNewScene(engine::Engine& e) {
    // The two zero-length steps load and start the scene without spending game time. The 0.15 s
    // after them, about nine frames of a sixtieth, is enough to pass the 0.1 s the map needs.
    e.Step(0.0f);
    e.Step(0.0f);
    e.Advance(0.15, 1.0f / 60.0f);
}

// Without a time system the object comes back empty, so a reader can tell "no clock" from a clock
// at zero. The stats, goals and risks below do the same.
Json ClockState() {
    Json c = Json::object();
    if (TimeSystem* t = TimeSystem::current) {
        c["years"] = t->years;
        c["months"] = t->months;
        c["seconds"] = t->seconds;
        c["timeCyclesCount"] = t->timeCyclesCount;
    }
    return c;
}

Json StatsState() {
    Json s = Json::object();
    if (StatsManager* m = StatsManager::current) {
        s["population"] = m->population;
        s["food"] = m->food;
        s["wood"] = m->wood;
        s["stone"] = m->stone;
        s["gold"] = m->gold;
        s["faith"] = m->faith;
        s["villas"] = m->villas;
        s["explored"] = m->explored;
        s["choppedTrees"] = m->choppedTrees;
        s["slums"] = m->slums;
        s["wheats"] = m->wheats;
        s["sawmills"] = m->sawmills;
    }
    return s;
}

Json MapState() {
    Json m = Json::object();
    MapManager* map = MapManager::current;
    if (!map) return m;
    m["width"] = map->width;
    Json cells = Json::array();
    // Cells are listed column by column: cell (x, y) is entry x * height + y, so on a map 10 high,
    // cell (2, 3) is entry 23. The height is not sent; it is the number of cells divided by the
    // width.
    for (int32_t x = 0; x < map->width; ++x)
        for (int32_t y = 0; y < map->height; ++y) {
            SingleTile* t = map->TileAt(x, y);
            Json c;
            c["x"] = x;
            c["y"] = y;
            // A position without a tile still gets an entry, with id 0 and every flag false, so
            // the positions in the list do not shift.
            c["tileID"] = t ? t->tileID : 0;
            // originalTile is an object, not a tile, so its id has to come from the SingleTile
            // component on it. 0 means that nothing lies under this tile.
            SingleTile* under = t && t->originalTile ? t->originalTile->GetComponent<SingleTile>() : nullptr;
            c["original"] = under ? under->tileID : 0;
            c["explored"] = t && t->isExplored;
            c["fire"] = t && t->isOnFire;
            c["plague"] = t && t->isPlagued;
            c["timer"] = t ? t->actionTimer : 0.0f;
            cells.push_back(std::move(c));
        }
    m["cells"] = std::move(cells);
    return m;
}

// Whether any of a widget's rectangle lies on the canvas: a panel slid off-screen is not shown.
bool OnCanvas(const engine::Widget& w) {
    const engine::Affine2 m = w.gameObject->WorldMatrix();
    // A matrix that cannot be inverted has squashed the widget flat, for example by a scale of 0,
    // so there is nothing to see.
    if (!m.Invertible()) return false;
    // Touching the canvas with any part is enough: a panel halfway through its slide already
    // counts as shown.
    return engine::CanvasBounds(m, w.LocalRect())
        .Overlaps({0, 0, engine::kCanvasWidth, engine::kCanvasHeight});
}

// Labels and text fields shown on screen, by object name; a name several of them share ("Text" in
// every button) is told apart by the parent's: "SaveIndicator/Text".
Json LabelsState(engine::Engine& e) {
    std::vector<std::pair<const engine::Widget*, std::string>> shown;
    std::vector<engine::Label*> all;
    std::vector<engine::TextInput*> inputs;
    for (engine::Object* r : e.roots())
        if (r->activeInHierarchy()) {
            r->GetComponentsInChildren(all);
            r->GetComponentsInChildren(inputs);
        }
    // The check on the roots is not enough: a child can be inactive or disabled under an active
    // root, so each widget is tested again.
    for (engine::Label* l : all)
        if (l->gameObject->activeInHierarchy() && l->enabled && OnCanvas(*l)) shown.emplace_back(l, l->text);
    for (engine::TextInput* t : inputs)
        if (t->gameObject->activeInHierarchy() && t->enabled && OnCanvas(*t)) shown.emplace_back(t, t->text);
    // All names are counted before any key is made, since the first widget of a shared name must
    // already get its parent's name in front.
    std::map<std::string, int> uses;
    for (const auto& [w, text] : shown)
        ++uses[w->gameObject->name];
    Json labels = Json::object();
    for (const auto& [w, text] : shown) {
        std::string key = w->gameObject->name;
        // A name used once stays bare. With two widgets "Text" under "Play" and "Quit", the keys
        // are "Play/Text" and "Quit/Text".
        if (uses[key] > 1 && w->gameObject->parent()) key = w->gameObject->parent()->name + "/" + key;
        // Same parent name too (rows of a list): numbered in draw order.
        for (int n = 2; labels.contains(key); ++n)
            key = w->gameObject->parent()->name + "/" + w->gameObject->name + "#" + std::to_string(n);
        labels[key] = text;
    }
    return labels;
}

Json GoalsState() {
    Json g = Json::object();
    if (GameManager* m = GameManager::current) {
        g["foodGoal"] = m->foodGoal;
        g["villasGoal"] = m->villasGoal;
        g["goldGoal"] = m->goldGoal;
        g["faithGoal"] = m->faithGoal;
        g["stoneGoal"] = m->stoneGoal;
        g["popGoal"] = m->popGoal;
        g["woodGoal"] = m->woodGoal;
        g["objectiveWonderTiles"] = m->objectiveWonderTiles;
        g["currentWonderTiles"] = m->currentWonderTiles;
    }
    return g;
}

Json RisksState() {
    Json r = Json::object();
    if (EventManager* m = EventManager::current) {
        r["fire"] = m->fireRisk;
        r["flood"] = m->floodRisk;
        r["plague"] = m->plagueRisk;
    }
    return r;
}

// The disasters under way, tiles by kind, and what each gauge reads ("13%", "Sick: 2").
Json RagingState() {
    Json r = Json::object();
    if (EventManager* m = EventManager::current) {
        r["fire"] = m->fireRaging;
        r["flood"] = m->floodRaging;
        r["plague"] = m->plagueRaging;
    }
    return r;
}

Json GaugesState() {
    Json g = Json::object();
    EventManager* m = EventManager::current;
    if (!m) return g;
    auto read = [&g](const char* kind, const DisasterManipulator* gauge) {
        // A gauge that is absent, has no label or is hidden gets no key at all, so a missing key
        // means "not on show" and not "reads zero".
        if (gauge && gauge->percentage && gauge->gameObject->activeInHierarchy())
            g[kind] = gauge->percentage->text;
    };
    read("fire", m->fireManipulator);
    read("flood", m->floodManipulator);
    read("plague", m->plagueManipulator);
    return g;
}

// The dialogue on show: its id, the index of its line and the text typed so far; null when none is.
Json DialogueState(engine::Engine& e) {
    const DialogueManager* dm = e.FindComponent<DialogueManager>(true);
    // A manager can exist with no dialogue running; its empty id tells the two apart.
    if (!dm || dm->dialogueId().empty()) return nullptr;
    Json d = Json::object();
    d["id"] = dm->dialogueId();
    d["line"] = dm->dialogueCount;
    d["text"] = dm->shownText();
    return d;
}

// The disaster banner's line on show, the disaster it names, its cell (as "tap" takes it) and the lines
// waiting after it; null when no line is up.
Json BannerState(engine::Engine& e) {
    const DisasterBanner* b = e.FindComponent<DisasterBanner>(true);
    if (!b || !b->Showing()) return nullptr;
    const Disaster kind = b->ShownKind();
    Json j = Json::object();
    j["text"] = b->Text();
    // Anything other than fire and flood is reported as plague, so a new kind of disaster needs a
    // case of its own here.
    j["kind"] = kind == Disaster::Fire ? "fire" : kind == Disaster::Flood ? "flood" : "plague";
    j["x"] = b->ShownX();
    j["y"] = b->ShownY();
    j["waiting"] = b->Waiting();
    return j;
}

// What the player owns: scarabs, tickets and the boxes by kind, as stored.
Json WalletState(const engine::ISettings& store) {
    Json w = Json::object();
    w["scarabs"] = settings::Get(store, settings::scarabCount);
    w["tickets"] = settings::GetCurrencyCount(store, CurrencyType::ticket);
    Json boxes = Json::object();
    for (CurrencyType kind : kCurrencyTypes)
        if (kind != CurrencyType::ticket)
            boxes[std::string(CurrencyTypeName(kind))] = settings::GetCurrencyCount(store, kind);
    w["boxes"] = std::move(boxes);
    return w;
}

// Names of the buttons a player could press now, in draw order: interactable, and where a tap reaches
// them (on the screen, not under another panel).
Json ButtonsState(engine::Engine& e) {
    Json names = Json::array();
    LayOutForTaps(e);
    std::vector<engine::Button*> all;
    for (engine::Object* r : e.roots())
        if (r->activeInHierarchy()) r->GetComponentsInChildren(all);
    for (engine::Button* b : all)
        // Map cells are tapped with "tap", not listed one by one.
        if (b->IsInteractable() && !b->gameObject->GetComponent<SingleTile>() && WhatBlocks(e, *b).empty())
            names.push_back(b->gameObject->name);
    return names;
}

// The level in play as the driver names it: its id, or null outside a level.
Json LevelState(engine::Engine& e) {
    const LevelTemplate* level =
        e.sceneName() == kGameSceneName ? SceneTransferObject::LevelInPlay() : nullptr;
    return level ? Json(level->levelID) : Json(nullptr);
}

// --- the commands, one function each ---

std::string StartCommand(GameSession& session, const Json& req, Json& reply) {
    int level = 0;
    if (auto err = HeadlessDriver::IntField(req, "level", level); !err.empty()) return err;
    std::string error;
    if (!session.StartCampaignLevel(level, &error)) return error;
    SettleNewScene(session.engine());
    reply["level"] = level;
    return "";
}

std::string ChallengeCommand(GameSession& session, Json& reply) {
    std::string error;
    if (!session.StartChallenge(&error)) return error;
    SettleNewScene(session.engine());
    reply["level"] = SaveManager::kChallengeLevelID;
    return "";
}

std::string ContinueCommand(GameSession& session, const Json& req, Json& reply) {
    auto it = req.find("challenge");
    if (it != req.end() && !it->is_boolean()) return "\"challenge\" must be true or false";
    const bool challenge = it != req.end() && it->get<bool>();
    std::string error;
    if (!(challenge ? session.ContinueChallenge(&error) : session.ContinueCampaign(&error))) return error;
    SettleNewScene(session.engine());
    reply["level"] = LevelState(session.engine());
    return "";
}

// The game's own state: the level in play with its clock, counts, board, goals and disasters.
void PlayState(engine::Engine& e, Json& reply) {
    const bool inGame = e.sceneName() == kGameSceneName;
    reply["clock"] = inGame ? ClockState() : Json::object();
    reply["stats"] = inGame ? StatsState() : Json::object();
    reply["labels"] = LabelsState(e);
    // The line saying why the last action was refused, while it is on screen.
    const RefusalLine* refusal = inGame ? e.FindComponent<RefusalLine>() : nullptr;
    reply["refusal"] = refusal && refusal->shown() ? Json(refusal->shownText()) : Json(nullptr);
    reply["disasterCount"] = inGame && MapManager::current ? MapManager::current->disasterCount : 0;
    GameManager* gm = inGame ? GameManager::current : nullptr;
    SingleTile* sel = gm ? gm->selectedTile : nullptr;
    reply["selected"] = sel ? Json::array({sel->corX, sel->corY}) : Json(nullptr);
    reply["buttons"] = ButtonsState(e);
    reply["risks"] = inGame ? RisksState() : Json::object();
    reply["raging"] = inGame ? RagingState() : Json::object();
    reply["gauges"] = inGame ? GaugesState() : Json::object();
    reply["goals"] = inGame ? GoalsState() : Json::object();
    reply["isCompleted"] = gm ? gm->isCompleted : false;
    reply["gameSpeed"] = gm ? gm->gameSpeed : 1.0f;
    reply["dialogue"] = inGame ? DialogueState(e) : Json(nullptr);
    reply["banner"] = inGame ? BannerState(e) : Json(nullptr);
}

std::string StateCommand(GameSession& session, Json& reply) {
    engine::Engine& e = session.engine();
    const bool inGame = e.sceneName() == kGameSceneName;
    reply["scene"] = inGame ? "game" : "menu";
    reply["level"] = LevelState(e);
    PlayState(e, reply);
    reply["timeScale"] = e.time.timeScale;
    reply["frame"] = e.time.frameCount;
    reply["unscaledTime"] = e.time.unscaledTime;
    reply["map"] = inGame ? MapState() : Json::object();
    reply["language"] = session.services().localization().CurrentLanguage();
    reply["wallet"] = WalletState(session.services().settings());
    reply["scores"] = ScoresState(e);
    // The ISO week of the challenge in play (the one it was started in), null outside one.
    const SceneTransferObject* transfer = SceneTransferObject::current;
    reply["challengeWeek"] = inGame && transfer && transfer->isChallenge && transfer->challengeWeek > 0
                                 ? Json(transfer->challengeWeek)
                                 : Json(nullptr);
    return "";
}

std::string TapCommand(engine::Engine& e, const Json& req, Json& reply) {
    // {"banner": true} taps the disaster banner, as a finger on its line would.
    if (auto it = req.find("banner"); it != req.end()) {
        if (!it->is_boolean() || !it->get<bool>()) return "\"banner\" must be true";
        engine::Button* b = engine::EventSystem::FindButton(e, "DisasterBanner");
        if (!b || !b->Press()) return "no disaster banner on screen";
        reply["banner"] = true;
        return "";
    }
    int cx = 0, cy = 0;
    if (auto err = HeadlessDriver::IntField(req, "x", cx); !err.empty()) return err;
    if (auto err = HeadlessDriver::IntField(req, "y", cy); !err.empty()) return err;
    MapManager* map = e.sceneName() == kGameSceneName ? MapManager::current : nullptr;
    if (!map) return "no map: start a level first";
    if (cx < 0 || cy < 0 || cx >= map->width || cy >= map->height)
        return "cell (" + std::to_string(cx) + ", " + std::to_string(cy) + ") is outside the map";
    SingleTile* tile = map->TileAt(cx, cy);
    engine::Button* button = tile ? tile->gameObject->GetComponent<engine::Button>() : nullptr;
    // The tile's own button, as a finger on it would press it.
    if (!button || !button->Press()) return "the tile cannot be tapped now";
    reply["x"] = cx;
    reply["y"] = cy;
    return "";
}

std::string PressCommand(engine::Engine& e, const Json& req, Json& reply) {
    auto it = req.find("button");
    if (it == req.end() || !it->is_string()) return "missing \"button\"";
    const std::string name = it->get<std::string>();
    // As a finger presses it: the first of that name that a tap reaches where it is drawn.
    std::string why;
    engine::Button* b = ReachableButton(e, name, &why);
    if (!b) return why;
    if (!b->Press()) return "no visible, interactable button \"" + name + "\"";
    reply["button"] = name;
    return "";
}

// The phone's back key (Escape on the desktop), read by the next frame, which runs at once and takes no
// game time.
std::string BackCommand(engine::Engine& e) {
    e.PushInput(engine::InputEvent::KeyPress(engine::Key::Back));
    e.Step(0);
    return "";
}

// Typing on the phone's keyboard: into the text field that has the focus.
std::string TypeCommand(engine::Engine& e, const Json& req, Json& reply) {
    auto it = req.find("text");
    if (it == req.end() || !it->is_string()) return "missing \"text\"";
    std::vector<engine::TextInput*> inputs;
    for (engine::Object* r : e.roots())
        if (r->activeInHierarchy()) r->GetComponentsInChildren(inputs);
    for (engine::TextInput* t : inputs) {
        if (!t->isFocused() || !t->gameObject->activeInHierarchy()) continue;
        t->HandleText(it->get<std::string>());
        reply["input"] = t->gameObject->name;
        reply["text"] = t->text;
        return "";
    }
    return "no text field has the focus";
}

// The interface language, chosen as a flag of the settings panel chooses it: kept for the next start, the
// menu built again in it (here on the menu itself rather than on the settings panel). A level has no
// flags: its texts were fetched when it was built.
std::string LanguageCommand(GameSession& session, const Json& req, Json& reply) {
    engine::Engine& e = session.engine();
    auto it = req.find("name");
    if (it == req.end() || !it->is_string()) return "missing \"name\" (a language)";
    const std::string name = it->get<std::string>();
    engine::Localization& text = session.services().localization();
    const std::vector<std::string> known = text.Languages();
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        std::string list;
        for (const std::string& k : known)
            list += (list.empty() ? "" : ", ") + k;
        return "no language \"" + name + "\": the sheets have " + list;
    }
    if (e.sceneName() != kMenuSceneName) return "the language is chosen in the menu: quit the level first";
    text.SetLanguage(name);
    settings::Set(session.services().settings(), settings::language, name);
    e.LoadScene(kMenuSceneName);
    e.Step(0.0f);
    e.Step(0.0f);
    reply["language"] = text.CurrentLanguage();
    return "";
}

std::string SettingCommand(GameSession& session, const Json& req, Json& reply) {
    auto it = req.find("key");
    if (it == req.end() || !it->is_string()) return "missing \"key\"";
    const std::string key = it->get<std::string>();
    engine::ISettings& s = session.services().settings();
    reply["key"] = key;
    if (!s.HasKey(key)) {
        reply["value"] = nullptr;
        return "";
    }
    // The store keeps one type per key and a reader of another type gets its default, so a reader
    // whose two different defaults both lose has found the key's type.
    if (s.GetInt(key, 1) == s.GetInt(key, 2)) {
        reply["type"] = "int";
        reply["value"] = s.GetInt(key);
    } else if (s.GetFloat(key, 1.0f) == s.GetFloat(key, 2.0f)) {
        reply["type"] = "float";
        reply["value"] = s.GetFloat(key);
    } else {
        reply["type"] = "string";
        reply["value"] = s.GetString(key);
    }
    return "";
}

// The kill trials' fault: the process dies by SIGKILL right before its n-th write to settings.db from
// now (a Set or a Delete, inside a transaction or not, or a transaction's commit), as a phone kills an
// app, so what the file holds afterwards is what a kill at that moment leaves.
std::string KillBeforeWriteCommand(GameSession& session, const Json& req, Json& reply) {
    int n = 0;
    if (std::string error = HeadlessDriver::IntField(req, "n", n); !error.empty()) return error;
    if (n < 1) return "\"n\" must be 1 or more";
    auto left = std::make_shared<int>(n);
    session.services().sqliteSettings().beforeWrite = [left] {
        if (--*left == 0) std::raise(SIGKILL);
    };
    reply["n"] = n;
    return "";
}

// Drawn by SDL's offscreen driver: the headless mode never opens a window. Its fonts follow the
// language as the window's do.
struct OffscreenView {
    std::unique_ptr<engine::SdlPlatform> platform;
    engine::Localization* text = nullptr;
    int listener = 0;
    ~OffscreenView() {
        if (text) text->RemoveLanguageListener(listener);
    }
    explicit operator bool() const { return platform != nullptr; }
    engine::SdlPlatform* operator->() const { return platform.get(); }

    // Made at the first screenshot; false, with the reason, when SDL cannot make it.
    bool Open(GameSession& session, std::string* why) {
        if (platform) return true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::PlatformOptions po;
        po.windowWidth = 540;
        po.windowHeight = 960;
        po.hidden = true;
        po.vsync = false;
        platform = engine::SdlPlatform::Create(po, why);
        if (!platform) return false;
        text = &session.services().localization();
        listener = FollowLanguage(*platform, *text);
        return true;
    }
};

std::string ScreenshotCommand(GameSession& session, OffscreenView& view, const Json& req, Json& reply) {
    auto it = req.find("path");
    if (it == req.end() || !it->is_string() || it->get<std::string>().empty()) return "missing \"path\"";
    const std::filesystem::path path = it->get<std::string>();
    if (path.extension() != ".png") return "the path must end in .png";
    if (std::string why; !view.Open(session, &why)) return "no offscreen renderer: " + why;
    engine::SdlRenderer& r = view->renderer();
    engine::UiRenderer ui;
    r.BeginFrame(engine::Color::Black());
    ui.Draw(session.engine(), r, &session.services().sprites());
    std::string why;
    bool ok = view->SaveScreenshot(path.string(), &why);
    r.EndFrame();
    if (!ok) return "screenshot failed: " + why;
    reply["path"] = path.string();
    return "";
}

std::string LogCommand(Json& reply) {
    reply["lines"] = engine::Log::Lines();
    engine::Log::Clear();
    return "";
}

}  // namespace

void AddGameCommands(HeadlessDriver& driver, GameSession& session) {
    engine::Engine& e = session.engine();
    session.onSaveFailed = [&driver](const std::string& why) {
        driver.FailCommand("the game could not be saved: " + why);
    };
    GameSession* s = &session;
    driver.Add("start", [s](const Json& req, Json& reply) { return StartCommand(*s, req, reply); });
    driver.Add("challenge", [s](const Json&, Json& reply) { return ChallengeCommand(*s, reply); });
    driver.Add("continue", [s](const Json& req, Json& reply) { return ContinueCommand(*s, req, reply); });
    driver.Add("state", [s](const Json&, Json& reply) { return StateCommand(*s, reply); });
    driver.Add("tap", [&e](const Json& req, Json& reply) { return TapCommand(e, req, reply); });
    driver.Add("press", [&e](const Json& req, Json& reply) { return PressCommand(e, req, reply); });
    driver.Add("back", [&e](const Json&, Json&) { return BackCommand(e); });
    driver.Add("type", [&e](const Json& req, Json& reply) { return TypeCommand(e, req, reply); });
    driver.Add("language", [s](const Json& req, Json& reply) { return LanguageCommand(*s, req, reply); });
    driver.Add("setting", [s](const Json& req, Json& reply) { return SettingCommand(*s, req, reply); });
    driver.Add("killBeforeWrite",
               [s](const Json& req, Json& reply) { return KillBeforeWriteCommand(*s, req, reply); });
    auto view = std::make_shared<OffscreenView>();
    driver.Add("screenshot",
               [s, view](const Json& req, Json& reply) { return ScreenshotCommand(*s, *view, req, reply); });
    driver.Add("log", [](const Json&, Json& reply) { return LogCommand(reply); });
}

}  // namespace kemet
