// Every text of every screen and panel, in each of the five languages, measured with the fonts the
// window draws it in (DejaVu Sans, and DotGothic16 for English's pixel face): it fits its widget after
// shrinking, breaks no word but at a hyphenation point, keeps each amount beside its icon, stays on the
// screen and lies neither over nor under another control or text (support/TextAudit). The screens are
// the touch-size walk's (support/ScreenTour); a failure names the screen, the language, the widget and
// its text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "engine/sdl/SdlFonts.h"
#include "engine/services/Localization.h"
#include "support/ScreenTour.h"
#include "support/TextAudit.h"

namespace kemet {
namespace {

const char* const kLanguages[] = {"English", "Czech", "German", "Spanish", "Russian"};

// The widths of the window at 540 x 960 and of a phone drawing the canvas twice as large: hinting and
// rounding differ by a pixel here and there, and a text must fit at both.
class WindowFonts final : public engine::ITextMeasurer {
  public:
    explicit WindowFonts(const std::string& language) {
        for (float scale : {1.0f, 2.0f}) {
            auto f = std::make_unique<engine::SdlFonts>();
            f->SetScale(scale);
            // Only English is drawn in the pixel font; the others draw its face in DejaVu Sans.
            f->SetPixelFaceEnabled(language == engine::Localization::kEnglish);
            fonts_.push_back(std::move(f));
        }
    }
    bool ok() const { return fonts_.front()->ok(); }
    std::string error() const { return fonts_.front()->error(); }
    float Width(std::string_view utf8, const engine::TextStyle& style) override {
        float w = 0;
        for (auto& f : fonts_)
            w = std::max(w, f->Width(utf8, style));
        return w;
    }
    float LineHeight(const engine::TextStyle& style) override {
        float h = 0;
        for (auto& f : fonts_)
            h = std::max(h, f->LineHeight(style));
        return h;
    }
    std::pair<float, float> InkRows(std::string_view utf8, const engine::TextStyle& style) {
        float top = 1e9f, bottom = 0;
        for (auto& f : fonts_) {
            const engine::SdlFonts::Rows r = f->InkRows(utf8, style);
            top = std::min(top, r.top);
            bottom = std::max(bottom, r.bottom);
        }
        return {std::min(top, bottom), bottom};
    }

  private:
    std::vector<std::unique_ptr<engine::SdlFonts>> fonts_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "\n  " + l;
    return out;
}

template <class Fixture>
void Audit(Fixture& f, WindowFonts& fonts, const std::string& where) {
    const std::vector<std::string> faults = test::TextFaults(
        f.e, fonts,
        [&fonts](std::string_view text, const engine::TextStyle& s) { return fonts.InkRows(text, s); });
    EXPECT_TRUE(faults.empty()) << where << ":" << Joined(faults);
}

template <class Fixture>
void LoadArt(Fixture& f) {
    std::string why;
    ASSERT_TRUE(f.sprites.LoadFolder(std::filesystem::path(KEMET_SOURCE_DIR) / "content" / "art", &why))
        << why;
}

class GameTexts : public ::testing::TestWithParam<std::tuple<tour::GameScreen, const char*>> {};

TEST_P(GameTexts, FitTheirWidgetsInTheRealFonts) {
    const auto& [screen, language] = GetParam();
    WindowFonts fonts(language);
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    tour::Game g(screen.stories, language);
    LoadArt(g);
    const std::string where = std::string(screen.name) + " in " + language;
    g.checkpoint = [&](const std::string& state) { Audit(g, fonts, where + ", " + state); };
    tour::Open(g, screen);
    Audit(g, fonts, where);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameTexts,
                         ::testing::Combine(::testing::ValuesIn(tour::GameScreens()),
                                            ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             return tour::TestName(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

class MenuTexts : public ::testing::TestWithParam<std::tuple<tour::MenuScreen, const char*>> {};

TEST_P(MenuTexts, FitTheirWidgetsInTheRealFonts) {
    const auto& [screen, language] = GetParam();
    WindowFonts fonts(language);
    ASSERT_TRUE(fonts.ok()) << fonts.error();
    tour::Menu m(language);
    LoadArt(m);
    const std::string where = std::string(screen.name) + " in " + language;
    m.checkpoint = [&](const std::string& state) { Audit(m, fonts, where + ", " + state); };
    tour::Open(m, screen);
    Audit(m, fonts, where);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuTexts,
                         ::testing::Combine(::testing::ValuesIn(tour::MenuScreens()),
                                            ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             return tour::TestName(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace
}  // namespace kemet
