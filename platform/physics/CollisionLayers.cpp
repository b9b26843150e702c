/*
 * Checks a list of layer names and the pairs of layers that meet, and makes a LayerMatrix from
 * them. Both the check and Matrix look names up through a matrix built from the same list, so a
 * pair's names resolve alike in the two.
 */
#include "platform/physics/CollisionLayers.h"

#include "platform/core/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace platform {

void CollisionLayers::CheckData(DataIssues& issues) const {
    if (layers.empty()) issues.Error("layers", "at least one layer is needed");
    if (layers.size() > static_cast<std::size_t>(LayerMatrix::MAX_LAYERS))
        issues.Error("layers", fmt::format("{0} layers, at most {1} fit", layers.size(), LayerMatrix::MAX_LAYERS));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto field = fmt::format("layers/{0}", i);
        if (layers[i].empty()) issues.Error(field, "a layer needs a name");
        // Comparing with earlier entries alone puts the error on the repeat: for A, B, A it lands
        // on layers/2 and names layer 0.
        for (std::size_t j = 0; j < i; ++j)
            if (layers[j] == layers[i]) issues.Error(field, fmt::format("\"{0}\" is layer {1} already", layers[i], j));
    }

    const LayerMatrix matrix(layers);
    // Shared by both lists, so a pair in touch that comes again in triggerOnly is reported too.
    std::set<std::pair<std::int32_t, std::int32_t>> listed;
    const auto checkPairs = [&](const char* list, const std::vector<std::vector<std::string>>& pairs) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const auto field = fmt::format("{0}/{1}", list, i);
            if (pairs[i].size() != 2) {
                issues.Error(field, fmt::format("a pair names two layers, not {0}", pairs[i].size()));
                // The code below reads entries 0 and 1, which a shorter pair does not have.
                continue;
            }
            const std::int32_t a = matrix.Find(pairs[i][0]);
            const std::int32_t b = matrix.Find(pairs[i][1]);
            // Each side is reported under its own path: an unknown second name in the first touch
            // pair gives touch/0/1.
            for (std::size_t side = 0; side < 2; ++side)
                if ((side == 0 ? a : b) < 0)
                    issues.Error(fmt::format("{0}/{1}", field, side), fmt::format("no layer is named \"{0}\"", pairs[i][side]));
            // The smaller index goes first, so (2, 0) and (0, 2) count as one pair. Pairs with an
            // unknown name are not recorded, as they have no index to compare.
            if (a >= 0 && b >= 0 && !listed.insert(std::minmax(a, b)).second)
                issues.Error(field, fmt::format("\"{0}\" and \"{1}\" are paired already", pairs[i][0], pairs[i][1]));
        }
    };
    checkPairs("touch", touch);
    checkPairs("triggerOnly", triggerOnly);
}

LayerMatrix CollisionLayers::Matrix() const {
    LayerMatrix matrix(layers);
    const auto apply = [&](const std::vector<std::vector<std::string>>& pairs, LayerMeeting meeting) {
        for (const auto& pair : pairs)
            if (pair.size() == 2) matrix.Set(matrix.Find(pair[0]), matrix.Find(pair[1]), meeting);
    };
    apply(touch, LayerMeeting::Touch);
    // Applied after touch, so a pair in both lists is set to TriggerOnly last.
    apply(triggerOnly, LayerMeeting::TriggerOnly);
    return matrix;
}

REGISTER_ASSET(CollisionLayers);

}  // namespace platform
