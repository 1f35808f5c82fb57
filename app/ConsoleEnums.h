/*
 * Pairs enumerators with their texts in one compile-time table per enumeration, by specialising
 * the console's ConsoleEnum template. A specialisation must be declared before the first use that
 * would instantiate the template for its type, so code that hands these enumerations to the
 * console has to include this header first.
 */
#pragma once
// The game's enumerations by name, for the developer console's commands.
#include <array>
#include <string_view>
#include <utility>

#include "console/ConsoleEnum.h"
#include "game/GameControl.h"
#include "game/Item_Source.h"
#include "game/UIType.h"
#include "game/UnlockType.h"

template <>
struct Fennic::GMConsole::ConsoleEnum<Item_Source> {
  // The size is written by hand: one entry too many fails to compile, but a size larger than the
  // list leaves entries with an empty name and the value 0. Change both together.
  static constexpr std::array<std::pair<std::string_view, Item_Source>, 8> values{{
      {"Songlist", Item_Source::Songlist},
      {"Replay", Item_Source::Replay},
      {"Suggestion", Item_Source::Suggestion},
      {"Others", Item_Source::Others},
      {"result_game", Item_Source::result_game},
      {"continue_game", Item_Source::continue_game},
      {"home", Item_Source::home},
      {"shop", Item_Source::shop},
  }};
};

template <>
struct Fennic::GMConsole::ConsoleEnum<UnlockType> {
  static constexpr std::array<std::pair<std::string_view, UnlockType>, 6> values{{
      {"Default", UnlockType::Default},
      {"Progression", UnlockType::Progression},
      {"Ads", UnlockType::Ads},
      {"Currency_Soft", UnlockType::Currency_Soft},
      {"Currency_Hard", UnlockType::Currency_Hard},
      {"Gift", UnlockType::Gift},
  }};
};

template <>
struct Fennic::GMConsole::ConsoleEnum<GameControl::GameState> {
  using State = GameControl::GameState;
  static constexpr std::array<std::pair<std::string_view, State>, 6> values{{
      {"Menu", State::Menu},
      {"LoadToPlay", State::LoadToPlay},
      {"Play", State::Play},
      {"Tutorial", State::Tutorial},
      {"Revive", State::Revive},
      {"End", State::End},
  }};
};

template <>
struct Fennic::GMConsole::ConsoleEnum<UIType> {
  // "Play", "End" and "Revive" also name game states; the tables are separate per type, so the
  // same text can stand in both.
  static constexpr std::array<std::pair<std::string_view, UIType>, 6> values{{
      {"Main", UIType::Main},
      {"Play", UIType::Play},
      {"End", UIType::End},
      {"Retry", UIType::Retry},
      {"Revive", UIType::Revive},
      {"BallShop", UIType::BallShop},
  }};
};
