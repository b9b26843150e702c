// The input-script reader on arbitrary text: a script or an error naming the line, never a crash;
// a script it accepts is queued into an input as a headless run queues it.
#include "platform/app/InputScript.h"
#include "platform/ui/Input.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = platform::InputScript::Parse(text, "fuzz.txt");
    if (const auto* script = std::get_if<platform::InputScript>(&parsed)) {
        platform::Input input;
        script->QueueInto(input, 0, {platform::InputScript::SCREEN_WIDTH, platform::InputScript::SCREEN_HEIGHT});
    }
    return 0;
}
