#pragma once
// The song's progress bar: fills as the notes are launched, at most a quarter of the bar per
// second, and lights markers at the shares of one, two and three stars (0.4, 0.7 and 1).
#include <vector>

#include "engine/render/PictureSource.h"
#include "framework/MonoObjectGame.h"

class LevelProgress : public MonoObjectGame, public engine::PictureSource {
 public:
  float img_runBar = 0;  // the bar's fill
  bool img_50 = false;
  bool img_75 = false;
  bool img_end = false;
  float valuedisplay = 0;
  float value = 0;

  void Set(float ratio);
  // A new run: bar and markers back to empty.
  void SetupNewLevel();
  // One frame of the bar moving towards its target.
  void Advance(float dt);
  // The markers' two pictures.
  void ListPictures(std::vector<engine::PictureUse>& out) const override;

 protected:
  void Update() override;
  void LateUpdate() override;
};
