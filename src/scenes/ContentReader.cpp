/*
 * Reads content files and turns their JSON into typed values, throwing a ContentError at the first
 * fault. A ContentReader wraps one object and remembers each key looked up through Find, and
 * RejectUnknownKeys compares that record with the keys present, so it belongs after the last read.
 * Nested objects get readers of their own, with a longer entry path and a separate record. Readers
 * point into the parsed document and do not own it, so the caller must keep it alive.
 */
#include "scenes/ContentReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace kemet {

namespace fs = std::filesystem;

// The match is exact, including case, and a name outside the enumerators gives nullopt rather than
// None.
std::optional<TileType> TileTypeFromName(std::string_view name) {
    for (int32_t v = 0; v <= kLastTileKind; ++v)
        if (TileTypeName(static_cast<TileType>(v)) == name) return static_cast<TileType>(v);
    return std::nullopt;
}

std::string ReadContentFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::ostringstream text;
    // An empty file sets the fail state on text, not on in, so it comes back as an empty string
    // instead of an error here.
    text << in.rdbuf();
    if (in.bad()) throw ContentError(file.string() + ": cannot be read");
    return text.str();
}

engine::Json ParseContentFile(const fs::path& file) {
    const std::string text = ReadContentFile(file);
    engine::Json json;
    try {
        // Parser exceptions are rethrown as ContentError, so callers have one type to catch and
        // the message names the file.
        json = engine::Json::parse(text);
    } catch (const std::exception& e) {
        throw ContentError(file.string() +
                           ": not valid JSON: " + engine::json_detail::CleanMessage(e.what()));
    }
    if (!json.is_object()) throw ContentError(file.string() + ": expected a JSON object");
    return json;
}

std::vector<fs::path> ListContentFiles(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ContentError(dir.string() + ": no such content folder");
    std::vector<fs::path> files;
    // The error_code forms keep the iteration from throwing. A failure ends the loop and is
    // reported after it, so a partial listing is not returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, because a dangling link must not end the whole listing.
        std::error_code typeEc;
        const bool regular = it->is_regular_file(typeEc);
        // A link to nothing is passed over like any other entry that is no file; a loop of links, or
        // an entry that cannot be looked at, is refused by name rather than left to abort the game.
        if (typeEc && typeEc != std::errc::no_such_file_or_directory && typeEc != std::errc::not_a_directory)
            throw ContentError(it->path().string() + ": cannot be read: " + typeEc.message());
        // Subfolders are not entered, and the extension is matched by case: "Farm.JSON" is
        // skipped.
        if (regular && it->path().extension() == ".json") files.push_back(it->path());
    }
    if (ec) throw ContentError(dir.string() + ": cannot be listed: " + ec.message());
    // Directory iteration has no specified order; sorting makes the load order, and with it the
    // first fault reported, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

ContentReader::ContentReader(const engine::Json& json, std::string file, std::string entry)
    : json_(&json), file_(std::move(file)), entry_(std::move(entry)) {
    if (!json.is_object())
        throw ContentError(file_ + ": " + (entry_.empty() ? "top" : entry_) + ": expected an object");
}

// Inside "regions[2]", the key "site" gives "regions[2].site", "[0]" gives "regions[2][0]" and an
// empty key gives "regions[2]" itself. At the top the key stands alone.
std::string ContentReader::EntryOf(std::string_view key) const {
    if (entry_.empty()) return std::string(key);
    if (key.empty()) return entry_;
    if (key.front() == '[') return entry_ + std::string(key);
    return entry_ + "." + std::string(key);
}

void ContentReader::Fail(std::string_view key, const std::string& what) const {
    const std::string entry = EntryOf(key);
    throw ContentError(file_ + ": " + (entry.empty() ? std::string("top") : entry) + ": " + what);
}

// Does not mark the key as known: a key that is only tested here and not read still fails
// RejectUnknownKeys.
bool ContentReader::Has(const char* key) const {
    return json_->contains(key);
}

const engine::Json* ContentReader::Find(const char* key, bool required) {
    // Recorded before the lookup, so asking for an optional key is enough to make it known.
    seen_.insert(key);
    const auto it = json_->find(key);
    if (it == json_->end()) {
        // Fail throws, so a required lookup does not return null and callers may dereference the
        // result directly.
        if (required) Fail(key, "missing");
        return nullptr;
    }
    return &*it;
}

