#pragma once
// A headless App with an off-screen window of 475 x 667 pixels: the canvas at half scale with
// 50-pixel bars left and right, so reference pixel (x, y) is window pixel (50 + x/2, y/2).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/window/Window.h"
#include "tests/support/HeadlessApp.h"

namespace render_test {

using Rgba = std::array<std::uint8_t, 4>;

// Counts the errors logged while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    id_ = engine::Log::AddHook([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) messages.emplace_back(text);
    });
  }
  ~ErrorLog() { engine::Log::RemoveHook(id_); }
  std::vector<std::string> messages;

 private:
  int id_ = 0;
};

class RenderFixture : public testing::Test {
 protected:
  static constexpr int kWidth = 475;
  static constexpr int kHeight = 667;

  RenderFixture()
      : window_(headless_.App().AddSubsystem<engine::Window>(
            headless_.App(), engine::WindowSettings{.width = kWidth,
                                                    .height = kHeight,
                                                    .offscreen = true,
                                                    .clearColor = {0, 0, 0, 1},
                                                    .barColor = engine::Color::Hex(0x202020)})) {}

  engine::App& App() { return headless_.App(); }
  engine::Window& GetWindow() { return window_; }
  engine::Painter& Paint() { return window_.GetPainter(); }

  // Runs one frame and reads it back.
  engine::Image Frame() {
    headless_.RunFrames(1);
    return window_.Capture();
  }
  // The pixel at a reference position of the canvas.
  static Rgba AtReference(const engine::Image& image, float x, float y) {
    return image.At(50 + static_cast<int>(x / 2), static_cast<int>(y / 2));
  }

  testing_support::HeadlessApp headless_;
  engine::Window& window_;
};

inline bool Near(Rgba actual, Rgba expected, int tolerance = 8) {
  for (int i = 0; i < 4; ++i) {
    if (std::abs(int{actual[i]} - int{expected[i]}) > tolerance) return false;
  }
  return true;
}

inline std::string Show(Rgba c) {
  return engine::Concat(int{c[0]}, ",", int{c[1]}, ",", int{c[2]}, ",", int{c[3]});
}

#define EXPECT_RGBA(actual, ...) EXPECT_TRUE(::render_test::Near(actual, __VA_ARGS__)) << ::render_test::Show(actual)

}  // namespace render_test
