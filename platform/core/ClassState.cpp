/*
 * Keeps a duplicate-free list of reset functions and runs them in registration order.
 */
#include "platform/core/ClassState.h"

#include <algorithm>
#include <vector>

namespace platform::ClassState {
namespace {
std::vector<ResetFunction>& Resets() {
    // Created on the first call, so registering works even during static initialisation.
    static std::vector<ResetFunction> resets;
    return resets;
}
}  // namespace

void OnReset(ResetFunction reset) {
    auto& resets = Resets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void ResetAll() {
    for (ResetFunction reset : Resets()) reset();
}

}  // namespace platform::ClassState
