/*
 * Puts a full-window ad card together from scene objects and runs it until it is closed. Open
 * hands the ad and callbacks to the component, builds the widgets, hooks up Escape and starts the
 * clip. From then on Update advances elapsed_, and Refresh derives the close button, countdown,
 * progress bar and picture scale from it. The close button and Escape both go through
 * RequestClose, which asks CloseActive first. The flags ended_ and closed_ keep the video's end
 * and the closing from being reported twice.
 */
#include "platform/ads/AdOverlay.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace platform::ads {
namespace {

constexpr engine::Color kBackdrop = engine::Color::Hex(0x05070d, 0.96f);
constexpr engine::Color kCard = engine::Color::Hex(0xf7f3ea);
constexpr engine::Color kInk = engine::Color::Hex(0x1d1d24);
constexpr engine::Color kSoft = engine::Color::Hex(0x5a5a66);
constexpr engine::Color kTag = engine::Color::Hex(0xffc83d);
constexpr engine::Color kButton = engine::Color::Hex(0x2a2f3d, 0.92f);
constexpr engine::Color kTrack = engine::Color::Hex(0xd9d4c7);
constexpr engine::Color kFill = engine::Color::Hex(0x3a8ef0);

engine::GameObject& Node(engine::World& world, const char* name, engine::GameObject& parent, engine::Vec2 anchor,
                         engine::Vec2 size, engine::Vec2 position) {
  engine::GameObject& object = world.CreateObject(name, &parent);
  engine::RectTransform::Of(object).Pin(anchor, size, position);
  return object;
}

engine::UiImage& Rect(engine::GameObject& object, engine::Color color) {
  auto& image = object.AddComponent<engine::UiImage>();
  image.color = color;
  return image;
}

// The text may shrink to fit its box, but not below half the size asked for: a title at 50 stops
// at 25.
engine::Label& Text(engine::GameObject& object, std::string text, float size, engine::Color color,
                    const char* font = "bold") {
  auto& label = object.AddComponent<engine::Label>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = color;
  label.font = font;
  label.bestFit = true;
  label.minFontSize = size / 2;
  return label;
}

}  // namespace

AdOverlay& AdOverlay::Open(engine::World& world, Kind kind, LoadedAd ad, Callbacks callbacks) {
  engine::GameObject& root = world.CreateObject("AdOverlay");
  // Only Close calls the closed callback, so a card removed by a scene change would vanish without
  // its owner hearing of it.
  root.DontDestroyOnLoad();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortOrder = kSortOrder;
  auto& overlay = root.AddComponent<AdOverlay>();
  // These three come before Build, which reads kind_ and ad_ to choose and fill the widgets.
  overlay.kind_ = kind;
  overlay.ad_ = std::move(ad);
  overlay.callbacks_ = std::move(callbacks);
  overlay.Build(world);
  if (engine::App* app = engine::App::Current()) {
    // The handler keeps a Ref, which can tell when the overlay is gone, where a plain reference
    // would dangle.
    engine::Ref<AdOverlay> self(&overlay);
    overlay.backHandler_ = engine::UiInput::Of(*app).AddBackHandler([self] {
      // While it shows, Escape is the ad's: it closes it when allowed and reaches nothing below.
      if (AdOverlay* shown = self.Get()) (void)shown->RequestClose();
      return static_cast<bool>(self);
    });
  }
  if (kind == Kind::Rewarded && overlay.ad_.clip && overlay.ad_.creative.audio) {
    overlay.sound_ = std::make_unique<engine::AudioSource>(engine::AudioSourceSettings{.clip = overlay.ad_.clip});
    overlay.sound_->SetTime(overlay.ad_.creative.audio->start);
    overlay.sound_->Play();
  }
  // Fills in the labels before the first Update, so a new interstitial starts with "5" on its
  // button instead of the "X" Build put there.
  overlay.Refresh();
  return overlay;
}

// The countdown and progress bar are made for rewarded ads only. For an interstitial their Refs
// stay empty, which is why Refresh tests them.
void AdOverlay::Build(engine::World& world) {
  engine::GameObject& root = GetGameObject();
  engine::GameObject& backdrop = world.CreateObject("Backdrop", &root);
  engine::RectTransform::Of(backdrop).Stretch();
  Rect(backdrop, kBackdrop);  // also keeps every tap off the game below

  engine::GameObject& card = Node(world, "Card", root, {0.5f, 0.5f}, {680, 1060}, {0, 30});
  Rect(card, kCard);
  engine::GameObject& picture = Node(world, "Picture", card, {0.5f, 0}, {620, 620}, {0, 340});
  auto& image = picture.AddComponent<engine::UiImage>();
  image.sprite = ad_.picture.string();  // an absolute path: drawn from the ad cache
  image.preserveAspect = true;
  auto& tap = picture.AddComponent<engine::Button>();
  tap.playClickSound = false;
  // A tap only reports the click; the ad stays open.
  tap.AddListener([this] {
    if (callbacks_.clicked) callbacks_.clicked();
  });
  picture_ = &picture;

  engine::GameObject& tag = Node(world, "Tag", card, {0, 0}, {96, 54}, {68, 47});
  Rect(tag, kTag);
  Text(tag, "AD", 32, kInk);
  Text(Node(world, "Title", card, {0.5f, 0}, {620, 80}, {0, 715}), ad_.creative.title, 50, kInk);
  auto& text = Text(Node(world, "Text", card, {0.5f, 0}, {620, 110}, {0, 810}), ad_.creative.text, 32, kSoft, "regular");
  text.wrap = true;

  if (kind_ == Kind::Rewarded) {
    countdown_ = &Text(Node(world, "Countdown", card, {0.5f, 0}, {460, 60}, {40, 47}), "", 36, kInk);
    engine::GameObject& track = Node(world, "Progress", card, {0.5f, 1}, {600, 22}, {0, -70});
    Rect(track, kTrack).raycastTarget = false;
    engine::GameObject& fill = world.CreateObject("Fill", &track);
    engine::RectTransform::Of(fill).Stretch();
    progress_ = &Rect(fill, kFill);
    progress_->fillMethod = engine::FillMethod::Horizontal;
    progress_->fillAmount = 0;
    progress_->raycastTarget = false;
  }

  // Hangs from the root, not the card, so it is pinned to a corner of the window.
  engine::GameObject& close = Node(world, "Close", root, {1, 0}, {96, 96}, {-70, 70});
  Rect(close, kButton);
  auto& button = close.AddComponent<engine::Button>();
  button.playClickSound = false;
  button.AddListener([this] { (void)RequestClose(); });
  close_ = &button;
  closeLabel_ = &Text(close, "X", 44, engine::Color{1, 1, 1, 1});
}

