// The player's name: the panel opens (with the field focused) only when no name is stored; a name is
// refused when blank, when it holds a leaderboard separator, markup's "<" or ">" or a control character,
// or when it is longer than 16 code points in any script; an accepted name is stored as typed with a new
// player id from the engine's seeded random generator, the panel closes and the accept sound plays; on
// the menu's panel a refused name gets a line saying why, and Return accepts as the button does.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/MemorySettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "model/SettingsKeys.h"
#include "scores/PlayerName.h"
#include "support/CaseName.h"
#include "support/MenuSceneFixture.h"

namespace kemet {
namespace {

// Fixed so that the ids drawn are the same on each run, and so that a second engine given this
// seed can be compared with the fixture's.
constexpr uint64_t kSeed = 20240611;

// Not itself a gtest fixture: the plain tests and the table of names each join it with their own
// gtest base, which share the same setup this way.
class PlayerNameFixture {
  protected:
    PlayerNameFixture() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine_.services.settings = &settings_;
    }
    ~PlayerNameFixture() { engine::Log::SetEcho(true); }

    // The menu's name panel, authored closed, with its field inside, and the component; started.
    PlayerName* Make() {
        panel_ = engine_.CreateObject("NamePanel");
        // Only the panel starts inactive. The component sits on an object of its own outside it,
        // so it can run while the panel is closed and open it when no name is stored.
        panel_->SetActive(false);
        engine::TextInput* field =
            engine_.CreateObject("NameField", panel_)->AddComponent<engine::TextInput>();
        name_ = engine_.CreateObject("PlayerName")->AddComponent<PlayerName>();
        name_->namePanel = panel_;
        name_->inputField = field;
        name_->playAccept = [this] { ++acceptSounds_; };
        // The first frame comes after all fields are wired and decides whether the panel opens, so
        // a test must put its stored name or id in place before calling Make.
        engine_.Step(1.0f / 60);
        return name_;
    }
    // The result says whether any name is stored now, not whether this one was taken. It means a
    // refusal only while no earlier name has been accepted.
    bool Accept(const std::string& typed) {
        name_->inputField->text = typed;
        name_->AcceptName();
        return settings::Has(settings_, settings::playerName.key);
    }

