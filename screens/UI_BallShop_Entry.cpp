/*
 * Draws one cell of the ball grid from the saved unlock state. Init ties the cell to a ball index,
 * and Refresh then chooses the owned or the normal look. Set_Focus is laid over that look and
 * lasts until the next Refresh.
 */
#include "screens/UI_BallShop_Entry.h"

#include "engine/core/Log.h"
#include "engine/scene/CloneMap.h"
#include "game/BallSkins.h"
#include "game/GameData.h"

void UI_BallShop_Entry::OnCloned(const engine::CloneMap& map) {
  // The copied references are exchanged for the clone's own parts; otherwise Init on a clone would
  // repaint the template.
  img_ball = map.Map(img_ball);
  img_frame = map.Map(img_frame);
  btn = map.Map(btn);
}

bool UI_BallShop_Entry::Owned() const {
  const UserData* user = GameData::userData.get();
  // Only 0 means owned; a price, -1, missing data or an index out of range does not.
  return user && indexBall >= 0 && indexBall < static_cast<int>(user->listBallUnlocked.size()) &&
         user->listBallUnlocked[static_cast<size_t>(indexBall)] == 0;
}

void UI_BallShop_Entry::Look(const std::string& frame, const engine::Color& ball) {
  if (img_frame) img_frame->sprite = frame;
  if (img_ball) img_ball->color = ball;
}

void UI_BallShop_Entry::Init(int index) {
  indexBall = index;
  Set_Ball(index);
  Look(spr_frame_normal, color_grey);
  Refresh();
}

void UI_BallShop_Entry::Set_Ball(int index) {
  if (img_ball) img_ball->sprite = BallSkins::Picture(index);
}

void UI_BallShop_Entry::Refresh() {
  if (Owned()) {
    Set_unlock();
  } else {
    Set_Normal();
  }
  BallState();
}

void UI_BallShop_Entry::Set_Normal() {
  if (btn) btn->SetInteractable(true);
  Look(spr_frame_normal, color_grey);
}

void UI_BallShop_Entry::Set_unlock() {
  if (btn) btn->SetInteractable(true);
  Look(spr_frame_pick, color_focus);
}

void UI_BallShop_Entry::Set_Focus() {
  // The focused cell takes no clicks until Refresh enables it again.
  if (btn) btn->SetInteractable(false);
  // Only the frame changes, so a locked ball stays grey under focus.
  if (img_frame) img_frame->sprite = spr_frame_focus;
  BallState();
}

void UI_BallShop_Entry::BallState() {
  if (img_ball) img_ball->color = Owned() ? color_focus : color_grey;
}
