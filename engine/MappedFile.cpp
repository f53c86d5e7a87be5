/*
 * Opens, checks and maps a file in one call, then hands the mapping to a move-only owner. A null
 * bytes_ means that nothing is owned, so a moved-from object unmaps nothing.
 */
#include "engine/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "engine/FileBytes.h"

namespace nf {

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& file, std::size_t maxBytes, std::string& why) {
    // Not waiting for a writer, should the path be a FIFO: it is refused below either way.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = "cannot open it";
        return std::nullopt;
    }
    struct stat about {};
    void* bytes = MAP_FAILED;
    if (::fstat(fd, &about) != 0 || !S_ISREG(about.st_mode)) why = "it is not a regular file";
    else if (about.st_size == 0) why = "it is empty";
    else if (std::size_t(about.st_size) > maxBytes) why = "it is larger than " + sizeInWords(maxBytes);
    else if (bytes = ::mmap(nullptr, std::size_t(about.st_size), PROT_READ, MAP_PRIVATE, fd, 0); bytes == MAP_FAILED)
        why = "it cannot be mapped";
    // The mapping holds the file on its own.
    ::close(fd);
    // Still MAP_FAILED after a refused check as well as after a failed mmap, so one test covers
    // them all; why is already set.
    if (bytes == MAP_FAILED) return std::nullopt;
    return MappedFile(bytes, std::size_t(about.st_size));
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // The old mapping goes before its address and size are overwritten. Without the self test,
        // moving an object onto itself would unmap the bytes it keeps.
        if (bytes_) ::munmap(bytes_, size_);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (bytes_) ::munmap(bytes_, size_);
}

}  // namespace nf
