/*
 * Flattens the element trees under the given root canvases into one list of items to draw.
 * CollectCanvases works out each root's layout, scale factor and group state, and CollectElement
 * carries them down the tree, narrowing a copy at each object. Items are appended as the walk
 * meets them: roots in the order given, an object's own components before its children, siblings
 * in child order. The list's order therefore follows the hierarchy.
 */
#include "platform/ui/CanvasDrawList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <cmath>

namespace platform {
namespace {

// Where an element lies and what the canvas groups down to it add up to: what every item it
// draws shares.
struct Placement {
    RectLayout layout;
    float scaleFactor = 1;
    CanvasGroup::State groups;
};

// An item at the element's place, or null when it would not show.
CanvasItem* AddItem(DrawList& list, CanvasItem::Kind kind, const Placement& at, ColorRGBA color) {
    // The group alpha goes in before the visibility test: a colour at 0.5 under groups at 0.5 is
    // added at 0.25, and one under groups at 0 is not added.
    color.a *= at.groups.alpha;
    if (at.layout.scale.x == 0 || at.layout.scale.y == 0 || color.a <= 0) return nullptr;
    CanvasItem& item = list.canvas.emplace_back();
    item.kind = kind;
    item.rectMin = at.layout.rect.Min();
    item.rectSize = at.layout.rect.Size();
    item.scale = at.layout.scale;
    item.offset = at.layout.offset;
    item.rotation = at.layout.rotation;
    item.scaleFactor = at.scaleFactor;
    item.color = color;
    return &item;
}

void AddImage(const Image& image, const Placement& at, DrawList& list) {
    // Tested here and not in AddItem, because particles replace the element's rectangle with their
    // own and can show even where it is empty.
    if (at.layout.rect.width == 0 || at.layout.rect.height == 0) return;
    CanvasItem* item = AddItem(list, CanvasItem::Kind::Image, at, image.Color());
    if (!item) return;
    item->sprite = FindSprite(image.sprite).value_or(SpriteShape::Rectangle);
    item->fillMethod = image.fillMethod;
    item->fillOrigin = image.fillOrigin;
    item->fillClockwise = image.fillClockwise;
    item->fillAmount = image.FillAmount();
}

// A text is one picture: its shadow, when it has one, is the same picture tinted and moved.
CanvasItem* AddTextItem(const TextLabel& label, const Placement& at, ColorRGBA color, DrawList& list) {
    CanvasItem* item = AddItem(list, CanvasItem::Kind::Text, at, color);
    if (!item) return nullptr;
    // Font size and width are rounded to whole screen pixels, while the item's rectangle stays in
    // canvas units: size 30 at a scale factor of 1.5 asks for 45.
    item->text = {label.Handle(),
                  label.Text(),
                  label.font,
                  static_cast<int>(std::lround(label.fontSize * at.scaleFactor)),
                  static_cast<int>(std::lround(at.layout.rect.width * at.scaleFactor)),
                  label.alignment};
    return item;
}

void AddText(const TextLabel& label, const Placement& at, DrawList& list) {
    if (label.Text().empty()) return;
    if (label.shadowColor.a > 0) {
        ColorRGBA shadow = label.shadowColor;
        // The shadow fades with its text: shadow alpha 0.5 and label alpha 0.5 give 0.25, before
        // the groups are applied.
        shadow.a *= label.Color().a;
        // Added ahead of the text, so that the shadow comes first in the list.
        if (CanvasItem* item = AddTextItem(label, at, shadow, list)) item->rectMin += label.shadowOffset;
    }
    AddTextItem(label, at, label.Color(), list);
}

// The particles of a playing burst, each a sprite centred on its place in the element's space.
void AddParticles(const ParticleEffect& effect, const Placement& at, DrawList& list) {
    if (!effect.IsPlaying()) return;
    for (std::int32_t i = 0; i < effect.count; ++i) {
        const ParticleEffect::Particle particle = effect.ParticleAt(i);
        if (particle.size <= 0) continue;
        CanvasItem* item = AddItem(list, CanvasItem::Kind::Image, at, particle.color);
        if (!item) return;
        // The position is the particle's centre, so half the size comes off: size 8 at (10, 20)
        // starts at (6, 16).
        item->rectMin = particle.position - Vec2{particle.size * 0.5f};
        item->rectSize = Vec2{particle.size};
        item->sprite = effect.Shape();
    }
}

void CollectElement(const Transform& transform, const Canvas& root, const Placement& parent, DrawList& list) {
    const GameObject& object = transform.GetGameObject();
    // Returning here leaves out the whole subtree, as do the disabled canvas and the zero group
    // alpha below.
    if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && !canvas->Enabled()) return;
    Placement at = parent;
    at.groups = CanvasGroup::Combine(parent.groups, object.GetComponent<CanvasGroup>());
    if (at.groups.alpha <= 0) return;
    // The root already has its layout from CollectCanvases; placing it again would lay it out
    // inside itself. An object without a RectTransform passes its parent's layout on unchanged.
    if (&object != &root.GetGameObject())
        if (const auto* rect = object.GetComponent<RectTransform>())
            at.layout = RectTransform::ChildLayout(parent.layout, *rect);

    for (const auto& component : object.Components()) {
        if (!component->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get()))
            AddImage(*image, at, list);
        else if (const auto* label = dynamic_cast<const TextLabel*>(component.get()))
            AddText(*label, at, list);
        else if (const auto* effect = dynamic_cast<const ParticleEffect*>(component.get()))
            AddParticles(*effect, at, list);
    }
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) CollectElement(*transform.GetChild(i), root, at, list);
}

}  // namespace

void CollectCanvases(std::span<Canvas* const> roots, DrawList& list) {
    for (const Canvas* root : roots) {
        const GameObject& object = root->GetGameObject();
        const Transform* parent = object.GetTransform().Parent();
        // Starts at the parent, since CollectElement combines the root's own group; starting at
        // the root would count that group twice.
        const CanvasGroup::State above = parent ? CanvasGroup::StateAt(parent->GetGameObject()) : CanvasGroup::State{};
        const Placement at{RectTransform::RootLayout(object.GetScene().GetScreen(), root), root->ScaleFactor(), above};
        CollectElement(object.GetTransform(), *root, at, list);
    }
}

}  // namespace platform
