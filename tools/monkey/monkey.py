#!/usr/bin/env python3
"""Random-input soak: plays every registered scene of the game headless with random but valid
input and checks what is left at the end.

From a seed it writes a replay (presses, drags, flings across and off the screen, double
clicks, taps on the on-screen controls found in the state dump, one to three fingers, pinches,
wheel, keys), runs the game on it and checks: exit status 0, no sanitizer report, no value in
the dump that is not finite, no body outside the world's bounds. A run is built in rounds: the
controls on screen after one round are tapped in the next, so menus that open get pressed too.
The same seed and scene always give the same replay.

  monkey.py --game build/release/app/ragyard --seconds 60
  monkey.py --game ... --seed 1234 --scene 1        one run, exactly as before
"""

import argparse
import copy
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

FPS = 60
# The guard's default world bounds (engine/physics/guard.h): a body beyond them is lost.
WORLD_LIMIT = 1000.0
NUMERIC_KEYS = {"x", "y", "rot", "sx", "sy", "size", "time", "time_scale", "volume"}
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer", "ERROR: ThreadSanitizer")
KEYS = ["Space", "Escape", "Return", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "E",
        "Q", "F", "R", "Delete", "Backspace", "Tab", "1", "2", "3", "4", "5"]


class Script:
    """Replay lines with a running clock; keeps pointer and fingers in a valid state."""

    def __init__(self, rng, width, height, start=0.5):
        self.rng, self.w, self.h = rng, width, height
        self.t = start
        self.lines = []
        self.pressed = False
        self.fingers = {}  # id -> (x, y)
        self.keys_down = set()

    def add(self, text, dt=0.0):
        self.t += dt
        self.lines.append(f"{self.t:.4f} {text}")

    def wait(self, lo, hi):
        self.t += self.rng.uniform(lo, hi)

    def point(self, margin=0):
        return (self.rng.uniform(-margin, self.w + margin), self.rng.uniform(-margin, self.h + margin))

    def pointer(self, x, y, dt=0.0):
        self.add(f"pointer {x:.1f} {y:.1f}", dt)

    def press(self, dt=0.0):
        if not self.pressed:
            self.add("press", dt)
            self.pressed = True

    def release(self, dt=0.0):
        if self.pressed:
            self.add("release", dt)
            self.pressed = False

    def tap(self, x, y):
        self.pointer(x, y, 0.02)
        self.press(0.02)
        self.release(self.rng.uniform(0.02, 0.12))

    def stroke(self, path, step):
        x, y = path[0]
        self.pointer(x, y, 0.02)
        self.press(0.02)
        for x, y in path[1:]:
            self.pointer(x, y, step)
        self.release(step)

    def line_path(self, a, b, n):
        return [(a[0] + (b[0] - a[0]) * i / n, a[1] + (b[1] - a[1]) * i / n) for i in range(n + 1)]

    def finish(self):
        self.release(0.02)
        for fid, (x, y) in sorted(self.fingers.items()):
            self.add(f"touch {fid} up {x:.1f} {y:.1f}", 0.01)
        self.fingers.clear()
        for k in sorted(self.keys_down):
            self.add(f"key {k} up", 0.01)
        self.keys_down.clear()


def control_rects(dump):
    """Screen rectangles of the shown, usable on-screen controls anywhere in a dump."""
    found = []

    def walk(node):
        if isinstance(node, dict):
            r = node.get("screen_rect")
            hidden = any(node.get(k) is False for k in ("shown", "visible", "interactable"))
            if isinstance(r, dict) and not hidden:
                try:
                    x, y, w, h = (float(r[k]) for k in ("x", "y", "w", "h"))
                    if w > 0 and h > 0:
                        found.append((round(x, 1), round(y, 1), round(w, 1), round(h, 1)))
                except (KeyError, TypeError, ValueError):
                    pass
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    walk(dump)
    return sorted(set(found))


def object_rects(dump, width, height):
    """Screen points over the bodies in a dump, through its camera (where grabs land)."""
    cam = dump.get("camera") or {}
    size = cam.get("size")
    if not isinstance(size, (int, float)) or size <= 0:
        return []
    ppu = height / (2.0 * size)
    cx, cy = cam.get("x", 0), cam.get("y", 0)
    points = []
    for o in dump.get("objects", []):
        if "Rigidbody" not in o.get("components", []):
            continue
        x, y = o.get("x"), o.get("y")
        if not isinstance(x, (int, float)) or not isinstance(y, (int, float)):
            continue
        sx, sy = width / 2 + (x - cx) * ppu, height / 2 - (y - cy) * ppu
        if 0 <= sx <= width and 0 <= sy <= height:
            points.append((round(sx, 1), round(sy, 1)))
    return sorted(set(points))


