/*
 * Turns two fixed tables, one of breakable props and one of clothing, into templates that fill in
 * a given root object, and registers side bar icons for them. A prop gets a body, colliders, a
 * sprite and a controller, then one inactive child for each outline its picture is cut along. A
 * clothing item gets similar outer parts and a container that carries its pictures in a fixed
 * child order. The builders keep references into the tables, so both tables are static and must
 * stay unchanged after first use. Pictures are fetched when a builder runs, not when the lists are
 * made.
 */
#include "content/breakable_templates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bodies/Body_Controller.h"
#include "content/breakable_art.h"
#include "content/sandbox_art.h"
#include "content/sounds.h"
#include "content/template_parts.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "props/Unit_Misc_controller.h"
#include "props/clothe_controller.h"
#include "props/misc_controller.h"
#include "props/piece_scatter.h"

namespace content {
namespace {

using engine::Vec2;

// Below the lowest clothing order in the table, 100 + 3 = 103 for the back upper sleeve, so
// clothing draws over props. Whole props and their pieces share the value, so breaking does not
// change the depth.
constexpr int kPropOrder = 30;

// ---- breakables ------------------------------------------------------------------------

struct MiscDef {
  const char* name;
  const char* picture;  // breakable_texture name, or a sandbox one for the first map's props
  Vec2 size;            // scene units
  // Split evenly among the pieces whatever their area: the wooden crate's 1.5 over four pieces
  // gives 0.375 each.
  float mass;
  float break_force;
  float restitution;
  // Selects a circle collider of radius size.x / 2, 0.4 for the ball. size.y then affects only the
  // sprite and the pick box, so keep both sides equal.
  bool round;
  const char* break_sound;
  const char* touch_sound;
  // The two piece sounds may be null when pieces is empty, as for the ball, because only add_piece
  // reads them.
  const char* piece_break_sound;
  const char* piece_touch_sound;
  std::vector<std::vector<Vec2>> pieces;  // convex outlines in the picture's pixels
};

// Neighbouring outlines repeat the same cut points so that the pieces fit together: all five glass
// pane pieces meet at (40, 70). Keep each outline convex, since it also becomes a single
// PolygonCollider, and keep it in the real picture's pixels, since add_piece divides by that
// picture's width and height.
const std::vector<MiscDef>& misc_defs() {
  static const std::vector<MiscDef> defs = {
      {"crate",
       "crate",
       {1.0f, 1.0f},
       1.0f,
       12.0f,
       0.0f,
       false,
       "wood_break",
       "wood_touch",
       "wood_break",
       "wood_touch",
       {{{0, 0}, {64, 0}, {64, 22}, {0, 26}},
        {{0, 26}, {34, 24}, {30, 64}, {0, 64}},
        {{34, 24}, {64, 22}, {64, 64}, {30, 64}}}},
      {"ball",
       "ball",
       {0.8f, 0.8f},
       0.5f,
       14.0f,
       0.5f,
       true,
       "ball_pop",
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"bottle",
       "bottle",
       {0.25f, 0.8f},
       0.4f,
       7.0f,
       0.1f,
       false,
       "glass_break",
       "glass_touch",
       "glass_break_2",
       "glass_touch",
       {{{12, 0}, {28, 0}, {30, 40}, {10, 40}},
        {{4, 40}, {36, 40}, {36, 82}, {4, 90}},
        {{4, 90}, {36, 82}, {36, 128}, {4, 128}}}},
      {"wood_crate",
       "wood_crate",
       {1.3f, 0.98f},
       1.5f,
       9.0f,
       0.0f,
       false,
       "wood_break",
       "wood_touch",
       "wood_break",
       "wood_touch",
       {{{0, 0}, {70, 0}, {58, 50}, {0, 44}},
        {{70, 0}, {128, 0}, {128, 54}, {58, 50}},
        {{0, 44}, {58, 50}, {52, 96}, {0, 96}},
        {{58, 50}, {128, 54}, {128, 96}, {52, 96}}}},
      {"tv",
       "tv",
       {1.1f, 0.88f},
       2.0f,
       9.0f,
       0.0f,
       false,
       "tv_break",
       "wood_touch",
       "glass_break_2",
       "wood_touch",
       {{{0, 0}, {80, 0}, {70, 128}, {0, 128}},
        {{80, 0}, {160, 0}, {160, 60}, {76, 64}},
        {{76, 64}, {160, 60}, {160, 128}, {70, 128}}}},
      {"glass_pane",
       "glass_pane",
       {0.8f, 1.33f},
       0.8f,
       6.0f,
       0.0f,
       false,
       "glass_break_2",
       "glass_touch",
       "glass_break",
       "glass_touch",
       {{{0, 0}, {96, 0}, {40, 70}},
        {{96, 0}, {96, 100}, {40, 70}},
        {{96, 100}, {96, 160}, {30, 160}, {40, 70}},
        {{30, 160}, {0, 160}, {0, 60}, {40, 70}},
        {{0, 60}, {0, 0}, {40, 70}}}},
  };
  return defs;
}

// Tries the breakable set first, so a name known to both sets gives the breakable picture. The
// result can still be empty, which misc_template checks before it cuts any pieces.
engine::Texture picture_of(const MiscDef& d) {
  engine::Texture t = breakable_texture(d.picture);
  return t ? t : sandbox_texture(d.picture);
}

// One piece: an inactive child placed over its part of the picture, with its own body.
Unit_Misc_controller& add_piece(engine::Object& root, const MiscDef& d, std::size_t index,
                                const engine::Texture& whole) {
  // The outline needs at least one point, as the first one seeds the bounds below, and whole must
  // not be empty because its data is dereferenced next.
  const std::vector<Vec2>& outline = d.pieces[index];
  const engine::TextureData& pic = *whole.data();
  const float pw = static_cast<float>(pic.width), ph = static_cast<float>(pic.height);
  float x0 = outline[0].x, y0 = outline[0].y, x1 = x0, y1 = y0;
  for (Vec2 p : outline) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  // The middle of the bounding box, not the centroid, becomes the piece's origin. The cut picture
  // covers the same bounds, so sprite, pick box and collider path line up around one point.
  const Vec2 mid{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
  // Picture pixels (y down) to the piece's own units (y up).
  auto to_units = [&](Vec2 p) {
    return Vec2{(p.x - mid.x) / pw * d.size.x, -(p.y - mid.y) / ph * d.size.y};
  };
  engine::Object& o = root.create_child(std::string(d.name) + "_piece_" + std::to_string(index));
  // Puts the piece over its own part of the whole. With a 128 by 96 picture, the wooden crate's
  // first outline spans 0 to 70 by 0 to 50, so mid is (35, 25) and the position is (35/128 - 0.5)
  // * 1.3 = -0.29 and (0.5 - 25/96) * 0.98 = 0.23, left of and above the centre.
  o.set_local_position({(mid.x / pw - 0.5f) * d.size.x, (0.5f - mid.y / ph) * d.size.y});
  auto& body = stored_body(o, d.mass / static_cast<float>(d.pieces.size()), 0.1f);
  std::vector<Vec2> path;
  path.reserve(outline.size());
  for (Vec2 p : outline) path.push_back(to_units(p));
  engine::ColliderDef solid;
  solid.friction = 0.6f;
  auto& shape = o.add_component<engine::PolygonCollider>(path, solid);
  // The exact outline is not solid until something enables it; the controller keeps a pointer to
  // it in sprite_Coll.
  shape.set_enabled(false);
  const Vec2 box{(x1 - x0) / pw * d.size.x, (y1 - y0) / ph * d.size.y};
  auto& pick = stored_box(o, box * 1.15f, {}, true, 0.6f);
  auto& sprite = o.add_component<engine::Sprite>();
  // The name depends only on picture and index, so copies of a prop ask for the same cut picture.
  // Two table entries sharing a picture but cut differently would clash here.
  sprite.texture =
      cut_piece(whole, std::string(d.picture) + "_piece_" + std::to_string(index), outline);
  sprite.size = box;
  sprite.order = kPropOrder;
  auto& unit = o.add_component<Unit_Misc_controller>();
  unit.rb = &body;
  unit.sprite_Coll = &shape;
  unit.coll = &pick;
  unit.break_Sound = game_clip(d.piece_break_sound);
  unit.touch_Sound = game_clip(d.piece_touch_sound);
  auto& scatter = o.add_component<piece_scatter>();
  scatter.rb = &body;
  // The offset from the prop's centre doubles as the outward direction, so this has to follow
  // set_local_position above.
  scatter.away = o.local_position();
  o.set_active(false);
  return unit;
}

// The builder captures d by reference and runs after this function has returned, so d must be an
// element of the static table, not a temporary or a copy.
std::shared_ptr<const engine::Template> misc_template(const MiscDef& d) {
  return std::make_shared<const engine::Template>(engine::Template{
      d.name,
      [&d](engine::Object& root) {
        auto& body = stored_body(root, d.mass, d.round ? 0.2f : 0.1f);
        engine::ColliderDef solid;
        solid.restitution = d.restitution;
        engine::Collider* shape = nullptr;
        if (d.round)
          shape = &root.add_component<engine::CircleCollider>(d.size.x * 0.5f, Vec2{}, solid);
        else
          shape = &root.add_component<engine::BoxCollider>(d.size, Vec2{}, solid);
        shape->set_enabled(false);
        auto& pick = stored_box(root, d.size * 1.15f, {}, true, 0.6f);
        const engine::Texture whole = picture_of(d);
        auto& sprite = root.add_component<engine::Sprite>();
        sprite.texture = whole;
        sprite.size = d.size;
        sprite.order = kPropOrder;
        auto& misc = root.add_component<misc_controller>();
        misc.rb = &body;
        misc.sprite_Coll = shape;
        misc.coll = &pick;
        misc.BreakForce = d.break_force;
        misc.break_Sound = game_clip(d.break_sound);
        misc.touch_Sound = game_clip(d.touch_sound);
        // Without a picture there are no pixel dimensions to scale the outlines by, so the prop is
        // built with no pieces. Otherwise Object_units keeps the table's order.
        if (whole)
          for (std::size_t i = 0; i < d.pieces.size(); ++i)
            misc.Object_units.emplace_back(&add_piece(root, d, i, whole));
      },
      std::nullopt, std::nullopt});
}

// ---- clothing --------------------------------------------------------------------------

// One piece of a clothing container: where it lies in the container (a top child, or a
// child of one), its picture, and its place on the segment it will hang on.
struct PieceDef {
  // The builder never places a child by this number; it creates children in list order. Entries
  // must therefore be listed by rising index without gaps, or the numbers stop matching the real
  // children. For sub only the sign is tested, and the place inside a group again comes from list
  // order.
  int child;
  int sub;  // -1: the top child itself
  std::string picture;
  Vec2 at;      // in the container, laid out as on a body facing +x
  Vec2 size;    // picture size
  Vec2 offset;  // picture offset from the segment's centre
  int order;
};

struct ClothDef {
  // Also forms the icon's name, and for the head kinds the name of the container.
  const char* name;
  int type;
  bool shield;
  const char* touch_sound;
  std::vector<PieceDef> pieces;  // for the head kinds one piece: the container itself
};

// Segment centres of the human laid out flat: the sleeves and legs spread to the sides.
constexpr Vec2 kTop{0.0f, 0.43f}, kMid{0.0f, 0.14f}, kLow{0.0f, -0.13f};
constexpr Vec2 kFrontUpperArm{0.3f, 0.36f}, kFrontLowerArm{0.3f, 0.05f};
constexpr Vec2 kBackUpperArm{-0.3f, 0.36f}, kBackLowerArm{-0.3f, 0.05f};
constexpr Vec2 kFirstUpperLeg{0.12f, -0.44f}, kFirstLowerLeg{0.12f, -0.84f};
constexpr Vec2 kSecondUpperLeg{-0.12f, -0.44f}, kSecondLowerLeg{-0.12f, -0.84f};
// Both feet lie 0.07 ahead of their leg, 0.12 + 0.07 = 0.19 and -0.12 + 0.07 = -0.05, because the
// layout faces +x.
constexpr Vec2 kFirstFoot{0.19f, -1.08f}, kSecondFoot{-0.05f, -1.08f};

// Sprite orders just above each segment's own (segment order * 10), under its blood.
constexpr int kHeadOrder = 220, kTorsoOrder = 200, kChestOrder = 210;
// From front to back the ranges run front arm, first leg, head and torso, second leg, back arm.
// Segments are 10 apart, so what a garment adds must stay below 10 or it would cover the next
// segment.
constexpr int kFrontUpperArmOrder = 400, kFrontLowerArmOrder = 410;
constexpr int kBackUpperArmOrder = 100, kBackLowerArmOrder = 110;
constexpr int kFirstUpperLegOrder = 300, kFirstLowerLegOrder = 310, kFirstFootOrder = 320;
constexpr int kSecondUpperLegOrder = 120, kSecondLowerLegOrder = 130, kSecondFootOrder = 140;

// Takes child indices 0 to 2, so sleeves appended to it start at 3. The + 3 puts the lower part at
// 203, over a trouser waist at 202 on the same segment.
std::vector<PieceDef> torso(const std::string& set) {
  return {{0, -1, set + "_top", kTop, {0.44f, 0.33f}, {}, kTorsoOrder + 3},
          {1, -1, set + "_mid", kMid, {0.42f, 0.31f}, {}, kChestOrder + 3},
          {2, -1, set + "_low", kLow, {0.40f, 0.29f}, {}, kTorsoOrder + 3}};
}

// The pieces of a stay in front, which the child indices of b count on.
std::vector<PieceDef> with(std::vector<PieceDef> a, const std::vector<PieceDef>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Children 0 to 2 are the waist and the first leg; child 3 is a group holding both pieces of the
// second leg. The shins use + 3 and the boot shafts + 4, so on the first leg a shaft at 314 covers
// a shin at 313.
std::vector<PieceDef> legs(const char* waist, const char* leg, const char* shin) {
  return {{0, -1, waist, kLow, {0.40f, 0.27f}, {}, kTorsoOrder + 2},
          {1, -1, leg, kFirstUpperLeg, {0.18f, 0.45f}, {}, kFirstUpperLegOrder + 3},
          {2, -1, shin, kFirstLowerLeg, {0.16f, 0.42f}, {}, kFirstLowerLegOrder + 3},
          {3, 0, leg, kSecondUpperLeg, {0.18f, 0.45f}, {}, kSecondUpperLegOrder + 3},
          {3, 1, shin, kSecondLowerLeg, {0.16f, 0.42f}, {}, kSecondLowerLegOrder + 3}};
}

// A head kind must have exactly one piece, because the builder reads only pieces[0] for it. Their
// orders layer items on the same head: mask 225, beard 226, helmet and cap 228.
const std::vector<ClothDef>& cloth_defs() {
  static const std::vector<ClothDef> defs = {
      {"helmet",
       Body_Controller::HAT,
       true,
       "clank_ground",
       {{0, -1, "helmet", {0.02f, 0.8f}, {0.46f, 0.29f}, {0.0f, 0.14f}, kHeadOrder + 8}}},
      {"cap",
       Body_Controller::HAT,
       false,
       nullptr,
       {{0, -1, "cap", {0.02f, 0.8f}, {0.46f, 0.23f}, {0.04f, 0.16f}, kHeadOrder + 8}}},
      {"beard",
       Body_Controller::BEARD,
       false,
       nullptr,
       {{0, -1, "beard", {0.02f, 0.8f}, {0.3f, 0.25f}, {0.05f, -0.12f}, kHeadOrder + 6}}},
      {"mask",
       Body_Controller::MASK,
       false,
       nullptr,
       {{0, -1, "mask", {0.02f, 0.8f}, {0.24f, 0.3f}, {0.1f, 0.0f}, kHeadOrder + 5}}},
      {"vest", Body_Controller::VEST, false, nullptr, torso("vest")},
      {"armour_vest", Body_Controller::VEST, true, "clank_ground", torso("armour")},
      {"costume", Body_Controller::COSTUME, false, nullptr,
       with(torso("costume"),
            {{3, -1, "costume_sleeve", kFrontUpperArm, {0.15f, 0.37f}, {}, kFrontUpperArmOrder + 3},
             {4, -1, "costume_cuff", kFrontLowerArm, {0.14f, 0.34f}, {}, kFrontLowerArmOrder + 3},
             {5, 0, "costume_sleeve", kBackUpperArm, {0.15f, 0.37f}, {}, kBackUpperArmOrder + 3},
             {5, 1, "costume_cuff", kBackLowerArm, {0.14f, 0.34f}, {}, kBackLowerArmOrder + 3}})},
      {"t_shirt", Body_Controller::TSHIRT, false, nullptr,
       with(torso("shirt"),
            {{3, -1, "shirt_sleeve", kFrontUpperArm, {0.16f, 0.36f}, {}, kFrontUpperArmOrder + 3},
             {4, 0, "shirt_sleeve", kBackUpperArm, {0.16f, 0.36f}, {}, kBackUpperArmOrder + 3}})},
      {"jeans", Body_Controller::TROUSER, false, nullptr,
       legs("jeans_waist", "jeans_leg", "jeans_shin")},
      {"armour_pants", Body_Controller::TROUSER, true, "clank_ground",
       legs("plate_waist", "plate_leg", "plate_shin")},
      {"boots",
       Body_Controller::BOOT,
       false,
       nullptr,
       {{0,
         -1,
         "boot_shaft",
         kFirstLowerLeg,
         {0.16f, 0.22f},
         {0.0f, -0.1f},
         kFirstLowerLegOrder + 4},
        {1, -1, "boot", kFirstFoot, {0.32f, 0.1f}, {0.01f, 0.0f}, kFirstFootOrder + 3},
        {2,
         0,
         "boot_shaft",
         kSecondLowerLeg,
         {0.16f, 0.22f},
         {0.0f, -0.1f},
         kSecondLowerLegOrder + 4},
        {2, 1, "boot", kSecondFoot, {0.32f, 0.1f}, {0.01f, 0.0f}, kSecondFootOrder + 3}}},
  };
  return defs;
}

// Bounds of a clothing's pictures as laid out in its container.
void layout_bounds(const ClothDef& d, Vec2& lo, Vec2& hi) {
  // The limits start inverted so that the first piece replaces all four. With no pieces they would
  // stay inverted and give a negative size.
  lo = {1e9f, 1e9f}, hi = {-1e9f, -1e9f};
  for (const PieceDef& p : d.pieces) {
    const Vec2 c = p.at + p.offset;
    lo = {std::min(lo.x, c.x - p.size.x * 0.5f), std::min(lo.y, c.y - p.size.y * 0.5f)};
    hi = {std::max(hi.x, c.x + p.size.x * 0.5f), std::max(hi.y, c.y + p.size.y * 0.5f)};
  }
}

void add_picture(engine::Object& o, const PieceDef& p) {
  auto& s = o.add_component<engine::Sprite>();
  s.texture = breakable_texture(p.picture);
  s.size = p.size;
  s.offset = p.offset;
  s.order = p.order;
}

std::shared_ptr<const engine::Template> cloth_template(const ClothDef& d) {
  return std::make_shared<const engine::Template>(engine::Template{
      d.name,
      [&d](engine::Object& root) {
        Vec2 lo, hi;
        layout_bounds(d, lo, hi);
        // For the jeans the pictures span -0.21 to 0.21 in x and -1.05 to 0.005 in y, so size is
        // 0.42 by 1.055 and centre is (0, -0.5225). The boxes are sized from this, and the
        // container is shifted by the centre to bring the pictures over them.
        const Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
        auto& body = stored_body(root, 0.3f, 0.3f);
        auto& shape = stored_box(root, size, {}, false, 0.8f);
        auto& pick = stored_box(root, size * 1.15f, {}, true, 0.6f);
        const bool head_kind = d.type == Body_Controller::HAT || d.type == Body_Controller::BEARD ||
                               d.type == Body_Controller::MASK;
        // A head piece keeps its name on the body.
        engine::Object& container = root.create_child(head_kind ? d.name : "clothes");
        if (head_kind) {
          // The container is the piece: it hangs on the head as it is.
          container.set_local_position(d.pieces[0].at - centre);
          // The picture's own offset undoes the container's shift. For the helmet, centre is
          // (0.02, 0.94) and the container sits at (0, -0.14), so the offset of 0.14 brings the
          // picture back to the root's origin.
          add_picture(container, d.pieces[0]);
        } else {
          container.set_local_position(-centre);
          // Children in index order; a group holds the pieces of the other side.
          for (const PieceDef& p : d.pieces) {
            engine::Object* parent = &container;
            // The first piece of a group creates it and later ones find it. For the jeans,
            // children 0 to 2 exist when the first piece with child 3 arrives, so side_3 becomes
            // index 3. The group gets no position of its own, so p.at means the same at both
            // levels.
            if (p.sub >= 0) {
              parent = container.child(p.child);
              if (!parent) parent = &container.create_child("side_" + std::to_string(p.child));
            }
            engine::Object& piece = parent->create_child(p.picture);
            piece.set_local_position(p.at);
            add_picture(piece, p);
          }
        }
        auto& cloth = root.add_component<clothe_controller>();
        cloth.rb = &body;
        cloth.sprite_Coll = &shape;
        cloth.coll = &pick;
        cloth.touch_Sound = game_clip(d.touch_sound);
        cloth.Wear_Clothe_Sound = game_clip("wear");
        cloth.clothe_type = d.type;
        cloth.is_Shield = d.shield;
        cloth.clothes_Object = &container;
      },
      std::nullopt, std::nullopt});
}

}  // namespace

// Built on the first call and shared afterwards. Filling it stores only names and builders, so no
// object or picture is created yet.
const TemplateList& misc_templates() {
  static const TemplateList list = [] {
    TemplateList l;
    for (const MiscDef& d : misc_defs()) l.push_back(misc_template(d));
    return l;
  }();
  return list;
}

const TemplateList& clothes_templates() {
  static const TemplateList list = [] {
    TemplateList l;
    for (const ClothDef& d : cloth_defs()) l.push_back(cloth_template(d));
    return l;
  }();
  return list;
}

// Repeated calls skip icons that are already registered. Props are keyed by picture and clothing
// by name, so the armoured vest becomes "icon_armour_vest" although its pictures start with
// "armour".
void register_breakable_icons() {
  for (const MiscDef& d : misc_defs()) {
    // The first map's crate and ball keep their own pictures.
    const std::string name = std::string("icon_") + d.picture;
    if (engine::find_texture(name) || !breakable_texture(d.picture)) continue;
    compose_icon(name, {{picture_of(d), {}, d.size}});
  }
  for (const ClothDef& d : cloth_defs()) {
    const std::string name = std::string("icon_") + d.name;
    if (engine::find_texture(name)) continue;
    std::vector<IconLayer> layers;
    // Uses the same centres and orders as the built clothing, so the icon shows it laid out flat
    // with the same overlaps.
    for (const PieceDef& p : d.pieces)
      layers.push_back(
          {breakable_texture(p.picture), p.at + p.offset, p.size, {1, 1, 1, 1}, p.order});
    compose_icon(name, std::move(layers));
  }
}

}  // namespace content
