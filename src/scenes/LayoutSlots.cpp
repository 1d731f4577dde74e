/*
 * Lists what twelve layout files must hold: for each entry its path, its kind, whether the screen
 * places or sizes it, and the extra numbers and sprites it needs. One function builds the table of
 * one file, with Overlay and Joined assembling those made of menu panels, and LayoutSlots keeps
 * all tables for the life of the program. FileReader in LayoutContent.cpp compares the JSON with
 * them: a path without a slot is refused and a slot without an entry is an error, so a table and
 * its JSON have to change together. Nested entries are reached through their parents, so each
 * ancestor needs a slot of its own.
 */
#include "scenes/LayoutSlots.h"

namespace kemet {

namespace {

using K = engine::LayoutKind;
// The kind decides which fields the JSON may use. Images, labels, buttons, sliders, text fields
// and drop-downs must also state a size unless kSizedByCode is set, while groups, rows and the two
// scrolling kinds may go without.
constexpr K kGroup = K::Group, kRow = K::Row, kImage = K::Image, kLabel = K::Label, kButton = K::Button,
            kScroll = K::ScrollView, kList = K::VerticalScroll, kSlider = K::Slider, kInput = K::TextInput,
            kDropdown = K::Dropdown;
// With both flags the file may not write "at", "anchor" or "size", but the entry must still be
// there for its look, and "scale" stays allowed.
constexpr unsigned kByCode = kPlacedByCode | kSizedByCode;

// scenes/HudBuild.cpp, scenes/RefusalHud.cpp and the goal line of scenes/GameScene.cpp.
LayoutFileSlots Hud() {
    // A slot reads path, kind, flags, numbers, sprites, so one with sprites alone still needs 0
    // and {} before them. Members of TileActions, ProductionBars and ProductionMarkers stand in
    // rows and can't state a position. Card is placed by the screen using "spacing", a field an
    // image wouldn't otherwise accept, but it keeps its size in the file, so its parts can be
    // anchored to it. RefusalText is placed by the file yet sized by the screen, so of the anchors
    // only the centre is open to it. ObjectiveText is a top-level entry beside Hud and is measured
    // from the canvas.
    return {"hud",
            {
                {"Hud", kGroup},
                {"Hud/AverageProductionDialog", kImage},
                {"Hud/AverageProductionDialog/Text", kLabel},
                {"Hud/Counter", kImage, kEachItem, {"step"}},
                {"Hud/Counter/Icon", kImage},
                {"Hud/Counter/Value", kLabel},
                {"Hud/timeGO", kGroup},
                {"Hud/timeGO/DateText", kLabel},
                {"Hud/tileNameGO", kButton},
                {"Hud/TileActions", kRow},
                {"Hud/TileActions/discoverButton", kButton},
                {"Hud/TileActions/discoverButton/exploreCost", kLabel, kByCode},
                {"Hud/TileActions/buildButton", kButton},
                {"Hud/TileActions/upgradeButton", kButton},
                {"Hud/TileActions/harvestButton", kButton},
                {"Hud/TileActions/butcherButton", kButton},
                {"Hud/TileActions/chopButton", kButton},
                {"Hud/TileActions/recruitButton", kButton},
                {"Hud/TileActions/extinguishButton", kButton},
                {"Hud/TileActions/cureButton", kButton},
                {"Hud/TileActions/demolishButton", kButton},
                {"Hud/TileActions/yesButtoon", kButton},
                {"Hud/TileActions/noButton", kButton},
                {"Hud/backButton", kButton},
                {"Hud/ProductionBars", kRow},
                {"Hud/ProductionBars/addResourceIndicator", kImage},
                {"Hud/ProductionBars/addResourceIndicator/Fill", kImage},
                {"Hud/ProductionBars/addResourceIndicator/Text", kLabel},
                {"Hud/ProductionBars/addResourceIndicatorAdditional", kImage},
                {"Hud/ProductionBars/addResourceIndicatorAdditional/Fill", kImage},
                {"Hud/ProductionBars/addResourceIndicatorAdditional/Text", kLabel},
                {"Hud/buildingGO", kImage},
                {"Hud/buildingGO/buildingName", kLabel},
                {"Hud/buildingGO/buildingDescription", kLabel},
                {"Hud/buildingGO/buildingDescriptionNonPixel", kLabel},
                {"Hud/buildingGO/buildingTitle", kLabel},
                {"Hud/buildingGO/BuildSelectedBuilding", kButton, 0, {}, {"unaffordable"}},
                {"Hud/ProductionMarkers", kRow},
                {"Hud/ProductionMarkers/increasePopIndicator", kImage},
                {"Hud/ProductionMarkers/increaseFoodIndicator", kImage},
                {"Hud/ProductionMarkers/increaseWoodIndicator", kImage},
                {"Hud/ProductionMarkers/increaseStoneIndicator", kImage},
                {"Hud/ProductionMarkers/increaseGoldIndicator", kImage},
                {"Hud/ProductionMarkers/increaseFaithIndicator", kImage},
                {"Hud/buildingsPanel", kImage},
                {"Hud/buildingsPanel/BuildingsViewport", kScroll, kSizedByCode, {"cardsPerPage"}},
                {"Hud/buildingsPanel/Card", kImage, kPlacedByCode | kEachItem, {"spacing"}, {"unaffordable"}},
                {"Hud/buildingsPanel/Card/Picture", kImage},
                {"Hud/buildingsPanel/Card/Name", kLabel},
                {"Hud/buildingsPanel/Card/CostStrip", kImage},
                {"Hud/buildingsPanel/Card/Cost", kLabel},
                {"Hud/buildingsPanel/ScrollLeft", kButton},
                {"Hud/buildingsPanel/ScrollRight", kButton},
                {"Hud/buildingsPanel/HideAvailableBuildings", kButton},
                {"Hud/tileDescriptionPanel", kImage},
                {"Hud/tileDescriptionPanel/tileDescriptionText", kLabel},
                {"Hud/tileDescriptionPanel/CloseDescription", kButton},
                {"Hud/RefusalLine", kImage, kByCode},
                {"Hud/RefusalLine/RefusalText", kLabel, kSizedByCode},
                {"ObjectiveText", kLabel},
            }};
}

// The rest of the game screen: scenes/GameScene.cpp (background, map), DisasterGauges.cpp,
// BannerBuild.cpp, QuestPanel.cpp and the save markers.
LayoutFileSlots Play() {
    // RangeFrames and Gauge are groups with sprites: a group has no sprite field of its own, so
    // the slot names what the screen swaps between. All six gauge sprites must be written. Since
    // the screen sizes Gauge, its parts are placed from its centre and can't use an edge anchor;
    // Detail does state a size, so BigTrack, BigFill and Hint can be anchored to its edges.
    // QuestPanel and SaveMarkers have no position or size in the file, and give the screen "y" and
    // "margin" instead. Their panels are placed by the screen too, but must state their size.
    return {"play",
            {
                {"Background", kImage},
                {"Map", kGroup},
                {"MapOverlay", kGroup, kPlacedByCode},
                {"MapOverlay/RangeFrames", kGroup, kSizedByCode, {}, {"small", "medium", "large"}},
                {"MapOverlay/TileHighlight", kImage, kByCode},
                {"MapOverlay/particleEffectObject", kImage, kPlacedByCode},
                {"RiskGauges", kGroup, 0, {"step", "screenMargin"}},
                {"RiskGauges/Gauge",
                 kGroup,
                 kPlacedByCode | kEachItem | kSizedByCode,
                 {},
                 {"smallGreen", "smallYellow", "smallRed", "bigGreen", "bigYellow", "bigRed"}},
                {"RiskGauges/Gauge/DetailAnchor", kGroup, kSizedByCode},
                {"RiskGauges/Gauge/DetailAnchor/Detail", kImage, kPlacedByCode},
                {"RiskGauges/Gauge/DetailAnchor/Detail/BigTrack", kImage},
                {"RiskGauges/Gauge/DetailAnchor/Detail/BigFill", kImage},
                {"RiskGauges/Gauge/DetailAnchor/Detail/Hint", kLabel},
                {"RiskGauges/Gauge/Button", kImage},
                {"RiskGauges/Gauge/Track", kImage},
                {"RiskGauges/Gauge/Fill", kImage},
                {"RiskGauges/Gauge/Percentage", kLabel},
                {"DisasterBanners", kGroup},
                {"DisasterBanners/DisasterBanner", kImage, 0, {}, {"fire", "flood", "plague"}},
                {"DisasterBanners/DisasterBanner/DisasterBannerIcon", kImage},
                {"DisasterBanners/DisasterBanner/DisasterBannerText", kLabel},
                {"QuestPanel", kGroup, kPlacedByCode | kSizedByCode, {"y", "margin", "tabOverlap"}},
                {"QuestPanel/QuestDescription", kImage, kPlacedByCode},
                {"QuestPanel/QuestDescription/nameText", kLabel},
                {"QuestPanel/QuestDescription/progressText", kLabel},
                {"QuestPanel/QuestDescription/QuestTab", kGroup, kPlacedByCode | kSizedByCode},
                {"QuestPanel/QuestDescription/QuestTab/Image", kImage},
                {"QuestPanel/QuestDescription/QuestTab/Image/Text", kLabel},
                {"SaveMarkers", kGroup, kPlacedByCode | kSizedByCode, {"y", "margin"}},
                {"SaveMarkers/SaveIndicator", kImage, kPlacedByCode},
                {"SaveMarkers/SaveIndicator/Text", kLabel},
                {"SaveMarkers/SaveFailedIndicator", kImage, kPlacedByCode},
                {"SaveMarkers/SaveFailedIndicator/Text", kLabel},
            }};
}

// The in-game menu and its panels: scenes/GameScene.cpp, WheelBuild.cpp and the HUD's win time.
LayoutFileSlots GameMenu() {
    // These panels keep their contents inside Box, so positions there are measured from the box
    // and follow it when it moves; the menu's overlays, built by Overlay below, put them beside
    // the panel. Some labels hold other labels: winYearsCaption is placed from winScoreText and
    // takes on its scale. WheelPointer and ClaimWheel get their look from the file and their place
    // and size from the screen, so the touch check at load passes over ClaimWheel unless it states
    // a "tap" area.
    return {"game-menu",
            {
                {"OpenMenuPanel", kButton},
                {"MenuPanel", kImage},
                {"MenuPanel/Box", kImage},
                {"MenuPanel/Box/Title", kLabel},
                {"MenuPanel/Box/CloseMenuPanel", kButton},
                {"MenuPanel/Box/OpenObjectivePanel", kButton},
                {"MenuPanel/Box/OpenSpinPanel", kButton, 0, {}, {"unavailable"}},
                {"MenuPanel/Box/QuitGame", kButton},
                {"SpinPanel", kImage},
                {"SpinPanel/Box", kImage},
                {"SpinPanel/Box/Title", kLabel},
                {"SpinPanel/Box/CloseSpinPanel", kButton},
                {"SpinPanel/Box/WheelDisc", kImage},
                {"SpinPanel/Box/WheelPointer", kImage, kByCode},
                {"SpinPanel/Box/SpinWheel", kButton},
                {"SpinPanel/Box/ClaimWheel", kButton, kByCode},
                {"SpinPanel/Box/WheelPrizeText", kLabel},
                {"SpinPanel/Box/WheelPrizeWhere", kLabel},
                {"SpinPanel/Box/SpinWallet", kGroup},
                {"SpinPanel/Box/SpinWallet/scarabCountTextBack", kImage},
                {"SpinPanel/Box/SpinWallet/scarabCountTextIcon", kImage},
                {"SpinPanel/Box/SpinWallet/scarabCountText", kLabel},
                {"SpinPanel/Box/SpinWallet/ticketCountTextBack", kImage},
                {"SpinPanel/Box/SpinWallet/ticketCountTextIcon", kImage},
                {"SpinPanel/Box/SpinWallet/ticketCountText", kLabel},
                {"WinScreen", kImage},
                {"WinScreen/Box", kImage},
                {"WinScreen/Box/Title", kLabel},
                {"WinScreen/Box/winScoreText", kLabel},
                {"WinScreen/Box/winScoreText/winYearsCaption", kLabel},
                {"WinScreen/Box/rewardText", kLabel},
                {"WinScreen/Box/rewardText/winPlaceText", kLabel},
                {"WinScreen/Box/rewardText/winNextText", kLabel},
                {"WinScreen/Box/menuButton", kButton},
            }};
}

// The dialogue and loading screens: scenes/StoryScene.cpp.
LayoutFileSlots Story() {
    // Paths are std::string, so the narrators' slots can be put together at run time and added to
    // this fixed part.
    std::vector<LayoutSlot> slots = {
        {"DialoguePanel", kImage},
        {"DialoguePanel/ContinueDialogue", kGroup},
        {"DialoguePanel/SkipDialogue", kButton},
        {"LoadingScreen", kImage},
        {"LoadingScreen/TitlePlate", kImage},
        {"LoadingScreen/TitlePlate/RegionName", kLabel},
        {"LoadingScreen/TitlePlate/RegionObjective", kLabel},
        {"LoadingScreen/LoadingStrip", kImage},
        {"LoadingScreen/LoadingStrip/LoadingText", kLabel},
    };
    // Both narrators get the same slots, so the file must describe each in full, even where they
    // look alike. A part added to the loop is required twice.
    for (std::string_view narrator : {"DialoguePanel/WomanNarrator", "DialoguePanel/ManNarrator"}) {
        // The arguments come in another order than the slot's fields: sprites before flags,
        // because more calls could need the first alone. Numbers can't be given this way. The
        // string views must point at literals, as the table outlives this function.
        auto add = [&](std::string_view child, K kind, std::vector<std::string_view> sprites = {},
                       unsigned flags = 0) {
            // "DialoguePanel/WomanNarrator" and "/Bubble" make
            // "DialoguePanel/WomanNarrator/Bubble"; the child brings its own slash.
            slots.push_back(
                {std::string(narrator) + std::string(child), kind, flags, {}, std::move(sprites)});
        };
        add("", kGroup, {}, kSizedByCode);
        add("/Bubble", kImage);
        add("/Bubble/DialogueText", kLabel);
        add("/Bubble/TapHint", kLabel);
        add("/Tail", kImage);
        // Two sprites on top of the image's own "sprite" field. Unlike that one, they are
        // required.
        add("/Portrait", kImage, {"halfOpen", "open"});
        add("/NamePlate", kImage);
        add("/NamePlate/Name", kLabel);
    }
    return {"story", std::move(slots)};
}

// The in-game encyclopedia: scenes/EncyclopediaPanel.cpp.
LayoutFileSlots Encyclopedia() {
    // Row is an image that happens to bear this name, not a LayoutKind::Row, so Picture, Name and
    // Arrow state their own positions. It sits under Box and not under the two lists, and so does
    // Detail; the screen places both. Detail has no size in the file but five required numbers,
    // among them "width" and "margin". Its four labels give only their look, such as font and
    // colour, because their place and size are up to the screen. The two lists may add "spacing"
    // and "padding", which are 0 if left out.
    return {"encyclopedia",
            {
                {"EncyclopediaPanel", kImage},
                {"EncyclopediaPanel/Box", kImage},
                {"EncyclopediaPanel/Box/Title", kLabel},
                {"EncyclopediaPanel/Box/OpenBuildingsViewportPlate", kImage},
                {"EncyclopediaPanel/Box/OpenBuildingsViewportPlate/Text", kLabel},
                {"EncyclopediaPanel/Box/OpenBuildingsViewport", kButton},
                {"EncyclopediaPanel/Box/OpenDisastersViewportPlate", kImage},
                {"EncyclopediaPanel/Box/OpenDisastersViewportPlate/Text", kLabel},
                {"EncyclopediaPanel/Box/OpenDisastersViewport", kButton},
                {"EncyclopediaPanel/Box/BuildingsViewport", kList},
                {"EncyclopediaPanel/Box/DisastersViewport", kList},
                {"EncyclopediaPanel/Box/Row", kImage, kPlacedByCode | kEachItem},
                {"EncyclopediaPanel/Box/Row/Picture", kImage},
                {"EncyclopediaPanel/Box/Row/Name", kLabel},
                {"EncyclopediaPanel/Box/Row/Arrow", kImage, 0, {}, {"up"}},
                {"EncyclopediaPanel/Box/Detail",
                 kImage,
                 kPlacedByCode | kSizedByCode | kEachItem,
                 {"width", "textWidth", "margin", "lineHeight", "captionWidth"}},
                {"EncyclopediaPanel/Box/Detail/Paragraph", kLabel, kByCode},
                {"EncyclopediaPanel/Box/Detail/Heading", kLabel, kByCode},
                {"EncyclopediaPanel/Box/Detail/Caption", kLabel, kByCode},
                {"EncyclopediaPanel/Box/Detail/Value", kLabel, kByCode},
                {"EncyclopediaPanel/Box/CloseObjectivePanel", kButton},
            }};
}

// The main menu's screen: scenes/MenuScene.cpp with the column's buttons from MenuQuests.cpp,
// MenuShop.cpp, MenuStore.cpp and MenuChallenge.cpp.
LayoutFileSlots Menu() {
    // MainColumn is a group and not a row, so each button in it states its own position.
    // OpenQuestPanel, OpenShopPanel and OpenAdPanel are images, which have no "caption" field, so
    // their texts are separate labels beside them: QuestCaption, ShopCaption and AdCaption. Moving
    // one of these images means moving its label as well. The names under Wallet also occur in the
    // game menu's table; this is no conflict, as each file is read against its own slots.
    return {"menu",
            {
                {"Backdrop", kImage},
                {"MainColumn", kGroup},
                {"MainColumn/Banner", kImage},
                {"MainColumn/TitleName", kLabel},
                {"MainColumn/Tagline", kLabel},
                {"MainColumn/OpenCampaignStartOptions", kButton},
                {"MainColumn/OpenQuestPanel", kImage, 0, {}, {"active"}},
                {"MainColumn/QuestCaption", kLabel},
                {"MainColumn/OpenShopPanel", kImage},
                {"MainColumn/ShopCaption", kLabel},
                {"MainColumn/OpenChallengeStartOptions", kButton},
                {"MainColumn/OpenAdPanel", kImage},
                {"MainColumn/AdCaption", kLabel},
                {"MainColumn/OpenSettingsPanel", kButton},
                {"MainColumn/QuitGame", kButton},
                {"Wallet", kGroup},
                {"Wallet/scarabCountTextBack", kImage},
                {"Wallet/scarabCountTextIcon", kImage},
                {"Wallet/scarabCountText", kLabel},
                {"Wallet/ticketCountTextBack", kImage},
                {"Wallet/ticketCountTextIcon", kImage},
                {"Wallet/ticketCountText", kLabel},
            }};
}

// A menu overlay's layer and its panel.
void Overlay(std::vector<LayoutSlot>& slots, const std::string& name) {
    // The layer is an entry of its own at the top level, and its panel is a child, so both must be
    // images with a size in the file.
    slots.push_back({name, kImage});
    slots.push_back({name + "/Panel", kImage});
}

// Slots of one overlay: its layer, its panel and the entries given relative to the layer.
std::vector<LayoutSlot> Overlay(const std::string& name, std::vector<LayoutSlot> entries) {
    // The entries become children of the layer and not of its Panel: "CloseShopPanel" turns into
    // "shopPanel/CloseShopPanel", beside "shopPanel/Panel". Their positions are therefore measured
    // from the layer, and moving the panel doesn't take them along.
    std::vector<LayoutSlot> slots;
    Overlay(slots, name);
    for (LayoutSlot& s : entries) {
        // Prefixing works on the vector taken by value, so the caller's paths stay as they were
        // and the slots can be moved out. Deeper paths need no special care, as only the front
        // changes.
        s.path = name + "/" + s.path;
        slots.push_back(std::move(s));
    }
    return slots;
}

// Makes one file out of several overlays, each with a top-level entry of its own. Their names must
// differ, because FileReader keeps one slot for each path. The file name is held as a view and
// should be a literal.
LayoutFileSlots Joined(std::string_view file, std::initializer_list<std::vector<LayoutSlot>> parts) {
    LayoutFileSlots out{file, {}};
    // Elements of an initializer_list are const, so the slots are copied here rather than moved.
    // That happens once, when the tables are built.
    for (const std::vector<LayoutSlot>& part : parts)
        out.slots.insert(out.slots.end(), part.begin(), part.end());
    return out;
}

// The campaign map, the load panel and the question before a save is lost: scenes/MenuScene.cpp, with
// the leaderboard's button (MenuLeaderboard.cpp) and the challenge's discard (MenuChallenge.cpp).
LayoutFileSlots Campaign() {
    // Three layers share this file. Region is placed by the screen but sized by the file, and
    // names five sprites for its states; all five are required, even if two states show the same
    // picture. The indicators under DisasterMarkers are members of a row and can't state a
    // position. Podium is a child of the leaderboard's button, so it is measured from the button's
    // centre and moves with it.
    return Joined("campaign",
                  {Overlay("campaignPanel",
                           {
                               {"CampaignMap", kImage},
                               {"CampaignMap/Region",
                                kImage,
                                kPlacedByCode | kEachItem,
                                {},
                                {"focus", "unavailable", "locked", "lockedAvailable", "lockedSelected"}},
                               {"CampaignMap/Region/mapIcon", kImage},
                               {"CampaignInfo", kImage},
                               {"CampaignInfo/campaignHeaderText", kLabel},
                               {"CampaignInfo/campaignObjectiveText", kLabel},
                               {"CampaignInfo/startingYearTextCaption", kLabel},
                               {"CampaignInfo/startingYearText", kLabel},
                               {"CampaignInfo/campaignHighScoreTextCaption", kLabel},
                               {"CampaignInfo/campaignHighScoreText", kLabel},
                               {"CampaignInfo/playerPositionTextCaption", kLabel},
                               {"CampaignInfo/playerPositionText", kLabel},
                               {"CampaignInfo/DisastersCaption", kLabel},
                               {"CampaignInfo/DisasterMarkers", kRow},
                               {"CampaignInfo/DisasterMarkers/fireIndicator", kImage},
                               {"CampaignInfo/DisasterMarkers/waterIndicator", kImage},
                               {"CampaignInfo/DisasterMarkers/plagueIndicator", kImage},
                               {"CloseCampaignPanel", kButton},
                               {"StartCampaign", kButton},
                               {"BuyCampaign", kButton, 0, {}, {"unaffordable"}},
                               {"OpenLeaderboardPanel", kButton},
                               {"OpenLeaderboardPanel/Podium", kImage},
                           }),
                   Overlay("saveLossPanel",
                           {
                               {"saveLossText", kLabel},
                               {"LetSaveGo", kButton},
                               {"KeepSave", kButton},
                           }),
                   Overlay("loadLevelPanel", {
                                                 {"LoadTitle", kLabel},
                                                 {"campaignName", kLabel},
                                                 {"loadedGameYears", kLabel},
                                                 {"loadedGameDate", kLabel},
                                                 {"LoadCampaign", kButton},
                                                 {"OpenCampaignPanel", kButton},
                                                 {"ChallangePanelOpen", kButton},
                                                 {"CloseLoadLevelPanel", kButton},
                                             })});
}

// The settings, the reset question and the name panel: scenes/MenuScene.cpp and TutorialSwitch.cpp.
LayoutFileSlots Settings() {
    // Paths are relative to the layer until Overlay adds the prefix. Each slider needs
    // "trackHeight", "handle" and three sprites, which ReadLook asks for because of the kind, so
    // they aren't repeated here. ToggleTutorial is sized by the screen, which leaves Track no edge
    // to anchor to. Knob is placed by the screen and names a second sprite for "off".
    std::vector<LayoutSlot> settings = {
        {"SettingsTitle", kLabel},
        {"MusicSliderCaption", kLabel},
        {"MusicSlider", kSlider},
        {"ChangeMusicVolume", kImage, 0, {}, {"off"}},
        {"SFXSliderCaption", kLabel},
        {"SFXSlider", kSlider},
        {"ChangeSoundVolume", kImage, 0, {}, {"off"}},
        {"TutorialCaption", kLabel},
        {"ToggleTutorial", kGroup, kSizedByCode},
        {"ToggleTutorial/Track", kImage},
        {"ToggleTutorial/Knob", kImage, kPlacedByCode, {}, {"off"}},
        {"LanguageRow", kGroup},
        {"LanguageRow/languageHighlight", kImage, kPlacedByCode},
        {"OpenResetConfirm", kButton},
        {"CloseSettingsPanel", kButton},
    };
    // Only a slash separates levels, so "SelectLanguage.English" is a single name with a dot in
    // it. LanguageRow is a group despite its name, so each picture states its own position. A
    // language added here stops the load until settings.json has its entry.
    for (const char* language : {"English", "Czech", "German", "Spanish", "Russian"})
        settings.push_back({std::string("LanguageRow/SelectLanguage.") + language, kImage});
    // Moving the vector is the last use of it, so the language entries have to be added before
    // this. NameInput, being a text field, must also name a sprite, a placeholder key and a font.
    return Joined("settings", {Overlay("settingsPanel", std::move(settings)),
                               Overlay("resetConfirmPanel",
                                       {
                                           {"ResetQuestion", kLabel},
                                           {"CampaignRestart", kButton},
                                           {"CloseResetConfirm", kButton},
                                       }),
                               Overlay("namePanel", {
                                                        {"NameTitle", kLabel},
                                                        {"NamePrompt", kLabel},
                                                        {"NameInput", kInput},
                                                        {"nameRefusalText", kLabel},
                                                        {"AcceptName", kButton},
                                                    })});
}

// The campaign's leaderboard: scenes/MenuLeaderboard.cpp.
LayoutFileSlots Leaderboard() {
    // LeaderboardItem is described once, with its size in the file and its place left to the
    // screen, which gets "gap" for it. "own" is a second required sprite beside the usual one. All
    // three medal icons are entries of the same item, so they may be given the same position.
    // LeaderboardRegion is a drop-down and therefore needs "sprite", "list", "arrow" and a font.
    return Joined(
        "leaderboard",
        {Overlay(
            "leaderboardPanel",
            {
                {"LeaderboardTitle", kLabel},
                {"LeaderboardRegion", kDropdown},
                {"leaderboardStatus", kLabel},
                {"leaderboardHolder", kGroup},
                {"leaderboardHolder/LeaderboardItem", kImage, kPlacedByCode | kEachItem, {"gap"}, {"own"}},
                {"leaderboardHolder/LeaderboardItem/goldIcon", kImage},
                {"leaderboardHolder/LeaderboardItem/silverIcon", kImage},
                {"leaderboardHolder/LeaderboardItem/bronzeIcon", kImage},
                {"leaderboardHolder/LeaderboardItem/rankText", kLabel},
                {"leaderboardHolder/LeaderboardItem/nameText", kLabel},
                {"leaderboardHolder/LeaderboardItem/scoreText", kLabel},
                {"CloseLeaderboardPanel", kButton},
            })});
}

// The weekly challenge and its past weeks: scenes/MenuChallenge.cpp.
LayoutFileSlots Challenge() {
    // thisWeekHolder and challengeLeaderboardHolder must be written but have no slots below them,
    // so an entry placed inside either is refused as unknown. The three indicators stand in a row
    // and give no position, whereas the other details state theirs from the centre of
    // ChallengeDetails. If that group has no size, they can't be anchored to its edges.
    return Joined("challenge",
                  {Overlay("challengePanel",
                           {
                               {"challengeHeaderText", kLabel},
                               {"ChallengeDetails", kGroup},
                               {"ChallengeDetails/DetailsBack", kImage},
                               {"ChallengeDetails/challengeObjectiveText", kLabel},
                               {"ChallengeDetails/StartYearCaption", kLabel},
                               {"ChallengeDetails/challengeStartingYearText", kLabel},
                               {"ChallengeDetails/ChallengeDisastersCaption", kLabel},
                               {"ChallengeDetails/ChallengeDisasterMarkers", kRow},
                               {"ChallengeDetails/ChallengeDisasterMarkers/challengeFireIndicator", kImage},
                               {"ChallengeDetails/ChallengeDisasterMarkers/challengeWaterIndicator", kImage},
                               {"ChallengeDetails/ChallengeDisasterMarkers/challengePlagueIndicator", kImage},
                               {"NoChallengeNotice", kImage},
                               {"NoChallengeNotice/noChallengeText", kLabel},
                               {"ChallengeBoards", kImage},
                               {"ChallengeBoards/ThisWeekCaption", kLabel},
                               {"ChallengeBoards/thisWeekHolder", kGroup},
                               {"ChallengeBoards/thisWeekStatus", kLabel},
                               {"ChallengeBoards/OpenChallengeLeaderboardPanel", kButton},
                               {"ChallengePanelClose", kButton},
                               {"StartChallenge", kButton, 0, {}, {"unavailable"}},
                           }),
                   Overlay("leaderboardChallengePanel", {
                                                            {"leaderboardWeekHeader", kLabel},
                                                            {"ChangeWeekPlus", kImage},
                                                            {"ChangeWeekMinus", kImage},
                                                            {"challengeLeaderboardHolder", kGroup},
                                                            {"pastWeekStatus", kLabel},
                                                            {"CloseChallengeLeaderboardPanel", kButton},
                                                        })});
}

// The quest panel and the prize wheel: scenes/MenuQuests.cpp and MenuWheel.cpp.
LayoutFileSlots Quests() {
    // Quest is one description whose height on the panel comes from "dailyY" and "weeklyY", which
    // is why it may not write "at". Several wheel entries have the same names as in the game menu,
    // but the tables are separate: a part added to one wheel has to be added to the other by hand,
    // along with its JSON.
    return Joined(
        "quests",
        {Overlay("questPanel",
                 {
                     {"QuestTitle", kLabel},
                     {"questHolder", kGroup},
                     {"questHolder/Quest", kImage, kPlacedByCode | kEachItem, {"dailyY", "weeklyY"}},
                     {"questHolder/Quest/questImage", kImage},
                     {"questHolder/Quest/questNameText", kLabel},
                     {"questHolder/Quest/questDescriptionText", kLabel},
                     {"questHolder/Quest/rewardText", kLabel},
                     {"questHolder/Quest/progressText", kLabel},
                     {"questHolder/Quest/ClaimReward", kButton},
                     {"CloseQuestPanel", kButton},
                 }),
         Overlay("wheelPanel", {
                                   {"WheelTitle", kLabel},
                                   {"WheelDisc", kImage},
                                   {"WheelPointer", kImage, kByCode},
                                   {"SpinWheel", kButton},
                                   {"ClaimWheel", kButton, kByCode},
                                   {"WheelPrizeText", kLabel},
                                   {"WheelPrizeWhere", kLabel},
                               })});
}

// The shop with its detail panel, the start bonuses and the advert offer: scenes/MenuShop.cpp,
// MenuBoxSelection.cpp and MenuStore.cpp.
LayoutFileSlots Shop() {
    // Item, SelectBox, CountIcon and boxCount are placed by the screen from their own numbers, and
    // each must give its "offset" even if the values agree. The reader takes an offset as a number
    // or a pair and stores a single number as x with y 0, so a pair is needed wherever y counts.
    // CountIcon and boxCount are siblings of SelectBox, not parts of it, and still state their
    // sizes. "unaffordable" is asked for twice, by BuyBox and by BuyItem.
    return Joined(
        "shop",
        {Overlay("shopPanel",
                 {
                     {"ShopTitle", kLabel},
                     {"ShopHint", kLabel},
                     {"ShopItems", kGroup},
                     {"ShopItems/Item", kImage, kPlacedByCode | kEachItem, {"columns", "gap", "offset"}},
                     {"ShopItems/Item/ItemDetail", kImage},
                     {"ShopItems/Item/ItemDetail/Icon", kImage},
                     {"ShopItems/Item/ItemName", kLabel},
                     {"ShopItems/Item/OwnedCaption", kLabel},
                     {"ShopItems/Item/CountText", kLabel},
                     {"ShopItems/Item/BuyBox", kButton, 0, {}, {"unaffordable"}},
                     {"CloseShopPanel", kButton},
                 }),
         Overlay("detailPanel",
                 {
                     {"iconImage", kImage},
                     {"itemNameText", kLabel},
                     {"itemDescriptionText", kLabel},
                     {"itemCountCaption", kLabel},
                     {"itemCountText", kLabel},
                     {"BuyItem", kButton, 0, {}, {"unaffordable"}},
                     {"CloseDetailPanel", kButton},
                 }),
         Overlay("boxSelectionPanel",
                 {
                     {"BoxesTitle", kLabel},
                     {"BoxesHint", kLabel},
                     {"SelectBoxes", kGroup},
                     {"SelectBoxes/SelectBox",
                      kImage,
                      kPlacedByCode | kEachItem,
                      {"cell", "perRow", "offset"},
                      {"selected"}},
                     {"SelectBoxes/SelectBox/Icon", kImage},
                     {"SelectBoxes/SelectBox/BonusText", kLabel},
                     {"SelectBoxes/CountIcon", kImage, kPlacedByCode | kEachItem, {"offset"}},
                     {"SelectBoxes/boxCount", kLabel, kPlacedByCode | kEachItem, {"offset"}},
                     {"playButtonCampaign", kButton},
                     {"playButtonChallenge", kButton},
                     {"CloseBoxSelectionPanel", kButton},
                 }),
         Overlay("adPanel", {
                                {"AdTitle", kLabel},
                                {"AdPicture", kImage},
                                {"AdOffer", kLabel},
                                {"ShowAd", kButton},
                                {"adStatusText", kLabel},
                                {"CloseAdPanel", kButton},
                            })});
}

}  // namespace

// Built on the first call and kept until the program ends, so the pointers FileReader takes to the
// slots stay valid. Being local, it can also be called during the start-up of other static
// objects.
const std::vector<LayoutFileSlots>& LayoutSlots() {
    // Files are loaded in this order, so with several faulty files the earliest one here is
    // reported. A new screen needs its function in this list and its JSON in the folder: a table
    // without a file fails the load, and so does a file without a table.
    static const std::vector<LayoutFileSlots> files = {Hud(),          Play(),      GameMenu(), Story(),
                                                       Encyclopedia(), Menu(),      Campaign(), Settings(),
                                                       Leaderboard(),  Challenge(), Quests(),   Shop()};
    return files;
}

}  // namespace kemet
