// Each interface language writes dates in a culture of its own, and every language the shipped sheets
// speak is one of them, so a language added to the sheets without its culture fails here.
#include "model/InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/services/Localization.h"

namespace kemet {
namespace {

TEST(InterfaceLanguageTest, EachLanguageHasACultureOfItsOwn) {
    std::set<std::string> cultures;
    for (const InterfaceLanguage& language : InterfaceLanguages()) {
        const engine::DateCulture& culture = DateCultureOf(language.name);
        EXPECT_EQ(culture.name, language.culture) << language.name;
        EXPECT_EQ(engine::FindDateCulture(language.culture), &culture) << language.name;
        cultures.insert(std::string(culture.name));
    }
    EXPECT_EQ(cultures.size(), 5u);
    EXPECT_EQ(DateCultureOf("Czech").name, "cs-CZ");
    EXPECT_EQ(DateCultureOf("Klingon").name, "en-US");
    EXPECT_EQ(DateCultureOf("czech").name, "en-US");  // the sheets' names, letter for letter
    EXPECT_EQ(CurrentDateCulture(nullptr).name, "en-US");
}

TEST(InterfaceLanguageTest, EveryLanguageOfTheShippedSheetsHasItsCulture) {
    engine::Localization sheets;
    std::string error;
    ASSERT_TRUE(sheets.LoadDirectory(KEMET_SOURCE_DIR "/content/localization", &error)) << error;
    ASSERT_EQ(sheets.Languages().size(), InterfaceLanguages().size());
    for (const std::string& language : sheets.Languages()) {
        ASSERT_TRUE(sheets.SetLanguage(language));
        bool known = false;
        for (const InterfaceLanguage& l : InterfaceLanguages())
            known = known || l.name == language;
        EXPECT_TRUE(known) << language << " has no date culture";
        EXPECT_EQ(CurrentDateCulture(&sheets).name, DateCultureOf(language).name);
    }
}

}  // namespace
}  // namespace kemet
