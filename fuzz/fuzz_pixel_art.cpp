// One pixel-art file (content/art/*.txt): the parser, the sprite library's name checks, and the
// upscale the window applies to small sprites.
#include <vector>

#include "FuzzSupport.h"
#include "engine/ui/PixelArt.h"
#include "engine/ui/SpriteLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    std::vector<engine::PixelArtEntry> entries;
    std::string error;
    if (!engine::ParsePixelArt(text, "input.txt", entries, &error)) return 0;
    for (const engine::PixelArtEntry& e : entries)
        if (static_cast<int64_t>(e.sprite.width) * e.sprite.height <= 64 * 64)
            (void)engine::Upscale(e.sprite, 2);

    engine::SpriteLibrary library;
    library.SetLoadScale(2);
    (void)library.LoadText(text, "input.txt", &error);
    (void)library.LoadText(text, "again.txt", &error);  // every name is taken now
    for (const std::string& name : library.Names())
        (void)library.Get(name);
    return 0;
}
