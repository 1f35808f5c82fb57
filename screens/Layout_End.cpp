/*
 * Builds the result screen's object tree in code and stores the parts that change later in the
 * Canvas_End component. Visible parts hang from one Content node, so a single fade covers them
 * together. Offsets give a part's centre measured from its anchor, with y growing downward: anchor
 * y 0 is the parent's top edge and 1 its bottom. Presses travel back through a Ref to the screen
 * and its OnClick methods, and do nothing when the Ref yields no screen.
 */
#include "engine/core/Log.h"
#include "screens/Canvas_End.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_SongEntry.h"
#include "screens/UiKit.h"

namespace screens {

using namespace kit;

// A suggestion card whose play button picks suggestion `i` of the result screen.
static UI_SongEntry& Suggestion(engine::World& world, engine::GameObject& parent, Canvas_End& screen, int i,
                                float y) {
  UI_SongEntry& entry = BuildSongEntry(world, parent, engine::Concat("Suggestion", i), 660);
  // Moves the card from wherever its builder put it to the top centre of the parent, with its own
  // centre at `y`.
  engine::RectTransform::Of(entry.GetGameObject()).Pin({0.5f, 0}, {660, 170}, {0, y});
  if (engine::Button* play = entry.btn_play.Get()) {
    // Any listener the card already carries is dropped first, so that one press leads to one
    // OnClick_play call with this card's number.
    play->RemoveAllListeners();
    play->AddListener([ref = engine::Ref<Canvas_End>(&screen), i] {
      if (Canvas_End* end = ref.Get()) end->OnClick_play(i);
    });
  }
  return entry;
}

Canvas_End& BuildEndScreen(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "Canvas_End", kSortEnd);
  auto& screen = root.AddComponent<Canvas_End>();
  auto& content = Fill(world, "Content", root);
  screen.twa_content = &Fade(content, 0, 1, 0.35);
  // Left as a pointer target, unlike the main screen's background: a press between the buttons
  // ends here and does not reach a screen below.
  Picture(Fill(world, "Background", content), "art/ui/bg_court.svg");

  // The dialog, top to bottom: title ribbon, rating, score, a band where the star pop-up
  // rises (see BuildScoreEffect), the star total beside the video that doubles it, a hint.
  auto& dialog = Node(world, "Dialog", content, {0.5f, 0}, {680, 610}, {0, 405});
  Picture(dialog, "art/ui/dialog.svg");
  auto& ribbon = Node(world, "Ribbon", dialog, {0.5f, 0}, {560, 130}, {0, 0});
  Picture(ribbon, "art/ui/ribbon.svg");
  screen.txt_level = &Text(Node(world, "Level", ribbon, {0.5f, 0.5f}, {470, 80}, {0, -10}), "", {.size = 50});

  auto& stars = Node(world, "Rating", dialog, {0.5f, 0}, {400, 134}, {0, 150});
  Picture(stars, "art/ui/stars3_empty.svg", kWhite, true).raycastTarget = false;
  // Same size and centre as the empty stars, so the part of the picture that is filled lies
  // exactly over its empty twin and the rest shows through.
  auto& starsFull = Node(world, "Fill", stars, {0.5f, 0.5f}, {400, 134});
  screen.img_star = &Picture(starsFull, "art/ui/stars3.svg", kWhite, true);
  screen.img_star->fillMethod = engine::FillMethod::Horizontal;
  screen.img_star->raycastTarget = false;

  Text(Node(world, "ScoreCaption", dialog, {0.5f, 0}, {400, 40}, {0, 240}), "SCORE",
       {.size = 30, .color = kMuted, .outline = 0});
  screen.txt_score = &Text(Node(world, "Score", dialog, {0.5f, 0}, {500, 96}, {0, 292}), "0",
                           {.size = 84, .color = kOrange, .outline = 5});

