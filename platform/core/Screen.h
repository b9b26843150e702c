// Screen: the size in pixels of what the frame is drawn to. Cameras project onto it and canvases
// lay themselves out over it; the front end reports a window's size, headless runs keep a
// portrait phone's.
#pragma once

#include "platform/core/Math.h"

#include <algorithm>

namespace platform {

struct Screen {
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;

    Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    // Sizes below one pixel are taken as one.
    void Resize(int newWidth, int newHeight) {
        width = std::max(newWidth, 1);
        height = std::max(newHeight, 1);
    }
};

}  // namespace platform
