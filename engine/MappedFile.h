// A file's bytes mapped read-only into memory, for a file kept whole for the run (a font): the system reads in
// only the pages that are used, and they stay the file's, shared, not a copy on the heap.
// - Only a regular file of 1 byte up to the caller's bound is mapped; anything else is refused with why.
// - The bytes stay valid, unchanged to the reader, until the mapping goes; it is moved, never copied.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace nf {

class MappedFile {
public:
    // The mapped file, or nothing with why in `why` ("cannot open it", "it is not a regular file", "it is
    // empty", "it is larger than 32 MiB", "it cannot be mapped").
    static std::optional<MappedFile> open(const std::filesystem::path& file, std::size_t maxBytes, std::string& why);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const char* data() const { return static_cast<const char*>(bytes_); }
    std::size_t size() const { return size_; }

private:
    MappedFile(void* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    void* bytes_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace nf
