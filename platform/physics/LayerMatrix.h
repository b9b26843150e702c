// LayerMatrix: the physics world's collision layers, by name, and how each pair of them meets:
//
//   Touch        solid colliders push each other apart and report collisions; a trigger on
//                either side reports the overlap
//   TriggerOnly  only a trigger meets the other side: two solid colliders pass through each
//                other and nobody hears of it
//   Never        they do not meet at all; the broadphase never even pairs them up
//
// Every collider lies on one layer (Collider::layer names it). A new matrix has one layer,
// "Default", that touches itself: everything meets everything. Scene data gives the game's
// matrix as a CollisionLayers asset.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bit n stands for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask ALL_LAYERS = 0xffffffffu;
constexpr LayerMask LayerBit(std::int32_t layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0; }

enum class LayerMeeting : std::uint8_t { Never, TriggerOnly, Touch };

class LayerMatrix {
public:
    static constexpr std::int32_t MAX_LAYERS = 32;
    static constexpr const char* DEFAULT_LAYER = "Default";

    LayerMatrix();
    // Layers of these names, numbered in this order, none meeting any other yet. At most
    // MAX_LAYERS, and no name twice (CollisionLayers checks scene data for both).
    explicit LayerMatrix(std::vector<std::string> names);

    std::int32_t Count() const { return static_cast<std::int32_t>(names_.size()); }
    // The layer of that name, or -1.
    std::int32_t Find(std::string_view name) const;
    const std::string& Name(std::int32_t layer) const { return names_[static_cast<std::size_t>(layer)]; }
    // The bits of the named layers; names that are no layer add nothing.
    LayerMask Mask(std::initializer_list<std::string_view> names) const;

    // Both ways round; layers outside the matrix are ignored.
    void Set(std::int32_t a, std::int32_t b, LayerMeeting meeting);
    LayerMeeting Meeting(std::int32_t a, std::int32_t b) const;
    // The layers this one meets in any way, and those it touches.
    LayerMask Meets(std::int32_t layer) const { return meets_[static_cast<std::size_t>(layer)]; }
    LayerMask Touches(std::int32_t layer) const { return touches_[static_cast<std::size_t>(layer)]; }

    friend bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

private:
    std::vector<std::string> names_;
    std::array<LayerMask, MAX_LAYERS> meets_{};
    std::array<LayerMask, MAX_LAYERS> touches_{};
};

}  // namespace platform