def gen_round(s, seconds, controls, bodies):
    """Appends `seconds` of random input to the script."""
    rng = s.rng
    end = s.t + seconds
    # Every control is pressed at least once a round, in a random order, between the rest.
    untapped = list(controls)
    rng.shuffle(untapped)
    # Most input lands on bodies and controls: that is where the game's code runs.
    actions = ["tap", "drag", "fling", "fling", "double", "control", "control", "control",
               "body", "body", "body", "touch", "pinch", "wheel", "key", "idle"]
    while s.t < end:
        a = rng.choice(actions)
        if a == "control" and not controls:
            a = "tap"
        if a == "body" and not bodies:
            a = "drag"
        if a == "tap":
            s.tap(*s.point())
        elif a == "double":
            x, y = rng.choice(bodies) if bodies and rng.random() < 0.5 else s.point()
            s.tap(x, y)
            s.tap(x + rng.uniform(-3, 3), y + rng.uniform(-3, 3))
        elif a == "control":
            x, y, w, h = untapped.pop() if untapped else rng.choice(controls)
            px, py = x + rng.uniform(0.2, 0.8) * w, y + rng.uniform(0.2, 0.8) * h
            if rng.random() < 0.25:
                s.tap(px, py)
                s.tap(px, py)
            elif rng.random() < 0.2:  # drag out of the control (side-menu style drags)
                s.stroke(s.line_path((px, py), s.point(), rng.randint(3, 12)), 0.03)
            else:
                s.tap(px, py)
        elif a in ("drag", "body"):
            start = rng.choice(bodies) if a == "body" else s.point()
            path = [start]
            for _ in range(rng.randint(2, 20)):
                x, y = path[-1]
                path.append((x + rng.uniform(-80, 80), y + rng.uniform(-80, 80)))
            s.stroke(path, rng.uniform(0.015, 0.06))
        elif a == "fling":
            start = rng.choice(bodies) if bodies and rng.random() < 0.6 else s.point()
            s.stroke(s.line_path(start, s.point(margin=600), rng.randint(2, 5)), 1 / FPS)
        elif a == "touch":
            fid = rng.randrange(3)
            if fid in s.fingers:
                x, y = s.fingers[fid]
                for _ in range(rng.randint(1, 8)):
                    x, y = x + rng.uniform(-60, 60), y + rng.uniform(-60, 60)
                    s.add(f"touch {fid} move {x:.1f} {y:.1f}", rng.uniform(0.01, 0.05))
                if rng.random() < 0.6:
                    s.add(f"touch {fid} up {x:.1f} {y:.1f}", 0.02)
                    del s.fingers[fid]
                else:
                    s.fingers[fid] = (x, y)
            else:
                x, y = s.point()
                s.add(f"touch {fid} down {x:.1f} {y:.1f}", 0.02)
                s.fingers[fid] = (x, y)
        elif a == "pinch":
            cx, cy = s.point()
            d0, d1 = rng.uniform(20, 300), rng.uniform(20, 300)
            ids = [i for i in range(3, 5)]
            for i, sign in zip(ids, (-1, 1)):
                s.add(f"touch {i} down {cx + sign * d0:.1f} {cy:.1f}", 0.01)
            n = rng.randint(3, 12)
            for k in range(1, n + 1):
                d = d0 + (d1 - d0) * k / n
                for i, sign in zip(ids, (-1, 1)):
                    s.add(f"touch {i} move {cx + sign * d:.1f} {cy:.1f}", 0.0 if sign > 0 else 0.03)
            for i, sign in zip(ids, (-1, 1)):
                s.add(f"touch {i} up {cx + sign * d1:.1f} {cy:.1f}", 0.01)
        elif a == "wheel":
            x, y = s.point()
            s.pointer(x, y, 0.02)
            for _ in range(rng.randint(1, 5)):
                s.add(f"wheel {rng.choice([-3, -1, -0.5, 0.5, 1, 3]):g}", rng.uniform(0.01, 0.1))
        elif a == "key":
            k = rng.choice(KEYS)
            if k in s.keys_down:
                s.add(f"key {k} up", 0.02)
                s.keys_down.discard(k)
            else:
                s.add(f"key {k} down", 0.02)
                if rng.random() < 0.7:
                    s.add(f"key {k} up", rng.uniform(0.02, 0.8))
                else:
                    s.keys_down.add(k)
        else:
            s.wait(0.05, 0.6)
        s.wait(0.0, 0.1)
    for x, y, w, h in untapped:
        s.tap(x + w / 2, y + h / 2)
        s.wait(0.05, 0.3)


