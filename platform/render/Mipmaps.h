// Mipmaps: the smaller levels of a texture, each half the size of the one above, down to one
// pixel. They are made on the CPU, so a texture's first use costs no shader compile in a software
// driver (which makes mipmaps by drawing), and the levels are the same under every driver.
#pragma once

#include "platform/render/ProceduralTexture.h"

#include <vector>

namespace platform {

// Level 1 first, the 1x1 level last; none for a 1x1 image. Each texel of a level averages the
// 2x2 texels above it: each row's pair first, then the two results, each rounded half up (as
// Mesa's software driver blends them, so pictures drawn with it stay as they were). Sizes are
// powers of two; a side that is down to one texel stays one texel.
std::vector<TextureImage> BuildMipmaps(const TextureImage& image);

}  // namespace platform