    // Declared before the engine, which points to it, and therefore destroyed after it.
    engine::MemorySettings settings_;
    engine::Engine engine_{kSeed};
    engine::Object* panel_ = nullptr;
    PlayerName* name_ = nullptr;
    int acceptSounds_ = 0;
};

class PlayerNameTest : public PlayerNameFixture, public ::testing::Test {};

TEST_F(PlayerNameTest, WithoutAStoredNameThePanelOpensWithTheFieldFocused) {
    PlayerName* p = Make();
    EXPECT_TRUE(panel_->activeSelf());
    EXPECT_TRUE(p->inputField->isFocused());
    EXPECT_EQ(p->inputField->characterLimit, PlayerName::kNameLimit);
    EXPECT_EQ(PlayerName::kNameLimit, 16);
}

TEST_F(PlayerNameTest, WithAStoredNameThePanelStaysClosed) {
    settings::Set(settings_, settings::playerName, "Hatshepsut");
    PlayerName* p = Make();
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_FALSE(p->inputField->isFocused());
    // The limit is set on the field even when the panel stays closed.
    EXPECT_EQ(p->inputField->characterLimit, PlayerName::kNameLimit);
}

TEST_F(PlayerNameTest, AnyStoredNameCountsAsEntered) {
    // The key's presence is the test, whatever it holds.
    settings::Set(settings_, settings::playerName, "");
    Make();
    EXPECT_FALSE(panel_->activeSelf());
}

TEST_F(PlayerNameTest, AnAcceptedNameClosesThePanelAndPlaysTheSound) {
    Make();
    ASSERT_TRUE(Accept("Ramesses"));
    EXPECT_EQ(settings::Get(settings_, settings::playerName), "Ramesses");
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_EQ(acceptSounds_, 1);
}

TEST_F(PlayerNameTest, ARefusedNameKeepsThePanelOpenAndStoresNothing) {
    Make();
    EXPECT_FALSE(Accept("   "));
    EXPECT_TRUE(engine::Log::Contains("blank or invalid name"));
    EXPECT_TRUE(panel_->activeSelf());
    // The id must be missing as well as the name, so a refusal leaves no half-written player
    // behind.
    EXPECT_FALSE(settings::Has(settings_, settings::playerID.key));
    EXPECT_EQ(acceptSounds_, 0);
}

TEST_F(PlayerNameTest, TheIdIsTheMenuStreamsNextDrawFromItsRange) {
    Make();
    // A copy taken after the start and before the accept: it stands at the same point of the
    // stream, so its next draw foretells the id without advancing the engine's own generator.
    engine::Random expected = engine_.metaRandom();  // the menu side's own stream
    ASSERT_TRUE(Accept("Khufu"));
    EXPECT_EQ(settings::Get(settings_, settings::playerID), expected.Range(100000, 1000000));
}

TEST_F(PlayerNameTest, AStoredNameWithoutAValidIdGetsANewOneAtTheStart) {
    // Kept apart by a kill between the two writes of an older version, or edited by hand: without an id
    // the boards would refuse the player at every start.
    for (std::optional<int32_t> stored : std::vector<std::optional<int32_t>>{
             std::nullopt, 0, 99999, 1000000, -123456, PlayerName::kMinPlayerID, 654321}) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "no id");
        engine::Log::Clear();
        // The settings live through the whole loop, so the id from the previous round has to go
        // before this round's state is written.
        settings_.DeleteAll();
        settings::Set(settings_, settings::playerName, "Hatshepsut");
        if (stored) settings::Set(settings_, settings::playerID, *stored);
        // The list covers both sides of the range: 99999 and 1000000 lie just outside it, while
        // kMinPlayerID and 654321 are to be kept as they are.
        const bool valid = stored && PlayerName::IsPlayerID(*stored);
        Make();
        EXPECT_FALSE(panel_->activeSelf());
        const int32_t id = settings::Get(settings_, settings::playerID);
        EXPECT_TRUE(PlayerName::IsPlayerID(id)) << id;
        if (valid) {
            EXPECT_EQ(id, *stored);
        }
        // The log was emptied at the top of the round, so the count is for this round alone: one
        // line when the id was replaced, none when it was valid.
        EXPECT_EQ(engine::Log::Count("the stored name had no valid player id"), valid ? 0u : 1u);
        EXPECT_EQ(settings::Get(settings_, settings::playerName), "Hatshepsut");
    }
}

TEST_F(PlayerNameTest, EachAcceptedNameDrawsANewIdInRange) {
    Make();
    // Copied once, before the loop, and then drawn in step with the engine's stream. Each accept
    // must therefore take exactly one number, or every later comparison would be out of step.
    engine::Random expected = engine_.metaRandom();  // the menu side's own stream
    std::set<int32_t> ids;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(Accept("Player " + std::to_string(i)));
        const int32_t id = settings::Get(settings_, settings::playerID);
        ASSERT_EQ(id, expected.Range(100000, 1000000)) << "accept " << i;
        ASSERT_GE(id, 100000);
        ASSERT_LE(id, 999999);
        ids.insert(id);
    }
    // About 2000 * 1999 / 2 / 900000, or some 2.2 repeated pairs, are expected by chance. The
    // bound leaves room for nine repeats.
    EXPECT_GT(ids.size(), 1990u);  // a few repeats are possible among 900000 ids, no more
}

TEST_F(PlayerNameTest, TheSameSeedGivesTheSameId) {
    Make();
    ASSERT_TRUE(Accept("Khafre"));
    const int32_t first = settings::Get(settings_, settings::playerID);

    engine::MemorySettings otherSettings;
    engine::Engine other(kSeed);
    other.services.settings = &otherSettings;
    // This one gets neither a panel nor a sound, only the field it reads, so accepting a name has
    // to work without them.
    PlayerName* p = other.CreateObject("PlayerName")->AddComponent<PlayerName>();
    p->inputField = other.CreateObject("NameField")->AddComponent<engine::TextInput>();
    other.Step(1.0f / 60);
    p->inputField->text = "Khafre";
    p->AcceptName();
    // The ids agree only if both engines drew equally often from the stream before the accept, so
    // an extra draw during start-up in just one setup would show here.
    EXPECT_EQ(settings::Get(otherSettings, settings::playerID), first);
}

