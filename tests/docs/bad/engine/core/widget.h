#pragma once
// A header that breaks the rule in each way the checker must see.
#include <string>

namespace engine {

class Undocumented {
 public:
  /// Documented.
  int fine = 0;

  int blank_line_above = 0;
  /// The setter of another getter is not covered.
  [[nodiscard]] float turn() const;
  void set_spin(float deg);
  template <class T>
  T templated() const;
  struct Inner {
    int inner_field = 0;
  };
  using Callback = void (*)();
  float multi_line(float first_rather_long_parameter, float second_rather_long_parameter,
                   float third);
  Undocumented& operator*() const;
  Undocumented operator*(float s) const;

 private:
  int hidden_ = 0;

 public:
  void after_a_private_section();
};

/// Documented.
float free_function_fine();
/// Documented, but the next one is not.
int same_type_after_a_gap = 0;

int gap_breaks_the_run = 0;
void overload(int v);
void overload(float v);
int trailing = 0;  // speaks for this line only
int not_covered_by_a_trailing_comment = 0;
constexpr float kUndocumentedConstant = 1.0f;
enum class UndocumentedEnum { A, B };

}  // namespace engine
