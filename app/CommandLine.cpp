#include "app/CommandLine.h"

#include "app/Numbers.h"

namespace nf {

const char* const usageText =
    "usage: numberfall [--save-dir DIR] [--seed N] [--headless] [--frames N] [--script FILE] [--autoplay] [--dev]\n"
    "                  [--ads fill|no-fill|offline]\n"
    "       numberfall prefs [--save-dir DIR] list | get KEY | set-int KEY VALUE | set-string KEY VALUE | delete KEY\n";

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--dev") {
            c.dev = true;
        } else if (a == "--save-dir" || a == "--script") {
            auto v = value();
            if (!v) return std::nullopt;
            // An empty path would quietly mean the default folder, or no script at all.
            if (v->empty()) {
                error = a + (a == "--script" ? " needs a file" : " needs a directory") + ", not an empty name";
                return std::nullopt;
            }
            (a == "--script" ? c.script : c.saveDir) = *v;
        } else if (a == "--ads") {
            auto v = value();
            if (!v) return std::nullopt;
            auto fill = ad::adFillNamed(*v);
            if (!fill) {
                error = "--ads needs fill, no-fill or offline, not '" + *v + "'";
                return std::nullopt;
            }
            c.ads = *fill;
        } else if (a == "--seed" || a == "--frames") {
            auto v = value();
            if (!v) return std::nullopt;
            auto n = parseUnsigned(*v);
            if (!n) {
                error = a + " needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            (a == "--seed" ? c.seed : c.frames) = *n;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (c.headless && !c.frames && c.script.empty()) {
        error = "--headless needs --frames N or --script FILE to know when to stop";
        return std::nullopt;
    }
    return c;
}

}  // namespace nf
