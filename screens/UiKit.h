#pragma once
// The building blocks of the screens' layouts: the game's palette and small makers for
// rects, pictures, outlined labels, buttons and fades, so every screen has the same look.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

class LoadingBounce;
class UnlockFlash;

namespace screens::kit {

// A warm court palette.
inline constexpr engine::Color kCream = engine::Color::Hex(0xFFF4E0);
inline constexpr engine::Color kInk = engine::Color::Hex(0x2B1B0E);
inline constexpr engine::Color kNight = engine::Color::Hex(0x1B2A4A);
inline constexpr engine::Color kGold = engine::Color::Hex(0xFFC83D);
inline constexpr engine::Color kOrange = engine::Color::Hex(0xF28C28);
inline constexpr engine::Color kMuted = engine::Color::Hex(0x8A6E55);
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kDim = engine::Color::Hex(0x0B1324, 0.78f);

// The canvas reference size.
inline constexpr float kWidth = 750;
inline constexpr float kHeight = 1334;

// A child object whose rect is pinned at `anchor` of its parent, `size` big, its pivot at
// its centre `offset` away from the anchor (reference pixels, y down).
engine::GameObject& Node(engine::World& world, const std::string& name, engine::GameObject& parent,
                         engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset = {});
// A child object that fills its parent.
engine::GameObject& Fill(engine::World& world, const std::string& name, engine::GameObject& parent);

engine::UiImage& Picture(engine::GameObject& object, const std::string& sprite, engine::Color color = kWhite,
                         bool preserveAspect = false);

struct TextStyle {
  float size = 36;
  engine::Color color = kWhite;
  float outline = 3;
  engine::Color outlineColor = kInk;
  engine::TextAlign align = engine::TextAlign::Center;
  std::string font = "bold";
};
engine::Label& Text(engine::GameObject& object, const std::string& text, const TextStyle& style = {});

// A silent button (the screens play the click themselves) on a picture, with an action.
engine::Button& MakeButton(engine::GameObject& object, const std::string& sprite, std::function<void()> action);
// A pill button with an optional icon on its left and a caption; returns the caption label.
engine::Label& PillButton(engine::World& world, engine::GameObject& object, const std::string& sprite,
                          const std::string& icon, const std::string& caption, std::function<void()> action,
                          float captionSize = 38);

// Where the notices show while this screen is open: a band at height `y`, at most `width`
// wide (see NoticeSpot).
void NoticeBand(engine::World& world, engine::GameObject& parent, float y, float width);

// The bouncing ball of a wait, its ground `at` from the top centre of `parent`.
LoadingBounce& BouncingBall(engine::World& world, engine::GameObject& parent, engine::Vec2 at, float side);

// A gold burst over `parent` (centred, `side` square) that an UnlockFlash plays.
UnlockFlash& UnlockBurst(engine::World& world, engine::GameObject& parent, float side, engine::Vec2 offset = {});

engine::AlphaTween& Fade(engine::GameObject& object, float from, float to, double duration,
                         engine::Ease ease = engine::Ease::Linear);
engine::ScaleTween& Pop(engine::GameObject& object, float from, double duration);

}  // namespace screens::kit
