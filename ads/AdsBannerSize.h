#pragma once
// The size of a banner: a custom width and height in pixels (description "CUSTOM"), or one
// of the named sizes (width and height 0, the network picks).
#include <string>

namespace Orbrook::Utils {

class AdsBannerSize {
 public:
  AdsBannerSize(int width, int height) : width(width), height(height), description("CUSTOM") {}
  explicit AdsBannerSize(std::string description) : description(std::move(description)) {}

  static const AdsBannerSize BANNER;
  static const AdsBannerSize LARGE;
  static const AdsBannerSize RECTANGLE;
  static const AdsBannerSize SMART;

  [[nodiscard]] int Width() const { return width; }
  [[nodiscard]] int Height() const { return height; }

  int width = 0;
  int height = 0;
  std::string description;
};

inline const AdsBannerSize AdsBannerSize::BANNER{std::string("BANNER")};
inline const AdsBannerSize AdsBannerSize::LARGE{std::string("LARGE")};
inline const AdsBannerSize AdsBannerSize::RECTANGLE{std::string("RECTANGLE")};
inline const AdsBannerSize AdsBannerSize::SMART{std::string("SMART")};

}  // namespace Orbrook::Utils
