// The time since the program started, for the log's "First frame after" line. The clock starts
// while the program's static objects are made, before main: what it misses is the loading of the
// shared libraries.
#pragma once

namespace game {

double MillisecondsSinceStart();

}  // namespace game
