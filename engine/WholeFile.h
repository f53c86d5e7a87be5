// Writing a file that readers see whole or not at all (dumps, screenshots), from bytes at hand or streamed
// by a writer a piece at a time.
//
// Guarantees:
//   - the bytes go to a temporary file beside the target, with an unpredictable name, created exclusively
//     (so no other process can have it ready, or point it somewhere else), synced, then renamed over the
//     target: a reader sees the old file or the new one, never a part;
//   - a symbolic link at the target is replaced itself, never followed; anything else that is not a regular
//     file (a directory, a device, a FIFO, a socket) is refused and left alone;
//   - a failure at any step (a full disk included) is reported, and leaves no temporary file behind;
//   - the names it makes are built in fixed buffers, so a write that succeeds asks the heap for nothing but
//     what its writer does; a target whose name does not fit (over PATH_MAX with the temporary's suffix) is
//     refused.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace nf {

// The temporary file while its bytes are written.
class WholeFileStream {
public:
    explicit WholeFileStream(int fd) : fd_(fd) {}
    // Appends the bytes; false once the disk has refused any (then nothing more is written).
    bool write(const void* bytes, std::size_t size);
    // The error number of the refused write, or 0.
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

// Writes the whole content into the stream; nullptr when it did, else why it could not (a lasting text).
using WholeFileContent = const char* (*)(WholeFileStream& out, void* context);

// Why what is at the target may not be replaced (a directory, a device, a FIFO, a socket), or an empty string
// when nothing is there or it is a regular file or a link.
std::string wholeFileTargetProblem(const char* file);

// An empty string when the file now holds exactly what content wrote, else why it does not.
std::string writeWholeFile(const char* file, WholeFileContent content, void* context);
// The same for bytes at hand.
std::string writeWholeFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace nf
