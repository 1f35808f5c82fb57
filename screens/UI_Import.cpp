/*
 * Takes a song path from a drop, the file chooser or the typed field and sends it through Import,
 * which starts the job on the SongImports service. Update polls the chooser while an answer is
 * awaited, then reads the import's status and moves the panels to match. ShowOnly does the
 * switching, so opening one panel closes the other two. The input handlers exist only between
 * OnEnable and OnDisable.
 */
#include "screens/UI_Import.h"

#include <filesystem>

#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UiInput.h"
#include "game/GameControl.h"
#include "screens/Canvas_Main.h"
#include "screens/ScoreEffect.h"
#include "screens/SongFileChooser.h"
#include "screens/SongImports.h"

namespace {

// Above the UI's own keys (Escape's back handlers), below the developer console.
constexpr int kFieldKeyPriority = engine::UiInput::kKeyPriority + 10;

// For display only; the bar never enters path_.
std::string Caret(const std::string& text) { return text + "|"; }

}  // namespace

void UI_Import::OnEnable() {
  engine::App* app = engine::App::Current();
  if (!app) return;
  engine::Input& input = app->GetInput();
  dropHandler_ = input.AddDropHandler(0, [ref = engine::Ref<UI_Import>(this)](const std::string& path) {
    UI_Import* self = ref.Get();
    return self && self->OnDrop(path);
  });
  textHandler_ = input.AddTextHandler(0, [ref = engine::Ref<UI_Import>(this)](const std::string& text) {
    UI_Import* self = ref.Get();
    return self && self->OnText(text);
  });
  keyHandler_ = input.AddKeyHandler(kFieldKeyPriority, [ref = engine::Ref<UI_Import>(this)](const engine::KeyEvent& key) {
    UI_Import* self = ref.Get();
    return self && self->OnKey(key);
  });
}

void UI_Import::OnDisable() {
  engine::App* app = engine::App::Current();
  if (!app) return;
  // An id of 0 means not registered. The ids are zeroed afterwards so that a second call removes
  // nothing.
  for (int id : {dropHandler_, textHandler_, keyHandler_}) {
    if (id) app->GetInput().RemoveHandler(id);
  }
  dropHandler_ = textHandler_ = keyHandler_ = 0;
}

// Passing null closes all three panels, since no existing panel equals it.
void UI_Import::ShowOnly(engine::GameObject* panel) {
  for (engine::GameObject* p : {progressPanel.Get(), messagePanel.Get(), pathPanel.Get()}) {
    if (p) p->SetActive(p == panel);
  }
}

bool UI_Import::PathFieldOpen() const { return pathPanel && pathPanel->ActiveSelf(); }

bool UI_Import::OnDrop(const std::string& path) {
  // A song is added from the song list; a drop during a run waits for no one.
  GameControl* game = GameControl::Instance();
  // Without a GameControl there is no run to disturb, and the drop is imported.
  if (game && game->stateCur != GameControl::GameState::Menu) {
    engine::Log::Info("Import: ", path, " dropped during a run; not imported");
    if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify({}, "Drop songs on the song list!");
    return true;
  }
  Import(path);
  return true;
}

void UI_Import::OnClick_Add() {
  SoundManager::Play_btn_click();
  SongFileChooser* chooser = GetWorld().Services().Find<SongFileChooser>();
  // When the chooser opens, its answer is collected later by Update. With no chooser, or one that
  // does not open, the path field takes its place, starting empty.
  if (chooser && chooser->Open()) {
    choosing_ = true;
    return;
  }
  path_.clear();
  ShowPath();
  ShowOnly(pathPanel.Get());
}

void UI_Import::ShowPath() {
  if (txt_path) txt_path->SetText(Caret(path_));
}

bool UI_Import::OnText(const std::string& text) {
  if (!PathFieldOpen()) return false;
  path_ += text;
  ShowPath();
  return true;
}

bool UI_Import::OnKey(const engine::KeyEvent& key) {
  if (!PathFieldOpen()) return false;
  if (!key.down) return false;  // releases reach the key state as always
  switch (key.key) {
    case engine::Key::Backspace:
      // One character, not one byte: step back over UTF-8 continuation bytes.
      while (!path_.empty() && (static_cast<unsigned char>(path_.back()) & 0xC0) == 0x80) path_.pop_back();
      // The loop above stops at the character's first byte, which goes here. A two-byte "é" loses
      // one byte in the loop and one here; a plain letter loses only this one.
      if (!path_.empty()) path_.pop_back();
      ShowPath();
      return true;
    case engine::Key::Enter: OnClick_PathAdd(); return true;
    case engine::Key::Escape: OnClick_PathCancel(); return true;
    default: return true;  // typed keys arrive as text; none of them is a game key here
  }
}

