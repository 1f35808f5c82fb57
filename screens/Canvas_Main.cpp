/*
 * Fills the home screen and starts a run from it. Init refreshes the labels at once and starts
 * BuildList, which copies the entry template for one catalogue song per frame, then adds the
 * player's own songs and scrolls to a song. Only the part after the catalogue is rebuilt when
 * those songs change, so BuildMySongs keeps its objects in mySongsPart_ while entries_ covers both
 * parts. listBuilt_ and shownMySong_ tie the two together: a song added too early is remembered
 * and shown when the list is done. A tap or Space runs TapToPlay, which switches the game to its
 * Play state.
 */
#include "screens/Canvas_Main.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/GridLayout.h"
#include "game/BallSkins.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "game/MySongs.h"
#include "game/LocalNotification.h"
#include "screens/CanvasManager.h"
#include "screens/ScoreEffect.h"
#include "screens/UI_Import.h"
#include "screens/UI_SongEntry.h"

void Canvas_Main::Start() {
  if (pf_entry) pf_entry->SetActive(false);
}

engine::GameObject* Canvas_Main::ListParent() {
  return scrollview_container ? &scrollview_container->GetGameObject() : &GetGameObject();
}

void Canvas_Main::Init() {
  RefreshUI();
  StartRoutine(BuildList());
}

void Canvas_Main::RefreshUI() {
  // Without a player record the labels and the ball keep what they showed before.
  if (!GameData::userData) return;
  const UserData& user = *GameData::userData;
  if (txt_coin_value) txt_coin_value->SetText(engine::Concat(user.coin));
  if (txt_song) txt_song->SetText(engine::Concat(user.GetSongUnlockAmount(), "/", GameData::SongFileList.size()));
  if (img_ball) img_ball->sprite = BallSkins::Picture(user.indexBallPick);
}

engine::Routine Canvas_Main::BuildList() {
  if (pf_entry) pf_entry->SetActive(false);
  const int count = static_cast<int>(GameData::SongNameList.size());
  for (int i = 0; i < count; ++i) {
    co_await engine::NextFrame{};
    // Tested again after each wait, because the template may have gone while the routine slept.
    if (!pf_entry) break;
    // The loop counts places in the list; GetIndexSong turns a place into the index of the song
    // shown there.
    const int song = GameData::GetIndexSong(i);
    engine::GameObject* parent = scrollview_container ? &scrollview_container->GetGameObject() : &GetGameObject();
    engine::GameObject& copy = GetWorld().Instantiate(*pf_entry, parent);
    copy.SetName(engine::Concat("Song", i));
    auto* entry = copy.GetComponent<UI_SongEntry>();
    // The template is kept inactive, so its copy has to be switched on.
    copy.SetActive(true);
    if (entry) {
      entry->main = this;
      entry->Init(song);
      entries_.emplace_back(entry);
    }
    // Place it now, so it can be clicked before it is first drawn (headless).
    if (auto* grid = parent->GetComponent<engine::GridLayout>()) grid->Rebuild();
  }
  BuildMySongs();
  // Set before the call below, since ShowMySong only stores the index while this is false.
  listBuilt_ = true;
  // A song added while the list was still being built is the one to show.
  if (shownMySong_ >= 0) {
    ShowMySong(shownMySong_);
  } else {
    ScrollToLastSong();
  }
  if (LocalNotification* notification = LocalNotification::Instance()) notification->DoIT();
}

// Can be called again at any time after a change: it removes what the last call made and builds
// the heading, the entries and the add card anew, in that order.
void Canvas_Main::BuildMySongs() {
  for (const auto& ref : mySongsPart_) {
    if (engine::GameObject* object = ref.Get()) {
      object->SetActive(false);
      GetWorld().Destroy(*object);
    }
  }
  mySongsPart_.clear();
  // Keeps the catalogue's entries. The index test also drops the player's songs whose Ref still
  // resolves after Destroy.
  std::erase_if(entries_, [](const engine::Ref<UI_SongEntry>& e) { return !e || e->indexSong >= GameData::SongCount(); });
  engine::GameObject* parent = ListParent();
  auto add = [&](engine::GameObject& from, const std::string& name) -> engine::GameObject& {
    engine::GameObject& copy = GetWorld().Instantiate(from, parent);
    copy.SetName(name);
    copy.SetActive(true);
    // Each copy is noted here so that the next rebuild can remove it.
    mySongsPart_.emplace_back(&copy);
    return copy;
  };
  if (pf_mySongsHeader) add(*pf_mySongsHeader, "MySongs");
  for (int n = 0; pf_entry && n < MySongs::Count(); ++n) {
    engine::GameObject& copy = add(*pf_entry, engine::Concat("Mine", n));
    if (auto* entry = copy.GetComponent<UI_SongEntry>()) {
      entry->main = this;
      entry->Init(MySongs::FirstIndex() + n);
      entries_.emplace_back(entry);
    }
  }
  if (pf_addSong) {
    engine::GameObject& card = add(*pf_addSong, "AddSong");
    if (auto* button = card.GetComponent<engine::Button>()) {
      // Clears listeners the copy may have brought along, so that a click runs OnClick_AddSong
      // once.
      button->RemoveAllListeners();
      button->AddListener([ref = engine::Ref<Canvas_Main>(this)] {
        if (Canvas_Main* main = ref.Get()) main->OnClick_AddSong();
      });
    }
  }
  if (auto* grid = parent->GetComponent<engine::GridLayout>()) grid->Rebuild();
}

