// WorldDrawList: the world's part of a frame's draw list, read from a scene: the sky, the main
// camera's view, the light, and what the renderers on active objects draw (disabled renderers
// are hidden): a mesh renderer's mesh and, when it casts one, its blob shadow; a sprite
// renderer's sprite or fill ring.
#pragma once

#include "platform/render/DrawList.h"

namespace platform {

class Scene;

// Sets the sky, the camera and the light of `list` and adds the world's meshes and sprites, in
// the scene's order. Without a main camera it sets the default sky and adds nothing.
void CollectWorld(const Scene& scene, DrawList& list);

}  // namespace platform
