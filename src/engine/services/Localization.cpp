/*
 * Reads CSV sheets of translated texts into one table and answers lookups by key in the current
 * language. A sheet passes through a UTF-8 check, ParseCsv, ReadHeader and CheckRows, which gather
 * faults in one list; LoadSheetText changes the members once that list is empty, so a refused
 * sheet leaves no trace. Languages are known by their index in languages_, which grows at the end,
 * so indices held by entries and by current_ stay valid. English sits at index 0 from
 * construction, and Get relies on that for its fallback. Plural lookups try a suffixed key first
 * and then fall back to Get.
 */
#include "engine/services/Localization.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kKeyColumn = "key";
constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Past this many faults in one sheet the rest are only counted; the first ones are what an author fixes.
constexpr std::size_t kMaxReportedFaults = 20;

// One CSV record. It carries its own line number, so faults still point at the right place after
// blank rows are erased.
struct Row {
    int line = 0;  // where the record starts; quoted newlines make a record span several lines
    std::vector<std::string> cells;
};

struct Fault {
    int line = 0;
    std::string what;
};

// Line of the first byte that is not well-formed UTF-8 (overlong forms, surrogates and values past
// U+10FFFF included), or 0 when the text is clean.
int FirstBadUtf8Line(std::string_view text) {
    const std::size_t bad = utf8::FirstInvalid(text);
    if (bad == std::string_view::npos) return 0;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bad), '\n'));
}

// RFC 4180 records. Quoted fields may hold commas, newlines and doubled quotes; a quote inside an unquoted
// field is kept as a plain character. Line ends are LF, CRLF or CR; inside quotes they become LF.
// Stops at the first syntax fault, keeping the records read before it.
bool ParseCsv(std::string_view text, std::vector<Row>* rows, Fault* fault) {
    // i and line advance together: wherever a line end is consumed, in or out of quotes, line must
    // go up by one, or later faults name the wrong place.
    std::size_t i = 0;
    int line = 1;
    const std::size_t n = text.size();
    // Also true at the end of the input, so a false result proves that text[at] may be read.
    auto atLineEnd = [&](std::size_t at) { return at >= n || text[at] == '\n' || text[at] == '\r'; };
    while (i < n) {
        Row row;
        row.line = line;
        while (true) {
            std::string cell;
            // A comma that ends the input leaves i at n: an empty last cell, nothing more to read.
            if (i < n && text[i] == '"') {
                // Kept because line moves on inside the cell: an unterminated quote swallows the
                // rest of the input, and the useful place to report is where it opened.
                const int opened = line;
                ++i;
                while (true) {
                    if (i >= n) {
                        *fault = {opened, "unterminated quote"};
                        return false;
                    }
                    const char c = text[i];
                    if (c == '"') {
                        // A doubled quote stands for one: "a""b" in the sheet becomes a"b. Both
                        // characters are skipped, so the second is not taken for the closing
                        // quote.
                        if (i + 1 < n && text[i + 1] == '"') {
                            cell += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\r' || c == '\n') {
                        // Steps over the CR of a CRLF pair, so that the pair adds one newline and
                        // counts as one line.
                        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
                        cell += '\n';
                        ++line;
                        ++i;
                        continue;
                    }
                    cell += c;
                    ++i;
                }
                // After the closing quote a cell must be over: a comma, a line end or the end of
                // the input.
                if (!atLineEnd(i) && text[i] != ',') {
                    *fault = {line,
                              "unexpected text after a closing quote (a quote inside a quoted cell is "
                              "written twice)"};
                    return false;
                }
            } else {
                // Reached when the cell does not begin with a quote, so later quotes are copied
                // like other characters. Two commas in a row give an empty cell.
                const std::size_t start = i;
                while (!atLineEnd(i) && text[i] != ',')
                    ++i;
                cell.assign(text.substr(start, i - start));
            }
            row.cells.push_back(std::move(cell));
            // A comma promises another cell even when nothing follows: "a," reads as two cells,
            // "a" and "".
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // Consumes the record's line end. When that was the last character the outer loop stops,
        // so a final newline adds no extra row.
        if (i < n) {
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            ++i;
            ++line;
        }
        rows->push_back(std::move(row));
    }
    return true;
}

// True for an empty line, which parses as one empty cell, and also for a row of bare commas such
// as ",,".
bool IsBlank(const Row& row) {
    return std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& c) { return c.empty(); });
}

