#pragma once
// Drawable components in world space: sprites, sprite masks, lines, particles, animations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

/// RGBA pixels drawn at start-up from shapes.
struct TextureData {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA, row-major, top row first
};

/// Cheap handle to a texture; empty draws a plain rectangle of the sprite's colour.
class Texture {
 public:
  Texture() = default;
  explicit Texture(std::shared_ptr<const TextureData> d) : data_(std::move(d)) {}
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] bool empty() const { return !data_; }
  explicit operator bool() const { return data_ != nullptr; }
  [[nodiscard]] const std::shared_ptr<const TextureData>& data() const { return data_; }
  bool operator==(const Texture& o) const { return data_ == o.data_; }

 private:
  std::shared_ptr<const TextureData> data_;
};

void register_texture(std::shared_ptr<const TextureData> t);
/// Running number handed to drawables when they are created (draw order among equal orders).
std::uint64_t next_draw_serial();
/// Registered texture by name; empty when unknown.
Texture find_texture(const std::string& name);

/// Base of what the renderer draws in the world: kept in the renderer's list while it is
/// enabled on an active object, so a frame draws without walking the scene.
class DrawItem : public Component {
 public:
  enum class Kind : unsigned char { Sprite, Line, Particles };
  ~DrawItem() override;
  [[nodiscard]] Kind draw_kind() const { return kind_; }
  /// Higher orders draw on top; equal orders by creation.
  [[nodiscard]] virtual int draw_order() const = 0;
  [[nodiscard]] std::uint64_t draw_serial() const { return draw_serial_; }
  void on_enable() final;
  void on_disable() final;

 protected:
  explicit DrawItem(Kind kind) : kind_(kind) {}

 private:
  friend class DrawList;
  Kind kind_;
  int draw_slot_ = -1;  // index in the draw list while listed
  std::uint64_t draw_serial_ = next_draw_serial();
};

/// Textured quad centred on its object (plus offset), scaled by the object's world scale.
class Sprite : public DrawItem {
 public:
  Texture texture;
  Vec2 size{1.0f, 1.0f};  // world units at scale 1
  Vec2 offset;
  Color color;  // tint
  /// Higher orders draw on top.
  int order = 0;
  /// Drawn only inside the sprite masks of the same object or its parents.
  bool masked = false;
  Sprite() : DrawItem(Kind::Sprite) {}
  [[nodiscard]] int draw_order() const override { return order; }
};

/// Limits masked sprites under it to the mask's rectangle (size at the object's transform,
/// rotation included) and, when it has a texture, to where that texture is opaque: the
/// sprite's alpha is multiplied by the mask's.
class SpriteMask : public Component {
 public:
  Texture texture;
  Vec2 size{1.0f, 1.0f};
};

/// Two-point line in world space.
class Line : public DrawItem {
 public:
  Vec2 start;
  Vec2 end;
  float width = 0.05f;
  Color color{0, 0, 0, 1};
  int order = 0;
  Line() : DrawItem(Kind::Line) {}
  [[nodiscard]] int draw_order() const override { return order; }
};

struct ParticleSettings {
  float rate = 20.0f;  // particles per second while playing
  float lifetime = 1.0f;
  Vec2 velocity{0, 1};
  Vec2 velocity_spread{0.5f, 0.5f};
  float size = 0.1f;
  Color color;
  float gravity = 1.0f;  // multiplier of world gravity
  Vec2 area;             // spawn box size around the object
  int burst = 0;         // particles emitted at play()
  bool loop = true;      // false: emits for one lifetime after play(), then stops
  int order = 10;
  int max_particles = 500;
};

/// Simple emitter: rain, snow, sparks, blood, flame. Particles live in world space.
class ParticleEmitter : public DrawItem {
 public:
  ParticleSettings settings;
  ParticleEmitter() : DrawItem(Kind::Particles) {}
  [[nodiscard]] int draw_order() const override { return settings.order; }
  bool play_on_start = true;
  void play();
  /// Plays at a strength in (0, 1]: that share of the burst, shorter-lived and fainter.
  void play(float strength);
  void stop();
  void emit(int count);
  [[nodiscard]] bool is_playing() const { return playing_; }
  [[nodiscard]] int particle_count() const { return static_cast<int>(particles_.size()); }

  struct Particle {
    Vec2 pos, vel;
    float age, life;
    float alpha = 1.0f;
  };
  [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
  void start() override;
  void update() override;

 private:
  Particle spawn_one();
  float next_random();  // [0, 1); an own generator, so effects leave the game's draws alone
  bool playing_ = false;
  float carry_ = 0.0f;
  float elapsed_ = 0.0f;
  float strength_ = 1.0f;
  std::vector<Particle> particles_;
  std::uint32_t rng_ = static_cast<std::uint32_t>(draw_serial() * 2654435761u + 1u);
};

/// Plays named states of fixed length; calls back when a state ends.
class Animator : public Component {
 public:
  struct State {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    /// Called every frame with the state's progress in [0, 1].
    std::function<void(Object&, float)> animate;
  };
  void add_state(State s);
  /// Starts a state from its beginning; unknown names do nothing.
  void play(const std::string& name);
  /// Restarts the current state.
  void restart();
  [[nodiscard]] const std::string& current() const { return current_; }
  /// Called with the state's name when a non-looping state ends.
  std::function<void(const std::string&)> on_end;
  /// Runs on real time instead of game time (menus that animate while the game is stopped).
  bool unscaled_time = false;
  [[nodiscard]] bool is_playing() const { return running_; }
  void update() override;

 private:
  std::vector<State> states_;
  std::string current_;
  float t_ = 0.0f;
  bool running_ = false;
};

}  // namespace engine
