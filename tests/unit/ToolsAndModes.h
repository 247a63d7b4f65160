// The clash modes and the tools in tests: every clash mode in order, and messages that show a mode or a tool
// by its number (0 OFF .. 4 SET, 0 pen .. 5 selection).
#pragma once

#include "picture/Picture.h"
#include "tools/Pen.h"

#include <ostream>

/// Every clash mode, OFF to SET.
constexpr ClashMode AllClashModes[] = {ClashMode::Off, ClashMode::Test, ClashMode::Deny, ClashMode::Reuse,
                                       ClashMode::Set};

inline std::ostream &operator<<(std::ostream &out, ClashMode mode) {
    return out << ClashNumber(mode);
}

inline std::ostream &operator<<(std::ostream &out, Tool tool) {
    return out << static_cast<int>(tool);
}