bool HasEdgeSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // The empty test comes first because front() and back() need at least one character.
    return !s.empty() && (space(s.front()) || space(s.back()));
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Fills *error when given, otherwise logs each line: a fault must end up somewhere visible.
void Report(std::string* error, const std::string& message) {
    // Appends rather than overwrites, so LoadDirectory can collect the faults of several sheets in
    // one string.
    if (error) {
        if (!error->empty()) *error += '\n';
        *error += message;
        return;
    }
    // A message may hold several faults separated by newlines; each becomes its own log entry.
    std::istringstream lines(message);
    for (std::string line; std::getline(lines, line);) {
        Log::Error(line);
    }
}

// What a sheet's header says: the column of the keys and the language of every other column (new
// languages are added to `languages`). False, with its faults, when the header is unusable.
struct Header {
    std::size_t keyColumn = 0;
    // Runs parallel to the header's cells. The key column holds a placeholder 0, which is also the
    // index of English, so readers must skip keyColumn themselves.
    std::vector<std::size_t> languageOf;  // per column
};

// Carries on after a fault, so one pass reports all the header's problems. The caller passes a
// copy of its languages, since names are added even when the result is false.
bool ReadHeader(const Row& header, std::vector<std::string>& languages, Header& out,
                std::vector<Fault>& faults) {
    bool good = true, haveKey = false, haveEnglish = false;
    // Views into the header's cells, which stay unchanged while this runs.
    std::unordered_set<std::string_view> seen;
    for (std::size_t c = 0; c < header.cells.size(); ++c) {
        const std::string& name = header.cells[c];
        if (name.empty()) {
            faults.push_back({header.line, "header column " + std::to_string(c + 1) + " has no name"});
            good = false;
            // A placeholder keeps languageOf aligned with the columns that follow.
            out.languageOf.push_back(0);
            continue;
        }
        if (!seen.insert(name).second) {
            faults.push_back({header.line, "header has column " + Quoted(name) + " twice"});
            good = false;
        }
        if (name == kKeyColumn) {
            haveKey = true;
            out.keyColumn = c;
            out.languageOf.push_back(0);
            continue;
        }
        if (name == Localization::kEnglish) haveEnglish = true;
        auto it = std::find(languages.begin(), languages.end(), name);
        // New names go at the end, so existing indices do not shift. With English and German
        // known, the header key,English,French gives languageOf 0, 0, 2.
        if (it == languages.end()) it = languages.insert(languages.end(), name);
        out.languageOf.push_back(static_cast<std::size_t>(it - languages.begin()));
    }
    // With both required columns absent the first row is probably data, so one fault about the
    // header replaces two about columns.
    if (!haveKey && !haveEnglish) {
        faults.push_back({header.line, "missing header (the first row must be key,English,...)"});
    } else if (!haveKey) {
        faults.push_back({header.line, "header has no \"key\" column"});
    } else if (!haveEnglish) {
        faults.push_back({header.line, "header has no \"English\" column"});
    }
    return good && haveKey && haveEnglish;
}

// Every row after the header: as many cells as the header, a key without edge spaces that neither this
// sheet nor an earlier one (`elsewhere` names where, or gives "") already has.
void CheckRows(const std::vector<Row>& rows, std::size_t keyColumn,
               const std::function<std::string(std::string_view)>& elsewhere, std::vector<Fault>& faults) {
    // Maps each key to the line where it first appeared. The views point into rows, which must not
    // change during the check.
    std::unordered_map<std::string_view, int> sheetKeys;
    const std::size_t columns = rows.front().cells.size();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        if (row.cells.size() != columns) {
            faults.push_back({row.line, "expected " + std::to_string(columns) + " cells, found " +
                                            std::to_string(row.cells.size())});
            // With a wrong cell count the columns may have shifted, so the key cell cannot be
            // relied on and is not checked.
            continue;
        }
        const std::string& key = row.cells[keyColumn];
        // The chain reports at most one fault per row. A key enters sheetKeys only after passing
        // the first two tests, and earlier sheets are asked only when it is new to this one.
        if (key.empty()) {
            faults.push_back({row.line, "empty key"});
        } else if (HasEdgeSpace(key)) {
            faults.push_back({row.line, "key " + Quoted(key) + " starts or ends with whitespace"});
        } else if (auto [it, fresh] = sheetKeys.emplace(key, row.line); !fresh) {
            faults.push_back({row.line, "duplicate key " + Quoted(key) + " (first at line " +
                                            std::to_string(it->second) + ")"});
        } else if (const std::string where = elsewhere(key); !where.empty()) {
            faults.push_back({row.line, "duplicate key " + Quoted(key) + " (already in " + where + ")"});
        }
    }
}

