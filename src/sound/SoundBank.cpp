/*
 * Turns .synth recipes into audio clips held by name. LoadFolder reads and parses a folder's
 * files, takes the clips from the cache or renders them, checks that the required names are there,
 * and only then fills the bank. LoadText parses one text and renders straight into the bank. Both
 * render through RenderAll, which spreads the work over a few threads and returns when they are
 * done. Get and Names then read the finished map.
 */
#include "sound/SoundBank.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/Wav.h"
#include "engine/synth/Synth.h"

namespace fs = std::filesystem;

namespace kemet {

namespace {

// Renders every clip, side by side, and adds them to `into`; false on a name already taken.
bool RenderAll(const std::vector<engine::SynthClip>& recipes,
               std::map<std::string, engine::AudioClipPtr, std::less<>>& into, std::string* error) {
    // All names are checked before any rendering, so a clash costs no synthesis and leaves `into`
    // as it was. The message names both places when the two recipes came in together.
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
    // A few workers share the clips. The looping themes are long and their mixing buses are large,
    // so only one of them renders at a time: that keeps the first start's memory peak down.
    std::vector<engine::AudioClip> rendered(recipes.size());
    // Hands each index to exactly one worker, so each writes its own slot of `rendered` without a
    // lock. With 5 clips, whoever draws 5 or more stops.
    std::atomic<size_t> next{0};
    std::mutex longOnes;
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < recipes.size();) {
            if (recipes[i].loop) {
                // A worker that draws a second looping clip waits here while the others go on with
                // the short ones.
                std::lock_guard<std::mutex> one(longOnes);
                rendered[i] = engine::RenderSynth(recipes[i]);
            } else {
                rendered[i] = engine::RenderSynth(recipes[i]);
            }
        }
    };
    // hardware_concurrency may report 0, which becomes 1; 16 becomes 4. The calling thread works
    // too, on top of these.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    try {
        for (unsigned w = 0; w < workers; ++w)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // No threads here (a browser page without workers): this one renders what is left.
    }
    work();
    // The slots may be read only after every started thread has ended, including those started
    // before a failed launch.
    for (std::thread& t : pool)
        t.join();
    for (engine::AudioClip& clip : rendered) {
        // Copied first, because the clip is moved from in the next statement.
        std::string name = clip.name;
        into[name] = std::make_shared<const engine::AudioClip>(std::move(clip));
    }
    return true;
}

}  // namespace

// LoadFolder fails unless each of these has a clip, so a name added here needs a recipe in the
// folder as well. LoadText does not check the list.
const std::vector<std::string>& SoundBank::RequiredNames() {
    static const std::vector<std::string> names = {
        "click",    "refusal",    "build",  "explore", "harvest",   "butcher",   "chop",   "recruit",
        "demolish", "extinguish", "cure",   "fire",    "flood",     "plague",    "typing", "win",
        "spin",     "buy",        "accept", "event",   "menuTheme", "gameTheme",
    };
    return names;
}

// An empty cache path turns off both reading and writing of cached clips.
bool SoundBank::LoadFolder(const fs::path& folder, std::string* error) {
    return LoadFolder(folder, {}, error);
}

namespace {

// FNV-1a over the scores: any change to a file gives new cache names.
uint64_t Fingerprint(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Unsigned, so bytes above 127 hash alike whether or not the platform's char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Pads the fingerprint to 16 digits: "click" with 255 gives click-00000000000000ff.wav. The
// clean-up in LoadFolder relies on this name ending.
fs::path CachedClip(const fs::path& dir, const std::string& name, uint64_t fingerprint) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
    return dir / (name + "-" + hex + ".wav");
}

std::optional<engine::AudioClip> ReadCached(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return engine::ReadWav(bytes.str(), name);
}

void WriteCached(const fs::path& file, const engine::AudioClip& clip) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // Written beside the target and renamed at the end, so an interrupted write leaves a .tmp file
    // and not half a clip under the real name. The inner block closes the stream before the
    // rename.
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const std::string bytes = engine::WriteWav(clip);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            fs::remove(tmp, ec);
            return;
        }
    }
    fs::rename(tmp, file, ec);
    // Failures here go unreported: the clip in memory is unaffected, and the next load renders
    // again what the cache lacks.
    if (ec) fs::remove(tmp, ec);
}

}  // namespace