TEST_F(PlayerNameTest, WithoutSettingsItWarnsOnceAndKeepsThePanelClosed) {
    // Removed before the start, since the component looks for a stored name in its first frame.
    engine_.services.settings = nullptr;
    Make();
    EXPECT_FALSE(panel_->activeSelf());
    name_->inputField->text = "Menkaure";
    name_->AcceptName();
    name_->AcceptName();
    // The start and both accepts run without settings, yet the warning is written a single time.
    EXPECT_EQ(engine::Log::Count("Warning: PlayerName: no stored settings"), 1u);
    EXPECT_EQ(acceptSounds_, 0);
}

TEST_F(PlayerNameTest, WithoutAFieldNothingIsAccepted) {
    Make();
    // Taken away after the start, so the panel is already open and has to stay so.
    name_->inputField = nullptr;
    name_->AcceptName();
    EXPECT_FALSE(settings::Has(settings_, settings::playerName.key));
    EXPECT_TRUE(panel_->activeSelf());
}

// An accepted case leaves the last two fields at their defaults, and the test then expects no
// refusal and no named character.
struct NameCase {
    const char* name;
    std::string typed;
    bool accepted;
    PlayerName::Refusal refusal = PlayerName::Refusal::None;  // why, when refused
    std::string character = {};                               // the one named, for a refused character
};

class PlayerNameTestTable : public PlayerNameFixture, public ::testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTestTable, AcceptsOrRefusesTheTypedName) {
    const NameCase& c = GetParam();
    Make();
    EXPECT_EQ(PlayerName::IsAcceptableName(c.typed), c.accepted);
    // The static verdict is checked first, then the same text goes through the component, so the
    // two cannot drift apart unnoticed.
    const PlayerName::Verdict verdict = PlayerName::Judge(c.typed);
    EXPECT_EQ(verdict.refusal, c.refusal);
    EXPECT_EQ(verdict.character, c.character);
    EXPECT_EQ(Accept(c.typed), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(settings::Get(settings_, settings::playerName), c.typed);  // as typed, blanks and all
        const int32_t id = settings::Get(settings_, settings::playerID);
        EXPECT_GE(id, 100000);
        EXPECT_LE(id, 999999);
        EXPECT_FALSE(panel_->activeSelf());
        EXPECT_FALSE(engine::Log::Contains("blank or invalid name"));
    } else {
        // Accept has already reported on the stored name, so here the id is what must not have
        // been written.
        EXPECT_FALSE(settings::Has(settings_, settings::playerID.key));
        EXPECT_TRUE(panel_->activeSelf());
        EXPECT_TRUE(engine::Log::Contains("blank or invalid name"));
    }
}

// 16 code points, 23 bytes.
const std::string kCzech16 = "Příliš žluťoučký";
// 17 Cyrillic letters (34 bytes) and 16.
const std::string kRussian17 = "Александропольски";
// Exactly at the limit: 16 letters of two bytes each make 32 bytes, so a limit counted in bytes
// would refuse it.
const std::string kRussian16 = "Александропольск";

using R = PlayerName::Refusal;

