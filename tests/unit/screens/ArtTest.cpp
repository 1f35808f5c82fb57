// The art as the rasteriser reads it: a gradient's coordinates in bounding-box units must be
// percentages, since bare fractions ("0.5") are taken as pixels there and the whole shape is
// painted in the gradient's last colour (the streak's flames drew as nothing that way).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

TEST(Art, GradientCoordinatesArePercentages) {
  const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
  const std::regex bare(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="[0-9.]+")");
  int gradients = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(NETSWISH_SOURCE_ART)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    const std::string svg = text.str();
    for (std::sregex_iterator it(svg.begin(), svg.end(), gradient), end; it != end; ++it) {
      const std::string tag = it->str();
      ++gradients;
      if (tag.find("userSpaceOnUse") != std::string::npos) continue;
      EXPECT_FALSE(std::regex_search(tag, bare)) << entry.path().filename() << ": " << tag;
    }
  }
  EXPECT_GT(gradients, 20) << "the art's gradients were found";
}

}  // namespace
