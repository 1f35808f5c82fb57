#pragma once
// Floating texts on a full-screen layer above every screen: the short notices ("Not enough
// star!!!"), the star pop-ups of the result screen and score pop-ups. Each spawn copies a
// template under this object at the template's own place and sets its text.
//
// A notice is a pill sized to its text, shown on the open screen's NoticeSpot (a band that
// covers nothing the player needs; it follows when another screen opens over it), one at a
// time: a new notice takes the place of the one showing.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/MySingletonMono.h"

class ScoreEffect_item;

class ScoreEffect : public MySingletonMono<ScoreEffect> {
 public:
  engine::Ref<engine::GameObject> pf_text;
  engine::Ref<engine::GameObject> pf_textPerfect;
  engine::Ref<engine::GameObject> pf_textnoti;
  engine::Ref<engine::GameObject> pf_plusStar;

  // A notice; `wpos` is not used (callers pass the zero vector).
  engine::GameObject* Spawn_notify(engine::Vec3 wpos, const std::string& value);
  // Where a notice shows now: the top open screen's spot, else kNoticeY.
  [[nodiscard]] float NoticeY() const;
  static constexpr float kNoticeY = 300;
  // Puts a notice on the spot in force and sizes its pill: one line when its text fits the
  // spot's width, else two lines as wide as the spot.
  void PlaceNotice(ScoreEffect_item& notice) const;
  // The width `text` takes on one line (measured where there is a window, else estimated).
  [[nodiscard]] static float TextWidth(const std::string& text, float fontSize);
  // "+3", "-20", or an empty text for 0.
  engine::GameObject* Spawn_plusStar(int value);
  // "+<score>", the perfect look from 100 on, scaled 0.5 + 0.25 * score / 100.
  engine::GameObject* Spawn_Text_Effect(engine::Vec3 wpos, std::uint32_t score);

  // The text Spawn_plusStar shows for `value`.
  [[nodiscard]] static std::string PlusStarText(int value);

 private:
  engine::GameObject* SpawnCopy(engine::GameObject* original, const std::string& text);

  engine::Ref<engine::GameObject> notice_;  // the notice showing
};
