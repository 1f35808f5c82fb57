#pragma once
// The services a scene offers its objects: at most one implementation per interface type,
// provided by the composition root while it builds the scene and withdrawn when the scene
// unloads (the world empties the registry after destroying the scene's objects, and on
// shutdown). No global slots: code asks the world it lives in.
//
// Usage contract:
//   - Provide<I>(impl) borrows `impl`; the provider must outlive the scene or call
//     Withdraw<I>(&impl) before it goes (a component does it in OnDestroy).
//   - Emplace<I, Impl>(args...) makes an implementation the registry owns; owned services are
//     destroyed newest first when the registry is cleared.
//   - One rule for a second provider of the same interface: the later one replaces the
//     earlier (an owned earlier one is destroyed). A test builds the scene the way the game
//     does, then provides its stand-in.
//   - Find<I>() answers nullptr when nothing provides I; the caller decides what that means.
#include <cassert>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class SceneServices {
 public:
  SceneServices() = default;
  SceneServices(const SceneServices&) = delete;
  SceneServices& operator=(const SceneServices&) = delete;
  ~SceneServices() { Clear(); }

  template <class Interface>
  void Provide(Interface& service) {
    Put(KeyOf<Interface>(), &service, nullptr);
  }

  template <class Interface, class Impl = Interface, class... Args>
  Impl& Emplace(Args&&... args) {
    auto owned = std::make_shared<Impl>(std::forward<Args>(args)...);
    Impl& made = *owned;
    Put(KeyOf<Interface>(), static_cast<Interface*>(&made), std::shared_ptr<void>(owned, &made));
    return made;
  }

  // Removes the entry only if `service` still holds it (a later provider keeps its place).
  template <class Interface>
  void Withdraw(const Interface* service) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->key == KeyOf<Interface>() && it->service == service) {
        entries_.erase(it);
        return;
      }
    }
  }

  template <class Interface>
  [[nodiscard]] Interface* Find() const {
    for (const Entry& entry : entries_) {
      if (entry.key == KeyOf<Interface>()) return static_cast<Interface*>(entry.service);
    }
    return nullptr;
  }

  template <class Interface>
  [[nodiscard]] bool Has() const {
    return Find<Interface>() != nullptr;
  }

  [[nodiscard]] size_t Count() const { return entries_.size(); }

  // Drops every entry, owned services newest first.
  void Clear() {
    while (!entries_.empty()) entries_.pop_back();
  }

 private:
  // One address per interface type: a lookup compares pointers (a type_info comparison would
  // compare names, and Find runs every step).
  template <class Interface>
  static const void* KeyOf() noexcept {
    static constexpr char key = 0;
    return &key;
  }

  struct Entry {
    const void* key;
    void* service;
    std::shared_ptr<void> owned;  // empty when borrowed
  };

  void Put(const void* key, void* service, std::shared_ptr<void> owned) {
    assert(service != nullptr);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->key == key) {
        entries_.erase(it);
        break;
      }
    }
    entries_.push_back(Entry{key, service, std::move(owned)});
  }

  std::vector<Entry> entries_;  // in order of provision
};

}  // namespace engine
