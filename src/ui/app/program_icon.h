#pragma once

// The programmer's own icon (packaging/icons/vyn-programmer.svg), as the build renders it for
// the icon theme, compiled into the program: the window icon needs no installed theme.

#include <QIcon>

namespace vyn::ui {

// The icon at 48, 128 and 256 pixels.
QIcon ProgramIcon();

}  // namespace vyn::ui
