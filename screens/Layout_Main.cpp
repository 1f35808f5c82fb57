/*
 * Builds the main screen, and provides CanvasRoot, with which the other layouts start their
 * screens too. BuildMainScreen makes the header with its counters, ball and buttons, then a
 * scrolling list that is left empty, then the switched-off templates for the list's cards.
 * Canvas_Main receives the list's container and the templates along with the labels. The settings
 * and import panels are linked to it afterwards, by BuildGameScreens, since they are built later.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollView.h"
#include "screens/Canvas_Main.h"
#include "game/BallSkins.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_SongEntry.h"
#include "screens/UiKit.h"

namespace screens {

using namespace kit;

// Makes a top-level object stretched over the display with a Canvas of its own. `sortOrder`
// decides which screen is drawn above which, so callers pass the kSort constants and not loose
// numbers.
engine::GameObject& CanvasRoot(engine::World& world, const std::string& name, int sortOrder) {
  engine::GameObject& root = world.CreateObject(name);
  engine::RectTransform::Of(root).Stretch();
  root.AddComponent<engine::Canvas>().sortOrder = sortOrder;
  return root;
}

// A rounded counter with an icon: the star total, the songs unlocked.
static engine::Label& CounterPill(engine::World& world, engine::GameObject& parent, const std::string& name,
                                  engine::Vec2 anchor, engine::Vec2 offset, const std::string& icon) {
  auto& pill = Node(world, name, parent, anchor, {230, 78}, offset);
  Picture(pill, "art/ui/pill.svg");
  // The icon spans x 3 to 69 and the number 70 to 220, so the two just fit side by side in the 230
  // wide pill.
  auto& iconObject = Node(world, "Icon", pill, {0, 0.5f}, {66, 66}, {36, 0});
  // The icon lets the pointer through; it only decorates the pill.
  Picture(iconObject, icon, kWhite, true).raycastTarget = false;
  auto& value = Node(world, "Value", pill, {0, 0.5f}, {150, 60}, {145, -2});
  return Text(value, "0", {.size = 38});
}

Canvas_Main& BuildMainScreen(engine::World& world) {
  engine::GameObject& root = CanvasRoot(world, "Canvas_Main", kSortMain);
  auto& screen = root.AddComponent<Canvas_Main>();
  auto& content = Fill(world, "Content", root);
  screen.twa_content = &Fade(content, 0, 1, 0.25);
  Picture(Fill(world, "Background", content), "art/ui/bg_court.svg").raycastTarget = false;

  screen.txt_coin_value = &CounterPill(world, content, "Stars", {0, 0}, {150, 70}, "art/ui/icon_star.svg");
  screen.txt_song = &CounterPill(world, content, "Songs", {1, 0}, {-150, 70}, "art/ui/icon_note.svg");

  // The settings, between the two counters.
  auto& gear = Node(world, "Settings", content, {0.5f, 0}, {96, 96}, {0, 70});
  // The action needs no panel yet: OnClick_Settings is called at press time, long after
  // BuildGameScreens has set ui_Settings.
  MakeButton(gear, "art/ui/round_dark.svg", [ref = engine::Ref<Canvas_Main>(&screen)] {
    if (Canvas_Main* main = ref.Get()) main->OnClick_Settings();
  });
  Picture(Node(world, "Icon", gear, {0.5f, 0.5f}, {58, 58}, {0, -3}), "art/ui/icon_gear.svg", kWhite, true)
      .raycastTarget = false;

  auto& logo = Node(world, "Logo", content, {0.5f, 0}, {420, 120}, {0, 190});
  Text(logo, "NET SWISH", {.size = 84, .color = kGold, .outline = 6});
  auto& tagline = Node(world, "Tagline", content, {0.5f, 0}, {520, 40}, {0, 262});
  screen.txt_play = &Text(tagline, "Catch every ball on the beat", {.size = 28, .color = kCream, .outline = 2,
                                                                    .font = "regular"});
  // Runs from opaque to clear, so playing it forward hides the tagline and playing it in reverse
  // brings it back.
  screen.twA = &Fade(tagline, 1, 0, 0.25);
  // Over the title and the tagline, between the picked ball and the shop button: the
  // counters and the list stay clear.
  NoticeBand(world, content, 222, 448);

  // The picked ball on its stand, and the way to the shop.
  auto& ballStand = Node(world, "Ball", content, {0, 0}, {120, 120}, {86, 214});
  Picture(ballStand, "art/ui/round_dark.svg").raycastTarget = false;
  auto& ball = Node(world, "Picture", ballStand, {0.5f, 0.5f}, {92, 92});
  screen.img_ball = &Picture(ball, "art/balls/ball_00.svg", kWhite, true);
  screen.img_ball->alternateSprites = BallSkins::Pictures();  // the chosen ball
  screen.img_ball->raycastTarget = false;
  auto& shop = Node(world, "BallShop", content, {1, 0}, {120, 120}, {-86, 214});
  MakeButton(shop, "art/ui/round_orange.svg", [ref = engine::Ref<Canvas_Main>(&screen)] {
    if (Canvas_Main* main = ref.Get()) main->OnClick_BallShop();
  });
  Picture(Node(world, "Icon", shop, {0.5f, 0.5f}, {70, 70}, {0, -3}), "art/ui/icon_shop.svg", kWhite, true)
      .raycastTarget = false;

  // The song list.
  auto& listArea = Node(world, "SongList", content, {0.5f, 1}, {kWidth, 1020}, {0, -510});
  Picture(listArea, "", engine::Color{0, 0, 0, 0});  // catches drags between the cards
  auto& list = listArea.AddComponent<engine::ScrollView>();
  list.horizontal = false;
  auto& listContent = Node(world, "Content", listArea, {0.5f, 0}, {kWidth, 1020});
  auto& listRect = engine::RectTransform::Of(listContent);
  // With the pivot on its top edge and no offset, the content begins at the top of the list area,
  // and a change of height moves only its lower end. The position is reset after the pivot because
  // it was set for a centred one.
  listRect.pivot = {0.5f, 0};
  listRect.anchoredPosition = {};
  auto& grid = listContent.AddComponent<engine::GridLayout>();
  grid.columns = 1;
  // Cells match the templates' 690 by 170. With the top padding of 10 and the spacing of 18, card
  // tops fall at 10, 198, 386 and so on, 188 apart.
  grid.cellSize = {690, 170};
  grid.spacing = {0, 18};
  grid.padding = {.left = 30, .right = 30, .top = 10, .bottom = 40};
  list.content = &listRect;
  // The same rect is scrolled by the view and arranged by the grid, so a card belongs under this
  // one to be placed and to scroll.
  screen.scrollview_container = &listRect;
  // Keys and pads start on the top card shown, not on the shop above the list.
  root.GetComponent<engine::Canvas>()->Focus().startAt = &listContent;
  screen.scrollView = &list;

  // A soft shadow along the list's top edge: cards scroll under the header, not off a cliff.
  auto& edge = Node(world, "ListEdge", content, {0.5f, 1}, {kWidth, 26}, {0, -1020 + 13});
  Picture(edge, "art/ui/hud_bar.svg").raycastTarget = false;

  // Only the holder is switched off, not the templates in it. They stay hidden with it, while a
  // copy put under an active parent needs no switching on of its own.
  auto& templateHolder = Node(world, "Templates", root, {0, 0}, {0, 0});
  templateHolder.SetActive(false);
  UI_SongEntry& entry = BuildSongEntry(world, templateHolder, "pf_entry", 690);
  screen.pf_entry = &entry.GetGameObject();

  // After the catalogue: the heading of the player's own songs, and the card that adds one.
  auto& header = Node(world, "pf_mySongsHeader", templateHolder, {0.5f, 0}, {690, 170}, {0, 85});
  Text(Node(world, "Title", header, {0.5f, 1}, {630, 70}, {0, -50}), "My songs", {.size = 48, .color = kGold, .outline = 5});
  // Centred 8 above the card's bottom edge and 40 high, the hint reaches 12 below it, still within
  // the grid's spacing of 18.
  Text(Node(world, "Hint", header, {0.5f, 1}, {630, 40}, {0, -8}), "Drop a music file here, or add one below",
       {.size = 26, .color = kCream, .outline = 2, .font = "regular"});
  screen.pf_mySongsHeader = &header;
  auto& add = Node(world, "pf_addSong", templateHolder, {0.5f, 0}, {690, 170}, {0, 85});
  // Made without an action: a press does nothing until a listener is added to the button.
  MakeButton(add, "art/ui/card.svg", nullptr);
  auto& plus = Node(world, "Plus", add, {0, 0.5f}, {112, 112}, {78, 0});
  Picture(plus, "art/ui/round_orange.svg", kWhite, true).raycastTarget = false;
  Text(Node(world, "Sign", plus, {0.5f, 0.5f}, {90, 90}, {0, -6}), "+", {.size = 80, .outline = 4});
  // The 240 is half the text's width, so its left edge sits at 150, clear of the plus sign that
  // ends at 134. The formats line below uses the same sum to line up with it.
  Text(Node(world, "Title", add, {0, 0}, {480, 54}, {150 + 240, 62}), "Add your song",
       {.size = 38, .color = kInk, .outline = 0, .align = engine::TextAlign::Left});
  Text(Node(world, "Formats", add, {0, 0}, {480, 36}, {150 + 240, 110}), "MP3, Ogg, FLAC, WAV or MIDI",
       {.size = 26, .color = kMuted, .outline = 0, .align = engine::TextAlign::Left, .font = "regular"});
  screen.pf_addSong = &add;
  return screen;
}

}  // namespace screens
