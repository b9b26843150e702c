// CanvasDrawList: the canvases' part of a frame's draw list. Each root canvas is walked parents
// before children and earlier siblings before later ones, so what comes later lies on top. An
// inactive element, a disabled canvas, or canvas groups that fade an element out hide it and
// everything below it; disabled images and labels, images without area, empty texts and
// colours faded to nothing add nothing. A playing particle effect adds its particles as images.
#pragma once

#include "platform/render/DrawList.h"

#include <span>

namespace platform {

class Canvas;

// Adds the images and texts of the root canvases, bottom canvas first (PointerRouter's
// SortedRootCanvases).
void CollectCanvases(std::span<Canvas* const> roots, DrawList& list);

}  // namespace platform
