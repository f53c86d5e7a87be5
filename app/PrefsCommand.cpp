// The prefs command: checks its words completely before touching the save folder, so bad input writes nothing.
#include "app/PrefsCommand.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/Log.h"
#include "engine/SaveFolder.h"
#include "engine/Store.h"

namespace nf {
namespace {

constexpr const char* usage =
    "usage: numberfall prefs [--save-dir DIR] list | get KEY | set-int KEY VALUE | set-string KEY VALUE"
    " | delete KEY\n";

struct Verb {
    std::string_view name;
    std::size_t operands;
};
// The operand counts here are what keep the later reads of args[at] and args[at + 1] in range. A
// verb added without a branch of its own in runPrefsCommand would reach the last else and be
// stored as a string.
constexpr Verb verbs[] = {{"list", 0}, {"get", 1}, {"set-int", 2}, {"set-string", 2}, {"delete", 1}};

// The whole text must be the number: "-5" passes, while "", "+5", " 5" and "12x" do not.
// 2147483648 is one too large for the type, so from_chars reports an error instead of wrapping.
std::optional<std::int32_t> parseInt32(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void printValue(std::ostream& out, const Store::Value& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value))
        out << *number;
    else
        out << std::get<std::string>(value);
}

int saved(Store& store, const std::filesystem::path& folder, std::ostream& err) {
    if (store.save()) return 0;
    err << "prefs: could not save to " << (folder / "prefs.db").string() << "; nothing was changed\n";
    return 1;
}

// The listing puts one entry on a line with tab-separated fields, so a key must not hold either.
bool holdsControlCharacter(std::string_view key) {
    // Without the cast, a platform with signed char would see the bytes of non-ASCII UTF-8 letters
    // as negative, thus below 0x20, and refuse them. As unsigned, 0xC3 is 195 and passes.
    for (const char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

// Works in two stages, with at as the index of the next unread word. Bad words return 2 before the
// store is opened; after that, a failure returns 1. Only delete and the two set verbs go on to
// saved(), so list and get ask for no write.
int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::size_t at = 0;
    std::filesystem::path saveDir;
    if (at < args.size() && args[at] == "--save-dir") {
        if (at + 1 >= args.size() || args[at + 1].empty()) {
            err << "prefs: --save-dir needs a directory\n" << usage;
            return 2;
        }
        saveDir = args[at + 1];
        at += 2;
    }
    if (at >= args.size()) {
        err << usage;
        return 2;
    }
    const std::string& verb = args[at++];
    const Verb* known = nullptr;
    for (const Verb& v : verbs)
        if (v.name == verb) known = &v;
    if (!known) {
        err << "prefs: unknown command " << Log::quoted(verb) << "\n" << usage;
        return 2;
    }
    // at already points past the verb. For `set-int lives 5`, size 3 less at 1 gives the 2
    // operands expected; extra words are refused as well as missing ones.
    if (args.size() - at != known->operands) {
        err << "prefs: " << verb << " takes " << known->operands << (known->operands == 1 ? " argument" : " arguments")
            << "\n" << usage;
        return 2;
    }
    const std::string key = known->operands > 0 ? args[at] : std::string();
    if (known->operands > 0) {
        if (const std::string_view problem = Store::keyProblem(key); !problem.empty()) {
            err << "prefs: bad key: " << problem << "\n";
            return 2;
        }
        if (holdsControlCharacter(key)) {
            err << "prefs: bad key " << Log::quoted(key) << ": it holds a control character\n";
            return 2;
        }
    }
    std::optional<std::int32_t> number;
    // The number is parsed here, inside the condition, so that a bad value is refused before the
    // store is opened. The verb is tested first because args[at + 1] need not exist for the
    // others. Past this check, number holds a value whenever the verb is set-int, which the later
    // *number relies on.
    if (verb == "set-int" && !(number = parseInt32(args[at + 1]))) {
        err << "prefs: " << Log::quoted(args[at + 1]) << " is not a 32-bit integer\n";
        return 2;
    }

    const std::filesystem::path folder = SaveFolder::resolve(saveDir);
    // A running game holds its lock only for a moment; a command can afford to wait for it.
    Store store(folder, std::chrono::seconds(2));
    // Ends the command before an unread store could be listed as if it were empty or saved after a
    // change.
    if (!store.readTheFile()) {
        err << "prefs: could not read " << (folder / "prefs.db").string() << "\n";
        return 1;
    }
    if (verb == "list") {
        for (const auto& [k, value] : store.entries()) {
            out << k << (std::holds_alternative<std::int32_t>(value) ? "\tint\t" : "\tstring\t");
            printValue(out, value);
            out << "\n";
        }
        return 0;
    }
    if (verb == "get") {
        const auto it = store.entries().find(key);
        if (it == store.entries().end()) {
            err << "prefs: no key " << Log::quoted(key) << "\n";
            return 1;
        }
        printValue(out, it->second);
        out << "\n";
        return 0;
    }
    if (verb == "delete") {
        // An absent key returns here, before saved(), so nothing is written for it.
        if (!store.deleteKey(key)) {
            err << "prefs: no key " << Log::quoted(key) << "\n";
            return 1;
        }
        return saved(store, folder, err);
    }
    if (verb == "set-int")
        store.setInt(key, *number);
    else
        store.setString(key, args[at + 1]);
    return saved(store, folder, err);
}

}  // namespace nf
