// `numberfall prefs ...`: lists, reads and changes the saved key-value store from the command line.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace nf {

// args are the words after `prefs`: [--save-dir DIR] list | get KEY | set-int KEY VALUE | set-string KEY VALUE
// | delete KEY. Exit status: 0 done, 1 the key is absent or saving failed, 2 bad usage or bad input.
int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nf
