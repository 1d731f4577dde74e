/*
 * Sets the pixel face on or off for the current language, then repeats that whenever the listener
 * reports a new one.
 */
#include "app/LanguageFonts.h"

#include "ui/MultiLanguage.h"

namespace kemet {

namespace {

void Apply(engine::SdlPlatform& platform, const std::string& language) {
    const bool pixel = MultiLanguage::LanguageFont(language) == engine::FontFace::Pixel;
    // With the face unchanged, the textures still match and are kept.
    if (platform.fonts().pixelFaceEnabled() == pixel) return;
    platform.fonts().SetPixelFaceEnabled(pixel);
    platform.renderer().DropTextures();
}

}  // namespace

int FollowLanguage(engine::SdlPlatform& platform, engine::Localization& text) {
    Apply(platform, text.CurrentLanguage());
    return text.AddLanguageListener([&platform](const std::string& language) { Apply(platform, language); });
}

}  // namespace kemet
