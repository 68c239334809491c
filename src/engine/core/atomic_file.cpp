/*
 * Wraps POSIX file calls so that callers get a plain result and a text naming the step that
 * failed. The writer and the cleanup share one naming rule, the target's name plus the infix and
 * six characters, so it has to change in both together. The cleanup cannot tell a leftover from a
 * write in progress, so run it when nothing is writing to that path.
 */
#include "engine/core/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryInfix = ".tmp-";

// Takes the code as an argument because close and unlink may change errno before the text is
// built.
bool Fail(std::string* error, const char* step, int code) {
    if (error) *error = std::string(step) + ": " + std::strerror(code);
    return false;
}

bool WriteAll(int fd, std::string_view data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take just part of the data: after 4096 of 10000 bytes, the next call offers
        // the remaining 5904.
        off += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error, mode_t mode) {
    // mkstemp creates the file with O_EXCL: a link or file planted under the
    // temporary's name makes it pick another name, never write through it.
    std::string pattern = path + kTemporaryInfix + "XXXXXX";
    // mkostemp writes the chosen name over the six X's, so it needs a writable buffer that ends in
    // a zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail(error, "open", errno);
    const std::string tmp(name.data());
    auto abandon = [&](const char* step) {
        int code = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, step, code);
    };
    // mkostemp creates the file with 0600. fchmod ignores the umask, so the target ends up with
    // exactly `mode`, even if the old file had another.
    if (::fchmod(fd, mode) != 0) return abandon("chmod");
    if (!WriteAll(fd, data)) return abandon("write");
    // Has to come before the rename, or a power loss could leave the new name pointing at data
    // that never reached the disk.
    if (::fsync(fd) != 0) return abandon("fsync");
    // close can still report a failed write. It is not tried again, since the descriptor number
    // may already belong to another file.
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "close", code);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "rename", code);
    }
    const fs::path folder = fs::path(path).parent_path();
    // Failures from here on are ignored: the new file is already in place, and returning false
    // would tell the caller that the old one is still there.
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + kTemporaryInfix;
    std::error_code ec;
    fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
    if (ec) return;
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        // For `save`, `save.tmp-Ab12Cd` matches but `save.tmp-backup1` is one character too long.
        // is_regular_file follows links, hence the separate link test.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
            e.is_regular_file(ec) && !e.is_symlink(ec))
            fs::remove(e.path(), ec);
    }
}

ReadResult ReadSmallFile(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        Fail(error, "open", errno);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Fail(error, "stat", errno);
        ::close(fd);
        return ReadResult::Unreadable;
    }
    // Checks the opened descriptor, not the path, so the answer is about the very file that is
    // read below.
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        if (error) *error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return ReadResult::Unreadable;
    }
    // Reading stops at the size seen by fstat, so a file that grows meanwhile cannot exceed
    // `maxBytes`.
    out.resize(static_cast<size_t>(st.st_size));
    size_t off = 0;
    while (off < out.size()) {
        ssize_t n = ::read(fd, out.data() + off, out.size() - off);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, "read", errno);
            ::close(fd);
            out.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0) break;  // shrank while we read
        off += static_cast<size_t>(n);
    }
    // Drops the zero bytes that resize added for data that never came.
    out.resize(off);
    ::close(fd);
    return ReadResult::Ok;
}

std::string UnusedName(const std::string& path, const std::string& suffix) {
    std::string name = path + suffix;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name.
    for (int n = 1; fs::symlink_status(name, ec).type() != fs::file_type::not_found; ++n)
        name = path + suffix + "-" + std::to_string(n);
    return name;
}

}  // namespace engine
