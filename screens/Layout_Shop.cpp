/*
 * Builds the ball shop: a header with the star count, a large view of the focused ball, a price
 * button and a video button, and a scrolling grid. The grid starts empty; one template cell is
 * made under an inactive node and given to the screen as pf_ball. The visible parts hang under one
 * content node with a single fade, and the template stays outside it. Button presses go to the
 * UI_BallShop component, which also receives references to the parts it has to update.
 */
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "game/BallSkins.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_BallShop.h"
#include "screens/UI_BallShop_Entry.h"
#include "screens/UiKit.h"
#include "screens/UnlockFlash.h"

namespace screens {

using namespace kit;

// Builds one grid cell: the frame and the button are on the cell itself, and the ball picture is a
// child whose raycast is off, so that presses land on the cell.
static UI_BallShop_Entry& BuildBallEntry(engine::World& world, engine::GameObject& parent) {
  auto& cell = Node(world, "pf_ball", parent, {0, 0}, {150, 150});
  auto& entry = cell.AddComponent<UI_BallShop_Entry>();
  entry.spr_frame_normal = "art/ui/frame.svg";
  entry.spr_frame_focus = "art/ui/frame_focus.svg";
  entry.spr_frame_pick = "art/ui/frame_owned.svg";
  entry.img_frame = &Picture(cell, entry.spr_frame_normal);
  entry.img_frame->alternateSprites = {entry.spr_frame_focus, entry.spr_frame_pick};
  entry.btn = &MakeButton(cell, "", nullptr);
  entry.btn->disabledColor = kWhite;  // the focused ball is not clickable, but shown bright
  entry.btn->focusWhenDisabled = true;  // and the keys' focus stays on it
  auto& ball = Node(world, "Ball", cell, {0.5f, 0.5f}, {104, 104}, {0, -2});
  entry.img_ball = &Picture(ball, "art/balls/ball_00.svg", kWhite, true);
  entry.img_ball->alternateSprites = BallSkins::Pictures();  // the entry's own ball
  entry.img_ball->raycastTarget = false;
  return entry;
}

UI_BallShop& BuildBallShop(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "UI_BallShop", kSortShop);
  auto& screen = root.AddComponent<UI_BallShop>();
  auto& content = Fill(world, "Content", root);
  screen.twa_content = &Fade(content, 0, 1, 0.25);
  Picture(Fill(world, "Background", content), "art/ui/bg_court.svg");

  auto& back = Node(world, "Back", content, {0, 0}, {110, 110}, {80, 80});
  MakeButton(back, "art/ui/round_dark.svg", [ref = engine::Ref<UI_BallShop>(&screen)] {
    if (UI_BallShop* shop = ref.Get()) shop->OnClick_back();
  });
  Picture(Node(world, "Icon", back, {0.5f, 0.5f}, {60, 60}, {0, -3}), "art/ui/icon_back.svg", kWhite, true)
      .raycastTarget = false;
  Text(Node(world, "Title", content, {0.5f, 0}, {300, 90}, {0, 80}), "BALLS", {.size = 64, .color = kGold, .outline = 6});
  auto& stars = Node(world, "Stars", content, {1, 0}, {200, 78}, {-125, 80});
  Picture(stars, "art/ui/pill.svg");
  Picture(Node(world, "Icon", stars, {0, 0.5f}, {66, 66}, {36, 0}), "art/ui/icon_star.svg", kWhite, true)
      .raycastTarget = false;
  screen.txt_star = &Text(Node(world, "Value", stars, {0, 0.5f}, {120, 60}, {130, -2}), "0", {.size = 38});

  NoticeBand(world, content, 178, 690);  // between the title and the focused ball

  // The focused ball, large, on a spotlight.
  auto& stage = Node(world, "Stage", content, {0.5f, 0}, {420, 420}, {0, 370});
  Picture(stage, "art/ui/spotlight.svg", kWhite, true).raycastTarget = false;
  auto& big = Node(world, "Ball", stage, {0.5f, 0.5f}, {260, 260}, {0, -10});
  screen.img_ball = &Picture(big, "art/balls/ball_00.svg", kWhite, true);
  screen.img_ball->alternateSprites = BallSkins::Pictures();  // the chosen ball
  screen.img_ball->raycastTarget = false;
  Pop(big, 0.5f, 0.35);
  Fade(big, 0, 1, 0.2);
  // Built after the ball and with the same offset of -10, so the burst is centred on it and lies
  // over it.
  screen.unlockFlash = &UnlockBurst(world, stage, 400, {0, -10});

  // Buy and Video have the same size and place, so at most one should be active at a time; with
  // both on, Video would cover the price.
  auto& buy = Node(world, "Buy", content, {0.5f, 0}, {320, 110}, {0, 620});
  screen.txt_price = &PillButton(world, buy, "art/ui/btn_orange.svg", "art/ui/icon_star.svg", "",
                                 [ref = engine::Ref<UI_BallShop>(&screen)] {
                                   if (UI_BallShop* shop = ref.Get()) shop->OnClick_coin();
                                 }, 46);
  screen.btn_coin = buy.GetComponent<engine::Button>();
  auto& video = Node(world, "Video", content, {0.5f, 0}, {320, 110}, {0, 620});
  PillButton(world, video, "art/ui/btn_blue.svg", "art/ui/icon_video.svg", "FREE",
             [ref = engine::Ref<UI_BallShop>(&screen)] {
               if (UI_BallShop* shop = ref.Get()) shop->OnClick_ads();
             }, 46);
  screen.btn_ads = video.GetComponent<engine::Button>();

  auto& gridArea = Node(world, "Grid", content, {0.5f, 1}, {710, 620}, {0, -330});
  Picture(gridArea, "art/ui/tray.svg");
  auto& scroll = gridArea.AddComponent<engine::ScrollView>();
  auto& gridContent = Node(world, "Content", gridArea, {0.5f, 0}, {710, 620});
  auto& gridRect = engine::RectTransform::Of(gridContent);
  // Pins the top edge of the content to the top of the area, so that rows grow downwards and the
  // first one is in view.
  gridRect.pivot = {0.5f, 0};
  gridRect.anchoredPosition = {};
  auto& grid = gridContent.AddComponent<engine::GridLayout>();
  // Four columns take 20 + 4 * 150 + 3 * 18 + 20 = 694 of the 710 units. Three rows need 24 + 450
  // + 36 + 24 = 534 and fit in 620; a fourth, from the 13th ball on, makes it 702 and has to be
  // scrolled to.
  grid.columns = 4;
  grid.cellSize = {150, 150};
  grid.spacing = {18, 18};
  grid.padding = {.left = 20, .right = 20, .top = 24, .bottom = 24};
  grid.centerRows = true;
  scroll.content = &gridRect;
  // The same rectangle that the scroll view moves and the grid lays out, so cells belong under it.
  screen.scrollView_container = &gridRect;

  auto& templates = Node(world, "Templates", root, {0, 0}, {0, 0});
  // Switched off before the cell is built, so the template itself is not shown.
  templates.SetActive(false);
  screen.pf_ball = &BuildBallEntry(world, templates).GetGameObject();
  return screen;
}

}  // namespace screens
