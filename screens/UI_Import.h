#pragma once
// Adding the player's own song: a file dropped on the window, or "Add your song" at the end
// of the song list, which opens the desktop's file chooser or, without one, a field for the
// file's path. While the song is imported a panel shows the file, what is being done and a
// progress bar; a file that cannot become a song gets its reason and an OK. Once added, the
// song appears under "My songs" and the list shows it.
#include <string>

#include "engine/core/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

class Canvas_Main;

class UI_Import : public engine::Component {
 public:
  engine::Ref<engine::GameObject> progressPanel;
  engine::Ref<engine::Label> txt_file;
  engine::Ref<engine::Label> txt_stage;
  engine::Ref<engine::UiImage> img_bar;  // its fill follows the progress
  engine::Ref<engine::GameObject> messagePanel;
  engine::Ref<engine::Label> txt_message;
  engine::Ref<engine::GameObject> pathPanel;
  engine::Ref<engine::Label> txt_path;
  engine::Ref<Canvas_Main> main;

  static constexpr const char* kAdded = "Song added!";
  static constexpr const char* kAlreadyThere = "Already in My songs!";

  // "Add your song": the desktop's chooser, else the path field.
  void OnClick_Add();
  // Starts importing `path` (a drop, the chooser's answer or the field's text).
  void Import(const std::string& path);
  void OnClick_PathAdd();
  void OnClick_PathCancel();
  void OnClick_MessageOk();
  [[nodiscard]] bool PathFieldOpen() const;
  [[nodiscard]] const std::string& PathText() const { return path_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowOnly(engine::GameObject* panel);
  void ShowPath();
  bool OnDrop(const std::string& path);
  bool OnText(const std::string& text);
  bool OnKey(const engine::KeyEvent& key);
  std::string path_;
  bool choosing_ = false;
  int dropHandler_ = 0, textHandler_ = 0, keyHandler_ = 0;
};
