/*
 * Keeps two bit masks per layer, one for meeting in any way and one for touching, where a layer's
 * place in the name list is its bit number. Set writes the rows of both layers, so Meeting gives
 * the same answer in either order.
 */
#include "platform/physics/LayerMatrix.h"

#include <algorithm>

namespace platform {

LayerMatrix::LayerMatrix() : LayerMatrix(std::vector<std::string>{DEFAULT_LAYER}) { Set(0, 0, LayerMeeting::Touch); }

LayerMatrix::LayerMatrix(std::vector<std::string> names) : names_(std::move(names)) {
    // Names past the 32nd are dropped: a mask has no bit for them and the arrays no row.
    if (names_.size() > static_cast<std::size_t>(MAX_LAYERS)) names_.resize(MAX_LAYERS);
}

std::int32_t LayerMatrix::Find(std::string_view name) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    return found == names_.end() ? -1 : static_cast<std::int32_t>(found - names_.begin());
}

LayerMask LayerMatrix::Mask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    // An unknown name adds nothing because Find gives -1, which LayerBit turns into 0.
    for (const std::string_view name : names) mask |= LayerBit(Find(name));
    return mask;
}

void LayerMatrix::Set(std::int32_t a, std::int32_t b, LayerMeeting meeting) {
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return;
    const auto assign = [&](std::int32_t layer, std::int32_t other) {
        auto& meets = meets_[static_cast<std::size_t>(layer)];
        auto& touches = touches_[static_cast<std::size_t>(layer)];
        // Both bits are cleared first, so that going from Touch to TriggerOnly leaves no touch bit
        // behind.
        meets &= ~LayerBit(other);
        touches &= ~LayerBit(other);
        if (meeting != LayerMeeting::Never) meets |= LayerBit(other);
        if (meeting == LayerMeeting::Touch) touches |= LayerBit(other);
    };
    assign(a, b);
    assign(b, a);
}

LayerMeeting LayerMatrix::Meeting(std::int32_t a, std::int32_t b) const {
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return LayerMeeting::Never;
    // Touching layers have their meets bit set too, so touch must be tested first.
    if (Touches(a) & LayerBit(b)) return LayerMeeting::Touch;
    return Meets(a) & LayerBit(b) ? LayerMeeting::TriggerOnly : LayerMeeting::Never;
}

}  // namespace platform
