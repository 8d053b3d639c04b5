#pragma once
// Internals are not checked.
namespace engine {
struct KnobImpl {
  int undocumented = 0;
};
}  // namespace engine
