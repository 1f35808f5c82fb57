#pragma once
// A headless court scene built as the game builds it, with stand-ins for the content and the
// sound (loads that succeed at once, the notes given by the test, a song clock on game time)
// and a run report; a run is started through GameControl::Play like a song picked on the
// song list.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "content/data/NoteData.h"
#include "engine/net/Reachability.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "app/CourtScene.h"
#include "game/GameHooks.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/CourtBuilder.h"
#include "gameplay/MusicChannel.h"
#include "gameplay/RunReport.h"
#include "tests/support/HeadlessApp.h"

// Loads that finish at once and succeed, with the notes the test gave; no sound.
class InstantLoads : public ContentHooks, public SoundHooks {
 public:
  std::vector<Orbrook::Data::NoteData> notes;
  void Load(const std::string&) override {}
  [[nodiscard]] bool isLoading() const override { return false; }
  [[nodiscard]] bool isSucess() const override { return true; }
  [[nodiscard]] std::span<const Orbrook::Data::NoteData> Notes() const override { return notes; }
  void LoadSound() override {}
  void stopBGM(int, float) override {}
  void LoadMusicAndPlay(int, bool) override {}
  void LoadMusic(int) override {}
  [[nodiscard]] bool isMusicLoading() const override { return false; }
  [[nodiscard]] bool isMusicLoad_Sucess() const override { return true; }
};

inline std::vector<Orbrook::Data::NoteData> NotesAt(const std::vector<float>& times) {
  std::vector<Orbrook::Data::NoteData> notes;
  for (float t : times) notes.push_back({.timeAppear = t, .noteOrder = static_cast<int>(notes.size())});
  return notes;
}

class CourtFixture : public ::testing::Test {
 protected:
  CourtFixture() {
    engine::Reachability::SetOverride(false);
    engine::SettingsStore::Instance().SetInt("FirstPlay", 1);
    engine::World& world = app.World();
    const app::CourtScene scene = app::BuildCourtScene(world);
    world.Services().Provide<ContentHooks>(loads);
    world.Services().Provide<SoundHooks>(loads);
    world.Services().Provide<gameplay::MusicChannel>(song);
    hub = scene.control;
    court = scene.court;
    spawner = court.spawner;
    basket = court.basket;
    report = &world.CreateObject("Report").AddComponent<RunReport>();
    report->Watch(*spawner);
    spawner->SetSeed(7);
    app.RunFrames(3);  // the scene starts: main screen path, pools made
  }
  ~CourtFixture() override {
    engine::Reachability::SetOverride(std::nullopt);
  }

  // Plays `notes` as a run; with a bot it drives the pointer, else the test does.
  void StartRun(std::vector<Orbrook::Data::NoteData> notes, std::optional<BotSettings> botSettings) {
    loads.notes = std::move(notes);
    if (botSettings) {
      bot = &app.World().CreateObject("Bot").AddComponent<AutoplayBot>(*botSettings);
      bot->Watch(*spawner);
    }
    hub->Play(0, Item_Source::Songlist);
  }

  // A run in play with no notes due for a long time, driven by hand: a short slide ends the
  // tutorial and the finger lifts again.
  void StartIdleRun() {
    StartRun(NotesAt({60, 61, 62}), std::nullopt);
    app.RunSeconds(2.2);
    ASSERT_EQ(hub->stateCur, GameControl::GameState::Tutorial);
    app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = {300, 900}});
    app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Move, .pointerId = 1, .position = {302, 900}});
    app.RunFrames(2);
    ASSERT_EQ(hub->stateCur, GameControl::GameState::Play);
    app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {302, 900}});
    app.RunFrames(1);
  }

  // Runs frames until the run ends or offers the revive, or `seconds` of game time pass.
  bool RunUntilOver(double seconds) {
    const auto frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      app.RunFrames(1);
      const auto state = hub->stateCur;
      if (state == GameControl::GameState::End || state == GameControl::GameState::Revive) return true;
    }
    return false;
  }

  // The stand-ins outlive the app whose scene they serve.
  InstantLoads loads;
  gameplay::ClockMusicChannel song;
  testing_support::HeadlessApp app;
  GameControl* hub = nullptr;
  CourtBuilder::Court court;
  BallCreatorControl* spawner = nullptr;
  BasketControl* basket = nullptr;
  RunReport* report = nullptr;
  AutoplayBot* bot = nullptr;
};