// A rewarded ad can be closed from the start. An interstitial waits: at 4.9 s this is false, at 5
// s true.
bool AdOverlay::CloseActive() const {
  return kind_ == Kind::Rewarded || elapsed_ >= kInterstitialCloseDelay;
}

// Clamped at zero because elapsed_ keeps growing after the end. With a 30 s video, 12.4 s in gives
// 17.6 and 31 s in gives 0.
double AdOverlay::Remaining() const {
  const double total = kind_ == Kind::Rewarded ? ad_.creative.duration : kInterstitialCloseDelay;
  return std::max(0.0, total - elapsed_);
}

// Update does nothing while paused_ is set, which holds the countdown, the reward and the close
// delay together. The sound plays on its own source, so it has to be paused separately.
void AdOverlay::SetPaused(bool paused) {
  paused_ = paused;
  if (!sound_) return;
  if (paused) {
    sound_->Pause();
  } else {
    sound_->UnPause();
  }
}

// Testing closed_ makes a second press do nothing, so the closed callback runs once.
bool AdOverlay::RequestClose() {
  if (closed_ || !CloseActive()) return false;
  Close();
  return true;
}

void AdOverlay::Close() {
  // Set before anything else, so that Update and RequestClose already treat the ad as finished
  // while the rest runs.
  closed_ = true;
  if (sound_) sound_->Stop();
  GetWorld().Destroy(GetGameObject());
  if (callbacks_.closed) callbacks_.closed();
}

void AdOverlay::Update() {
  if (paused_ || closed_) return;
  elapsed_ += engine::Time::unscaledDeltaTime();
  // The length counts from the start offset, as elapsed_ does: a start of 10 and a length of 15
  // play the clip from 10 s to 25 s.
  if (sound_ && ad_.creative.audio && elapsed_ >= ad_.creative.audio->length) sound_->Stop();
  if (kind_ == Kind::Rewarded && !ended_ && elapsed_ >= ad_.creative.duration) {
    // Latched before the callback so the end is reported once. The overlay stays up until the
    // player closes it.
    ended_ = true;
    if (callbacks_.ended) callbacks_.ended();
  }
  Refresh();
}

void AdOverlay::Refresh() {
  if (close_) close_->SetInteractable(CloseActive());
  if (closeLabel_) {
    // Rounding up means 4.2 s left shows "5" and 0.3 s shows "1", so "0" never appears before the
    // "X".
    closeLabel_->SetText(CloseActive() ? "X" : engine::Concat(static_cast<int>(std::ceil(Remaining()))));
  }
  if (kind_ != Kind::Rewarded) return;
  if (countdown_) {
    countdown_->SetText(ended_ ? "Reward earned"
                               : engine::Concat("Reward in ", static_cast<int>(std::ceil(Remaining()))));
  }
  // Half of the duration fills half of the bar; the cap keeps it full once the time runs past the
  // end.
  if (progress_) progress_->fillAmount = static_cast<float>(std::min(1.0, elapsed_ / ad_.creative.duration));
  // The "video": the picture breathes slowly while it plays.
  if (picture_ && !ended_) {
    // Swings between 0.96 and 1.04 of full size, one cycle taking about 4.8 s (2π / 1.3). After
    // the end the picture keeps its last scale.
    const float scale = 1.0f + 0.04f * static_cast<float>(std::sin(elapsed_ * 1.3));
    picture_->GetTransform().SetLocalScale({scale, scale, 1});
  }
}

// Also covers an overlay destroyed without Close. A handler of 0 means none was added, as when
// Open found no current App, and the App is looked up again because it may be gone by now.
void AdOverlay::OnDestroy() {
  if (sound_) sound_->Stop();
  if (backHandler_ != 0) {
    if (engine::App* app = engine::App::Current()) engine::UiInput::Of(*app).RemoveBackHandler(backHandler_);
    backHandler_ = 0;
  }
}

}  // namespace platform::ads
