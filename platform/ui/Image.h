// Image: a sprite drawn over the element's rectangle, tinted by its colour. With a fill method
// only part of it is drawn, fillAmount (0..1) of it: a bar that grows from one edge, or a pie
// that sweeps around the centre. Only the drawing looks at the fill; the pointer does not.
#pragma once

#include "platform/core/DataReport.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace platform {

class Image final : public Graphic {
public:
    std::string sprite;  // one of the procedural sprites (RenderAssets.h); empty: a plain rectangle
    FillMethod fillMethod = FillMethod::None;
    std::int32_t fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only

    template <class V>
    static void Fields(V& v, Image& c) {
        v("sprite", c.sprite);
        GraphicFields(v, c);
        v("fillMethod", c.fillMethod);
        v("fillAmount", c.fillAmount_);
        v("fillOrigin", c.fillOrigin);
        v("fillClockwise", c.fillClockwise);
    }
    void CheckData(DataIssues& issues) const;

    float FillAmount() const { return fillAmount_; }
    // Kept within 0..1.
    void SetFillAmount(float amount);

    // Whether the fill draws the point `uv` of the rectangle (0,0 its bottom left, 1,1 its top
    // right). Without a fill method every point is drawn.
    bool IsFilledAt(Vec2 uv) const;

private:
    float fillAmount_ = 1;
};

}  // namespace platform