def find_faults(dump):
    """Values in a dump that are not finite, and bodies beyond the world's bounds."""
    faults = []

    def walk(node, where):
        if isinstance(node, dict):
            for k, v in node.items():
                if k in NUMERIC_KEYS and v is None:
                    faults.append(f"{where}.{k} is not finite")
                walk(v, f"{where}.{k}")
        elif isinstance(node, list):
            for i, v in enumerate(node):
                walk(v, f"{where}[{i}]")
        elif isinstance(node, float) and (node != node or node in (float("inf"), float("-inf"))):
            faults.append(f"{where} is not finite")

    walk(dump, "dump")
    for o in dump.get("objects", []):
        if "Rigidbody" not in o.get("components", []):
            continue
        x, y = o.get("x"), o.get("y")
        if isinstance(x, (int, float)) and isinstance(y, (int, float)) and (
                abs(x) > WORLD_LIMIT or abs(y) > WORLD_LIMIT):
            faults.append(f"body {o.get('path')} at ({x}, {y}) is outside the world's bounds")
    return faults[:10]


@dataclass
class Outcome:
    """One run of the game: frames it ran, why it failed (None: it passed), its output."""
    frames: int
    reason: Optional[str]
    stderr: str = ""
    state: Optional[dict] = None


class Runner:
    def __init__(self, args):
        self.game = str(Path(args.game).resolve())
        self.out = Path(args.out).resolve()
        self.out.mkdir(parents=True, exist_ok=True)
        self.work = Path(tempfile.mkdtemp(prefix="ragyard_soak_"))
        self.run_seconds = args.run_seconds
        self.rounds = max(1, args.rounds)
        self.timeout = args.timeout
        self.keep = args.keep
        self.env = dict(os.environ)
        self.env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
        self.env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        self.env["SDL_AUDIODRIVER"] = "dummy"
        self.env["SDL_VIDEODRIVER"] = "dummy"

    def scenes(self):
        r = subprocess.run([self.game, "--list-scenes"], capture_output=True, text=True,
                           env=self.env, timeout=60)
        if r.returncode != 0:
            sys.exit(f"soak: {self.game} --list-scenes failed: {r.stderr.strip()}")
        return [int(line) for line in r.stdout.split() if line.strip().isdigit()]

    def play(self, scene, seed, replay, dump, tag):
        """Runs the game once and checks what it left."""
        # A fresh store each time: what one round saved must not change the next.
        data = self.work / f"data-{tag}"
        shutil.rmtree(data, ignore_errors=True)
        data.mkdir()
        cmd = [self.game, "--headless", "--scene", str(scene), "--seed", str(seed),
               "--data-dir", str(data), "--dump-state", str(dump)]
        if replay:
            cmd += ["--replay", str(replay)]
        else:
            cmd += ["--frames", "2"]
        try:
            r = subprocess.run(cmd, capture_output=True, text=True, errors="replace",
                               env=self.env, timeout=self.timeout)
        except subprocess.TimeoutExpired:
            return Outcome(0, f"no exit within {self.timeout} s (hang)")
        err = r.stderr
        frames = 0
        state = None
        if dump.exists():
            try:
                state = json.loads(dump.read_text(), parse_constant=lambda c: float(c))
                frames = int(state.get("frame") or 0)
            except (ValueError, OSError) as e:
                return Outcome(frames, f"unreadable state dump: {e}", err)
        for mark in SANITIZER_MARKS:
            if mark in err:
                return Outcome(frames, f"sanitizer report ({mark})", err)
        if r.returncode != 0:
            how = f"signal {-r.returncode}" if r.returncode < 0 else f"exit {r.returncode}"
            return Outcome(frames, how, err)
        if state is None:
            return Outcome(frames, "no state dump written", err)
        faults = find_faults(state)
        if faults:
            return Outcome(frames, "; ".join(faults), err)
        return Outcome(frames, None, err, state)

    def make_args(self):
        """What `make soak` needs to run this same game again."""
        try:
            rel = Path(self.game).relative_to(Path.cwd())
        except ValueError:
            rel = Path(self.game)
        parts = rel.parts
        if len(parts) == 4 and parts[0] == "build" and parts[2:] == ("app", "ragyard"):
            return "" if parts[1] == "release" else f"PRESET={parts[1]} "
        return f"SOAK_GAME={rel} "

    def replay_path(self, scene, seed):
        return self.out / f"scene{scene}-seed{seed}.replay"

    def one(self, scene, seed, use_kept=False):
        """One soak run; returns (frames, failure dict or None)."""
        tag = f"{scene}-{seed}"
        kept = self.replay_path(scene, seed)
        dump = self.work / f"{tag}.json"
        total = 0
        if use_kept and kept.exists():
            res = self.play(scene, seed, kept, dump, tag)
            return res.frames, self.failure(scene, seed, kept, res)
        rng = random.Random(f"ragyard-soak:{scene}:{seed}")
        res = self.play(scene, seed, None, dump, tag)
        total += res.frames
        if res.reason:
            kept.write_text(f"# scene {scene} seed {seed}: fails before any input\n"
                            f"{2 / FPS:.4f} quit\n")
            return total, self.failure(scene, seed, kept, res)
        state = res.state
        scr = self.script(rng, state)
        controls = control_rects(state)
        for k in range(self.rounds):
            gen_round(scr, self.run_seconds / self.rounds, controls,
                      object_rects(state, scr.w, scr.h))
            last = k == self.rounds - 1
            text = self.text(scr, scene, seed)
            path = kept if last else self.work / f"{tag}-round{k}.replay"
            path.write_text(text)
            dump.unlink(missing_ok=True)
            res = self.play(scene, seed, path, dump, tag)
            total += res.frames
            if res.reason:
                if not last:
                    kept.write_text(text)
                return total, self.failure(scene, seed, kept, res)
            state = res.state
            controls = sorted(set(controls) | set(control_rects(state)))
        if not self.keep:
            kept.unlink(missing_ok=True)
        return total, None

    @staticmethod
    def script(rng, state):
        screen = state.get("screen") or {}
        return Script(rng, int(screen.get("w") or 1280), int(screen.get("h") or 720))

    @staticmethod
    def text(scr, scene, seed):
        """The replay so far, with everything let go and a quit at the end."""
        s = copy.deepcopy(scr)
        s.finish()
        head = (f"# soak replay: scene {scene}, seed {seed}\n"
                f"#   ragyard --headless --scene {scene} --seed {seed} --replay THIS_FILE\n")
        return head + "\n".join(s.lines) + f"\n{s.t + 0.5:.4f} quit\n"

    def failure(self, scene, seed, kept, res):
        if not res.reason:
            return None
        log = kept.with_suffix(".log")
        log.write_text(res.stderr)
        return {"scene": scene, "seed": seed, "reason": res.reason, "replay": kept, "log": log}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", required=True, help="the ragyard executable")
    ap.add_argument("--seconds", type=float, default=60, help="total soak time (wall clock)")
    ap.add_argument("--seed", type=int, help="one run with this seed (needs --scene)")
    ap.add_argument("--scene", type=int, help="only this scene")
    ap.add_argument("--run-seconds", type=float, default=12, help="input time of one run")
    ap.add_argument("--rounds", type=int, default=2, help="rounds of a run (controls refreshed)")
    ap.add_argument("--jobs", type=int, default=2, help="runs at the same time")
    ap.add_argument("--timeout", type=float, default=120, help="seconds before a run is a hang")
    ap.add_argument("--out", default="build/soak", help="where failing replays are kept")
    ap.add_argument("--keep", action="store_true", help="keep the replays of passing runs too")
    ap.add_argument("--first", action="store_true", help="stop at the first failure")
    args = ap.parse_args()
    runner = Runner(args)

    if args.seed is not None:
        if args.scene is None:
            sys.exit("soak: --seed needs --scene")
        jobs = [(args.scene, args.seed)]
    else:
        jobs = None
    scenes = [args.scene] if args.scene is not None else runner.scenes()
    if not scenes:
        sys.exit("soak: the game lists no scenes")

    runs = frames = 0
    failures = []

    def report(scene, seed, f, n):
        nonlocal runs, frames
        runs += 1
        frames += n
        if f:
            failures.append(f)
            print(f"soak: FAIL scene {scene} seed {seed}: {f['reason']}", flush=True)
            print(f"  replay kept: {f['replay']}  (stderr: {f['log']})", flush=True)
            print(f"  again: make soak {runner.make_args()}SEED={seed} SCENE={scene}", flush=True)

    if jobs:
        scene, seed = jobs[0]
        n, f = runner.one(scene, seed, use_kept=True)
        report(scene, seed, f, n)
    else:
        base = int(os.environ.get("SOAK_BASE_SEED") or time.time_ns() % 1_000_000_000)
        deadline = time.monotonic() + args.seconds
        with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            pending = []
            i = 0
            # Every scene at least once, then round robin until the time is up.
            while (i < len(scenes) or time.monotonic() < deadline) and not (
                    args.first and failures):
                while len(pending) < max(1, args.jobs) and (
                        i < len(scenes) or time.monotonic() < deadline):
                    scene, seed = scenes[i % len(scenes)], base + i
                    pending.append((scene, seed, pool.submit(runner.one, scene, seed)))
                    i += 1
                done = [p for p in pending if p[2].done()]
                if not done:
                    time.sleep(0.02)
                    continue
                for p in done:
                    pending.remove(p)
                    n, f = p[2].result()
                    report(p[0], p[1], f, n)
            for scene, seed, fut in pending:
                n, f = fut.result()
                if not (args.first and failures):
                    report(scene, seed, f, n)

    shutil.rmtree(runner.work, ignore_errors=True)
    print(f"soak: {runs} runs, {frames} frames, {len(failures)} failures", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
