// CollisionLayers: the game's collision layers as scene data: their names, and the pairs of them
// that touch and that only trigger (LayerMatrix.h says what each means); every pair listed in
// neither never meets. A pair names two layers, or one twice for colliders of the same layer:
//
//   { "type": "CollisionLayers",
//     "layers": ["Default", "Ground", "Saucer", "Beam", "Animals"],
//     "touch": [["Saucer", "Ground"]],
//     "triggerOnly": [["Beam", "Animals"]] }
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/DataReport.h"
#include "platform/physics/LayerMatrix.h"

#include <string>
#include <vector>

namespace platform {

class CollisionLayers final : public DataAsset {
public:
    std::vector<std::string> layers;                   // setting: layer 0 first
    std::vector<std::vector<std::string>> touch;        // setting: pairs of layer names
    std::vector<std::vector<std::string>> triggerOnly;  // setting: pairs of layer names

    template <class V>
    static void Fields(V& v, CollisionLayers& c) {
        v("layers", c.layers);
        v("touch", c.touch);
        v("triggerOnly", c.triggerOnly);
    }
    void CheckData(DataIssues& issues) const;

    // The matrix of checked data (what a check reports is left out).
    LayerMatrix Matrix() const;
};

}  // namespace platform
