/*
 * Spawns short-lived texts by cloning templates under this object, with SpawnCopy as the shared
 * step for every kind. Score and star pop-ups are left alone after that, while a notice is also
 * measured, remembered in notice_ and placed. PlaceNotice depends on the text width stored on the
 * item, so Spawn_notify fills that in first; the item may then call PlaceNotice again as it lives.
 */
#include "screens/ScoreEffect.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Letterbox.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"
#include "screens/NoticeSpot.h"
#include "screens/ScoreEffect_item.h"

engine::GameObject* ScoreEffect::SpawnCopy(engine::GameObject* original, const std::string& text) {
  if (!original) {
    // A missing template costs only the text: it is logged and callers get null, which they must
    // check.
    engine::Log::Warning("ScoreEffect: no template for '", text, "'");
    return nullptr;
  }
  engine::GameObject& copy = GetWorld().Instantiate(*original, &GetGameObject());
  if (auto* item = copy.GetComponent<ScoreEffect_item>(); item && item->txt) item->txt->SetText(text);
  // Activated last, so the copy already carries its text when it first shows, even if the template
  // is kept inactive.
  copy.SetActive(true);
  return &copy;
}

engine::GameObject* ScoreEffect::Spawn_notify(engine::Vec3 /*wpos*/, const std::string& value) {
  if (engine::GameObject* showing = notice_.Get()) GetWorld().Destroy(*showing);
  engine::GameObject* copy = SpawnCopy(pf_textnoti.Get(), value);
  // Stored even when null, so a failed spawn leaves no reference to the notice destroyed above.
  notice_ = copy;
  auto* item = copy ? copy->GetComponent<ScoreEffect_item>() : nullptr;
  if (!item || !item->txt) return copy;
  // Measured once here because PlaceNotice can run every frame and only reads the stored width.
  item->textWidth = TextWidth(value, item->txt->fontSize);
  PlaceNotice(*item);
  return copy;
}

float ScoreEffect::NoticeY() const {
  const NoticeSpot* spot = NoticeSpot::Top(GetWorld());
  return spot ? spot->CanvasY() : kNoticeY;
}

void ScoreEffect::PlaceNotice(ScoreEffect_item& notice) const {
  constexpr float kPadding = 44;    // each side of the text, past the rounded ends
  constexpr float kOneLine = 84;    // the pill's height for one line
  constexpr float kTwoLines = 128;  // and for two
  constexpr float kMargin = 24;     // kept free at the canvas's edges
  const NoticeSpot* spot = NoticeSpot::Top(GetWorld());
  // The spot's width counts only up to the canvas width less both margins; with no spot, that
  // margin limit applies alone.
  const float widest = std::min(spot ? spot->Width() : engine::kReferenceSize.x, engine::kReferenceSize.x - 2 * kMargin);
  const bool oneLine = notice.textWidth + 2 * kPadding <= widest;
  engine::RectTransform& rect = engine::RectTransform::Of(notice.GetGameObject());
  // A text 300 wide needs 300 + 88 = 388: if widest is 600, the pill is 388 by 84. A text 100 wide
  // gives 188, raised to the minimum of 240. A text 550 wide needs 638, so the pill becomes 600 by
  // 128 and the label wraps.
  rect.SetSize({oneLine ? std::max(notice.textWidth + 2 * kPadding, 240.0f) : widest, oneLine ? kOneLine : kTwoLines});
  rect.anchoredPosition.y = spot ? spot->CanvasY() : kNoticeY;
  if (engine::Label* label = notice.txt.Get()) label->wrap = !oneLine;
}

float ScoreEffect::TextWidth(const std::string& text, float fontSize) {
  if (engine::App* app = engine::App::Current()) {
    if (engine::Window* window = app->GetSubsystem<engine::Window>(); window && window->Ok()) {
      return window->MeasureText({.text = text, .size = fontSize, .font = "bold"}, engine::DrawSpace::Canvas).x;
    }
  }
  // Counts bytes, not letters, so text with multi-byte characters comes out wider; 10 bytes at
  // size 40 give 248.
  return 0.62f * fontSize * static_cast<float>(text.size());  // about the bold font's letter
}

std::string ScoreEffect::PlusStarText(int value) {
  if (value > 0) return engine::Concat("+", value);
  // A negative number brings its own minus sign, so only gains need one added.
  if (value < 0) return engine::Concat(value);
  return {};
}

// A value of 0 still spawns a copy, with an empty text.
engine::GameObject* ScoreEffect::Spawn_plusStar(int value) { return SpawnCopy(pf_plusStar.Get(), PlusStarText(value)); }

engine::GameObject* ScoreEffect::Spawn_Text_Effect(engine::Vec3 /*wpos*/, std::uint32_t score) {
  engine::GameObject* copy = SpawnCopy(score < 100 ? pf_text.Get() : pf_textPerfect.Get(), engine::Concat("+", score));
  if (copy) {
    // A score of 50 gives 0.625 and 100 gives 0.75; there is no upper limit, so 300 gives 1.25.
    const float scale = 0.5f + 0.25f * static_cast<float>(score) / 100.0f;
    copy->GetTransform().SetLocalScale({scale, scale, scale});
  }
  return copy;
}
