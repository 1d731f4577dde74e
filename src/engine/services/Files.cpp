/*
 * Resolves paths for the game's files and keeps those files either on disk or in a map. An
 * operation first turns its path into a normalised one: both stores do this through
 * ResolveAgainst, the disk by Resolve and the map by Key. Changes are then checked against the
 * streaming folder before the disk or the map is touched. The disk's mutex covers only the
 * temporary file of WriteAtomic, while the map's mutex guards the files, the pending failure and
 * the write count together.
 */
#include "engine/services/Files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Returns false so that a bool method can report and leave in one statement. With a null `error`
// the message is dropped.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

std::string ErrnoText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Works on the text of the path and follows no symlinks: "/a/./b/../c" becomes "/a/c". If the
// current folder cannot be determined, the path is kept as given, only normalised.
fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    return (ec ? path : result).lexically_normal();
}

// Relative paths live in the data folder; ".." may not lead out of it.
std::optional<fs::path> ResolveAgainst(const fs::path& dataDir, const fs::path& path, std::string* error) {
    if (path.empty()) {
        Fail(error, "Empty file path");
        return std::nullopt;
    }
    // An absolute path skips the data folder check below, so callers that change files still have
    // to test it against the streaming folder.
    if (path.is_absolute()) return path.lexically_normal();
    // Normalising comes before the check so that ".." is folded first. With /data as the folder,
    // "saves/../a" becomes /data/a and passes, while "../x" becomes /x and is refused. The "."
    // comparison also refuses paths such as "saves/..", which name the data folder itself.
    fs::path joined = (dataDir / path).lexically_normal();
    if (!IsWithin(joined, dataDir) || joined.lexically_relative(dataDir.lexically_normal()) == ".") {
        Fail(error, "Refusing " + Quoted(path) + ": it leads out of the data folder");
        return std::nullopt;
    }
    return joined;
}

std::string ReadOnlyText(const fs::path& path) {
    return "Refusing to change " + Quoted(path) + ": the streaming folder is read-only";
}

// A non-empty HOME wins; the password database is asked only without it.
std::optional<fs::path> HomeDir() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return fs::path(home);
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when the system states no limit, hence the fallback size. The strings in
    // `entry` point into this buffer, so the result has to be copied into a path before the
    // function returns.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry; only a null `found` tells that case
    // apart.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return fs::path(found->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

