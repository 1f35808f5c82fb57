/*
 * Builds the overlay of a run with its pause panel, and the plain retry screen. In the play screen
 * the top bar lies under Content and fades with it, while the tutorial hint and the pause panel
 * hang from the root beside it and are switched on and off on their own. Canvas_Play keeps
 * references to the labels, the hint and the panel. The pause panel's link to the settings comes
 * later, from BuildGameScreens, which reaches it through ui_Pause.
 */
#include "screens/Canvas_Play.h"
#include "screens/Canvas_Retry.h"
#include "game/BallSkins.h"
#include "screens/ScreenLayouts.h"
#include "screens/TutorialSwipe.h"
#include "screens/UI_Pause.h"
#include "screens/UiKit.h"

namespace screens {

using namespace kit;

static UI_Pause& BuildPausePanel(engine::World& world, engine::GameObject& parent) {
  auto& panel = Fill(world, "Pause", parent);
  auto& pause = panel.AddComponent<UI_Pause>();
  // The dimming is on the panel object itself, together with UI_Pause, so switching the panel off
  // removes the dimming and the pointer block at once.
  pause.img_dim = &Picture(panel, "", kDim);  // blocks the court while paused
  auto& dialog = Node(world, "Dialog", panel, {0.5f, 0.5f}, {600, 700}, {0, -40});
  // Kept apart from the panel so that the dialog can be hidden while the dimmed panel stays up.
  pause.dialog = &dialog;
  Picture(dialog, "art/ui/dialog.svg");
  auto& ribbon = Node(world, "Ribbon", dialog, {0.5f, 0}, {460, 120}, {0, 10});
  Picture(ribbon, "art/ui/ribbon.svg");
  Text(Node(world, "Title", ribbon, {0.5f, 0.5f}, {400, 80}, {0, -8}), "PAUSED", {.size = 56});
  Text(Node(world, "Question", dialog, {0.5f, 0}, {520, 60}, {0, 170}), "Take a breather.",
       {.size = 32, .color = kInk, .outline = 0, .font = "regular"});
  const engine::Ref<UI_Pause> ref(&pause);
  // The three buttons are 110 high and 140 apart, at 290, 430 and 570, which leaves 30 between
  // them.
  auto& resume = Node(world, "Resume", dialog, {0.5f, 0}, {400, 110}, {0, 290});
  PillButton(world, resume, "art/ui/btn_green.svg", "art/ui/icon_play.svg", "RESUME", [ref] {
    // RESUME is the "no" and HOME the "yes": the handlers answer the question of leaving the run,
    // not of resuming it. Swapping them would make RESUME go home.
    if (UI_Pause* p = ref.Get()) p->OnClick_NO();
  }, 44);
  auto& home = Node(world, "Home", dialog, {0.5f, 0}, {400, 110}, {0, 430});
  PillButton(world, home, "art/ui/btn_orange.svg", "art/ui/icon_home.svg", "HOME", [ref] {
    if (UI_Pause* p = ref.Get()) p->OnClick_YES();
  }, 44);
  auto& settings = Node(world, "Settings", dialog, {0.5f, 0}, {400, 110}, {0, 570});
  PillButton(world, settings, "art/ui/btn_blue.svg", "art/ui/icon_gear.svg", "SETTINGS", [ref] {
    if (UI_Pause* p = ref.Get()) p->OnClick_Settings();
  }, 40);

  // 3, 2, 1 over the still court before the run goes on.
  auto& count = Node(world, "Countdown", panel, {0.5f, 0.5f}, {400, 300}, {0, -80});
  pause.txt_countdown = &Text(count, "3", {.size = 240, .color = kGold, .outline = 10});
  // The countdown is off within a panel that is off too: switching the panel on brings up the
  // dialog but not the number.
  count.SetActive(false);
  panel.SetActive(false);
  return pause;
}

Canvas_Play& BuildPlayScreen(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "Canvas_Play", kSortPlay);
  auto& screen = root.AddComponent<Canvas_Play>();
  auto& content = Fill(world, "Content", root);
  screen.twa_content = &Fade(content, 0, 1, 0.3);

  auto& bar = Node(world, "TopBar", content, {0.5f, 0}, {kWidth, 150}, {0, 75});
  Picture(bar, "art/ui/hud_bar.svg").raycastTarget = false;

  auto& lives = Node(world, "Lives", bar, {0, 0}, {190, 78}, {120, 62});
  Picture(lives, "art/ui/pill.svg").raycastTarget = false;
  Picture(Node(world, "Heart", lives, {0, 0.5f}, {60, 60}, {38, 0}), "art/ui/icon_heart.svg", kWhite, true)
      .raycastTarget = false;
  // Only a starting text; SetLife writes the real count in the same form.
  screen.txt_life = &Text(Node(world, "Value", lives, {0, 0.5f}, {110, 60}, {125, -2}), "5x", {.size = 40});

