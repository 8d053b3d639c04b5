#include "content/start_menu.h"

#include "engine/runtime/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"

namespace content {

void build_start_menu(engine::Scene& scene) {
  engine::Object& cam_obj = scene.create_object("Main Camera");
  cam_obj.tag = "MainCamera";
  cam_obj.add_component<engine::Camera>().orthographic_size = 5.0f;

  engine::Object& canvas = scene.create_object("Canvas");
  auto& canvas_rect = canvas.add_component<engine::ui::Rect>();
  canvas_rect.size = {1280.0f, 720.0f};
  canvas_rect.raycast_target = false;

  engine::Object& title = scene.create_object("Title", &canvas);
  auto& title_rect = title.add_component<engine::ui::Rect>();
  title_rect.offset = {0.0f, 140.0f};
  title_rect.size = {800.0f, 120.0f};
  title_rect.raycast_target = false;
  auto& title_label = title.add_component<engine::ui::Label>();
  title_label.text = "Ragyard";
  title_label.font_size = 96.0f;
  title_label.color = {1, 1, 1, 1};

  engine::Object& play = scene.create_object("Play", &canvas);
  auto& play_rect = play.add_component<engine::ui::Rect>();
  play_rect.offset = {0.0f, -60.0f};
  play_rect.size = {280.0f, 90.0f};
  auto& image = play.add_component<engine::ui::Image>();
  image.color = {0.25f, 0.6f, 0.3f, 1.0f};
  auto& button = play.add_component<engine::ui::Button>();
  button.normal_color = image.color;
  button.add_listener([] { engine::load_scene(1); });

  engine::Object& text = scene.create_object("Text", &play);
  auto& text_rect = text.add_component<engine::ui::Rect>();
  text_rect.size = play_rect.size;
  text_rect.raycast_target = false;
  auto& label = text.add_component<engine::ui::Label>();
  label.text = "Play";
  label.font_size = 48.0f;
  label.color = {1, 1, 1, 1};
}

}  // namespace content
