/*
 * Turns a comma-separated list of key names into keys and plays them into the game's input. Parse
 * checks the entire list first, so one unknown name means no keys at all. Attach then adds a hook
 * at the start of each frame that sends the next key once its time has come.
 */
#include "app/KeyScript.h"

#include <array>
#include <memory>
#include <utility>

#include "engine/core/App.h"

namespace app {
namespace {

constexpr std::array<std::pair<std::string_view, engine::Key>, 8> kNames{{
    {"up", engine::Key::Up},
    {"down", engine::Key::Down},
    {"left", engine::Key::Left},
    {"right", engine::Key::Right},
    {"tab", engine::Key::Tab},
    {"enter", engine::Key::Enter},
    {"space", engine::Key::Space},
    {"escape", engine::Key::Escape},
}};

std::optional<engine::Key> KeyNamed(std::string_view name) {
  for (const auto& [text, key] : kNames) {
    if (name == text) return key;
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    // Counts on the letter keys having consecutive values from A on: "c" gives A + 2. Capitals are
    // not accepted.
    return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (name[0] - 'a'));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<engine::Key>> KeyScript::Parse(std::string_view list, std::string& error) {
  std::vector<engine::Key> keys;
  // An empty list gives an empty vector, not an error. A comma at the very end is accepted, since
  // nothing is left to read after it, but an empty name in the middle, as in "up,,down", is
  // refused.
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const std::optional<engine::Key> key = KeyNamed(name);
    if (!key) {
      error = "--keys does not know the key '" + std::string(name) +
              "' (up, down, left, right, tab, enter, space, escape or a letter)";
      return std::nullopt;
    }
    keys.push_back(*key);
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  return keys;
}

void KeyScript::Attach(engine::App& app, std::vector<engine::Key> keys) {
  if (keys.empty()) return;
  // The counter sits behind a shared pointer because the hook's lambda is not mutable and could
  // not change a plain captured copy.
  auto sent = std::make_shared<size_t>(0);
  app.AddHook(engine::FramePhase::BeginFrame, [&app, keys = std::move(keys), sent] {
    // Key number n, counted from 0, is due at 0.3 + 0.1 * n seconds, so the third comes at 0.5 s.
    // One key at most goes out per frame: after a slow frame the overdue ones follow in the next
    // frames.
    if (*sent >= keys.size() || app.GetClock().UnscaledTime() < kFirstAt + kEvery * static_cast<double>(*sent)) return;
    const engine::Key key = keys[(*sent)++];
    app.GetInput().PushKey({key, true, false});
    app.GetInput().PushKey({key, false, false});
  });
}

}  // namespace app
