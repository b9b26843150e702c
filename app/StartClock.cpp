/*
 * The clock is steady, so a change of the system time during start-up cannot distort the result.
 */
#include "app/StartClock.h"

#include <chrono>

namespace game {
namespace {

const auto programStart = std::chrono::steady_clock::now();

}  // namespace

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count();
}

}  // namespace game
