/*
 * Builds the three dialogs of the song import: progress, message and path entry. Each is a
 * full-screen dimmed container with a dialog inside. Dialog makes the pair switched off and
 * returns the inner part to be filled, while UI_Import gets the container, found again through
 * Parent, as the panel to switch on and off. The root that carries UI_Import stays active
 * throughout. The main screen must exist first, because the import keeps a link to it.
 */
#include "screens/Canvas_Main.h"
#include "screens/ScreenLayouts.h"
#include "screens/UI_Import.h"
#include "screens/UiKit.h"

namespace screens {

using namespace kit;

namespace {

const TextStyle kBody{.size = 30, .color = kInk, .outline = 0, .font = "regular"};

// A small cream dialog with a ribbon title over a dimmed screen; hidden at first.
engine::GameObject& Dialog(engine::World& world, engine::GameObject& root, const std::string& name, const std::string& title) {
  // The container carries the dimming and the active flag; the returned dialog carries the
  // contents. Switching off only the returned object would leave the dimming up and still catching
  // the pointer.
  auto& container = Fill(world, name, root);
  Picture(container, "", kDim);  // keeps the pointer off the screens below
  auto& dialog = Node(world, "Dialog", container, {0.5f, 0.5f}, {640, 520}, {0, 0});
  Picture(dialog, "art/ui/dialog_small.svg");
  auto& ribbon = Node(world, "Ribbon", dialog, {0.5f, 0}, {520, 120}, {0, 0});
  Picture(ribbon, "art/ui/ribbon.svg");
  Text(Node(world, "Title", ribbon, {0.5f, 0.5f}, {460, 70}, {0, -10}), title, {.size = 44});
  container.SetActive(false);
  return dialog;
}

void DialogButton(engine::World& world, engine::GameObject& dialog, const std::string& name, const std::string& sprite,
                  const std::string& caption, float x, std::function<void()> action) {
  // Anchored to the dialog's bottom edge: 92 high and centred 80 above it, the button ends 34
  // short of it. With x at -130 and 130, two 230 wide buttons leave 30 between them.
  auto& button = Node(world, name, dialog, {0.5f, 1}, {230, 92}, {x, -80});
  PillButton(world, button, sprite, "", caption, std::move(action), 36);
}

}  // namespace

UI_Import& BuildImport(engine::World& world, Canvas_Main& main) {
  engine::GameObject& root = CanvasRoot(world, "UI_Import", kSortImport);
  auto& import = root.AddComponent<UI_Import>();
  import.main = &main;
  // The button actions copy this Ref instead of capturing the local reference, and check it on
  // each press.
  const engine::Ref<UI_Import> ref(&import);

  // What comes back is the inner dialog, so the panel stored below is its parent, the container
  // with the dimming.
  engine::GameObject& progress = Dialog(world, root, "Progress", "Adding your song");
  import.progressPanel = progress.Parent();
  import.txt_file = &Text(Node(world, "File", progress, {0.5f, 0}, {560, 50}, {0, 170}), "", {.size = 34, .color = kInk, .outline = 0});
  import.txt_file->wrap = false;
  auto& track = Node(world, "Bar", progress, {0.5f, 0}, {520, 44}, {0, 270});
  Picture(track, "art/ui/bar_track.svg").raycastTarget = false;
  // The fill is 504 by 28 in a track of 520 by 44, which leaves a rim of 8 on each side. It starts
  // empty, at 0.
  auto& fill = Node(world, "Fill", track, {0.5f, 0.5f}, {504, 28});
  import.img_bar = &Picture(fill, "art/ui/bar_fill.svg");
  import.img_bar->fillMethod = engine::FillMethod::Horizontal;
  import.img_bar->fillAmount = 0;
  import.img_bar->raycastTarget = false;
  import.txt_stage = &Text(Node(world, "Stage", progress, {0.5f, 0}, {560, 44}, {0, 345}), "", kBody);

  engine::GameObject& message = Dialog(world, root, "Message", "Can't add this song");
  import.messagePanel = message.Parent();
  import.txt_message = &Text(Node(world, "Text", message, {0.5f, 0}, {560, 220}, {0, 250}), "", kBody);
  import.txt_message->wrap = true;
  DialogButton(world, message, "Ok", "art/ui/btn_green.svg", "OK", 0, [ref] {
    if (UI_Import* i = ref.Get()) i->OnClick_MessageOk();
  });

  engine::GameObject& path = Dialog(world, root, "Path", "Add your song");
  import.pathPanel = path.Parent();
  // Wrapping is switched on because the sentence has a box of 560 by 80 to fit in, not a single
  // long line.
  Text(Node(world, "Hint", path, {0.5f, 0}, {560, 80}, {0, 150}), "Type the path of an MP3, Ogg, FLAC, WAV or MIDI file", kBody).wrap = true;
  auto& field = Node(world, "Field", path, {0.5f, 0}, {560, 90}, {0, 260});
  Picture(field, "art/ui/frame_focus.svg");
  import.txt_path = &Text(Node(world, "Text", field, {0.5f, 0.5f}, {520, 60}), "|",
                          {.size = 28, .color = kInk, .outline = 0, .align = engine::TextAlign::Left, .font = "regular"});
  DialogButton(world, path, "Cancel", "art/ui/btn_blue.svg", "CANCEL", -130, [ref] {
    if (UI_Import* i = ref.Get()) i->OnClick_PathCancel();
  });
  // The typed path is not passed along here: the action only calls UI_Import, which has to hold
  // the text itself.
  DialogButton(world, path, "Add", "art/ui/btn_green.svg", "ADD", 130, [ref] {
    if (UI_Import* i = ref.Get()) i->OnClick_PathAdd();
  });
  return import;
}

}  // namespace screens