bool SoundBank::LoadFolder(const fs::path& folder, const fs::path& cacheDir, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return fail(folder.generic_string() + ": not a folder of sounds");
    std::vector<fs::path> files;
    // The error_code calls do not throw on a listing error; it ends the loop and becomes a message
    // below.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->path().extension() != ".synth") continue;
        if (it->is_regular_file(typeEc))
            files.push_back(it->path());
        else if (typeEc && typeEc != std::errc::no_such_file_or_directory)  // a link to nothing is no file
            return fail(it->path().generic_string() + ": cannot be read: " + typeEc.message());
    }
    if (ec) return fail(folder.generic_string() + ": cannot list the folder: " + ec.message());
    // Directory order is unspecified. Sorting gives the same fingerprint for the same files, so
    // the cache is found again.
    std::sort(files.begin(), files.end());

    std::vector<engine::SynthClip> recipes;
    std::string allText;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in || in.bad()) return fail(file.generic_string() + ": cannot be read");
        std::string why;
        if (!engine::ParseSynth(text.str(), file.generic_string(), recipes, &why)) return fail(why);
        // The file name counts too, so a renamed file gives a new fingerprint; the folder's path
        // does not, so moving the folder keeps the cache valid.
        allText += file.filename().string() + '\n' + text.str();
    }
    std::map<std::string, engine::AudioClipPtr, std::less<>> loaded;
    const uint64_t fingerprint = Fingerprint(allText);
    if (!cacheDir.empty()) {
        for (const engine::SynthClip& r : recipes)
            if (auto clip = ReadCached(CachedClip(cacheDir, r.name, fingerprint), r.name))
                loaded[r.name] = std::make_shared<const engine::AudioClip>(std::move(*clip));
        // Two recipes with one name also make the sizes differ, which sends them on to RenderAll,
        // where the clash is reported.
        if (loaded.size() != recipes.size()) loaded.clear();  // all from the cache, or none
    }
    if (loaded.empty()) {
        std::string why;
        if (!RenderAll(recipes, loaded, &why)) return fail(why);
        if (!cacheDir.empty()) {
            // Clips of older scores would only pile up.
            const std::string current = CachedClip(cacheDir, "", fingerprint).filename().string();
            std::error_code listEc;
            for (fs::directory_iterator it(cacheDir, listEc), end; !listEc && it != end;
                 it.increment(listEc)) {
                const std::string n = it->path().filename().string();
                std::error_code rmEc;
                if (it->path().extension() == ".wav" && !n.ends_with(current)) fs::remove(it->path(), rmEc);
            }
            for (const auto& [name, clip] : loaded)
                WriteCached(CachedClip(cacheDir, name, fingerprint), *clip);
        }
    }
    // Checks this folder's clips, not the bank, so a name supplied earlier by LoadText does not
    // count. All absent names go into one message.
    std::string missing;
    for (const std::string& name : RequiredNames())
        if (!loaded.count(name)) missing += (missing.empty() ? "" : ", ") + name;
    if (!missing.empty()) return fail(folder.generic_string() + ": no clip for " + missing);
    // The bank is first touched here, so a failed load leaves it unchanged. A clip of the same
    // name is replaced and others stay.
    for (auto& [name, clip] : loaded)
        clips_[name] = clip;
    return true;
}

bool SoundBank::LoadText(std::string_view text, std::string_view sourceName, std::string* error) {
    std::vector<engine::SynthClip> recipes;
    if (!engine::ParseSynth(text, sourceName, recipes, error)) return false;
    // Renders against the bank itself, so a name already held is an error here, not a replacement.
    return RenderAll(recipes, clips_, error);
}

engine::AudioClipPtr SoundBank::Get(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    if (clips_.empty()) return nullptr;  // no sound at all (the headless mode): nothing to warn about
    engine::Log::Warning("Sound '" + std::string(name) + "' not found");
    return nullptr;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, clip] : clips_)
        names.push_back(name);
    return names;
}

}  // namespace kemet
