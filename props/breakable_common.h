#pragma once
// What the breakable, piece and clothing props share: turning physics on, the contact sound
// with its cool-down, and leaving the registry.
#include "engine/audio/audio.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class item;
class props_controller;

namespace breakable {

/// Dynamic body; `coll` on, then `sprite_Coll` on.
void make_physical(engine::Rigidbody* rb, engine::Collider* coll, engine::Collider* sprite_Coll);
/// Plays a clip once at volume 1 on the shared sound source; nothing for an empty clip.
void play(const engine::AudioClip& clip);
/// The contact sound, when it exists and `timer` has passed; then holds it for `gap`.
void touch(const engine::AudioClip& clip, float& timer, float gap);
/// Unregisters and destroys the prop through its controller, or destroys it alone.
void leave(item* prop, props_controller* controller);

}  // namespace breakable
