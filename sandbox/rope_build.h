#pragma once
// Describe-then-create for rope templates: the parts every rope has, wired to its rope_line.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite.h"

class rope_line;

/// A rope template described; the defaults are a plain black line with a bare remove picture.
struct RopeDef {
  /// Kinematic: the drawer makes it dynamic when the rope is finished.
  engine::RigidbodyDef body{.type = engine::BodyType::Kinematic};
  /// The rope's solid outline, disabled until the rope is finished.
  engine::ColliderDef collider;
  float width = 0.05f;
  engine::Color color{0, 0, 0, 1};
  int order = 0;
  /// The remove button, hidden until the remove tool shows it.
  engine::Texture remove_texture;
  engine::Vec2 remove_size{1.0f, 1.0f};
  int remove_order = 0;
  /// A trigger of this radius makes the whole remove picture pressable; 0: none.
  float remove_radius = 0.0f;
};

/// Builds the rope's body, collider, line and remove button on `root`, and its rope_line.
rope_line& build_rope(engine::Object& root, const RopeDef& def);
