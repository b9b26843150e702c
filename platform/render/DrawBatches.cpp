/*
 * Cuts a draw list into runs of items that one instanced draw can cover. Plan clears the previous
 * result, has PlanWorld sort and append the world's items when there is a camera, then appends the
 * canvas items. Both hand their items to Add, which alone decides between growing the last batch
 * and starting another, so the order of the calls is the drawing order.
 */
#include "platform/render/DrawBatches.h"

#include <algorithm>

namespace platform {

void DrawBatches::Plan(const DrawList& list) {
    batches_.clear();
    items_.clear();
    if (list.camera) PlanWorld(list);

    bool batchHasText = false;  // the last canvas batch
    for (std::uint32_t i = 0; i < list.canvas.size(); ++i) {
        const bool text = list.canvas[i].kind == CanvasItem::Kind::Text;
        // Image, text, image, text becomes two batches: the first three items, then the second
        // text, because the batch already holds one.
        const bool joins = !(text && batchHasText);
        Add(DrawPass::Canvas, i, joins);
        batchHasText = (joins && batchHasText) || text;
    }
}

void DrawBatches::PlanWorld(const DrawList& list) {
    const std::vector<MeshItem>& meshes = list.meshes;
    solid_.clear();
    seeThrough_.clear();
    for (std::uint32_t i = 0; i < meshes.size(); ++i) {
        // The key holds the shape in its upper 32 bits and the texture in the lower ones, so a
        // texture index must stay below 2^32.
        if (meshes[i].SeeThrough())
            seeThrough_.push_back(i);
        else
            solid_.emplace_back(static_cast<std::uint64_t>(meshes[i].shape) << 32 | meshes[i].texture, i);
    }
    const auto looksAlike = [&meshes](std::uint32_t a, std::uint32_t b) {
        return meshes[a].shape == meshes[b].shape && meshes[a].texture == meshes[b].texture;
    };

    // Equal keys fall back to the mesh index, which keeps the scene's order within a batch.
    std::sort(solid_.begin(), solid_.end());
    for (const auto& [key, mesh] : solid_)
        Add(DrawPass::Solid, mesh, !items_.empty() && looksAlike(items_.back(), mesh));

    // A sort that keeps ties in order without the buffer a stable sort takes.
    std::sort(seeThrough_.begin(), seeThrough_.end(), [&meshes](std::uint32_t a, std::uint32_t b) {
        return meshes[a].depth != meshes[b].depth ? meshes[a].depth > meshes[b].depth : a < b;
    });
    for (const std::uint32_t mesh : seeThrough_)
        Add(DrawPass::SeeThrough, mesh, !items_.empty() && looksAlike(items_.back(), mesh));

    for (std::uint32_t i = 0; i < list.sprites.size(); ++i) Add(DrawPass::Sprites, i, true);
}

void DrawBatches::Add(DrawPass pass, std::uint32_t item, bool joinsLast) {
    // `first` is the item count before the push below, so the batch must be made first.
    if (!joinsLast || batches_.empty() || batches_.back().pass != pass) batches_.push_back({pass, items_.size(), 0});
    items_.push_back(item);
    ++batches_.back().count;
}

}  // namespace platform
