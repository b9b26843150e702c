// What the page around a browser build may read of the running game: a text made on request
// (the game hands in the run report), which the page gets with `Module.ccall("herdlift_state",
// "string")`. Natively there is no page and nothing is kept.
#pragma once

#include <functional>
#include <string>

namespace platform {

void ShowToPage(std::function<std::string()> state);

}  // namespace platform