  // The score in the middle; the picked ball between it and the pause button.
  auto& score = Node(world, "Score", bar, {0.5f, 0}, {300, 96}, {0, 62});
  screen.txt_score = &Text(score, "0", {.size = 76, .color = kWhite, .outline = 5});

  // Measured from the right edge, the ball covers 149 to 211 and the pause button 22 to 122, so 27
  // lie between them.
  auto& ball = Node(world, "Ball", bar, {1, 0}, {62, 62}, {-180, 62});
  screen.img_ball = &Picture(ball, "art/balls/ball_00.svg", kWhite, true);
  screen.img_ball->alternateSprites = BallSkins::Pictures();  // the chosen ball
  screen.img_ball->raycastTarget = false;

  auto& pauseButton = Node(world, "PauseButton", bar, {1, 0}, {100, 100}, {-72, 64});
  // Escape and Start pause from the keys and pads, whose arrows slide the basket here.
  MakeButton(pauseButton, "art/ui/round_dark.svg", [ref = engine::Ref<Canvas_Play>(&screen)] {
    if (Canvas_Play* play = ref.Get()) play->OnClick_Pause();
  }).focusable = false;
  Picture(Node(world, "Icon", pauseButton, {0.5f, 0.5f}, {56, 56}, {0, -3}), "art/ui/icon_pause.svg", kWhite, true)
      .raycastTarget = false;

  // The tutorial hint: a hand that slides right along the floor in front of the shooter and
  // the basket, clear of them and of the scoreboard.
  // Not under the content: its own fade must not nest in the content's.
  auto& hint = Node(world, "Tutorial", root, {0.5f, 0}, {600, 300}, {0, 1140});
  // Goes from opaque to clear: played forward, it fades the hint out.
  screen.twA_tutorial = &Fade(hint, 1, 0, 0.4);
  auto& track = Node(world, "Track", hint, {0.5f, 0}, {460, 28}, {0, 150});
  Picture(track, "art/ui/swipe_track.svg").raycastTarget = false;
  auto& hand = Node(world, "Hand", hint, {0.5f, 0}, {130, 150}, {-150, 210});
  Picture(hand, "art/ui/hand.svg", kWhite, true).raycastTarget = false;
  screen.anim_tutorial = &hand.AddComponent<TutorialSwipe>();
  // The hand starts at x -150, so a slide of 300 ends at 150, the same distance past the middle.
  // At 130 wide it covers -215 to 215 over the trip and stays within the track's -230 to 230.
  // Change the start, the distance and the track together.
  screen.anim_tutorial->distance = 300;
  Text(Node(world, "Caption", hint, {0.5f, 0}, {600, 70}, {0, 60}), "SLIDE RIGHT TO START", {.size = 44});
  // The hint begins switched off, whatever its alpha; fading it back in alone would not show it.
  hint.SetActive(false);

  NoticeBand(world, content, 380, 690);  // under the streak's label, above the balls' arcs

  // Built last and under the root, so the panel does not take on the alpha of the content's fade.
  screen.ui_Pause = &BuildPausePanel(world, root);
  return screen;
}

Canvas_Retry& BuildRetryScreen(engine::World& world) {
  // Uses the same sort order as the result screen, so the two have no defined place above or below
  // each other and should not be open together.
  engine::GameObject& root = CanvasRoot(world, "Canvas_Retry", kSortEnd);
  auto& screen = root.AddComponent<Canvas_Retry>();
  // There is no Content node here and twa_content is not set: the picture sits on the root, and
  // the labels and the button are its direct children.
  Picture(root, "", kDim);
  screen.txt_level = &Text(Node(world, "Level", root, {0.5f, 0.5f}, {600, 80}, {0, -200}), "", {.size = 48});
  screen.txt_score = &Text(Node(world, "Score", root, {0.5f, 0.5f}, {600, 80}, {0, -100}), "", {.size = 48});
  auto& retry = Node(world, "Retry", root, {0.5f, 0.5f}, {400, 110}, {0, 60});
  PillButton(world, retry, "art/ui/btn_green.svg", "art/ui/icon_retry.svg", "RETRY",
             [ref = engine::Ref<Canvas_Retry>(&screen)] {
               if (Canvas_Retry* r = ref.Get()) r->OnClick_Retry();
             }, 44);
  return screen;
}

}  // namespace screens
