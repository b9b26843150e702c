// TextLabel: a line (or lines) of text on a canvas element, in a font asset and a colour.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <utility>

namespace platform {

class TextLabel final : public Graphic {
public:
    std::string font;     // the font's asset name; empty: the default font
    float fontSize = 36;  // canvas units

    template <class V>
    static void Fields(V& v, TextLabel& c) {
        v("text", c.text_);
        GraphicFields(v, c);
        v("font", c.font);
        v("fontSize", c.fontSize);
    }

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace platform
