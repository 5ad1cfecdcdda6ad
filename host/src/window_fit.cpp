/*
 * Cuts the configured and minimum sizes to the work area, each axis separately, and asks for
 * maximizing when either configured dimension exceeds it.
 */
#include "window_fit.h"

#include <algorithm>

namespace corvane {

WindowFit fitToWorkArea(const WindowConfig& config, int workWidth, int workHeight) {
  WindowFit fit;
  fit.width = std::min(config.width, workWidth);
  fit.height = std::min(config.height, workHeight);
  fit.minWidth = std::min(config.minWidth, workWidth);
  fit.minHeight = std::min(config.minHeight, workHeight);
  fit.maximize = config.width > workWidth || config.height > workHeight;
  return fit;
}

}  // namespace corvane
