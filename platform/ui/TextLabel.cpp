/*
 * Reports bad font data on a text label and counts the real changes of its text.
 */
#include "platform/ui/TextLabel.h"

#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderAssets.h"

namespace platform {

void TextLabel::CheckData(DataIssues& issues) const {
    if (!IsKnownFont(font)) issues.Error("font", UnknownNameMessage("font", font, FONT_NAMES));
    // Written as a negation so that a NaN size is reported as well.
    if (!(fontSize > 0)) issues.Error("fontSize", "expected a size above 0");
}

void TextLabel::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    ++revision_;
}

REGISTER_COMPONENT(TextLabel);

}  // namespace platform
