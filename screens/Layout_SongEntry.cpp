/*
 * Builds one song card and returns its UI_SongEntry with references to the parts it updates. From
 * left to right the card has the disc, a text block with title, singer, stars and score, and a
 * stack of controls sharing one place on the right. The buttons are made without actions, and
 * BindButtons is called at the end because it must find the references already set.
 */
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_SongEntry.h"
#include "screens/UiKit.h"
#include "screens/UnlockFlash.h"

namespace screens {

using namespace kit;

UI_SongEntry& BuildSongEntry(engine::World& world, engine::GameObject& parent, const std::string& name, float width) {
  constexpr float kHeightCard = 170;
  // Half the height as offset puts the card's top edge on the top of its parent.
  engine::GameObject& card = Node(world, name, parent, {0.5f, 0}, {width, kHeightCard}, {0, kHeightCard / 2});
  Picture(card, "art/ui/card.svg");
  auto& entry = card.AddComponent<UI_SongEntry>();

  auto& disc = Node(world, "Disc", card, {0, 0.5f}, {112, 112}, {78, 0});
  Picture(disc, "art/ui/disc.svg", kWhite, true).raycastTarget = false;

  // 150 units are kept for the disc and 230 for the controls. A card 700 wide leaves 320, so the
  // text runs from 150 to 470 and the controls start at 474. The width must be over 520, or the
  // score's box of textWidth - 140 has no room.
  const float textWidth = width - 150 - 230;
  auto& title = Node(world, "Title", card, {0, 0}, {textWidth, 54}, {150 + textWidth / 2, 44});
  entry.text_song = &Text(title, "", {.size = 36, .color = kInk, .outline = 0, .align = engine::TextAlign::Left});
  auto& singer = Node(world, "Singer", card, {0, 0}, {textWidth, 36}, {150 + textWidth / 2, 86});
  entry.text_singer = &Text(singer, "", {.size = 26, .color = kMuted, .outline = 0, .align = engine::TextAlign::Left,
                                         .font = "regular"});

  // Pointers to the three references let the loop fill them from left to right. The empty star
  // stays under the full one, so hiding a star shows its empty slot.
  engine::Ref<engine::UiImage>* stars[] = {&entry.img_star0, &entry.img_star1, &entry.img_star2};
  for (int i = 0; i < 3; ++i) {
    auto& slot = Node(world, engine::Concat("StarSlot", i), card, {0, 0}, {38, 38}, {170.0f + 42 * i, 132});
    Picture(slot, "art/ui/star_empty.svg", kWhite, true).raycastTarget = false;
    auto& star = Node(world, "Star", slot, {0.5f, 0.5f}, {38, 38});
    *stars[i] = &Picture(star, "art/ui/star.svg", kWhite, true);
    (*stars[i])->raycastTarget = false;
  }
  auto& score = Node(world, "Score", card, {0, 0}, {textWidth - 140, 38}, {290 + (textWidth - 140) / 2, 132});
  entry.text_score = &Text(score, "0", {.size = 28, .color = kOrange, .outline = 0, .align = engine::TextAlign::Left});

  // The lock controls share the right side of the card.
  const engine::Vec2 controlSize{200, 92};
  // Play, Video, Buy and Timer lie exactly on top of each other, so what is seen depends on which
  // of them is active.
  const engine::Vec2 controlAt{-126, 0};
  auto& play = Node(world, "Play", card, {1, 0.5f}, controlSize, controlAt);
  PillButton(world, play, "art/ui/btn_green.svg", "art/ui/icon_play.svg", "PLAY", nullptr);
  entry.btn_play = play.GetComponent<engine::Button>();
  Pop(play, 0.6f, 0.3);

  auto& video = Node(world, "Video", card, {1, 0.5f}, controlSize, controlAt);
  PillButton(world, video, "art/ui/btn_blue.svg", "art/ui/icon_video.svg", "FREE", nullptr);
  entry.btn_ads = video.GetComponent<engine::Button>();

  auto& buy = Node(world, "Buy", card, {1, 0.5f}, controlSize, controlAt);
  entry.text_price = &PillButton(world, buy, "art/ui/btn_orange.svg", "art/ui/icon_star.svg", "", nullptr);

  auto& timer = Node(world, "Timer", card, {1, 0.5f}, controlSize, controlAt);
  Picture(timer, "art/ui/btn_locked.svg").raycastTarget = false;
  auto& lock = Node(world, "Lock", timer, {0, 0.5f}, {46, 46}, {36, -2});
  Picture(lock, "art/ui/icon_lock.svg", kWhite, true).raycastTarget = false;
  auto& timeText = Node(world, "Time", timer, {0, 0.5f}, {130, 80}, {126, -2});
  entry.text_Time = &Text(timeText, "", {.size = 24, .outline = 2});
  entry.text_Time->wrap = true;
  timer.SetActive(false);
  // Over the lock controls, drawn after them: the burst of a song that is the player's now.
  entry.unlockFlash = &UnlockBurst(world, play, 240);

  // The player's own songs can go: a small pill above the play button.
  auto& remove = Node(world, "Remove", card, {1, 0}, {140, 38}, {-126, 20});
  // The pill spans 1 to 39 units from the card's top, and the controls below start at 85 - 46 =
  // 39, so the two touch without overlapping.
  entry.text_remove = &PillButton(world, remove, "art/ui/btn_locked.svg", "", "REMOVE", nullptr, 22);
  entry.btn_remove = remove.GetComponent<engine::Button>();
  remove.SetActive(false);
  entry.BindButtons();
  return entry;
}

}  // namespace screens
