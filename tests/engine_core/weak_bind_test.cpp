/*
 * These tests check bind_weak, which ties a member function or lambda to a Ref and gives back
 * something that fits in a std::function. Each call looks the target up again, so a callback may
 * outlive its component and then does nothing. Arguments given at binding time come before those
 * given at the call.
 */
#include "engine/core/weak_bind.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

struct Counter : Component {
  std::vector<std::string> calls;
  void ping() { calls.emplace_back("ping"); }
  void pick(int slot) { calls.push_back("pick " + std::to_string(slot)); }
  void move(int slot, float by) {
    // The cast drops the decimals, so 4.0f is logged as "4" and not "4.000000".
    calls.push_back("move " + std::to_string(slot) + " " + std::to_string(static_cast<int>(by)));
  }
};

}  // namespace

TEST(WeakBind, CallsTheLiveTargetWithBoundThenCallArguments) {
  Harness h;
  auto& c = h.create("c").add_component<Counter>();
  std::function<void()> ping = bind_weak(Ref<Counter>(c), &Counter::ping);
  std::function<void(int)> pick = bind_weak(Ref<Counter>(c), &Counter::pick);
  std::function<void()> pick3 = bind_weak(Ref<Counter>(c), &Counter::pick, 3);
  // Here 7 is bound as slot and the later 4.0f arrives as by, giving "move 7 4".
  std::function<void(float)> move = bind_weak(Ref<Counter>(c), &Counter::move, 7);
  std::function<void()> lambda = bind_weak(
      Ref<Counter>(c), [](Counter& t, int n) { t.calls.push_back("n" + std::to_string(n)); }, 2);
  ping();
  pick(5);
  pick3();
  move(4.0f);
  lambda();
  EXPECT_EQ(c.calls, (std::vector<std::string>{"ping", "pick 5", "pick 3", "move 7 4", "n2"}));
}

TEST(WeakBind, DoesNothingOnceTheTargetIsDestroyedOrNeverSet) {
  Harness h;
  Object& o = h.create("c");
  auto& c = o.add_component<Counter>();
  int hits = 0;
  std::function<void(int)> count =
      bind_weak(Ref<Counter>(c), [&hits](Counter&, int n) { hits += n; });
  count(1);
  EXPECT_EQ(hits, 1);
  destroy(o);
  h.frame();  // the object is gone for good at the end of the frame
  // Adding 10 would make hits 11, so an unchanged 1 shows that the lambda was skipped.
  count(10);
  EXPECT_EQ(hits, 1);
  std::function<void(int)> never =
      bind_weak(Ref<Counter>(), [&hits](Counter&, int n) { hits += n; });
  never(100);
  EXPECT_EQ(hits, 1);
}
