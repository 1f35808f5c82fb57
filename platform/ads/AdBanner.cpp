/*
 * Builds a banner as a small object tree: a root canvas that outlives scene loads, a strip pinned
 * to the top or bottom edge that carries the click button, and the picture and title as the
 * strip's children. All measurements derive from the strip's extent.
 */
#include "platform/ads/AdBanner.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace platform::ads {

AdBanner& AdBanner::Open(engine::World& world, const LoadedAd& ad, BannerSize size, BannerPosition position,
                         std::function<void()> clicked) {
  engine::GameObject& root = world.CreateObject("AdBanner");
  root.DontDestroyOnLoad();
  root.AddComponent<engine::Canvas>().sortOrder = kSortOrder;
  auto& banner = root.AddComponent<AdBanner>();
  const engine::Vec2 extent{size.width > 0 ? static_cast<float>(size.width) : 750.0f,
                            size.height > 0 ? static_cast<float>(size.height) : 100.0f};
  const bool top = position == BannerPosition::Top;
  engine::GameObject& strip = world.CreateObject("Strip", &root);
  // The offset moves the strip's centre half its height inwards: at 100 high, +50 from the top
  // edge or -50 from the bottom one.
  engine::RectTransform::Of(strip).Pin({0.5f, top ? 0.0f : 1.0f}, extent, {0, top ? extent.y / 2 : -extent.y / 2});
  auto& back = strip.AddComponent<engine::UiImage>();
  back.color = engine::Color::Hex(0xf7f3ea);
  auto& button = strip.AddComponent<engine::Button>();
  button.playClickSound = false;
  button.AddListener(std::move(clicked));

  engine::GameObject& picture = world.CreateObject("Picture", &strip);
  // At 100 high this is a 90 x 90 square centred 50 from the left, leaving a margin of 5.
  engine::RectTransform::Of(picture).Pin({0, 0.5f}, {extent.y - 10, extent.y - 10}, {extent.y / 2, 0});
  auto& image = picture.AddComponent<engine::UiImage>();
  image.sprite = ad.picture.string();
  image.preserveAspect = true;
  // Keeps the picture from taking taps meant for the strip's button.
  image.raycastTarget = false;

  engine::GameObject& title = world.CreateObject("Title", &strip);
  // At 750 x 100 the title is 630 wide and centred at 415, so it spans 100 to 730.
  engine::RectTransform::Of(title).Pin({0, 0.5f}, {extent.x - extent.y - 20, extent.y - 10},
                                       {extent.y + (extent.x - extent.y - 20) / 2, 0});
  auto& label = title.AddComponent<engine::Label>();
  label.text = ad.creative.title;
  label.font = "bold";
  label.fontSize = std::min(40.0f, extent.y * 0.45f);
  label.bestFit = true;
  label.color = engine::Color::Hex(0x1d1d24);
  label.alignment = engine::TextAlign::Left;
  return banner;
}

}  // namespace platform::ads
