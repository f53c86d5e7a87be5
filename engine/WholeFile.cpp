/*
 * Replaces a file in one step: a callback writes the content through a stream into a temporary
 * file in the same directory, which is flushed, closed and then renamed over the target. A reader
 * therefore finds either the old content or the whole new one. Functions returning a string give
 * the reason for a failure, or an empty one on success.
 */
#include "engine/WholeFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nf {

namespace {
std::string failed(const char* step, int error) { return std::string(step) + ": " + std::strerror(error); }

// ".NAME.XXXXXX" beside the file, as mkostemp wants it; false when it does not fit.
bool temporaryName(const char* file, char (&name)[PATH_MAX]) {
    constexpr std::string_view suffix = ".XXXXXX";
    const std::string_view path(file);
    const std::size_t slash = path.rfind('/');
    const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    // For "saves/a.txt" this is 6 + 1 + 5 + 7 = 19, the length of "saves/.a.txt.XXXXXX"; the
    // closing zero needs one more.
    const std::size_t length = base + 1 + (path.size() - base) + suffix.size();
    if (length >= sizeof name) return false;
    char* at = name;
    at = std::copy(path.begin(), path.begin() + std::ptrdiff_t(base), at);
    *at++ = '.';
    at = std::copy(path.begin() + std::ptrdiff_t(base), path.end(), at);
    at = std::copy(suffix.begin(), suffix.end(), at);
    *at = '\0';
    return true;
}
}  // namespace

bool WholeFileStream::write(const void* bytes, std::size_t size) {
    const auto* from = static_cast<const char*>(bytes);
    // One call may take only part of the bytes, so the loop resumes at done. The first error
    // sticks: later calls write nothing and return false.
    for (std::size_t done = 0; error_ == 0 && done < size;) {
        const ssize_t n = ::write(fd_, from + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as an I/O error, or the loop would never end.
        if (n <= 0) error_ = n < 0 ? errno : EIO;
        else done += std::size_t(n);
    }
    return error_ == 0;
}

std::string wholeFileTargetProblem(const char* file) {
    struct stat existing {};
    // lstat looks at a link itself, as rename will replace the link and not the file it points to.
    // A file that does not exist yet is no problem.
    if (::lstat(file, &existing) != 0) return {};
    if (S_ISDIR(existing.st_mode)) return "it is a directory";
    if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return "it is not a regular file";
    return {};
}

std::string writeWholeFile(const char* file, WholeFileContent content, void* context) {
    if (std::string problem = wholeFileTargetProblem(file); !problem.empty()) return problem;
    char temporary[PATH_MAX];
    if (*file == '\0' || file[std::strlen(file) - 1] == '/') return "it names no file";
    if (!temporaryName(file, temporary)) return "its name is too long";
    const int fd = ::mkostemp(temporary, O_CLOEXEC);
    if (fd < 0) return failed("cannot create a file beside it", errno);

    std::string why;
    WholeFileStream out(fd);
    // The stream's own error, when there is one, says more than the callback's text and takes its
    // place.
    if (const char* refused = content(out, context)) why = out.error() ? failed("writing failed", out.error()) : refused;
    // The usual permissions of a new file; mkostemp makes it private.
    if (why.empty() && ::fchmod(fd, 0644) != 0) why = failed("cannot set its permissions", errno);
    // Some file systems report a full disk only when the data is flushed.
    if (why.empty() && ::fsync(fd) != 0) why = failed("flushing failed", errno);
    // Closes after a failure too, but the earliest reason is the one kept.
    if (::close(fd) != 0 && why.empty()) why = failed("closing failed", errno);
    if (why.empty() && ::rename(temporary, file) != 0) why = failed("cannot put it in place", errno);
    if (!why.empty()) ::unlink(temporary);
    return why;
}

std::string writeWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    // The callback captures nothing; the bytes reach it through context, as the address of the
    // view.
    return writeWholeFile(
        file.c_str(),
        [](WholeFileStream& out, void* context) -> const char* {
            const auto& whole = *static_cast<const std::string_view*>(context);
            return out.write(whole.data(), whole.size()) ? nullptr : "writing failed";
        },
        &bytes);
}

}  // namespace nf
