#pragma once
// A settings store and a file system that die, or fail, at a chosen write: what the game leaves on
// storage when the process is killed before its n-th write, or when that one write does not make it.
//
// A write is one Set or Delete, or the commit of a transaction, as the real store counts them.
// FailingSettings keeps two copies: live, what the running game reads, and durable, what a new process
// would read. A write outside a transaction reaches both; inside one it reaches durable only at the
// commit. After a kill nothing reaches durable any more, and the files shared with it (FailingFiles)
// stop changing too, while the game runs on in memory as if nothing had happened. A failed write
// keeps the value live only (as SQLite's mirror does) and dooms the transaction it is in.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Files.h"
#include "engine/services/MemorySettings.h"

namespace kemet::fixtures {

class FailingSettings : public engine::ISettings {
  public:
    enum class Mode { Kill, Fail };

    // Both copies start as `start`; the count starts over and nothing is armed.
    void Reset(const engine::MemorySettings& start) {
        live_ = start;
        durable_ = start;
        pending_.clear();
        count_ = 0;
        at_ = 0;
        dead_ = false;
    }
    // The n-th write from now (1: the next one) kills the process before it, or fails.
    void FailAt(int64_t n, Mode mode) {
        count_ = 0;
        at_ = n;
        mode_ = mode;
    }
    // Writes since Reset or FailAt.
    int64_t writes() const { return count_; }
    bool dead() const { return dead_; }
    const engine::MemorySettings& live() const { return live_; }
    const engine::MemorySettings& durable() const { return durable_; }

    int GetInt(const std::string& key, int def = 0) const override { return live_.GetInt(key, def); }
    float GetFloat(const std::string& key, float def = 0.0f) const override {
        return live_.GetFloat(key, def);
    }
    std::string GetString(const std::string& key, const std::string& def = "") const override {
        return live_.GetString(key, def);
    }
    bool HasKey(const std::string& key) const override { return live_.HasKey(key); }

    void SetInt(const std::string& key, int value) override {
        Apply([key, value](engine::ISettings& s) { s.SetInt(key, value); });
    }
    void SetFloat(const std::string& key, float value) override {
        Apply([key, value](engine::ISettings& s) { s.SetFloat(key, value); });
    }
    void SetString(const std::string& key, std::string_view value) override {
        Apply([key, text = std::string(value)](engine::ISettings& s) { s.SetString(key, text); });
    }
    void DeleteKey(const std::string& key) override {
        Apply([key](engine::ISettings& s) { s.DeleteKey(key); });
    }
    void DeleteAll() override {
        Apply([](engine::ISettings& s) { s.DeleteAll(); });
    }

  protected:
    bool DoBegin(std::string*) override {
        liveBefore_ = live_;
        pending_.clear();
        return true;
    }
    bool DoCommit(std::string* error) override {
        const Fate fate = Step();
        if (fate == Fate::Failed) {
            *error = "the commit was made to fail";
            return false;
        }
        if (fate == Fate::Stored)
            for (const Op& op : pending_)
                op(durable_);
        pending_.clear();
        return true;
    }
    void DoRollback() override {
        live_ = liveBefore_;
        pending_.clear();
    }

  private:
    using Op = std::function<void(engine::ISettings&)>;
    enum class Fate { Stored, Lost, Failed };

    Fate Step() {
        ++count_;
        if (dead_) return Fate::Lost;
        if (count_ != at_) return Fate::Stored;
        if (mode_ == Mode::Fail) return Fate::Failed;
        dead_ = true;
        return Fate::Lost;
    }
    void Apply(const Op& op) {
        const Fate fate = Step();
        op(live_);
        if (fate == Fate::Failed) {
            WriteFailed("the write was made to fail");
        } else if (InTransaction()) {
            pending_.push_back(op);
        } else if (fate == Fate::Stored) {
            op(durable_);
        }
    }

    engine::MemorySettings live_, durable_, liveBefore_;
    std::vector<Op> pending_;
    int64_t count_ = 0, at_ = 0;
    Mode mode_ = Mode::Kill;
    bool dead_ = false;
};

// Files that stop changing once `settings` is dead: the process that would change them is gone.
class FailingFiles : public engine::IFileSystem {
  public:
    FailingFiles(engine::IFileSystem& files, const FailingSettings& settings)
        : files_(files), settings_(settings) {}

    std::optional<std::string> ReadText(const std::filesystem::path& path,
                                        std::string* error = nullptr) const override {
        return files_.ReadText(path, error);
    }
    bool WriteAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr) override {
        return settings_.dead() || files_.WriteAtomic(path, contents, error);
    }
    bool Exists(const std::filesystem::path& path) const override { return files_.Exists(path); }
    bool Remove(const std::filesystem::path& path, std::string* error = nullptr) override {
        return settings_.dead() || files_.Remove(path, error);
    }
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error = nullptr) override {
        return settings_.dead() || files_.Rename(from, to, error);
    }
    std::filesystem::path DataDir() const override { return files_.DataDir(); }
    std::filesystem::path StreamingDir() const override { return files_.StreamingDir(); }

  private:
    engine::IFileSystem& files_;
    const FailingSettings& settings_;
};

}  // namespace kemet::fixtures
