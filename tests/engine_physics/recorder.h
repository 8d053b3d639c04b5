/*
 * Records the callbacks a component receives, so a test can check how often and in what order they
 * ran. Lifecycle and pointer hooks append "tag:event" lines to a journal that several recorders
 * can share, which gives one order across objects. Collision, trigger and joint hooks leave the
 * journal alone and only keep counts, pointers or the last contact.
 */
#pragma once
// Test component that writes every hook it receives into a shared journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/harness.h"

namespace engine_test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  // The journal is borrowed and must outlive the component, since on_destroy still writes to it.
  // Null turns the log off while the counters go on.
  Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  std::function<void()> on_update, on_fixed;
  std::function<void(const engine::Collision&)> on_enter;
  int fixed_steps = 0;
  int updates = 0;
  engine::Collision last_enter;
  // Borrowed pointers, of use for comparing identity; they do not keep a collider alive.
  std::vector<engine::Collider*> trigger_enters, trigger_exits;
  int collision_enters = 0, collision_exits = 0, joint_breaks = 0;
  int downs = 0, drags = 0, ups = 0;

  void awake() override { note("awake"); }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates;
    note("update");
    if (on_update) on_update();
  }
  void fixed_update() override {
    ++fixed_steps;
    note("fixed");
    if (on_fixed) on_fixed();
  }
  void late_update() override { note("late"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override { note("destroy"); }
  void on_collision_enter(const engine::Collision& c) override {
    ++collision_enters;
    // Stored before the callback runs, so on_enter already sees the new count and contact.
    last_enter = c;
    if (on_enter) on_enter(c);
  }
  void on_collision_exit(const engine::Collision&) override { ++collision_exits; }
  void on_trigger_enter(engine::Collider& other) override { trigger_enters.push_back(&other); }
  void on_trigger_exit(engine::Collider& other) override { trigger_exits.push_back(&other); }
  void on_joint_break(engine::Joint&) override { ++joint_breaks; }
  void on_pointer_down() override {
    ++downs;
    note("down");
  }
  void on_pointer_drag() override {
    ++drags;
    note("drag");
  }
  void on_pointer_up() override {
    ++ups;
    note("up");
  }

 private:
  void note(const char* what) {
    if (journal_) journal_->push_back(tag_ + ":" + what);
  }
  Journal* journal_;
  std::string tag_;
};

/// Entries of the journal that start with the prefix, in order.
inline std::vector<std::string> filtered(const Journal& j, const std::string& prefix) {
  std::vector<std::string> out;
  // Matches at position 0 only. The prefix "a" also takes entries of a tag "ab"; pass "a:" to get
  // one tag.
  for (const auto& e : j)
    if (e.rfind(prefix, 0) == 0) out.push_back(e);
  return out;
}

}  // namespace engine_test
