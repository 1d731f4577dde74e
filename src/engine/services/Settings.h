#pragma once

#include <string>
#include <string_view>

namespace engine {

// Key-value player preferences. A value keeps the type it was stored with: reading it through another
// type's getter gives the caller's default, the same as a missing key. Every Set is visible to the next
// read and is persisted on its own; there is no save call to forget.
class ISettings {
  public:
    virtual ~ISettings();

    virtual int GetInt(const std::string& key, int def = 0) const = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& def = "") const = 0;

    // Setting a key that holds another type replaces it with the new type.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, std::string_view value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace engine
