// Clothing on a body: which kinds fit which touched part, and hanging the container's pieces
// on the segments they cover.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bodies/Body_Controller.h"
#include "bodies/JointBehaviour.h"
#include "bodies/mid_chest_Joint.h"
#include "engine/core/dump_fields.h"
#include "engine/core/scene.h"

namespace {

using Slot = engine::Ref<engine::Object>;

// Limb indices clothing covers.
constexpr std::size_t kHead = 0, kUpperTorso = 1, kLowerTorso = 2;
// Entry 0 goes with slot 0 of Up_Hand_ and Lower_Hand_, entry 1 with slot 1. For the arms, 0 is
// the front limb and 1 the back.
constexpr std::size_t kUpperArm[2] = {3, 5}, kLowerArm[2] = {4, 6};
constexpr std::size_t kUpperLeg[2] = {7, 9}, kLowerLeg[2] = {8, 10};
// Index 12 may be missing even on a body that has feet.
constexpr std::size_t kFoot[2] = {11, 12};

// The segment at limb index i; nullptr past the last limb (a 12-limb body has one foot) or
// where it is gone.
JointBehaviour* limb_at(const Body_Controller& b, std::size_t i) {
  return i < b.Body_Joints.size() ? b.Body_Joints[i].get() : nullptr;
}

// Does nothing harmful on an empty slot, so callers clear slots without checking. The reset leaves
// the slot empty until a new piece is assigned.
void destroy_worn(Slot& worn) {
  if (engine::Object* o = worn.get()) engine::destroy(*o);
  worn.reset();
}

// Child `a` of the container, or its child `b` when given; nullptr where it is missing.
engine::Object* piece(engine::Object& container, int a, int b = -1) {
  // The default b of -1 means the child itself: (5) is child 5, while (5, 1) is child 1 inside
  // child 5.
  engine::Object* o = container.child(a);
  return o && b >= 0 ? o->child(b) : o;
}

// Hangs the piece in `slot` on a segment and writes that segment's shield flag when given.
// A piece with no segment to go on (a limb index the body does not have) is dropped.
template <class Segment>
void hang(Body_Controller& body, Segment* segment, Slot& slot, std::optional<bool> shield) {
  // A template, so that limbs and the separate chest type share one path. An empty slot returns
  // early and leaves the segment's shield flag as it was.
  engine::Object* p = slot.get();
  if (!p) return;
  if (!segment) {
    destroy_worn(slot);
    return;
  }
  body.apply_a_clothe(&segment->object(), p);
  // No value means the flag belongs to another garment on the same segment and must not be
  // overwritten.
  if (shield) segment->wearing_a_shield = *shield;
}

void hang_on_limb(Body_Controller& body, std::size_t i, Slot& slot, std::optional<bool> shield) {
  hang(body, limb_at(body, i), slot, shield);
}

// Kinds and parts are both plain ints with overlapping values: VEST and HAND are both 2. Swapped
// arguments would compile and give wrong answers.
bool fits(int type, int part) {
  switch (type) {
    case Body_Controller::HAT:
    case Body_Controller::BEARD:
    case Body_Controller::MASK:
      return part == Body_Controller::HEAD;
    case Body_Controller::VEST:
      return part == Body_Controller::CHEST;
    case Body_Controller::COSTUME:
    case Body_Controller::TSHIRT:
      return part == Body_Controller::CHEST || part == Body_Controller::HAND;
    case Body_Controller::TROUSER:
      return part == Body_Controller::LEG;
    case Body_Controller::BOOT:
      return part == Body_Controller::FEET;
    default:
      return false;
  }
}

}  // namespace

