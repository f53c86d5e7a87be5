/*
 * Sends each log line through write to up to three places: the active Capture, the terminal and
 * the log file. All state is global to the process and has no lock. The file is kept near fileCap
 * by moving it aside and starting a new one.
 */
#include "engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace nf::Log {
namespace {

#ifdef NUMBERFALL_DEVELOPMENT_BUILD
bool g_development = true;
#else
bool g_development = false;
#endif
bool g_quiet = false;
std::FILE* g_file = nullptr;
std::filesystem::path g_path;
long g_fileSize = 0;
Capture* g_capture = nullptr;

// Appends without following a symbolic link at the name, so the log cannot be pointed at another file.
std::FILE* openForAppending(const std::filesystem::path& file, long& size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    // Checks the opened descriptor, not the name, so the answer is about the very file that will
    // be written.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Counts what earlier runs left, so the cap applies to the whole file.
    size = long(st.st_size);
    std::FILE* f = ::fdopen(fd, "a");
    // A successful fdopen takes over the descriptor; only on failure is it still ours to close.
    if (!f) ::close(fd);
    return f;
}

// Keeps one older file: "x.log" becomes "x.log.1", replacing the one before. If reopening fails,
// g_file is null and only file logging stops.
void rotate() {
    std::fclose(g_file);
    std::filesystem::path older = g_path;
    older += ".1";
    std::error_code ec;
    std::filesystem::rename(g_path, older, ec);
    g_file = openForAppending(g_path, g_fileSize);
}

void write(const char* tier, std::string_view line, bool toTerminal = true) {
    // Captured lines carry no tier prefix and arrive even when the terminal is quiet.
    if (g_capture) g_capture->lines.emplace_back(line);
    if (toTerminal && !g_quiet) std::fprintf(stderr, "%s%.*s\n", tier, int(line.size()), line.data());
    if (g_file) {
        const int written = std::fprintf(g_file, "%s%.*s\n", tier, int(line.size()), line.data());
        std::fflush(g_file);
        if (written > 0) g_fileSize += written;
        // Tested after writing, so the file can pass the cap by its last line.
        if (g_fileSize > fileCap) rotate();
    }
}

}  // namespace

// Outside development, info still reaches the file and the capture, just not the terminal.
void info(std::string_view line) { write("", line, g_development); }
void warn(std::string_view line) { write("warning: ", line); }
void error(std::string_view line) { write("error: ", line); }
void dev(std::string_view line) {
    if (g_development) write("dev: ", line);
}

std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        // Plain char may be signed; unsigned keeps UTF-8 bytes from 0x80 up out of the control
        // range and the hex indices within 0..15. Byte 0x1b becomes \x1b.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\x";
                    out += hex[byte >> 4];
                    out += hex[byte & 15];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

bool developmentBuild() { return g_development; }
void setDevelopmentBuild(bool on) { g_development = on; }

void openFile(const std::filesystem::path& file) {
    closeFile();
    g_path = file;
    g_file = openForAppending(file, g_fileSize);
    // g_file is null here, so the warning goes only to the capture and the terminal.
    if (!g_file) warn("cannot write the development log to " + nf::Log::quoted(file.string()));
}

void closeFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void setQuiet(bool quiet) { g_quiet = quiet; }

Capture::Capture() { g_capture = this; }
Capture::~Capture() {
    // A newer capture may have taken over; it must stay active when an older one ends.
    if (g_capture == this) g_capture = nullptr;
}
bool Capture::contains(std::string_view text) const { return count(text) > 0; }
// Counts lines that contain the text, not occurrences: two in one line count once.
int Capture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace nf::Log
