/*
 * Keeps named commands in one list, in registration order, which Run searches and Names copies and
 * sorts.
 */
#include "platform/core/DeveloperCommands.h"

#include <algorithm>
#include <utility>

namespace platform::DeveloperCommands {
namespace {

struct Entry {
    std::string name;
    Command command;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

bool Register(std::string name, Command command) {
    Entries().push_back({std::move(name), command});
    // Always true: the value only gives the macro's static an initialiser, which makes the
    // registration run.
    return true;
}

bool Run(std::string_view name) {
    for (const Entry& entry : Entries()) {
        // With equal names, the one registered first runs.
        if (entry.name != name) continue;
        entry.command();
        return true;
    }
    return false;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Entry& entry : Entries()) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform::DeveloperCommands
