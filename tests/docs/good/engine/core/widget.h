#pragma once
// A header that keeps the rule: every public declaration has its comment.
#include <string>

namespace engine {

class Scene;

/// Knob on a panel.
class Widget {
 public:
  Widget() = default;
  /// Widget with a label.
  explicit Widget(std::string label);
  Widget(const Widget&) = default;
  Widget& operator=(const Widget&) = default;
  ~Widget();

  /// Position in overlay units.
  float x = 0.0f;
  float y = 0.0f;
  int clicks = 0;  // presses since start-up
  /// Bytes kept, with braces in its initialiser.
  static constexpr unsigned kBudget = unsigned{64} << 20;
  /// A default that runs code.
  int (*pick)(int) = [](int v) { return v; };

  /// Turn in degrees, clamped to 0..270.
  [[nodiscard]] float turn() const { return turn_; }
  void set_turn(float deg);

  /// Template on the line after its comment.
  template <class T>
  T as() const {
    int inside_a_body = 0;
    return T(inside_a_body);
  }
  bool operator==(const Widget& o) const = default;
  /// Called on each press.
  virtual void on_click();
  /// Adds a named value; the overloads take each kind.
  void add(const char* name, int v);
  void add(const char* name, float v);

 protected:
  void undocumented_protected();

 private:
  struct Hidden {
    int undocumented_in_private = 0;
  };
  float turn_ = 0.0f;
};

/// Knob that remembers its last click.
class Sticky : public Widget {
 public:
  void on_click() override;
};

/// What a knob does when released.
enum class Release { Stay, Spring };

namespace detail {
int undocumented_detail();
}  // namespace detail

}  // namespace engine