void UI_Import::OnClick_PathAdd() {
  // Works on a copy, so if nothing is left after trimming, the field stays open with the typed
  // text untouched.
  std::string path = path_;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\n')) path.pop_back();
  // A path pasted from a file manager may come quoted.
  if (path.size() >= 2 && (path.front() == '\'' || path.front() == '"') && path.back() == path.front()) path = path.substr(1, path.size() - 2);
  // Comes after the quotes are removed, since a quoted path would not start with the prefix. The
  // seven characters cut leave the slash that begins the path.
  if (path.starts_with("file://")) path = path.substr(7);
  if (path.empty()) return;
  ShowOnly(nullptr);
  Import(path);
}

void UI_Import::OnClick_PathCancel() {
  SoundManager::Play_btn_click();
  path_.clear();
  ShowOnly(nullptr);
}

void UI_Import::OnClick_MessageOk() {
  SoundManager::Play_btn_click();
  // Without Dismiss the status would still be Failed at the next Update, which would open the
  // message again.
  if (SongImports* imports = GetWorld().Services().Find<SongImports>()) imports->Dismiss();
  ShowOnly(nullptr);
}

void UI_Import::Import(const std::string& path) {
  SongImports* imports = GetWorld().Services().Find<SongImports>();
  if (!imports) {
    engine::Log::Warning("Import: this scene has no song import; ", path, " was not imported");
    return;
  }
  // A refused start leaves the running import alone and only shows the notice.
  if (!imports->Start(path)) {
    if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify({}, "One song at a time!");
    return;
  }
  engine::Log::Info("Import: ", path);
  if (txt_file) txt_file->SetText(std::filesystem::path(path).filename().string());
  if (txt_stage) txt_stage->SetText("Reading");
  if (img_bar) img_bar->fillAmount = 0;
  ShowOnly(progressPanel.Get());
}

void UI_Import::Update() {
  if (choosing_) {
    if (SongFileChooser* chooser = GetWorld().Services().Find<SongFileChooser>()) {
      const SongFileAnswer answer = chooser->Poll();
      // Anything but Pending ends the waiting, so an answer is acted on once. An answer that is
      // neither Chosen nor Failed changes nothing else.
      if (answer.state != SongFileAnswer::State::Pending) choosing_ = false;
      if (answer.state == SongFileAnswer::State::Chosen) Import(answer.path);
      if (answer.state == SongFileAnswer::State::Failed) {
        engine::Log::Warning("Import: the file chooser failed (", answer.error, "); asking for a path");
        path_.clear();
        ShowPath();
        ShowOnly(pathPanel.Get());
      }
    } else {
      // With the chooser service gone no answer can come, so the waiting ends.
      choosing_ = false;
    }
  }
  SongImports* imports = GetWorld().Services().Find<SongImports>();
  if (!imports) return;
  // Kept as a local copy, so the phase and songIndex can still be read after Dismiss.
  const SongImportStatus status = imports->Status();
  using Phase = SongImportStatus::Phase;
  switch (status.phase) {
    case Phase::Idle: break;
    case Phase::Working:
      // Adding 0.5 before the cast rounds to the nearest percent: a share of 0.426 shows 43%.
      if (txt_stage) txt_stage->SetText(engine::Concat(status.stage, "  ", static_cast<int>(status.share * 100 + 0.5f), "%"));
      if (img_bar) img_bar->fillAmount = status.share;
      // Brings the progress panel back if something closed it during the work, and leaves it alone
      // when it is already open.
      if (progressPanel && !progressPanel->ActiveSelf()) ShowOnly(progressPanel.Get());
      break;
    case Phase::Added:
    case Phase::AlreadyThere:
      // Dismissed at once so the next frame does not find the same outcome and repeat the notice
      // and the jump to the song.
      imports->Dismiss();
      ShowOnly(nullptr);
      if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify({}, status.phase == Phase::Added ? kAdded : kAlreadyThere);
      if (Canvas_Main* screen = main.Get()) screen->ShowMySong(status.songIndex);
      break;
    case Phase::Failed:
      if (txt_message) txt_message->SetText(status.message);
      // The message is opened only when it is not showing yet, as this case runs every frame until
      // OK dismisses the failure.
      if (messagePanel && !messagePanel->ActiveSelf()) ShowOnly(messagePanel.Get());
      break;
  }
}
