#include "engine/render/camera.h"

#include <algorithm>

#include "engine/runtime/runtime_impl.h"

namespace engine {

Camera* Camera::main() {
  Runtime* rt = current_runtime_or_null();
  if (!rt) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : rt->impl().cameras) {
    if (!c->is_active_and_enabled()) continue;
    if (c->object().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  Runtime* rt = current_runtime_or_null();
  if (!rt || rt->screen_height <= 0) return 16.0f / 9.0f;
  return static_cast<float>(rt->screen_width) / static_cast<float>(rt->screen_height);
}

namespace {
Vec2 screen_size() {
  Runtime* rt = current_runtime_or_null();
  if (!rt || rt->screen_width <= 0 || rt->screen_height <= 0) return {1280.0f, 720.0f};
  return {static_cast<float>(rt->screen_width), static_cast<float>(rt->screen_height)};
}
}  // namespace

Vec2 Camera::screen_to_world(Vec2 screen) const {
  Vec2 size = screen_size();
  float h = orthographic_size;
  float w = h * size.x / size.y;
  Vec2 c = object().position();
  return {c.x + (screen.x / size.x - 0.5f) * 2.0f * w, c.y + (0.5f - screen.y / size.y) * 2.0f * h};
}

Vec2 Camera::world_to_screen(Vec2 world) const {
  Vec2 size = screen_size();
  float h = orthographic_size;
  float w = h * size.x / size.y;
  Vec2 c = object().position();
  if (h == 0.0f) return {size.x * 0.5f, size.y * 0.5f};
  return {((world.x - c.x) / (2.0f * w) + 0.5f) * size.x,
          (0.5f - (world.y - c.y) / (2.0f * h)) * size.y};
}

Bounds Camera::view_bounds() const {
  Vec2 size = screen_size();
  float h = orthographic_size;
  float w = h * size.x / size.y;
  Vec2 c = object().position();
  return {{c.x - w, c.y - h}, {c.x + w, c.y + h}};
}

void Camera::on_enable() {
  if (Runtime* rt = current_runtime_or_null()) {
    auto& list = rt->impl().cameras;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  }
}

void Camera::on_disable() {
  if (Runtime* rt = current_runtime_or_null()) {
    auto& list = rt->impl().cameras;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

}  // namespace engine
