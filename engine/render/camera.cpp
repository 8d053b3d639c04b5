/*
 * Picks the camera that draws and converts between screen pixels and world units for an
 * orthographic view. Enabling and disabling edit the stage's camera list, which main() then reads.
 * Both conversions build on the same half-width and half-height, so each undoes the other, up to
 * rounding, while the screen size holds and orthographic_size is not zero.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <optional>

#include "engine/core/stage.h"

namespace engine {

Camera* Camera::main() {
  CameraList* list = Stage::current_service<CameraList>();
  if (!list) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : list->cameras) {
    if (!c->is_active_and_enabled()) continue;
    if (c->object().tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

namespace {
// The current runtime's screen in pixels; nullopt with none alive.
std::optional<Vec2> runtime_screen() {
  Stage* st = Stage::current();
  if (!st || !st->queries.screen_size) return std::nullopt;
  return st->queries.screen_size();
}

Vec2 screen_size() {
  std::optional<Vec2> s = runtime_screen();
  // The fallback keeps the divisions by width and height in the callers away from zero.
  if (!s || s->x <= 0.0f || s->y <= 0.0f) return {1280.0f, 720.0f};
  return *s;
}
}  // namespace

float Camera::aspect() const {
  std::optional<Vec2> s = runtime_screen();
  if (!s || s->y <= 0.0f) return 16.0f / 9.0f;
  return s->x / s->y;
}

Vec2 Camera::screen_to_world(Vec2 screen) const {
  Vec2 size = screen_size();
  float h = orthographic_size;
  float w = h * size.x / size.y;
  Vec2 c = object().position();
  // On a 1280x720 screen with size 5, w is about 8.89, so pixel (1280, 0) lands at the centre plus
  // (8.89, 5).
  return {c.x + (screen.x / size.x - 0.5f) * 2.0f * w, c.y + (0.5f - screen.y / size.y) * 2.0f * h};
}

Vec2 Camera::world_to_screen(Vec2 world) const {
  Vec2 size = screen_size();
  float h = orthographic_size;
  float w = h * size.x / size.y;
  Vec2 c = object().position();
  // A zero size would divide by zero below.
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
  if (CameraList* cams = Stage::current_service<CameraList>()) {
    auto& list = cams->cameras;
    // The search keeps a camera listed once even when enabled twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  }
}

void Camera::on_disable() {
  if (CameraList* cams = Stage::current_service<CameraList>()) {
    auto& list = cams->cameras;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

}  // namespace engine
