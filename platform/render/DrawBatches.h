// DrawBatches: a draw list cut into instanced draws, each one call of the backend, in the order
// they are drawn:
//   1. solid meshes, one batch for every shape and texture (by shape, then texture), so that a
//      herd costs no more calls than one animal;
//   2. see-through meshes from the farthest to the nearest (equal depths in the scene's order),
//      neighbours joined where they share shape and texture;
//   3. the world's sprites in one batch;
//   4. the canvas items in their order, neighbours joined while the batch needs at most one
//      texture: an image needs none, every text its own picture.
// A list without a camera has no world: only its canvas items are planned. Kept and planned
// again every frame; its storage stays, so a steady frame allocates nothing.
#pragma once

#include "platform/render/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace platform {

enum class DrawPass { Solid, SeeThrough, Sprites, Canvas };

// The items of all batches lie one after the other, each batch's after the one before: a
// backend that makes an instance of every item in that order finds a batch's instances from
// `first` on.
struct DrawBatch {
    DrawPass pass = DrawPass::Solid;
    std::size_t first = 0;
    std::size_t count = 0;
};

class DrawBatches {
public:
    void Plan(const DrawList& list);

    std::span<const DrawBatch> Batches() const { return batches_; }
    // A batch's items, in drawing order: indices into the list's meshes (solid and see-through
    // batches), sprites or canvas items.
    std::span<const std::uint32_t> Items(const DrawBatch& batch) const {
        return std::span(items_).subspan(batch.first, batch.count);
    }

private:
    void PlanWorld(const DrawList& list);
    // The item joins the last batch when that one is of the same pass and `joinsLast`; else it
    // starts a batch.
    void Add(DrawPass pass, std::uint32_t item, bool joinsLast);

    std::vector<DrawBatch> batches_;
    std::vector<std::uint32_t> items_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> solid_;  // sort key, mesh
    std::vector<std::uint32_t> seeThrough_;
};

}  // namespace platform