// The cases sit on both sides of each boundary: 16 code points pass and 17 do not, and the bytes
// C2 80 to C2 9F are controls while C2 A0 is allowed. Broken UTF-8 is reported as a control
// character. A text with two faults shows the order of the checks: "Amenhotep,menhote" has 17
// characters and a comma, and the length is named.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameTestTable,
    ::testing::Values(NameCase{"empty", "", false, R::Empty}, NameCase{"spaces only", "   ", false, R::Empty},
                      NameCase{"tabs and spaces only", "\t \t", false, R::Empty},
                      NameCase{"a semicolon", "Ra;mses", false, R::Character, ";"},
                      NameCase{"a comma", "Ra,mses", false, R::Character, ","},
                      NameCase{"a lone semicolon", ";", false, R::Character, ";"},
                      NameCase{"sixteen czech letters", kCzech16, true},
                      NameCase{"seventeen russian letters", kRussian17, false, R::TooLong},
                      NameCase{"sixteen russian letters", kRussian16, true},
                      NameCase{"seventeen ascii letters", "Amenhotepamenhote", false, R::TooLong},
                      NameCase{"sixteen ascii letters", "Amenhotepamenhot", true},
                      NameCase{"leading and trailing blanks", "  Nefertari\t", true},
                      NameCase{"a blank inside", "Tut ankh", true},
                      NameCase{"broken utf8", "Ra\xff", false, R::Control},
                      // Markup that a board reading it as such would draw huge, coloured or as an icon.
                      NameCase{"a size tag", "<size=40>ME", false, R::Character, "<"},
                      NameCase{"a colour tag", "<color=red>Ra", false, R::Character, "<"},
                      NameCase{"a sprite tag", "<sprite name=x>", false, R::Character, "<"},
                      NameCase{"a lone less than", "Ra<", false, R::Character, "<"},
                      NameCase{"a lone greater than", ">Ra", false, R::Character, ">"},
                      NameCase{"a line break inside", "Ra\nmses", false, R::Control},
                      NameCase{"a tab inside", "Ra\tmses", false, R::Control},
                      NameCase{"a delete", "Ra\x7fmses", false, R::Control},
                      NameCase{"the first c1 control", "Ra\xc2\x80mses", false, R::Control},
                      NameCase{"the last c1 control", "Ra\xc2\x9fmses", false, R::Control},
                      NameCase{"a no break space after the c1 controls", "Ra\xc2\xa0mses", true},
                      NameCase{"a letter of the c2 lead byte", "\xc2\xa9Ra", true},
                      NameCase{"too long and a comma: the length first", "Amenhotep,menhote", false,
                               R::TooLong}),
    test::CaseName<NameCase>);

TEST_F(PlayerNameTest, TheTableCountsCodePointsNotBytes) {
    EXPECT_EQ(PlayerName::CodePointCount(kCzech16), 16);
    EXPECT_GT(kCzech16.size(), 16u);
    EXPECT_EQ(PlayerName::CodePointCount(kRussian17), 17);
    EXPECT_EQ(PlayerName::CodePointCount(kRussian16), 16);
    // Four bytes that form one code point, so such a sign costs one of the sixteen places.
    EXPECT_EQ(PlayerName::CodePointCount("\xF0\x93\x80\x80"), 1);  // a hieroglyph
    // A lead byte without its continuation is no valid UTF-8, and the count says so with -1
    // instead of a number of characters.
    EXPECT_EQ(PlayerName::CodePointCount("\xC3"), -1);
    EXPECT_EQ(PlayerName::CodePointCount("\xC0\xAF"), -1);  // overlong
}

TEST_F(PlayerNameTest, TrimmingTakesOnlySpacesAndTabsAtTheEnds) {
    // The blanks go from both ends in any mix, while those between letters stay, and a text of
    // blanks alone becomes empty.
    EXPECT_EQ(PlayerName::TrimmedName("  Ra \t"), "Ra");
    EXPECT_EQ(PlayerName::TrimmedName("Tut ankh"), "Tut ankh");
    EXPECT_EQ(PlayerName::TrimmedName(" \t "), "");
    EXPECT_EQ(PlayerName::TrimmedName(""), "");
    EXPECT_EQ(PlayerName::TrimmedName("\tŽluť "), "Žluť");
}

// The menu's own panel, played through the engine's input events: what is typed, Return and a tap.
class NamePanelByInput {
  public:
    NamePanelByInput() {
        // Set before the menu opens, so the event system is already in place when the name field
        // takes the focus.
        f.e.SetInputHandler(&events);
        f.OpenMenu();
    }
    // The event system is declared after the fixture and so destroyed before it. The engine must
    // let go of the pointer first.
    ~NamePanelByInput() { f.e.SetInputHandler(nullptr); }

    void Type(const std::string& text) { Send(engine::InputEvent::TextTyped(text)); }
    void Key(engine::Key key) { Send(engine::InputEvent::KeyPress(key)); }
    void Tap(const std::string& name) {
        // The tap lands on the object's own origin in world coordinates, so it follows the layout.
        // Down and up are queued at the same point and handled in the one step that Send makes.
        const engine::Vec2 p = f.e.Find(name)->WorldMatrix().Apply({0, 0});
        f.e.PushInput(engine::InputEvent::Down(p.x, p.y));
        Send(engine::InputEvent::Up(p.x, p.y));
    }
    // Emptied key by key, as a player does.
    void Clear() {
        // The length is read once, before the first key shortens the text. An empty field sends no
        // key at all.
        for (int n = field().Length(); n > 0; --n)
            Key(engine::Key::Backspace);
    }
    engine::TextInput& field() { return *f.e.Find("NameInput")->GetComponent<engine::TextInput>(); }
    std::string Line() { return f.LabelText("nameRefusalText"); }
    bool Stored() { return settings::Has(f.settings, settings::playerName.key); }

