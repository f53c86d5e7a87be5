/*
 * Replaces a file in one step by filling a temporary sibling and renaming it over the target. The
 * first failure is kept in a string that makes the later steps skip themselves, while closing and
 * removing the temporary file still happen.
 */
#include "engine/WholeFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nf {

std::string writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    struct stat existing {};
    // lstat looks at a link itself, so a link to a directory passes here and rename replaces the
    // link.
    if (::lstat(file.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return "it is a directory";
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return "it is not a regular file";
    }
    // rename cannot cross file systems, so the temporary file shares the target's folder; a bare
    // "a.txt" gives "./.a.txt.XXXXXX".
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return std::string("cannot create a file beside it: ") + std::strerror(errno);

    std::string why;
    for (std::size_t done = 0; why.empty() && done < bytes.size();) {
        // write may take only part of the bytes, so the loop resumes at done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = std::string("writing failed: ") + std::strerror(n < 0 ? errno : EIO);
        else done += std::size_t(n);
    }
    // The usual permissions of a new file; mkostemp makes it private.
    if (why.empty() && ::fchmod(fd, 0644) != 0) why = std::string("cannot set its permissions: ") + std::strerror(errno);
    // Some file systems report a full disk only when the data is flushed.
    if (why.empty() && ::fsync(fd) != 0) why = std::string("flushing failed: ") + std::strerror(errno);
    // Closed even after a failure, without overwriting the earlier reason.
    if (::close(fd) != 0 && why.empty()) why = std::string("closing failed: ") + std::strerror(errno);
    if (why.empty() && ::rename(temporary.c_str(), file.c_str()) != 0)
        why = std::string("cannot put it in place: ") + std::strerror(errno);
    if (!why.empty()) ::unlink(temporary.c_str());
    return why;
}

}  // namespace nf
