// TextLabel: a line (or lines) of text on a canvas element, in a font and a colour. The text is
// drawn within the element's rectangle, wrapped at its width, centred vertically and aligned
// horizontally as set; it may run over the rectangle's top and bottom.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Graphic.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class TextLabel final : public Graphic {
public:
    std::string font;     // one of the DejaVu fonts (RenderAssets.h); empty: the default font
    float fontSize = 36;  // canvas units
    TextAlignment alignment = TextAlignment::Center;
    // A copy of the text drawn under it, moved by the offset (canvas units), so that a text
    // standing on the busy world stays readable; none while its alpha is 0.
    ColorRGBA shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{3, -3};

    template <class V>
    static void Fields(V& v, TextLabel& c) {
        v("text", c.text_);
        GraphicFields(v, c);
        v("font", c.font);
        v("fontSize", c.fontSize);
        v("alignment", c.alignment);
        v("shadowColor", c.shadowColor);
        v("shadowOffset", c.shadowOffset);
    }
    void CheckData(DataIssues& issues) const;

    const std::string& Text() const { return text_; }
    // Keeps the label's storage when the text fits it, so a changing figure allocates nothing
    // once the label has held a text as long. The same text again changes nothing.
    void SetText(std::string_view text);
    // SetText with a "{0}" composite format string, formatted on the stack.
    template <class... Args>
    void SetFormattedText(fmt::format_string<Args...> format, Args&&... args) {
        fmt::basic_memory_buffer<char, 128> buffer;
        fmt::format_to(std::back_inserter(buffer), format, std::forward<Args>(args)...);
        SetText(std::string_view(buffer.data(), buffer.size()));
    }
    // Counts the changes of the text: what shows it needs laying out again only when it moves.
    std::uint64_t Revision() const { return revision_; }

private:
    std::string text_;
    std::uint64_t revision_ = 0;
};

}  // namespace platform
