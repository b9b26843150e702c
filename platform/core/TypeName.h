// The simple (unqualified) name of a C++ type, known at compile time, e.g. "EventController".
#pragma once

#include <string_view>

namespace platform {

template <class T>
constexpr std::string_view TypeName() {
    std::string_view name = __PRETTY_FUNCTION__;  // "... [with T = ns::Name; ...]"
    const auto start = name.find("T = ") + 4;
    name = name.substr(start, name.find_first_of(";]", start) - start);
    const auto lastColon = name.rfind("::");
    return lastColon == std::string_view::npos ? name : name.substr(lastColon + 2);
}

}  // namespace platform
