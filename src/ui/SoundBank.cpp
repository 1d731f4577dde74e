/*
 * Fills a table of named sound clips from synth recipes and looks clips up in it. Both loaders
 * parse text into recipes and pass them to RenderAll, which refuses a duplicate name before it
 * renders anything. LoadFolder gathers its clips in a map of its own and merges them into clips_
 * after the last check, so a folder that fails a check leaves the bank as it was; LoadText adds
 * straight to clips_.
 */
#include "ui/SoundBank.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <sstream>

#include "engine/Log.h"
#include "engine/Synth.h"

namespace fs = std::filesystem;

namespace kemet {

namespace {

// Renders every clip, side by side, and adds them to `into`; false on a name already taken.
bool RenderAll(const std::vector<engine::SynthClip>& recipes,
               std::map<std::string, engine::AudioClipPtr, std::less<>>& into, std::string* error) {
    // All names are checked before the first insert, so a clash leaves `into` untouched. The
    // message adds the place of the first definition only when both recipes came in this batch.
    for (size_t i = 0; i < recipes.size(); ++i) {
        const engine::SynthClip& r = recipes[i];
        auto clash = [&](const std::string& where) {
            if (error) *error = r.source + ": clip '" + r.name + "' is already defined" + where;
            return false;
        };
        if (into.count(r.name)) return clash("");
        for (size_t j = 0; j < i; ++j)
            if (recipes[j].name == r.name) return clash(" at " + recipes[j].source);
    }
    std::vector<std::future<engine::AudioClip>> jobs;
    jobs.reserve(recipes.size());
    // Each job holds a reference into `recipes`, so that vector must not change until the results
    // are in.
    for (const engine::SynthClip& r : recipes)
        jobs.push_back(std::async(std::launch::async, [&r] { return engine::RenderSynth(r); }));
    for (auto& job : jobs) {
        engine::AudioClip clip = job.get();
        // The name is copied out first because the next line moves the whole clip away.
        std::string name = clip.name;
        into[name] = std::make_shared<const engine::AudioClip>(std::move(clip));
    }
    return true;
}

}  // namespace

const std::vector<std::string>& SoundBank::RequiredNames() {
    static const std::vector<std::string> names = {
        "click",    "refusal",    "build",  "explore", "harvest",   "butcher",   "chop",   "recruit",
        "demolish", "extinguish", "cure",   "fire",    "flood",     "plague",    "typing", "win",
        "spin",     "buy",        "accept", "event",   "menuTheme", "gameTheme",
    };
    return names;
}

bool SoundBank::LoadFolder(const fs::path& folder, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return fail(folder.generic_string() + ": not a folder of sounds");
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code, so one entry whose type cannot be read is skipped instead of
        // ending the listing as a failure.
        std::error_code typeEc;
        if (it->path().extension() == ".synth" && it->is_regular_file(typeEc)) files.push_back(it->path());
    }
    if (ec) return fail(folder.generic_string() + ": cannot list the folder: " + ec.message());
    // Directory order is unspecified; sorting makes the recipe order, and so which file a clash
    // message blames, the same on every run.
    std::sort(files.begin(), files.end());

    std::vector<engine::SynthClip> recipes;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file sets the fail bit on `text`, not on `in`, so it still reaches the parser.
        if (!in || in.bad()) return fail(file.generic_string() + ": cannot be read");
        std::string why;
        if (!engine::ParseSynth(text.str(), file.generic_string(), recipes, &why)) return fail(why);
    }
    std::map<std::string, engine::AudioClipPtr, std::less<>> loaded;
    std::string why;
    if (!RenderAll(recipes, loaded, &why)) return fail(why);
    // Gathers every absent name for one message: without "click" and "win" it ends in "click,
    // win".
    std::string missing;
    for (const std::string& name : RequiredNames())
        if (!loaded.count(name)) missing += (missing.empty() ? "" : ", ") + name;
    if (!missing.empty()) return fail(folder.generic_string() + ": no clip for " + missing);
    // Here a clip already in the bank under the same name is replaced, while LoadText refuses it.
    for (auto& [name, clip] : loaded)
        clips_[name] = clip;
    return true;
}

bool SoundBank::LoadText(std::string_view text, std::string_view sourceName, std::string* error) {
    std::vector<engine::SynthClip> recipes;
    if (!engine::ParseSynth(text, sourceName, recipes, error)) return false;
    return RenderAll(recipes, clips_, error);
}

engine::AudioClipPtr SoundBank::Get(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    if (clips_.empty()) return nullptr;  // no sound at all (the headless mode): nothing to warn about
    engine::Log::Warning("Sound '" + std::string(name) + "' not found");
    return nullptr;
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_)
        names.push_back(name);
    return names;
}

}  // namespace kemet