    fixtures::MenuSceneFixture f;
    // Built from the fixture's engine, so it has to stay below f.
    engine::EventSystem events{f.e};

  private:
    // One frame per event, so its effect can be checked as soon as the call returns.
    void Send(const engine::InputEvent& event) {
        f.e.PushInput(event);
        f.e.Step(1 / 60.f);
    }
};

// The line is the full English text shown under the field, so rewording a message means changing
// it here too.
struct RefusedCase {
    const char* name;
    std::string typed;
    std::string line;
};

class PlayerNameRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PlayerNameRefusedTest, ReturnSaysWhyUnderTheFieldAndKeepsTheKeyboardUp) {
    const RefusedCase& c = GetParam();
    NamePanelByInput panel;
    ASSERT_TRUE(panel.f.Showing("namePanel"));
    ASSERT_TRUE(panel.field().isFocused()) << "the keyboard is up on the first start";
    EXPECT_EQ(panel.Line(), "") << "nothing to say before a name is refused";
    panel.Type(c.typed);
    panel.Key(engine::Key::Enter);
    EXPECT_TRUE(panel.f.Showing("namePanel"));
    EXPECT_FALSE(panel.Stored());
    EXPECT_EQ(panel.Line(), c.line);
    EXPECT_TRUE(panel.field().isFocused()) << "focused again for the correction";

    // The button says the same; the correction clears the line, and Return then accepts.
    panel.Tap("AcceptName");
    // Leaving through the button instead of Return must give the same verdict on the same text.
    EXPECT_EQ(panel.Line(), c.line);
    // In the case where nothing was typed there is nothing to delete, so the typing that follows
    // has to clear the line by itself.
    panel.Clear();
    panel.Type("Ramses");
    EXPECT_EQ(panel.Line(), "");
    panel.Key(engine::Key::Enter);
    EXPECT_FALSE(panel.f.Showing("namePanel"));
    EXPECT_EQ(settings::Get(panel.f.settings, settings::playerName), "Ramses");
}

INSTANTIATE_TEST_SUITE_P(Typed, PlayerNameRefusedTest,
                         ::testing::Values(RefusedCase{"nothing", "", "Type a name first."},
                                           RefusedCase{"blanks", "   ", "Type a name first."},
                                           RefusedCase{"a comma", "Ra,mses", "A name cannot hold a comma."},
                                           RefusedCase{"a semicolon", "Ra;mses",
                                                       "A name cannot hold a semicolon."},
                                           RefusedCase{"markup", "<b>Ra", "A name cannot hold < >."},
                                           RefusedCase{"a greater than", "Ra>", "A name cannot hold < >."}),
                         test::CaseName<RefusedCase>);

// What typing cannot reach (the field keeps its limit and drops controls) still gets its line, in
// each language's words and plural.
TEST_F(PlayerNameTest, ALongOrControlledNameGetsItsLineInTheLanguageOfTheMenu) {
    struct Case {
        const char* language;
        std::string text, line;
    };
    const Case cases[] = {
        {"English", "Amenhotepamenhote", "A name has at most 16 letters."},
        {"Russian", "Александропольски", "В имени не больше 16 букв."},
        {"Czech", "Amenhotepamenhote", "Jméno má nejvýše 16 znaků."},
        {"German", "Ra\x7fmses", "Ein Name darf keine Steuerzeichen enthalten."},
        {"Spanish", "Ra,", "Un nombre no puede llevar comas."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A new menu for each language, so no refusal line or text is left over from the case
        // before.
        NamePanelByInput panel;
        // The language changes after the menu was opened, so the line has to be looked up when the
        // name is refused and not when the menu is built.
        ASSERT_TRUE(panel.f.text.SetLanguage(c.language));
        // Written straight into the field, past its typing rules, so that 17 letters or a delete
        // character can reach the check made on Return.
        panel.field().text = c.text;
        panel.Key(engine::Key::Enter);
        EXPECT_EQ(panel.Line(), c.line);
        EXPECT_FALSE(panel.Stored());
    }
}

}  // namespace
}  // namespace kemet
