#pragma once
// The home screen: the star total, unlocked songs out of all, the picked ball, the way to the
// ball shop, the settings gear, and the song list, built one entry per frame when the screen
// opens.
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiImage.h"
#include "screens/MonoUIMenu.h"
#include "screens/UI_Settings.h"

class UI_Import;
class UI_SongEntry;

class Canvas_Main : public MonoUIMenu {
 public:
  static inline int CountInMain = 0;
  engine::Ref<engine::RectTransform> scrollview_container;
  engine::Ref<engine::GameObject> pf_entry;
  engine::Ref<engine::Label> txt_level;
  engine::Ref<engine::Label> txt_play_loop;
  engine::Ref<engine::Label> txt_play;
  engine::Ref<engine::Label> txt_coin_value;
  engine::Ref<engine::Label> txt_song;
  engine::Ref<engine::UiImage> img_ball;
  engine::Ref<engine::AlphaTween> twA;
  bool isRunning = false;
  // The list's scroll view, scrolled to the last played song once the list is built.
  engine::Ref<engine::ScrollView> scrollView;
  engine::Ref<UI_Settings> ui_Settings;
  engine::Ref<UI_Import> ui_Import;
  // After the catalogue: the "My songs" heading and the "Add your song" card (templates).
  engine::Ref<engine::GameObject> pf_mySongsHeader;
  engine::Ref<engine::GameObject> pf_addSong;

  Canvas_Main() { UI_Type = UIType::Main; }
  Canvas_Main(const Canvas_Main&) = default;

  void Init() override;
  void RefreshUI();
  void PlayFromMain(int i);
  void OnClick_BallShop();
  void OnClick_Settings();
  void OnTap_Play();
  void OnTap_PlayLoop();
  // The player's own songs: the list rebuilds its "My songs" part and scrolls to the song.
  void ShowMySong(int songIndex);
  void RemoveMySong(int songIndex);
  void OnClick_AddSong();

  // The entries built so far, in display order.
  [[nodiscard]] const std::vector<engine::Ref<UI_SongEntry>>& Entries() const { return entries_; }
  // The scroll position (1 top, 0 bottom) that puts `cardTop` (reference pixels below the
  // top of a content `contentHeight` tall) at the top of a viewport `viewHeight` tall, or
  // as near as the content allows.
  [[nodiscard]] static float ScrollPositionFor(float cardTop, float contentHeight, float viewHeight);
  [[nodiscard]] bool ListBuilt() const { return listBuilt_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine BuildList();
  engine::Routine TapToPlay();
  void ScrollToLastSong();
  void ScrollTo(engine::GameObject& card);
  // Builds (again) what follows the catalogue's entries.
  void BuildMySongs();
  engine::GameObject* ListParent();
  std::vector<engine::Ref<UI_SongEntry>> entries_;
  std::vector<engine::Ref<engine::GameObject>> mySongsPart_;  // heading, entries, add card
  bool listBuilt_ = false;
  int shownMySong_ = -1;  // the song of My songs added last
};
