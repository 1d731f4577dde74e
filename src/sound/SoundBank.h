#pragma once
// The game's clips by name, rendered from the sound files in content/sounds/ when the game loads. Scene
// builders look clips up here and hand them to the components that play them.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Audio.h"

namespace kemet {

class SoundBank {
  public:
    // Every clip the game plays; loading fails when one of them is missing.
    static const std::vector<std::string>& RequiredNames();

    // Every *.synth file in folder (not below it), in name order, rendered side by side. All or
    // nothing: on a fault (a bad file, a clip name used twice, a required clip missing) nothing changes
    // and *error names the file and line. Clips already held under the same names are replaced.
    bool LoadFolder(const std::filesystem::path& folder, std::string* error);
    // The same, keeping the rendered clips as WAV files in cacheDir: a later start with unchanged
    // scores reads them back instead of rendering again (rendering the themes takes a few tenths
    // of a second). A cache that cannot be read or written is only a slower start.
    bool LoadFolder(const std::filesystem::path& folder, const std::filesystem::path& cacheDir,
                    std::string* error);
    // One file's text; sourceName stands for the file in messages. Adds its clips; a name the bank
    // already holds is a fault, and then nothing is added.
    bool LoadText(std::string_view text, std::string_view sourceName, std::string* error);

    // Null, with a warning in the log, for a name the bank does not hold.
    engine::AudioClipPtr Get(std::string_view name) const;
    bool Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::vector<std::string> Names() const;  // sorted
    size_t Count() const { return clips_.size(); }

  private:
    std::map<std::string, engine::AudioClipPtr, std::less<>> clips_;
};

}  // namespace kemet
