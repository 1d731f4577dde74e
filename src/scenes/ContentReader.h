#pragma once
// Strict reading of one JSON object of a content file. Every fault names the file and the entry
// ("content/tiles/Farm.json: allowedBuildings[0].woodCost: expected a whole number"), and keys the
// reader does not know are faults too, so a misspelt field never silently keeps its default.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Json.h"
#include "model/Grid.h"
#include "model/TileType.h"

namespace kemet {

// One fault in a content file; the message is complete ("<file>: <entry>: <what>").
class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The kind spelt as its enumerator ("Orchad", "Refuges"), None included.
std::optional<TileType> TileTypeFromName(std::string_view name);

// The text of a file, or a ContentError naming it.
std::string ReadContentFile(const std::filesystem::path& file);
// The parsed object of a file, or a ContentError naming it.
engine::Json ParseContentFile(const std::filesystem::path& file);
// *.json files directly in dir, in name order; a ContentError when dir is not a folder.
std::vector<std::filesystem::path> ListContentFiles(const std::filesystem::path& dir);

class ContentReader {
  public:
    // `file` is the name errors start with; `entry` the path of this object inside it ("" at the top).
    ContentReader(const engine::Json& json, std::string file, std::string entry = "");

    bool Has(const char* key) const;

    template <class T>
    T Required(const char* key) {
        T value{};
        ReadInto(key, value, true);
        return value;
    }
    template <class T>
    T Optional(const char* key, T fallback) {
        ReadInto(key, fallback, false);
        return fallback;
    }

    // A kind by name; None is refused unless allowNone.
    TileType RequiredKind(const char* key, bool allowNone = false);
    TileType OptionalKind(const char* key, TileType fallback, bool allowNone = true);
    std::vector<TileType> KindList(const char* key, bool required, bool allowNone = false);
    // [x, y]
    GridCell RequiredCell(const char* key);
    std::vector<GridCell> CellList(const char* key);

    ContentReader Object(const char* key);
    std::optional<ContentReader> OptionalObject(const char* key);
    std::vector<ContentReader> ObjectList(const char* key, bool required);

    // Fails on any key that none of the calls above asked for.
    void RejectUnknownKeys() const;

    // The entry path of a key of this object, for messages ("allowedBuildings[0].buildingTile").
    std::string EntryOf(std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, const std::string& what) const;
    const std::string& file() const { return file_; }

  private:
    template <class T>
    void ReadInto(const char* key, T& out, bool required) {
        const engine::Json* value = Find(key, required);
        if (!value) return;
        try {
            engine::json_detail::Read(*value, out);
        } catch (const engine::JsonError& e) {
            Fail(key, e.Message());
        }
    }
    const engine::Json* Find(const char* key, bool required);
    TileType KindOf(const engine::Json& value, const std::string& entry, bool allowNone) const;
    GridCell CellOf(const engine::Json& value, const std::string& entry) const;

    const engine::Json* json_;
    std::string file_;
    std::string entry_;
    std::set<std::string> seen_;
};

}  // namespace kemet
