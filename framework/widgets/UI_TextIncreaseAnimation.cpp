/*
 * Set changes the target value_cur, while Update moves value_display toward it and rewrites the
 * label until the two are equal. SetDisplay changes the shown value alone, so counting goes on
 * from there.
 */
#include "framework/widgets/UI_TextIncreaseAnimation.h"

#include <cmath>

#include "engine/scene/CloneMap.h"
#include "framework/MyUtils.h"

void UI_TextIncreaseAnimation::Set(float value) { value_cur = std::trunc(value); }

void UI_TextIncreaseAnimation::SetDisplay(float value) {
  value_display = value;
  Show();
}

void UI_TextIncreaseAnimation::SetUnKnown() {
  // Equal values stop Update from writing a 0 over the cleared label.
  value_display = value_cur = 0;
  if (engine::Label* label = txt.Get()) label->text.clear();
}

std::string UI_TextIncreaseAnimation::Format(float value) const {
  const int whole = static_cast<int>(value);
  std::string number;
  if (timeFormat) {
    number = MyUtils::ConvertSecondToString(whole, TIME_FORMAT::SHORT);
  } else if (CommasFormat) {
    number = MyUtils::convertNumberToStringWithCommas(whole);
  } else {
    number = std::to_string(whole);
  }
  return prefix + number + suffix;
}

void UI_TextIncreaseAnimation::Show() {
  if (engine::Label* label = txt.Get()) label->text = Format(value_display);
}

void UI_TextIncreaseAnimation::Update() {
  if (value_display == value_cur) return;
  value_display = engine::Lerp(value_display, value_cur, 0.2f);
  // Ends a count whose steps keep shrinking. From 0 to 10 the first frames reach 2 and 3.6, shown
  // as 2 and 3.
  if (std::abs(value_cur - value_display) <= 1) value_display = value_cur;
  Show();
}

void UI_TextIncreaseAnimation::OnCloned(const engine::CloneMap& map) { txt = map.Map(txt); }