void Canvas_Main::ShowMySong(int songIndex) {
  shownMySong_ = songIndex;
  if (!listBuilt_) return;  // the list shows it once it is built
  // Rebuilt first, because a song just added has no entry to scroll to yet.
  BuildMySongs();
  for (const auto& ref : entries_) {
    if (UI_SongEntry* entry = ref.Get(); entry && entry->indexSong == songIndex) {
      ScrollTo(entry->GetGameObject());
      return;
    }
  }
}

void Canvas_Main::RemoveMySong(int songIndex) {
  const MySong* song = MySongs::AtIndex(songIndex);
  if (!song) return;
  std::string error;
  // On failure the list stays as it is and the player gets a notice. On success the rebuild
  // numbers the remaining entries from FirstIndex() again, without a gap.
  if (!MySongs::Remove(songIndex, error)) {
    engine::Log::Error("My songs: ", error);
    if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify({}, "Can't remove it!");
    return;
  }
  BuildMySongs();
}

void Canvas_Main::OnClick_AddSong() {
  if (UI_Import* import = ui_Import.Get()) import->OnClick_Add();
}

// With content 2000 tall and a view of 800, 1200 is hidden: a card at 300 gives 0.75, and one at
// 1500 is clamped to 0, the bottom. Content that fits gives 1, which also avoids a division by
// zero.
float Canvas_Main::ScrollPositionFor(float cardTop, float contentHeight, float viewHeight) {
  const float hidden = contentHeight - viewHeight;
  if (hidden <= 0) return 1;
  return 1 - std::clamp(cardTop / hidden, 0.0f, 1.0f);
}

void Canvas_Main::ScrollToLastSong() {
  if (!scrollView || !scrollview_container || !GameData::userData) return;
  const int last = GameData::userData->indexLastSong;
  for (const auto& ref : entries_) {
    UI_SongEntry* entry = ref.Get();
    if (!entry || entry->indexSong != last) continue;
    ScrollTo(entry->GetGameObject());
    return;
  }
}

void Canvas_Main::ScrollTo(engine::GameObject& object) {
  if (!scrollView || !scrollview_container) return;
  // The card opens at the top of the list, as far down as the list lets it, with the
  // list's own top margin above it.
  const engine::CanvasRect content = scrollview_container->CanvasRectangle();
  const engine::CanvasRect card = engine::RectTransform::Of(object).CanvasRectangle();
  const auto* grid = scrollview_container->GetGameObject().GetComponent<engine::GridLayout>();
  const float margin = grid ? grid->padding.top : 0;
  // Subtracting content.y gives the card's place inside the content, whatever the present scroll
  // position is.
  scrollView->SetVerticalNormalizedPosition(
      ScrollPositionFor(card.y - content.y - margin, content.height, scrollView->ViewportRect().height));
}

void Canvas_Main::PlayFromMain(int i) {
  if (GameControl* game = GameControl::Instance()) game->Play(i, Item_Source::Songlist);
}

void Canvas_Main::OnClick_BallShop() {
  SoundManager::Play_btn_click();
  if (CanvasManager* manager = CanvasManager::Instance()) {
    manager->Close(UIType::Main, false);
    manager->Show(UIType::BallShop, true);
  }
}

void Canvas_Main::OnClick_Settings() {
  SoundManager::Play_btn_click();
  if (ui_Settings) ui_Settings->Show();
}

void Canvas_Main::OnTap_Play() {
  // Starts the loop count over; OnTap_PlayLoop called directly keeps it.
  GameData::countLoop = 0;
  OnTap_PlayLoop();
}

void Canvas_Main::OnTap_PlayLoop() {
  if (!isRunning) StartRoutine(TapToPlay());
}

// isRunning holds off further taps until the state has changed, so that one start runs at a time.
// Without twA the second wait is zero seconds.
engine::Routine Canvas_Main::TapToPlay() {
  isRunning = true;
  co_await engine::WaitForSeconds{0.25};
  if (txt_play) txt_play->GetGameObject().SetActive(false);
  double wait = 0;
  if (twA) {
    twA->PlayForward();
    wait = twA->duration;
  }
  co_await engine::WaitForSeconds{wait};
  if (GameControl* game = GameControl::Instance()) game->SwichState(GameControl::GameState::Play);
  isRunning = false;
}

void Canvas_Main::Update() {
  // Space over the settings (or the calibration they opened) is theirs, not a tap to play.
  if (ui_Settings && ui_Settings->IsOpen()) return;
  if (engine::App* app = engine::App::Current(); app && app->GetInput().GetKeyDown(engine::Key::Space)) OnTap_Play();
}
