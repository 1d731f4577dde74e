#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/services/Settings.h"

namespace engine {

// Settings held in memory only: for tests, and the read cache of SqliteSettings. A transaction keeps a
// copy of the values from its start to go back to.
class MemorySettings : public ISettings {
  public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(const std::string& key, int def = 0) const override;
    float GetFloat(const std::string& key, float def = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, std::string_view value) override;

    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // Every key with its value, for comparing whole stores.
    const std::unordered_map<std::string, Value>& values() const { return values_; }

  protected:
    bool DoBegin(std::string* error) override;
    bool DoCommit(std::string* error) override;
    void DoRollback() override;

  private:
    std::unordered_map<std::string, Value> values_;
    std::unordered_map<std::string, Value> before_;  // the values when the open transaction began
};

}  // namespace engine