// Compares whole path elements, not characters: /data2 relative to /data is "../data2" and so lies
// outside, although the text shares a prefix. The folder itself gives "." and counts as within. An
// absolute and a relative path cannot be related, so that mix is false.
bool IsWithin(const fs::path& path, const fs::path& folder) {
    if (path.is_absolute() != folder.is_absolute()) return false;
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

fs::path ResolveDataDir(std::optional<fs::path> override, std::string* error) {
    fs::path dir;
    if (override.has_value()) {
        // An override that is present but empty is an error; it does not fall back to the
        // environment.
        if (override->empty()) {
            Fail(error, "The data folder given is empty");
            return {};
        }
        dir = *override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
               xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "kemet";
    } else if (std::optional<fs::path> home = HomeDir()) {
        dir = *home / ".local" / "share" / "kemet";
    } else {
        Fail(error, "Cannot find the data folder: HOME is not set and the user has no home folder");
        return {};
    }
    // The override or HOME may be relative; fixing the path against the current folder now keeps a
    // later change of folder from moving the data.
    dir = Absolute(dir);

    std::error_code ec;
    // The return value is also false when the folder already exists, so only `ec` tells failure.
    fs::create_directories(dir, ec);
    if (ec) {
        Fail(error, "Cannot create the data folder " + Quoted(dir) + ": " + ec.message());
        return {};
    }
    if (!fs::is_directory(dir, ec)) {
        Fail(error, "The data folder " + Quoted(dir) + " is not a folder");
        return {};
    }
    return dir;
}

IFileSystem::~IFileSystem() = default;

// ---- DiskFileSystem ----

DiskFileSystem::DiskFileSystem(fs::path dataDir, fs::path streamingDir)
    : dataDir_(Absolute(dataDir)), streamingDir_(Absolute(streamingDir)) {}

std::optional<fs::path> DiskFileSystem::Resolve(const fs::path& path, std::string* error) const {
    return ResolveAgainst(dataDir_, path, error);
}

// The textual test alone is enough to refuse, and still works when a real location cannot be
// determined. The second test runs only if both lookups succeeded.
bool DiskFileSystem::InStreaming(const fs::path& resolved) const {
    // Compare real locations too, so a symlink into the streaming folder is no way around the rule.
    std::error_code ec1, ec2;
    // weakly_canonical resolves the part of the path that exists and keeps the rest, so this also
    // works for a file about to be created. If /data/link points to /streaming, /data/link/a is
    // compared as /streaming/a.
    const fs::path realPath = fs::weakly_canonical(resolved, ec1);
    const fs::path realStreaming = fs::weakly_canonical(streamingDir_, ec2);
    return IsWithin(resolved, streamingDir_) || (!ec1 && !ec2 && IsWithin(realPath, realStreaming));
}

std::optional<std::string> DiskFileSystem::ReadText(const fs::path& path, std::string* error) const {
    const std::optional<fs::path> resolved = Resolve(path, error);
    if (!resolved) return std::nullopt;
    const int fd = ::open(resolved->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "Cannot read " + Quoted(*resolved) + ": " + ErrnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    // Opening a folder read-only succeeds on POSIX, so it is caught here for a clear message. If
    // fstat itself fails, the read below goes ahead and reports its own error.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        Fail(error, "Cannot read " + Quoted(*resolved) + ": it is a folder");
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            const int code = errno;
            ::close(fd);
            Fail(error, "Cannot read " + Quoted(*resolved) + ": " + ErrnoText(code));
            return std::nullopt;
        }
        // Zero means end of file. An empty file therefore returns an empty string, which callers
        // can tell from nullopt.
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool DiskFileSystem::WriteAtomic(const fs::path& path, std::string_view contents, std::string* error) {
    const std::optional<fs::path> target = Resolve(path, error);
    if (!target) return false;
    // Checked before folders are created, so a refused write leaves nothing behind in the
    // streaming folder.
    if (InStreaming(*target)) return Fail(error, ReadOnlyText(*target));

    const std::string what = "Cannot write " + Quoted(*target) + ": ";
    std::error_code ec;
    if (fs::is_directory(*target, ec)) return Fail(error, what + "it is a folder");
    if (target->has_parent_path()) {
        // Folders made here stay even if the write fails later.
        fs::create_directories(target->parent_path(), ec);
        if (ec) return Fail(error, what + "cannot create its folder: " + ec.message());
    }

    // Held until return, from creating the temporary file through the rename, because the
    // temporary name depends only on the target.
    std::lock_guard lock(writeMutex_);
    // += extends the file name, giving "a.json.tmp" beside "a.json"; /= would name a child of it.
    // A leftover from an interrupted run is truncated by the open.
    fs::path temp = *target;
    temp += ".tmp";
    // O_NOFOLLOW: a planted symlink must not redirect the write elsewhere.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Fail(error, what + "cannot create " + Quoted(temp) + ": " + ErrnoText(errno));

    // `open` must be false once close has been called, since the descriptor number may already
    // belong to another thread's file. Callers build `reason` from errno before this runs, so the
    // close and unlink here cannot change it.
    auto abandon = [&](const std::string& reason, bool open) {
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, what + reason);
    };

    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // write may take only part of the data: if 4096 of 10000 bytes go out, the next round
        // starts 4096 further on with 5904 left. Empty contents skip the loop and produce an empty
        // file.
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon(ErrnoText(errno), true);
        }
        // No progress without an error would otherwise repeat forever.
        if (n == 0) return abandon("the disk took no more data", true);
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Must come before the rename, or a crash could leave the target's name on a file whose data
    // never reached the disk.
    if (::fsync(fd) != 0) return abandon("flushing failed: " + ErrnoText(errno), true);
    // On Linux the descriptor is gone even when close reports EINTR, and the data is already synced.
    if (::close(fd) != 0 && errno != EINTR) return abandon("closing failed: " + ErrnoText(errno), false);
    // The temporary file shares the target's folder, so this swaps the name in one step. If the
    // target is a symlink, the link is replaced, not the file it points to.
    if (::rename(temp.c_str(), target->c_str()) != 0) {
        return abandon("cannot replace it: " + ErrnoText(errno), false);
    }

    // Make the rename itself durable; the new contents are already in place either way.
    const fs::path folder = target->has_parent_path() ? target->parent_path() : fs::path(".");
    if (const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// Folders count as existing. A refused path or a failed lookup gives false, and so does a symlink
// whose target is gone.
bool DiskFileSystem::Exists(const fs::path& path) const {
    const std::optional<fs::path> resolved = Resolve(path, nullptr);
    std::error_code ec;
    return resolved && fs::exists(*resolved, ec);
}

bool DiskFileSystem::Remove(const fs::path& path, std::string* error) {
    const std::optional<fs::path> resolved = Resolve(path, error);
    if (!resolved) return false;
    if (InStreaming(*resolved)) return Fail(error, ReadOnlyText(*resolved));
    std::error_code ec;
    // Looks at a symlink itself instead of following it, so a dangling link can be removed and a
    // link to a folder is not mistaken for one.
    const fs::file_status status = fs::symlink_status(*resolved, ec);
    if (!fs::exists(status)) return Fail(error, "Cannot remove " + Quoted(*resolved) + ": no such file");
    if (fs::is_directory(status))
        return Fail(error, "Cannot remove " + Quoted(*resolved) + ": it is a folder");
    // remove returns false with no error code if the file vanished after the check above, hence
    // the two reasons.
    if (!fs::remove(*resolved, ec)) {
        return Fail(error,
                    "Cannot remove " + Quoted(*resolved) + ": " + (ec ? ec.message() : "no such file"));
    }
    return true;
}

bool DiskFileSystem::Rename(const fs::path& from, const fs::path& to, std::string* error) {
    const std::optional<fs::path> source = Resolve(from, error);
    if (!source) return false;
    const std::optional<fs::path> target = Resolve(to, error);
    if (!target) return false;
    // The source is checked too, since moving a file out would change the streaming folder.
    // Missing folders on the target's side are not created here, unlike in WriteAtomic.
    if (InStreaming(*source)) return Fail(error, ReadOnlyText(*source));
    if (InStreaming(*target)) return Fail(error, ReadOnlyText(*target));
    std::error_code ec;
    fs::rename(*source, *target, ec);
    if (ec)
        return Fail(error,
                    "Cannot rename " + Quoted(*source) + " to " + Quoted(*target) + ": " + ec.message());
    return true;
}

// ---- MemoryFileSystem ----

MemoryFileSystem::MemoryFileSystem(fs::path dataDir, fs::path streamingDir)
    : dataDir_(dataDir.lexically_normal()), streamingDir_(streamingDir.lexically_normal()) {}

// Different spellings share one entry: with /data as the folder, "saves/./a" and "/data/saves/a"
// both give "/data/saves/a".
std::optional<std::string> MemoryFileSystem::Key(const fs::path& path, std::string* error) const {
    const std::optional<fs::path> resolved = ResolveAgainst(dataDir_, path, error);
    if (!resolved) return std::nullopt;
    return resolved->generic_string();
}

std::optional<std::string> MemoryFileSystem::ReadText(const fs::path& path, std::string* error) const {
    const std::optional<std::string> key = Key(path, error);
    if (!key) return std::nullopt;
    std::lock_guard lock(mutex_);
    const auto it = files_.find(*key);
    if (it == files_.end()) {
        Fail(error, "Cannot read '" + *key + "': No such file or directory");
        return std::nullopt;
    }
    return it->second;
}

bool MemoryFileSystem::WriteAtomic(const fs::path& path, std::string_view contents, std::string* error) {
    const std::optional<std::string> key = Key(path, error);
    if (!key) return false;
    // The text comparison is sufficient here because the map has no symlinks.
    if (IsWithin(*key, streamingDir_)) return Fail(error, ReadOnlyText(*key));
    std::lock_guard lock(mutex_);
    // Only a write that passed the path checks uses up the pending failure; a refused one leaves
    // it waiting. It is cleared before returning, so the following write works again, and neither
    // the files nor the count change.
    if (failNextWrite_) {
        std::string reason = std::move(*failNextWrite_);
        failNextWrite_.reset();
        return Fail(error, "Cannot write '" + *key + "': " + reason);
    }
    files_[*key] = std::string(contents);
    ++writeCount_;
    return true;
}

// Only files have keys, so unlike on disk a folder such as "saves" does not exist even when files
// are stored below it.
bool MemoryFileSystem::Exists(const fs::path& path) const {
    const std::optional<std::string> key = Key(path, nullptr);
    std::lock_guard lock(mutex_);
    return key && files_.count(*key) != 0;
}

bool MemoryFileSystem::Remove(const fs::path& path, std::string* error) {
    const std::optional<std::string> key = Key(path, error);
    if (!key) return false;
    if (IsWithin(*key, streamingDir_)) return Fail(error, ReadOnlyText(*key));
    std::lock_guard lock(mutex_);
    if (files_.erase(*key) == 0) return Fail(error, "Cannot remove '" + *key + "': no such file");
    return true;
}

bool MemoryFileSystem::Rename(const fs::path& from, const fs::path& to, std::string* error) {
    const std::optional<std::string> source = Key(from, error);
    if (!source) return false;
    const std::optional<std::string> target = Key(to, error);
    if (!target) return false;
    if (IsWithin(*source, streamingDir_)) return Fail(error, ReadOnlyText(*source));
    if (IsWithin(*target, streamingDir_)) return Fail(error, ReadOnlyText(*target));
    std::lock_guard lock(mutex_);
    const auto it = files_.find(*source);
    if (it == files_.end()) {
        return Fail(error, "Cannot rename '" + *source + "' to '" + *target + "': no such file");
    }
    // Taking the contents out and erasing the source before storing the target keeps a file that
    // is renamed to itself; storing first would then erase it.
    std::string contents = std::move(it->second);
    files_.erase(it);
    files_[*target] = std::move(contents);
    return true;
}

// Neither raises the write count nor uses up a pending failure.
bool MemoryFileSystem::SetFile(const fs::path& path, std::string contents) {
    const std::optional<std::string> key = Key(path, nullptr);
    if (!key) return false;
    std::lock_guard lock(mutex_);
    files_[*key] = std::move(contents);
    return true;
}

// A second call before the next write replaces the earlier reason.
void MemoryFileSystem::FailNextWrite(std::string reason) {
    std::lock_guard lock(mutex_);
    failNextWrite_ = std::move(reason);
}

// Counts WriteAtomic alone; SetFile, Rename and Remove leave it unchanged.
int MemoryFileSystem::WriteCount() const {
    std::lock_guard lock(mutex_);
    return writeCount_;
}

}  // namespace engine
