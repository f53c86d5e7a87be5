// Runs a command through the shell with what it prints caught in a file, for tests of whole programs and tools.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace nf::test {

struct ShellRun {
    int status = -1;  // the exit status, -1 when a signal ended it
    std::string out;
};

enum class ErrorStream { Caught, Dropped };

inline ShellRun runShell(const std::string& command, const std::filesystem::path& outFile,
                         ErrorStream errors = ErrorStream::Caught) {
    const std::string redirect =
        " >'" + outFile.string() + (errors == ErrorStream::Caught ? "' 2>&1" : "' 2>/dev/null");
    const int raw = std::system((command + redirect).c_str());
    ShellRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(outFile);
    std::stringstream s;
    s << in.rdbuf();
    r.out = s.str();
    return r;
}

}  // namespace nf::test