// The faults in line order, "<source>:<line>: <what>" each, at most kMaxReportedFaults of them.
std::string FaultReport(std::vector<Fault> faults, std::string_view sourceName) {
    // Stable, so faults on the same line keep the order in which they were found.
    std::stable_sort(faults.begin(), faults.end(),
                     [](const Fault& a, const Fault& b) { return a.line < b.line; });
    std::string message;
    // With 25 faults, 20 are written out and the closing line says 5 more are not shown.
    const std::size_t shown = std::min(faults.size(), kMaxReportedFaults);
    for (std::size_t f = 0; f < shown; ++f) {
        if (f) message += '\n';
        message += std::string(sourceName) + ":" + std::to_string(faults[f].line) + ": " + faults[f].what;
    }
    if (faults.size() > shown) {
        message += "\n" + std::string(sourceName) + ": " + std::to_string(faults.size() - shown) +
                   " more faults not shown";
    }
    return message;
}

}  // namespace

// The language list is never empty, so current_ = 0 is a valid index before any sheet is loaded.
Localization::Localization() : languages_{std::string(kEnglish)} {}

bool Localization::LoadSheet(const fs::path& file, std::string* error) {
    // Binary mode hands over the bytes unchanged; ParseCsv deals with the different line ends
    // itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Report(error, file.string() + ": cannot open: " + std::strerror(errno));
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Report(error, file.string() + ": cannot read: " + std::strerror(errno));
        return false;
    }
    return LoadSheetText(text, file.string(), error);
}

bool Localization::LoadSheetText(std::string_view csv, std::string_view sourceName, std::string* error) {
    std::vector<Fault> faults;
    // Left in place, the mark would become part of the first header cell, and "key" would not be
    // recognised.
    if (csv.substr(0, kBom.size()) == kBom) csv.remove_prefix(kBom.size());

    std::vector<Row> rows;
    Fault syntax;
    bool parsed = true;
    // Badly encoded text is not parsed at all: rows stays empty and parsed stays true, so this is
    // the one fault reported.
    if (const int bad = FirstBadUtf8Line(csv)) {
        faults.push_back({bad, "not valid UTF-8"});
    } else {
        parsed = ParseCsv(csv, &rows, &syntax);
    }
    // Blank rows go before the header is looked for, so empty lines may precede it, and
    // rows.front() is the first row with content.
    std::erase_if(rows, IsBlank);

    std::vector<std::string> languages = languages_;  // committed only if the whole sheet is good
    Header header;
    bool haveHeader = false;
    // Applies to a sheet that parsed but has no content. If parsing failed before the first row
    // was complete, the syntax fault alone is reported.
    if (faults.empty() && rows.empty() && parsed)
        faults.push_back({1, "missing header (the first row must be key,English,...)"});
    else if (!rows.empty())
        haveHeader = ReadHeader(rows.front(), languages, header, faults);
    // Rows are checked only against a good header: cell counts and keys mean nothing without it.
    if (haveHeader)
        CheckRows(
            rows, header.keyColumn,
            [this](std::string_view key) {
                // Gives the place of an earlier definition as "<source>:<line>", or "" for a key
                // not yet in the table.
                auto old = entries_.find(key);
                return old == entries_.end()
                           ? std::string()
                           : sources_[old->second.source] + ":" + std::to_string(old->second.line);
            },
            faults);
    // Added after the row checks, so the rows read before the syntax fault have their own faults
    // reported in the same run.
    if (!parsed) faults.push_back(syntax);
    if (!faults.empty()) {
        Report(error, FaultReport(std::move(faults), sourceName));
        return false;
    }

    // All checks have passed, and the commit starts here. The size taken before the append is the
    // index the new source name will get.
    const std::size_t source = sources_.size();
    sources_.emplace_back(sourceName);
    languages_ = std::move(languages);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        Row& row = rows[r];
        Entry entry;
        entry.source = source;
        entry.line = row.line;
        // Sized for all known languages, so those this sheet has no column for are left as empty
        // texts.
        entry.texts.resize(languages_.size());
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            // The key column must be skipped: its placeholder index 0 would put the key over the
            // English text. The key cell is also still needed, as it is moved out after this loop.
            if (c != header.keyColumn) entry.texts[header.languageOf[c]] = std::move(row.cells[c]);
        }
        // CheckRows has ruled out duplicates within the sheet and against the table, so this
        // emplace does insert.
        entries_.emplace(std::move(row.cells[header.keyColumn]), std::move(entry));
    }
    return true;
}

