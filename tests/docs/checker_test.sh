#!/usr/bin/env bash
# The engine comment checker itself: it names every public declaration without a comment
# and passes a header that has them all. Usage: checker_test.sh <check-engine-docs.py> <fixtures>
set -u
checker=$1
fixtures=$2
fail=0

out=$(python3 "$checker" "$fixtures/bad" 2>&1)
rc=$?
if [[ $rc -ne 1 ]]; then
  echo "bad tree: exit $rc, want 1" >&2
  fail=1
fi
for want in "widget.h:7: class Undocumented" \
            "widget.h:12: int blank_line_above" \
            "widget.h:15: void set_spin(float deg)" \
            "widget.h:16: template <class T> T templated() const" \
            "widget.h:18: struct Inner" \
            "widget.h:19: int inner_field" \
            "widget.h:21: using Callback" \
            "widget.h:22: float multi_line(float first_rather_long_parameter, float second" \
            "widget.h:24: Undocumented& operator*() const" \
            "widget.h:31: void after_a_private_section()" \
            "widget.h:39: int gap_breaks_the_run" \
            "widget.h:40: void overload(int v)" \
            "widget.h:41: void overload(float v)" \
            "widget.h:43: int not_covered_by_a_trailing_comment" \
            "widget.h:44: constexpr float kUndocumentedConstant" \
            "widget.h:45: enum class UndocumentedEnum" \
            "16 public engine declarations have no comment"; do
  if [[ "$out" != *"$want"* ]]; then
    echo "bad tree: no report of '$want'; got:" >&2
    echo "$out" >&2
    fail=1
  fi
done
for unwanted in "widget.h:10:" "widget.h:14:" "widget.h:25:" "widget.h:28:" "widget.h:35:" \
                "widget.h:37:" "widget.h:42:"; do
  if [[ "$out" == *"$unwanted"* ]]; then
    echo "bad tree: '$unwanted' is documented but was reported" >&2
    fail=1
  fi
done

if ! out=$(python3 "$checker" "$fixtures/good" 2>&1); then
  echo "good tree rejected:" >&2
  echo "$out" >&2
  fail=1
fi
exit $fail
