// Every translation in the shipped sheets keeps the markers of its English text: format places ({0}),
// the "%" a quest's target replaces, and the rich-text and sprite tags, so no language loses a number
// or an icon, or shows a tag as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"
#include "engine/services/Localization.h"
#include "support/GameSceneFixture.h"

namespace {

// The markers of a text, sorted: their order may differ between languages, their set may not.
std::vector<std::string> Markers(const std::string& text) {
    static const std::regex marker(R"(\{[0-9]+\}|%|<[^>]*>)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(LocalizationMarkersTest, EveryTranslationKeepsTheMarkersOfItsEnglishText) {
    engine::Localization text;
    ASSERT_TRUE(text.LoadDirectory(kemet::fixtures::kContentDir / "localization"));
    const std::vector<std::string> languages = text.Languages();
    ASSERT_EQ(languages.size(), 5u);
    int checked = 0;
    for (const std::string& key : text.Keys()) {
        const std::vector<std::string> english = Markers(text.Cell(key, "English"));
        for (const std::string& language : languages) {
            const std::string cell = text.Cell(key, language);
            if (language == "English" || cell.empty()) continue;
            EXPECT_EQ(Markers(cell), english) << key << " in " << language << ": \"" << cell << "\"";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(LocalizationMarkersTest, TheCheckSeesALostIconAndAnExtraPlace) {
    EXPECT_NE(Markers("Chop % trees <sprite name=\"wood\">"), Markers("Pokácej % stromů"));
    EXPECT_NE(Markers("{0} years"), Markers("{0} {1} let"));
    EXPECT_EQ(Markers("<b>{0}</b> and {1}"), Markers("{1} und <b>{0}</b>"));
}

// A soft hyphen marks where a word may break: between two letters, one at a time, never at a word's
// edge, where it would draw a hyphen with nothing to join.
TEST(LocalizationMarkersTest, EverySoftHyphenStandsBetweenTwoLetters) {
    engine::Localization text;
    ASSERT_TRUE(text.LoadDirectory(kemet::fixtures::kContentDir / "localization"));
    auto letter = [](char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; };
    int found = 0;
    for (const std::string& key : text.Keys())
        for (const std::string& language : text.Languages()) {
            const std::string cell = text.Cell(key, language);
            std::vector<char32_t> cps;
            for (size_t i = 0; i < cell.size();) {
                const engine::utf8::CodePoint cp = engine::utf8::Decode(cell, i);
                cps.push_back(cp.value);
                i += cp.length;
            }
            for (size_t i = 0; i < cps.size(); ++i) {
                if (cps[i] != 0xAD) continue;
                ++found;
                EXPECT_TRUE(i > 0 && i + 1 < cps.size() && letter(cps[i - 1]) && letter(cps[i + 1]))
                    << key << " in " << language << ": a soft hyphen at code point " << i;
            }
        }
    EXPECT_GT(found, 0) << "the sheets' long compounds carry soft hyphens";
}
