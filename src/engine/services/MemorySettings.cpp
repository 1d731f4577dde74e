/*
 * Keeps settings in a map in memory, with one typed value per key and a snapshot for undoing
 * changes. Getters return the caller's default when the key is absent or holds another type.
 * DoBegin copies the whole map, DoCommit drops the copy and DoRollback puts it back, so a rollback
 * must follow a begin.
 */
#include "engine/services/MemorySettings.h"

namespace engine {

namespace {

// The stored value when it has type T, else nullptr.
template <typename T>
const T* Find(const std::unordered_map<std::string, MemorySettings::Value>& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return nullptr;
    // get_if yields nullptr on a type mismatch, without converting: an int read through GetFloat
    // gives the default.
    return std::get_if<T>(&it->second);
}

}  // namespace

int MemorySettings::GetInt(const std::string& key, int def) const {
    const int* v = Find<int>(values_, key);
    return v ? *v : def;
}

float MemorySettings::GetFloat(const std::string& key, float def) const {
    const float* v = Find<float>(values_, key);
    return v ? *v : def;
}

std::string MemorySettings::GetString(const std::string& key, const std::string& def) const {
    const std::string* v = Find<std::string>(values_, key);
    return v ? *v : def;
}

void MemorySettings::SetInt(const std::string& key, int value) {
    // Replaces the type along with the value.
    values_.insert_or_assign(key, value);
}

void MemorySettings::SetFloat(const std::string& key, float value) {
    values_.insert_or_assign(key, value);
}

void MemorySettings::SetString(const std::string& key, std::string_view value) {
    values_.insert_or_assign(key, std::string(value));
}

bool MemorySettings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void MemorySettings::DeleteKey(const std::string& key) {
    values_.erase(key);
}

void MemorySettings::DeleteAll() {
    values_.clear();
}

bool MemorySettings::DoBegin(std::string*) {
    before_ = values_;
    return true;
}

bool MemorySettings::DoCommit(std::string*) {
    before_.clear();
    return true;
}

void MemorySettings::DoRollback() {
    // Without a snapshot this would empty the settings. The clear() after it is needed because a
    // moved-from map has unspecified contents.
    values_ = std::move(before_);
    before_.clear();
}

}  // namespace engine
