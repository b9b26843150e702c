// Graphic: the common part of what a canvas element draws (images and text labels): a colour,
// and whether the element may take pointer events at all (see PointerRouter).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Graphic : public Component {
public:
    bool raycastTarget = true;

    ColorRGBA Color() const { return color_; }
    void SetColor(ColorRGBA color) { color_ = color; }
    // The colour's alpha times the alpha of the canvas groups on the element and above it: what
    // the element is drawn with.
    float EffectiveAlpha() const;

protected:
    template <class V, class T>
    static void GraphicFields(V& v, T& c) {
        v("color", c.color_);
        v("raycastTarget", c.raycastTarget);
    }

private:
    ColorRGBA color_;
};

}  // namespace platform
