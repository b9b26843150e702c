// TextLabel: a line (or lines) of text on a canvas element, in a font and a colour. The text is
// drawn within the element's rectangle, wrapped at its width, centred vertically and aligned
// horizontally as set; it may run over the rectangle's top and bottom.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <utility>

namespace platform {

class TextLabel final : public Graphic {
public:
    std::string font;     // one of the DejaVu fonts (RenderAssets.h); empty: the default font
    float fontSize = 36;  // canvas units
    TextAlignment alignment = TextAlignment::Center;

    template <class V>
    static void Fields(V& v, TextLabel& c) {
        v("text", c.text_);
        GraphicFields(v, c);
        v("font", c.font);
        v("fontSize", c.fontSize);
        v("alignment", c.alignment);
    }
    void CheckData(DataIssues& issues) const;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace platform