// Refusals come before any slot is touched, so false leaves the worn clothes as they were. True
// means the kind was accepted, even if the container lacked some pieces.
bool Body_Controller::wear_clothes(engine::Object* clotheSprite, int type, bool is_Shield,
                                   int body_Part) {
  if (!clotheSprite || !fits(type, body_Part)) return false;
  if (type == BOOT && !has_feet) return false;
  switch (type) {
    case HAT:
    case BEARD:
    case MASK: {
      Slot& worn = type == HAT ? Hat_ : type == BEARD ? Beard_ : Mask_;
      destroy_worn(worn);
      // Here the passed object is itself the worn piece; the other kinds take children out of it
      // instead.
      worn = clotheSprite;
      // Only the hat writes the head's shield flag.
      hang_on_limb(*this, kHead, worn, type == HAT ? std::optional<bool>(is_Shield) : std::nullopt);
      break;
    }
    case VEST:
      // The first call only fills the slots and the second hangs them, so the order cannot be
      // swapped.
      set_Up_Chest_clothe_objects(clotheSprite);
      apply_clothes_On_Chest(is_Shield);
      break;
    case COSTUME:
    case TSHIRT:
      set_Up_Chest_clothe_objects(clotheSprite);
      Apply_Clothes_on_Hand(clotheSprite, is_Shield, type == TSHIRT);
      // Must stay last: hanging the chest pieces takes children 0 to 2 out of the container, and
      // the sleeves are still looked up at 3 and above in the call before.
      apply_clothes_On_Chest(is_Shield);
      break;
    case TROUSER:
      Apply_Trouser_onLeg(clotheSprite, is_Shield);
      break;
    // Only BOOT can arrive here, since fits has turned away unknown kinds.
    default:
      Apply_Boots_onFeet(clotheSprite, is_Shield);
      break;
  }
  return true;
}

// Parenting comes first because the position and rotation are relative to the new parent. The
// scale is not set here.
void Body_Controller::apply_a_clothe(engine::Object* bodyPart, engine::Object* clotheSprite) {
  if (!bodyPart || !clotheSprite) return;
  clotheSprite->set_parent(bodyPart, false);
  clotheSprite->set_local_position({0.0f, 0.0f});
  clotheSprite->set_local_rotation(0.0f);
}

void Body_Controller::set_Up_Chest_clothe_objects(engine::Object* clotheSprite) {
  if (!clotheSprite) return;
  // Slot order follows the container: child 0 is the upper piece, 1 the middle and 2 the lower.
  Slot* slots[3] = {&Uper_Vest_, &mid_Vest_, &Lower_Vest_};
  for (int i = 0; i < 3; ++i) {
    destroy_worn(*slots[i]);
    *slots[i] = piece(*clotheSprite, i);
  }
}

void Body_Controller::apply_clothes_On_Chest(bool is_Shield) {
  hang_on_limb(*this, kUpperTorso, Uper_Vest_, is_Shield);
  // The middle piece goes on the separate chest segment, which has no limb index and so bypasses
  // hang_on_limb.
  hang(*this, chest_Joint.get(), mid_Vest_, is_Shield);
  hang_on_limb(*this, kLowerTorso, Lower_Vest_, is_Shield);
}

void Body_Controller::Apply_Clothes_on_Hand(engine::Object* clotheSprite, bool is_Shield,
                                            bool is_tshirt) {
  if (!clotheSprite) return;
  for (int side = 0; side < 2; ++side) {
    // Both sleeve parts are cleared even for a T-shirt, so the lower sleeves of an earlier costume
    // do not remain under it.
    destroy_worn(Up_Hand_[side]);
    destroy_worn(Lower_Hand_[side]);
  }
  // Every piece is taken before any is hung: hanging takes it out of the container and
  // would shift the indices of the rest.
  Up_Hand_[0] = piece(*clotheSprite, 3);
  // A T-shirt has upper sleeves only, and its child 4 is a group holding the back one. In a
  // costume child 4 is the front lower sleeve and child 5 groups the back pair.
  if (is_tshirt) {
    Up_Hand_[1] = piece(*clotheSprite, 4, 0);
  } else {
    Lower_Hand_[0] = piece(*clotheSprite, 4);
    Up_Hand_[1] = piece(*clotheSprite, 5, 0);
    Lower_Hand_[1] = piece(*clotheSprite, 5, 1);
    for (int side = 0; side < 2; ++side)
      hang_on_limb(*this, kLowerArm[side], Lower_Hand_[side], is_Shield);
  }
  for (int side = 0; side < 2; ++side)
    hang_on_limb(*this, kUpperArm[side], Up_Hand_[side], is_Shield);
}

