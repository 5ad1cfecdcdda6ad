#pragma once
// The main window's size on the monitor it opens on.

#include "app_context.h"

namespace corvane {

struct WindowFit {
  int width = 0, height = 0;        // the window's first size
  int minWidth = 0, minHeight = 0;  // never smaller than the work area allows
  bool maximize = false;            // the configured size does not fit: take the work area
};

// The configured size where the monitor's work area (the screen less its panels) holds it,
// otherwise the work area, so no part of the pages is cut off on a small shop screen.
WindowFit fitToWorkArea(const WindowConfig& config, int workWidth, int workHeight);

}  // namespace corvane
