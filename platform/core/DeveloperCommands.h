// Developer commands: operations run by hand from the development tools (the window's developer
// panel, `--command NAME`), never by game code. Each registers once, by name:
//
//     REGISTER_DEVELOPER_COMMAND(WinLevel, [] { ... });
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::DeveloperCommands {

using Command = void (*)();

bool Register(std::string name, Command command);
// Runs the command; false when no command has the name.
bool Run(std::string_view name);
// Every name, sorted.
std::vector<std::string> Names();

}  // namespace platform::DeveloperCommands

#define REGISTER_DEVELOPER_COMMAND(NAME, ...) \
    [[maybe_unused]] static const bool registeredCommand_##NAME = ::platform::DeveloperCommands::Register(#NAME, __VA_ARGS__)
