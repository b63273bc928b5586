// Where the main window opens when its last place is remembered. A place
// saved on another monitor layout (a laptop taken off its docking station,
// a projector unplugged) may lie partly or wholly off the screens there are
// now; a window opened there cannot be reached, and this window has no
// resizing border to pull it back by, so the place is moved the least that
// puts the whole window on the screen.
#pragma once

#include "app/user_settings.h"

namespace kestra::app {

// A rectangle in desktop pixels: a screen's area without its panels.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The window's corner moved into area so that a window of width x height
// lies wholly inside it; when the window is larger than the area, its top
// left corner (with the title bar and the menus) is kept inside.
SavedWindowPlace KeepOnScreen(SavedWindowPlace place, int width, int height,
                              const ScreenArea& area);

}  // namespace kestra::app
