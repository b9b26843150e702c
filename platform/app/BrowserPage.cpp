#include "platform/app/BrowserPage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

namespace {
std::function<std::string()>& PageState() {
    static std::function<std::string()> state;
    return state;
}
}  // namespace

// The text lives until the next call; the page copies it into a string at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* herdlift_state() {
    static std::string text;
    text = PageState() ? PageState()() : std::string("{}");
    return text.c_str();
}
#endif

namespace platform {

void ShowToPage([[maybe_unused]] std::function<std::string()> state) {
#ifdef __EMSCRIPTEN__
    PageState() = std::move(state);
#endif
}

}  // namespace platform
