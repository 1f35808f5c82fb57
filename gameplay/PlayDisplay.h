#pragma once
// Where the basket shows the run: the score, the lives, a pulse on a catch and the flash when
// a life is lost. The play screen registers itself while it lives; without it the court's
// plain text display (PlayHud) stands in, and without either the calls go nowhere.
class PlayDisplay {
 public:
  virtual ~PlayDisplay() = default;
  virtual void DisplayScore(unsigned /*value*/) {}
  virtual void SetLife(int /*value*/) {}
  virtual void PulseScore() {}
  virtual void FlashWarning() {}

  [[nodiscard]] static PlayDisplay& Current() {
    static PlayDisplay none;
    return current_ ? *current_ : none;
  }
  [[nodiscard]] static bool Registered() { return current_ != nullptr; }
  // The implementation must outlive its registration; nullptr clears it.
  static void Set(PlayDisplay* display) { current_ = display; }
  // Clears the registration only if `display` holds it.
  static void Clear(const PlayDisplay* display) {
    if (current_ == display) current_ = nullptr;
  }

 private:
  static inline PlayDisplay* current_ = nullptr;
};
