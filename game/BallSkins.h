#pragma once
// The ball skins of the shop: how many there are and each one's picture (an asset path).
// The shop, the main and play screens and the court's balls all show them from here.
#include <string>
#include <vector>

namespace BallSkins {

inline constexpr int kCount = 18;

// `index`, or 0 (with a warning) when it names no skin (a bad save).
[[nodiscard]] int IndexOrFirst(int index);
// The picture of skin `index`; the first skin's when it names no skin.
[[nodiscard]] std::string Picture(int index);
// Every skin's picture, in order (what an image showing the chosen ball may switch to).
[[nodiscard]] std::vector<std::string> Pictures();

}  // namespace BallSkins