// Child 0 is the waist piece, 1 and 2 are the first leg, and child 3 groups the second leg's upper
// and lower parts. As with the sleeves, all are looked up before any is hung.
void Body_Controller::Apply_Trouser_onLeg(engine::Object* clotheSprite, bool is_Shield) {
  if (!clotheSprite) return;
  destroy_worn(Chest_Trouser_);
  for (int side = 0; side < 2; ++side) {
    destroy_worn(Up_Leg_[side]);
    destroy_worn(Lower_Leg[side]);
  }
  Chest_Trouser_ = piece(*clotheSprite, 0);
  Up_Leg_[0] = piece(*clotheSprite, 1);
  Lower_Leg[0] = piece(*clotheSprite, 2);
  Up_Leg_[1] = piece(*clotheSprite, 3, 0);
  Lower_Leg[1] = piece(*clotheSprite, 3, 1);
  // The lower torso's shield flag is left to the vest, costume or T-shirt that covers it.
  hang_on_limb(*this, kLowerTorso, Chest_Trouser_, std::nullopt);
  for (int side = 0; side < 2; ++side) {
    hang_on_limb(*this, kUpperLeg[side], Up_Leg_[side], is_Shield);
    hang_on_limb(*this, kLowerLeg[side], Lower_Leg[side], is_Shield);
  }
}

// Each side has a piece for the lower leg and one for the foot. On a 12-limb body the second foot
// piece finds no segment and is destroyed, while its leg piece still hangs on limb 10.
void Body_Controller::Apply_Boots_onFeet(engine::Object* clotheSprite, bool is_Shield) {
  if (!clotheSprite) return;
  for (int side = 0; side < 2; ++side) {
    destroy_worn(Boot_[side]);
    destroy_worn(LegBoot_[side]);
  }
  LegBoot_[0] = piece(*clotheSprite, 0);
  Boot_[0] = piece(*clotheSprite, 1);
  LegBoot_[1] = piece(*clotheSprite, 2, 0);
  Boot_[1] = piece(*clotheSprite, 2, 1);
  for (int side = 0; side < 2; ++side) {
    // Trousers write the lower leg's shield flag, so the boot's leg part leaves it alone and only
    // the foot takes is_Shield.
    hang_on_limb(*this, kLowerLeg[side], LegBoot_[side], std::nullopt);
    hang_on_limb(*this, kFoot[side], Boot_[side], is_Shield);
  }
}

void Body_Controller::record_Worn(const std::string& kind, int clothe_type,
                                  const engine::Object* segment) {
  // Stays -1 when the segment is null or belongs to another body, and then nothing is recorded.
  int at = -1;
  for (std::size_t i = 0; i < Body_Joints.size(); ++i)
    if (const JointBehaviour* limb = Body_Joints[i].get(); limb && &limb->object() == segment)
      at = static_cast<int>(i);
  // The chest is numbered one past the last limb: 13 on a body with 13 limbs. The number therefore
  // depends on the length of Body_Joints.
  if (const mid_chest_Joint* chest = chest_Joint.get(); chest && &chest->object() == segment)
    at = static_cast<int>(Body_Joints.size());
  if (at < 0) return;
  // Removing the old entry before appending keeps one entry per kind and puts the newest last,
  // which is the order in which clothes were put on.
  std::erase_if(worn_Clothes, [&](const Worn_Clothe& w) { return w.clothe_type == clothe_type; });
  worn_Clothes.push_back({kind, clothe_type, at});
}

void Body_Controller::dump_clothes(engine::DumpFields& out) const {
  auto name = [](const Slot& s) -> std::string {
    const engine::Object* o = s.get();
    return o ? o->name : std::string();
  };
  out.field("Hat_", name(Hat_));
  out.field("Beard_", name(Beard_));
  out.field("Mask_", name(Mask_));
  out.field("Uper_Vest_", name(Uper_Vest_));
  out.field("mid_Vest_", name(mid_Vest_));
  out.field("Lower_Vest_", name(Lower_Vest_));
  out.field("Chest_Trouser_", name(Chest_Trouser_));
  // The side number is appended to each name as it stands, giving Up_Hand_0 but Lower_Leg0 without
  // an underscore.
  const std::pair<const char*, const std::array<Slot, 2>*> pairs[] = {
      {"Up_Hand_", &Up_Hand_},   {"Lower_Hand_", &Lower_Hand_}, {"Up_Leg_", &Up_Leg_},
      {"Lower_Leg", &Lower_Leg}, {"LegBoot_", &LegBoot_},       {"Boot_", &Boot_}};
  for (const auto& [field, slots] : pairs)
    for (int side = 0; side < 2; ++side)
      out.field(std::string(field) + std::to_string(side), name((*slots)[side]));
}