// Covers this object's own keys only; each nested reader needs its own call.
void ContentReader::RejectUnknownKeys() const {
    for (const auto& [key, value] : json_->items())
        if (!seen_.count(key)) Fail(key, "unknown field");
}

TileType ContentReader::KindOf(const engine::Json& value, const std::string& entry, bool allowNone) const {
    // Declared to return a TileType although it always throws, so that each check below can be a
    // single return statement.
    auto fail = [&](const std::string& what) -> TileType {
        throw ContentError(file_ + ": " + entry + ": " + what);
    };
    if (!value.is_string()) return fail("expected a tile kind name such as \"Plain\"");
    const std::string& name = value.get_ref<const std::string&>();
    const std::optional<TileType> kind = TileTypeFromName(name);
    if (!kind) return fail("unknown tile kind \"" + name + "\"");
    if (*kind == TileType::None && !allowNone) return fail("None names no tile here");
    return *kind;
}

TileType ContentReader::RequiredKind(const char* key, bool allowNone) {
    return KindOf(*Find(key, true), EntryOf(key), allowNone);
}

TileType ContentReader::OptionalKind(const char* key, TileType fallback, bool allowNone) {
    const engine::Json* value = Find(key, false);
    // The fallback is returned as given: allowNone applies only to a value found in the file.
    return value ? KindOf(*value, EntryOf(key), allowNone) : fallback;
}

std::vector<TileType> ContentReader::KindList(const char* key, bool required, bool allowNone) {
    std::vector<TileType> out;
    const engine::Json* value = Find(key, required);
    // An absent optional list and an empty array both give an empty vector, so callers cannot tell
    // them apart.
    if (!value) return out;
    if (!value->is_array()) Fail(key, "expected an array of tile kind names");
    for (std::size_t i = 0; i < value->size(); ++i)
        out.push_back(
            KindOf((*value)[i], EntryOf(std::string(key) + "[" + std::to_string(i) + "]"), allowNone));
    return out;
}

GridCell ContentReader::CellOf(const engine::Json& value, const std::string& entry) const {
    // Shape and types are checked before the elements are converted. A number written as 3.0 is a
    // floating-point value in JSON and is refused.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() ||
        !value[1].is_number_integer())
        throw ContentError(file_ + ": " + entry + ": expected a cell [x, y] of two whole numbers");
    // Read as 64 bits first, so that 3000000000 is reported as out of range instead of wrapping to
    // a negative coordinate. Negative cells pass; limits such as a map's size are the caller's to
    // check.
    const int64_t x = value[0].get<int64_t>(), y = value[1].get<int64_t>();
    if (!std::in_range<int32_t>(x) || !std::in_range<int32_t>(y))
        throw ContentError(file_ + ": " + entry + ": coordinate out of range");
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

GridCell ContentReader::RequiredCell(const char* key) {
    return CellOf(*Find(key, true), EntryOf(key));
}

std::vector<GridCell> ContentReader::CellList(const char* key) {
    std::vector<GridCell> out;
    const engine::Json* value = Find(key, true);
    if (!value->is_array()) Fail(key, "expected an array of cells [x, y]");
    for (std::size_t i = 0; i < value->size(); ++i)
        out.push_back(CellOf((*value)[i], EntryOf(std::string(key) + "[" + std::to_string(i) + "]")));
    return out;
}

// The new reader's constructor refuses a value that is not an object, naming the extended path.
ContentReader ContentReader::Object(const char* key) {
    return ContentReader(*Find(key, true), file_, EntryOf(key));
}

std::optional<ContentReader> ContentReader::OptionalObject(const char* key) {
    const engine::Json* value = Find(key, false);
    if (!value) return std::nullopt;
    // A key that is present but holds something other than an object, null included, is a fault
    // and does not count as absent.
    return ContentReader(*value, file_, EntryOf(key));
}

std::vector<ContentReader> ContentReader::ObjectList(const char* key, bool required) {
    std::vector<ContentReader> out;
    const engine::Json* value = Find(key, required);
    if (!value) return out;
    if (!value->is_array()) Fail(key, "expected an array of objects");
    out.reserve(value->size());
    // Each element carries its index in its path, so a fault in the second region reads
    // "regions[1]". An element that is not an object throws here, before the caller gets any
    // reader.
    for (std::size_t i = 0; i < value->size(); ++i)
        out.emplace_back((*value)[i], file_, EntryOf(std::string(key) + "[" + std::to_string(i) + "]"));
    return out;
}

}  // namespace kemet