bool Localization::LoadDirectory(const fs::path& dir, std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Report(error, dir.string() + ": not a directory" + (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    std::vector<fs::path> sheets;
    // The error_code overloads report failures through ec instead of throwing. An error ends the
    // loop and is told apart from a normal end below it.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Separate from ec, so that a link to nothing does not end the listing.
        std::error_code typeError;
        if (it->path().extension() != ".csv") continue;
        if (it->is_regular_file(typeError)) {
            sheets.push_back(it->path());
        } else if (typeError && typeError != std::errc::no_such_file_or_directory) {
            // A loop of links: a sheet that cannot be read (a link to nothing is no sheet).
            Report(error, it->path().string() + ": cannot be read: " + typeError.message());
            return false;
        }
    }
    if (ec) {
        Report(error, dir.string() + ": cannot list: " + ec.message());
        return false;
    }
    if (sheets.empty()) {
        Report(error, dir.string() + ": no .csv sheets");
        return false;
    }
    // Directory order is unspecified, and order matters here: it decides the indices of new
    // languages, and which sheet keeps a key that two of them define, since the later one is
    // refused.
    std::sort(sheets.begin(), sheets.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    // LoadSheet stands on the left of && below, so the remaining sheets are still loaded after one
    // has failed.
    bool ok = true;
    for (const fs::path& sheet : sheets)
        ok = LoadSheet(sheet, error) && ok;
    return ok;
}

bool Localization::SetLanguage(std::string_view name) {
    const auto it = std::find(languages_.begin(), languages_.end(), name);
    if (it == languages_.end()) return false;
    const auto index = static_cast<std::size_t>(it - languages_.begin());
    // Choosing the current language again succeeds without telling the listeners.
    if (index == current_) return true;
    // Set before the listeners run, so texts they fetch are already in the new language.
    current_ = index;
    // Because of the copy, a listener removed during this round is still called, and one added
    // waits for the next change.
    auto listeners = languageListeners_;  // a listener may add or remove listeners
    for (auto& [id, listener] : listeners)
        listener(languages_[current_]);
    return true;
}

// Returns the id to pass to RemoveLanguageListener. Ids count up from 1 and are not reused after a
// removal.
int Localization::AddLanguageListener(std::function<void(const std::string&)> listener) {
    languageListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Localization::RemoveLanguageListener(int id) {
    // An unknown id matches nothing and is ignored.
    std::erase_if(languageListeners_, [id](const auto& entry) { return entry.first == id; });
}

std::vector<std::string> Localization::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        keys.push_back(key);
    return keys;
}

std::string Localization::Cell(std::string_view key, std::string_view language) const {
    const auto entry = entries_.find(key);
    const auto lang = std::find(languages_.begin(), languages_.end(), language);
    if (entry == entries_.end() || lang == languages_.end()) return {};
    const auto index = static_cast<std::size_t>(lang - languages_.begin());
    // An entry keeps the size it had when loaded. If it has two texts and a later sheet adds a
    // third language, index 2 is out of range and counts as not translated.
    return index < entry->second.texts.size() ? entry->second.texts[index] : std::string();
}

bool Localization::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::string Localization::Get(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        // emplace reports true only when the key was not in the set, which limits the warning to
        // the first miss.
        if (reportedMissing_.emplace(key).second)
            Log::Warning("Missing localization key: " + std::string(key));
        return std::string(key);
    }
    const std::vector<std::string>& texts = it->second.texts;
    if (current_ < texts.size() && !texts[current_].empty()) return texts[current_];
    // The first text is the English one, and it exists because texts is sized from a list that
    // starts with English. It may itself be empty.
    return texts.front();
}

// For "years" with the form "one" this tries "years.one", then the plain "years" through Get, with
// its fallback to English. The variant is looked up with Cell, so a language without it causes no
// missing-key warning.
std::string Localization::GetForm(std::string_view key, PluralForm form) const {
    if (form != PluralForm::Other) {
        std::string variant(key);
        variant += '.';
        variant += PluralFormName(form);
        // Only this language's own cell: another language's form would be a wrong one.
        std::string text = Cell(variant, CurrentLanguage());
        if (!text.empty()) return text;
    }
    return Get(key);
}

// The count only selects the form; a marker such as "{0}" is still in the result for the caller to
// fill.
std::string Localization::GetCounted(std::string_view key, int64_t count) const {
    return GetForm(key, PluralFormOf(CurrentLanguage(), count));
}

// Takes no number, because the form for decimals is chosen from the language alone.
std::string Localization::GetCountedDecimal(std::string_view key) const {
    return GetForm(key, PluralFormOfDecimal(CurrentLanguage()));
}

std::string FillArgument(std::string text, std::string_view marker, std::string_view value) {
    // Replaces the first occurrence only: "{0} years" with "5" becomes "5 years". The inserted
    // value is not searched again.
    if (size_t at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), value);
    return text;
}

}  // namespace engine
