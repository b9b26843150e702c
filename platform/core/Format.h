// Text formatting with "{0}" composite format strings, as the log writes them. Game code reaches
// the formatting library through this header and never includes it itself.
#pragma once

#include <fmt/format.h>
