#include "app/window_place.h"

#include <algorithm>

namespace kestra::app {
namespace {

int KeepWithin(int start, int length, int areaStart, int areaLength) {
  // The far edge first, then the near one: the near edge wins when the
  // window does not fit.
  const int farthest = areaStart + areaLength - length;
  return std::max(std::min(start, farthest), areaStart);
}

}  // namespace

SavedWindowPlace KeepOnScreen(SavedWindowPlace place, int width, int height,
                              const ScreenArea& area) {
  return {KeepWithin(place.x, width, area.x, area.width),
          KeepWithin(place.y, height, area.y, area.height)};
}

}  // namespace kestra::app
