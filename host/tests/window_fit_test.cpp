/*
 * Checks fitToWorkArea against a table of work areas, comparing the window's size, least size and
 * maximize flag with the expected fit.
 */
#include "window_fit.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WindowFit, TakesTheWorkAreaWhereTheConfiguredSizeDoesNotFit) {
  const WindowConfig config;  // 1400×860, at least 1024×680
  // An exact fit of 1400×860 keeps the configured size and is not maximized. At 1280×600 the least
  // height drops from 680 to 600, while the least width stays 1024 because it still fits.
  const struct {
    int workWidth, workHeight;
    WindowFit fit;
  } cases[] = {
      {1920, 1040, {1400, 860, 1024, 680, false}},
      {1366, 728, {1366, 728, 1024, 680, true}},  // 1366×768 less a panel
      {1400, 860, {1400, 860, 1024, 680, false}},
      {1280, 600, {1280, 600, 1024, 600, true}},  // even the least size is too tall
  };
  for (const auto& c : cases) {
    const WindowFit fit = fitToWorkArea(config, c.workWidth, c.workHeight);
    EXPECT_EQ(fit.width, c.fit.width) << c.workWidth << "x" << c.workHeight;
    EXPECT_EQ(fit.height, c.fit.height) << c.workWidth << "x" << c.workHeight;
    EXPECT_EQ(fit.minWidth, c.fit.minWidth) << c.workWidth << "x" << c.workHeight;
    EXPECT_EQ(fit.minHeight, c.fit.minHeight) << c.workWidth << "x" << c.workHeight;
    EXPECT_EQ(fit.maximize, c.fit.maximize) << c.workWidth << "x" << c.workHeight;
  }
}

}  // namespace
}  // namespace corvane