  // The total spans x -280 to -20 and the video button 0 to 300, which leaves 20 between them
  // inside the 680 wide dialog.
  auto& total = Node(world, "Stars", dialog, {0.5f, 0}, {260, 84}, {-150, 462});
  Picture(total, "art/ui/pill.svg");
  Picture(Node(world, "Icon", total, {0, 0.5f}, {70, 70}, {40, 0}), "art/ui/icon_star.svg", kWhite, true)
      .raycastTarget = false;
  screen.txt_star = &Text(Node(world, "Value", total, {0, 0.5f}, {170, 64}, {165, -2}), "0", {.size = 42});

  // The video button says what it pays: "x2" and, in gold, "(3)".
  auto& video = Node(world, "Video", dialog, {0.5f, 0}, {300, 100}, {150, 462});
  engine::Label& times = PillButton(world, video, "art/ui/btn_blue.svg", "art/ui/icon_video.svg", "x2",
                                    [ref = engine::Ref<Canvas_End>(&screen)] {
                                      if (Canvas_End* end = ref.Get()) end->OnClick_ads();
                                    }, 40);
  // The caption is moved left to make room for the bonus: 80 wide around x 130, it ends at 170,
  // and the gold number starts at 178 on the 300 wide button.
  engine::RectTransform::Of(times.GetGameObject()).Pin({0, 0.5f}, {80, 80}, {130, -4});
  screen.btn_ads = video.GetComponent<engine::Button>();
  screen.txt_Bonusstar = &Text(Node(world, "Bonus", video, {0, 0.5f}, {100, 80}, {228, -4}), "",
                               {.size = 40, .color = kGold, .outline = 4});
  screen.txt_play = &Text(Node(world, "Hint", dialog, {0.5f, 0}, {600, 40}, {0, 562}), "Watch a video to double your stars",
                          {.size = 26, .color = kMuted, .outline = 0, .font = "regular"});

  // The dialog is 610 high around y 405, so its top is at 100; the hint at 562 inside it is
  // therefore at 662 here.
  NoticeBand(world, content, 662, 640);  // on the hint line, under the star total and the video

  Text(Node(world, "NextCaption", content, {0.5f, 0}, {420, 60}, {-90, 752}), "PLAY NEXT", {.size = 40});
  // The cards count from 1, and the same number reaches OnClick_play. Centres 868 and 1052 are 184
  // apart, so the 170 high cards keep a gap of 14.
  screen.song_1 = &Suggestion(world, content, screen, 1, 868);
  screen.song_2 = &Suggestion(world, content, screen, 2, 1052);

  // Watching the run again, at the right of the suggestions' caption.
  auto& replay = Node(world, "Replay", content, {1, 0}, {200, 66}, {-128, 752});
  PillButton(world, replay, "art/ui/btn_blue.svg", "art/ui/icon_play.svg", "REPLAY",
             [ref = engine::Ref<Canvas_End>(&screen)] {
               if (Canvas_End* end = ref.Get()) end->OnClick_Replay();
             }, 30);

  // Home and Retry hang from the bottom edge: 110 high and centred 90 above it, they end 35 short
  // of it, with 40 between the two.
  auto& home = Node(world, "Home", content, {0.5f, 1}, {300, 110}, {-170, -90});
  PillButton(world, home, "art/ui/btn_orange.svg", "art/ui/icon_home.svg", "HOME",
             [ref = engine::Ref<Canvas_End>(&screen)] {
               if (Canvas_End* end = ref.Get()) end->OnClick_home();
             }, 42);
  auto& retry = Node(world, "Retry", content, {0.5f, 1}, {300, 110}, {170, -90});
  PillButton(world, retry, "art/ui/btn_green.svg", "art/ui/icon_retry.svg", "RETRY",
             [ref = engine::Ref<Canvas_End>(&screen)] {
               if (Canvas_End* end = ref.Get()) end->OnClick_Retry();
             }, 42);
  return screen;
}

}  // namespace screens
