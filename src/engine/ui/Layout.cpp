/*
 * Looks up entries, numbers and sprite names in a loaded layout tree. The Find methods answer a
 * miss with null and log nothing; the operators and value getters build on a search, log the miss
 * and return an empty value, so chained lookups need no null checks. Pointers from Find lead into
 * the tree itself, so they last only as long as its vectors stay unchanged.
 */
#include "engine/ui/Layout.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

const LayoutEntry& Missing(const std::string& where, std::string_view name) {
    Log::Error("Layout: " + where + " has no entry \"" + std::string(name) + "\"");
    // Static because callers receive a reference that must outlive this call. Its own where is
    // empty, so a further miss on the result is logged without a place.
    static const LayoutEntry empty;
    return empty;
}

const std::string& MissingString(const std::string& where, std::string_view key) {
    Log::Error("Layout: " + where + " has no \"" + std::string(key) + "\"");
    static const std::string empty;
    return empty;
}

}  // namespace

std::optional<Vec2> LayoutEntry::HitArea() const {
    if (tap) return tap;
    switch (kind) {
        case LayoutKind::Button:
        case LayoutKind::Slider:
        case LayoutKind::TextInput:
        case LayoutKind::Dropdown:
            // With no size set this is a {0, 0} area, not an absent one.
            return Size();
        default:
            return std::nullopt;
    }
}

const LayoutEntry* LayoutEntry::Find(std::string_view child) const {
    for (const LayoutEntry& c : children)
        if (c.name == child) return &c;
    return nullptr;
}

const LayoutEntry& LayoutEntry::operator[](std::string_view child) const {
    const LayoutEntry* c = Find(child);
    return c ? *c : Missing(where, child);
}

float LayoutEntry::Number(std::string_view key) const {
    return Pair(key).x;
}

Vec2 LayoutEntry::Pair(std::string_view key) const {
    const auto it = numbers.find(key);
    if (it != numbers.end()) return it->second;
    MissingString(where, key);
    return {};
}

const std::string& LayoutEntry::SpriteOf(std::string_view key) const {
    const auto it = sprites.find(key);
    return it != sprites.end() ? it->second : MissingString(where, key);
}

const LayoutEntry* LayoutFile::Find(std::string_view path) const {
    const LayoutEntry* at = nullptr;
    const std::vector<LayoutEntry>* level = &entries;
    // Each round takes one name and goes a level down: "Hud/backButton" gives "Hud" and leaves
    // "backButton", which has no slash, so it is taken whole and path becomes empty. An empty path
    // never enters the loop and gives null.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        at = nullptr;
        for (const LayoutEntry& e : *level)
            if (e.name == name) at = &e;
        if (!at) return nullptr;
        level = &at->children;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

const LayoutEntry& LayoutFile::operator[](std::string_view path) const {
    const LayoutEntry* e = Find(path);
    return e ? *e : Missing(this->path, path);
}

}  // namespace engine
