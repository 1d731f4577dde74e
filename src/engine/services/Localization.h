#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/services/Plural.h"

namespace engine {

// Key -> player-facing text in the current language, from CSV sheets (format:
// content/localization/README.md).
//
// A sheet is loaded whole or not at all: any fault leaves the table as it was and is reported as
// "<file>:<line>: <what>", one fault per line, appended to *error. When no error string is passed the
// faults go to the log instead, so a bad sheet is never silently ignored.
class Localization {
  public:
    static constexpr std::string_view kEnglish = "English";

    Localization();

    bool LoadSheet(const std::filesystem::path& file, std::string* error = nullptr);
    bool LoadSheetText(std::string_view csv, std::string_view sourceName, std::string* error = nullptr);
    // Every *.csv directly in dir, in file-name order. Faulty sheets are skipped and reported; the
    // good ones are still loaded.
    bool LoadDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

    // False for a language no loaded sheet has; the current one is kept. A change of language is
    // told to the language listeners (the window's fonts follow it).
    bool SetLanguage(std::string_view name);
    int AddLanguageListener(std::function<void(const std::string& language)> listener);
    void RemoveLanguageListener(int id);
    const std::string& CurrentLanguage() const { return languages_[current_]; }
    // English first, then the others in the order the sheets introduced them.
    std::vector<std::string> Languages() const { return languages_; }

    bool HasKey(std::string_view key) const;
    // The text in the current language; an empty cell falls back to English. A missing key returns the
    // key itself and logs "Missing localization key: <key>" the first time only, since HUD texts are
    // asked for every frame.
    std::string Get(std::string_view key) const;
    // The text of a key whose words go with a count ("{0} years"), in the form the current language
    // gives that count: the variant key + "." + "one", "few" or "many" when the sheets have it in this
    // language, else the key's own text (the form "other", and every form a language lacks).
    std::string GetCounted(std::string_view key, int64_t count) const;
    // The same for a number shown with decimal places ("2.5 years").
    std::string GetCountedDecimal(std::string_view key) const;
    // Every key, in no particular order, and a key's own cell in a language ("" when not translated or
    // unknown): what the checks of the sheets read.
    std::vector<std::string> Keys() const;
    std::string Cell(std::string_view key, std::string_view language) const;

  private:
    std::string GetForm(std::string_view key, PluralForm form) const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        std::vector<std::string> texts;  // by language index; shorter when a later sheet added languages
        std::size_t source = 0;          // index into sources_
        int line = 0;
    };

    std::vector<std::string> languages_;
    std::size_t current_ = 0;
    std::vector<std::string> sources_;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    mutable std::unordered_set<std::string, Hash, std::equal_to<>> reportedMissing_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> languageListeners_;
    int nextListener_ = 1;
};

// The key's text in the current language; the key itself where no sheets are loaded (an engine
// without localization, as many tests run).
inline std::string Localize(const Localization* sheets, std::string_view key) {
    return sheets ? sheets->Get(key) : std::string(key);
}

// A sheet's text with its first `marker` ("{0}") replaced by `value`; a text without it is left as it is.
std::string FillArgument(std::string text, std::string_view marker, std::string_view value);

}  // namespace engine
