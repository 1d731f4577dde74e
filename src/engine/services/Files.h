#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The player's data folder: `override` when given (--data-dir), else $XDG_DATA_HOME/kemet when that is
// set to an absolute path, else $HOME/.local/share/kemet. The folder is created. Returns the absolute
// path; on failure (no home folder, a file in the way, cannot create it) the path is empty and the error
// text says why: a game without its data folder would lose every save.
std::filesystem::path ResolveDataDir(std::optional<std::filesystem::path> override,
                                     std::string* error = nullptr);

// True when `path` is `folder` or lies below it, compared on normalised paths.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

// File access for the game: the writable data folder (settings, saves) and the read-only streaming
// folder (week files shipped with the game).
//
// Relative paths are taken inside the data folder and may not climb out of it with "..". Writes,
// removals and renames that touch the streaming folder are refused. Failures return false / nullopt
// and, when `error` is given, say why in a sentence naming the file.
class IFileSystem {
  public:
    virtual ~IFileSystem();

    virtual std::optional<std::string> ReadText(const std::filesystem::path& path,
                                                std::string* error = nullptr) const = 0;
    // All or nothing: afterwards the file holds either the new contents or, on failure, exactly what it
    // held before.
    virtual bool WriteAtomic(const std::filesystem::path& path, std::string_view contents,
                             std::string* error = nullptr) = 0;
    virtual bool Exists(const std::filesystem::path& path) const = 0;
    // False when there was no such file.
    virtual bool Remove(const std::filesystem::path& path, std::string* error = nullptr) = 0;
    // Replaces an existing file at `to`.
    virtual bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                        std::string* error = nullptr) = 0;

    virtual std::filesystem::path DataDir() const = 0;
    virtual std::filesystem::path StreamingDir() const = 0;
};

// The real disk. WriteAtomic writes "<target>.tmp" in the same folder, checks every write, fsyncs and
// closes it, then renames it over the target, so a crash or a full disk never leaves a half-written
// file; on failure the temporary file is removed.
class DiskFileSystem final : public IFileSystem {
  public:
    // Both folders are made absolute; the data folder is not created here (see ResolveDataDir).
    DiskFileSystem(std::filesystem::path dataDir, std::filesystem::path streamingDir);

    std::optional<std::string> ReadText(const std::filesystem::path& path,
                                        std::string* error = nullptr) const override;
    bool WriteAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr) override;
    bool Exists(const std::filesystem::path& path) const override;
    bool Remove(const std::filesystem::path& path, std::string* error = nullptr) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error = nullptr) override;

    std::filesystem::path DataDir() const override { return dataDir_; }
    std::filesystem::path StreamingDir() const override { return streamingDir_; }

  private:
    std::optional<std::filesystem::path> Resolve(const std::filesystem::path& path, std::string* error) const;
    bool InStreaming(const std::filesystem::path& resolved) const;

    std::filesystem::path dataDir_;
    std::filesystem::path streamingDir_;
    std::mutex writeMutex_;  // two writes of one file in this process must not share a temporary file
};

// Files in a map, with the same rules as the disk. Tests seed files with SetFile (which may also fill
// the streaming folder) and make the next write fail with FailNextWrite.
class MemoryFileSystem final : public IFileSystem {
  public:
    explicit MemoryFileSystem(std::filesystem::path dataDir = "/data",
                              std::filesystem::path streamingDir = "/streaming");

    std::optional<std::string> ReadText(const std::filesystem::path& path,
                                        std::string* error = nullptr) const override;
    bool WriteAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr) override;
    bool Exists(const std::filesystem::path& path) const override;
    bool Remove(const std::filesystem::path& path, std::string* error = nullptr) override;
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string* error = nullptr) override;

    std::filesystem::path DataDir() const override { return dataDir_; }
    std::filesystem::path StreamingDir() const override { return streamingDir_; }

    // Bypasses the read-only rule, for setting up a test. False for a path the rules refuse outright.
    bool SetFile(const std::filesystem::path& path, std::string contents);
    // The next WriteAtomic fails with this reason and changes nothing.
    void FailNextWrite(std::string reason = "No space left on device");
    int WriteCount() const;  // successful writes so far

  private:
    std::optional<std::string> Key(const std::filesystem::path& path, std::string* error) const;

    std::filesystem::path dataDir_;
    std::filesystem::path streamingDir_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::optional<std::string> failNextWrite_;
    int writeCount_ = 0;
};

}  // namespace engine
