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
  /// Registry key; find_texture looks textures up by it.
  std::string name;
  /// Size in pixels.
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgba;  // 0xRRGGBBAA, row-major, top row first
};

/// Cheap handle to a texture; empty draws a plain rectangle of the sprite's colour.
class Texture {
 public:
  Texture() = default;
  /// Handle to a painted texture (nullptr makes an empty one).
  explicit Texture(std::shared_ptr<const TextureData> d) : data_(std::move(d)) {}
  /// The texture's registry name; empty for an empty handle.
  [[nodiscard]] const std::string& name() const;
  /// True for no texture: the sprite draws a plain rectangle.
  [[nodiscard]] bool empty() const { return !data_; }
  /// True when there is a texture.
  explicit operator bool() const { return data_ != nullptr; }
  /// The pixels; nullptr for an empty handle.
  [[nodiscard]] const std::shared_ptr<const TextureData>& data() const { return data_; }
  bool operator==(const Texture& o) const { return data_ == o.data_; }

 private:
  std::shared_ptr<const TextureData> data_;
};

/// Adds a texture to the registry under its name, replacing one of that name; nullptr is ignored.
void register_texture(std::shared_ptr<const TextureData> t);
/// Running number handed to drawables when they are created (draw order among equal orders).
std::uint64_t next_draw_serial();
/// Registered texture by name; empty when unknown.
Texture find_texture(const std::string& name);

/// Base of what the renderer draws in the world: kept in the renderer's list while it is
/// enabled on an active object, so a frame draws without walking the scene.
class DrawItem : public Component {
 public:
  /// What a draw item is, so the renderer draws it without a virtual call.
  enum class Kind : unsigned char { Sprite, Line, Particles };
  ~DrawItem() override;
  /// Sprite, line or particles, fixed at construction.
  [[nodiscard]] Kind draw_kind() const { return kind_; }
  /// Higher orders draw on top; equal orders by creation.
  [[nodiscard]] virtual int draw_order() const = 0;
  /// Creation number; breaks ties between equal draw orders.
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
  /// Image drawn; empty draws a plain rectangle of `color`.
  Texture texture;
  Vec2 size{1.0f, 1.0f};  // world units at scale 1
  /// Centre offset from the object, in local units.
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
  /// Opaque where it lets masked sprites show; empty masks by the rectangle alone.
  Texture texture;
  /// Rectangle size in local units at the object's scale.
  Vec2 size{1.0f, 1.0f};
};

/// Two-point line in world space.
class Line : public DrawItem {
 public:
  /// Ends in world units.
  Vec2 start;
  Vec2 end;
  /// Thickness in world units.
  float width = 0.05f;
  /// Colour of the whole line.
  Color color{0, 0, 0, 1};
  /// Higher orders draw on top.
  int order = 0;
  Line() : DrawItem(Kind::Line) {}
  [[nodiscard]] int draw_order() const override { return order; }
};

/// How a ParticleEmitter emits; the defaults make a light upward spray.
struct ParticleSettings {
  float rate = 20.0f;  // particles per second while playing
  /// Seconds a particle lives at full strength.
  float lifetime = 1.0f;
  /// Start velocity in world units per second, turned with the object.
  Vec2 velocity{0, 1};
  /// Random extra velocity, up to this much either way on each axis.
  Vec2 velocity_spread{0.5f, 0.5f};
  /// Side of a particle's square in world units.
  float size = 0.1f;
  /// Colour of every particle; each fades as it ages.
  Color color;
  float gravity = 1.0f;  // multiplier of world gravity
  Vec2 area;             // spawn box size around the object
  int burst = 0;         // particles emitted at play()
  bool loop = true;      // false: emits for one lifetime after play(), then stops
  /// Draw order among world drawables (higher on top).
  int order = 10;
  /// Particles alive at once; emitting past it drops the extra ones.
  int max_particles = 500;
};

/// Simple emitter: rain, snow, sparks, blood, flame. Particles live in world space.
class ParticleEmitter : public DrawItem {
 public:
  /// Emission settings; changes apply to particles emitted after them.
  ParticleSettings settings;
  ParticleEmitter() : DrawItem(Kind::Particles) {}
  [[nodiscard]] int draw_order() const override { return settings.order; }
  /// Calls play() when the emitter starts.
  bool play_on_start = true;
  /// Starts emitting at full strength, with the burst at once.
  void play();
  /// Plays at a strength in (0, 1]: that share of the burst, shorter-lived and fainter.
  void play(float strength);
  /// Stops emitting; particles in flight live out their life.
  void stop();
  /// Emits this many particles now, as far as max_particles leaves room.
  void emit(int count);
  /// True between play() and stop() (or the end of a non-looping run).
  [[nodiscard]] bool is_playing() const { return playing_; }
  /// Particles alive now.
  [[nodiscard]] int particle_count() const { return static_cast<int>(particles_.size()); }

  /// One live particle, in world space.
  struct Particle {
    /// Position, and velocity in world units per second.
    Vec2 pos, vel;
    /// Seconds lived and seconds to live.
    float age, life;
    /// Opacity at birth (the play strength).
    float alpha = 1.0f;
  };
  /// Live particles, for drawing.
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
  /// A named state: its length, whether it loops, and what it does to the object.
  struct State {
    /// Name play() asks for; adding a state of a known name replaces it.
    std::string name;
    /// Seconds from start to end.
    float length = 1.0f;
    /// Starts over at the end instead of ending (on_end is not called).
    bool loop = false;
    /// Called every frame with the state's progress in [0, 1].
    std::function<void(Object&, float)> animate;
  };
  /// Adds a state, replacing one of the same name.
  void add_state(State s);
  /// Starts a state from its beginning; unknown names do nothing.
  void play(const std::string& name);
  /// Restarts the current state.
  void restart();
  /// Name of the state last played; empty before the first.
  [[nodiscard]] const std::string& current() const { return current_; }
  /// Called with the state's name when a non-looping state ends.
  std::function<void(const std::string&)> on_end;
  /// Runs on real time instead of game time (menus that animate while the game is stopped).
  bool unscaled_time = false;
  /// True while a state runs; false once a non-looping one ended.
  [[nodiscard]] bool is_playing() const { return running_; }
  void update() override;

 private:
  std::vector<State> states_;
  std::string current_;
  float t_ = 0.0f;
  bool running_ = false;
};

}  // namespace engine
