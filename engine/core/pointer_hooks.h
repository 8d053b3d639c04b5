#pragma once
// Which pointer hooks of Component a concrete type overrides, found at compile time when the
// component is added, so the overlay sends an event only to components that take it.
#include <type_traits>

#include "engine/core/component.h"

namespace engine {

enum PointerHook : unsigned {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kPointerBeginDrag = 1u << 3,
  kPointerDrag = 1u << 4,
  kPointerEndDrag = 1u << 5,
  kPointerEnter = 1u << 6,
  kPointerExit = 1u << 7,
  kAllPointerHooks = 0xffu,
};

namespace detail {
using PointerHookFn = void (Component::*)(const ui::PointerEvent&);
// A hook T does not override names Component's own member: its pointer type is Component's.
template <class Member>
constexpr bool overridden = !std::is_same_v<Member, PointerHookFn>;
}  // namespace detail

template <class T>
constexpr unsigned pointer_hooks_of() {
  static_assert(std::is_base_of_v<Component, T>);
  unsigned m = 0;
  if (detail::overridden<decltype(&T::on_ui_pointer_down)>) m |= kPointerDown;
  if (detail::overridden<decltype(&T::on_ui_pointer_up)>) m |= kPointerUp;
  if (detail::overridden<decltype(&T::on_ui_click)>) m |= kPointerClick;
  if (detail::overridden<decltype(&T::on_ui_begin_drag)>) m |= kPointerBeginDrag;
  if (detail::overridden<decltype(&T::on_ui_drag)>) m |= kPointerDrag;
  if (detail::overridden<decltype(&T::on_ui_end_drag)>) m |= kPointerEndDrag;
  if (detail::overridden<decltype(&T::on_ui_pointer_enter)>) m |= kPointerEnter;
  if (detail::overridden<decltype(&T::on_ui_pointer_exit)>) m |= kPointerExit;
  return m;
}

}  // namespace engine
