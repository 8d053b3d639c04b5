// What a finger needs of a screen, read from the game's state dump: every shown control that
// takes a tap (a button or a control with pointer callbacks) is at least 44x44 CSS px, none
// lies in the safe-area insets, and no two overlap. Controls in a scrolling list count as far
// as the list shows them; controls under a page that covers the screen do not count.
'use strict';

const kFinger = 44;

const tappableKinds = new Set(['ui::Button', 'ui::EventTrigger']);

function rectOf(o) {
  const r = o.control.screen_rect;
  return { x: r.x, y: r.y, w: r.w, h: r.h };
}

function intersect(a, b) {
  const x = Math.max(a.x, b.x);
  const y = Math.max(a.y, b.y);
  const w = Math.min(a.x + a.w, b.x + b.w) - x;
  const h = Math.min(a.y + a.h, b.y + b.h) - y;
  return w > 0 && h > 0 ? { x, y, w, h } : null;
}

// The shown tappable controls, each with its rectangle as drawn and as far as the scrolling
// lists around it let it be seen (null when they hide it all).
function tappableControls(d) {
  const byPath = new Map(d.objects.map((o) => [o.path, o]));
  // Pages that cover the screen and take every press that reaches them.
  const screen = d.screen;
  const pages = d.objects.filter((o) => o.control && o.control.shown && o.control.interactable &&
    o.components.includes('ui::Panel') && o.control.screen_rect.w >= screen.w - 0.5 &&
    o.control.screen_rect.h >= screen.h - 0.5);
  const under = (o) => pages.some((p) => p.control.draw_order > o.control.draw_order &&
    !o.path.startsWith(`${p.path}/`));
  const out = [];
  for (const o of d.objects) {
    if (!o.control || !o.control.shown || !o.control.interactable) continue;
    if (!o.components.some((c) => tappableKinds.has(c))) continue;
    if (under(o)) continue;  // a finger cannot reach it
    let seen = rectOf(o);
    for (let p = o.path; seen && p.includes('/');) {
      p = p.slice(0, p.lastIndexOf('/'));
      const parent = byPath.get(p);
      if (parent && parent.control && parent.components.includes('ui::ScrollView')) {
        seen = intersect(seen, rectOf(parent));
      }
    }
    out.push({ path: o.path, rect: rectOf(o), seen });
  }
  return out;
}

const fmt = (r) => `${r.w.toFixed(0)}x${r.h.toFixed(0)} at ${r.x.toFixed(0)},${r.y.toFixed(0)}`;

// The faults of one screen of `view` {w, h} CSS px with the safe-area `insets`.
function fingerFaults(d, view, insets) {
  const all = tappableControls(d);
  const shown = all.filter((c) => c.seen);
  const small = shown.filter((c) => c.rect.w < kFinger - 0.5 || c.rect.h < kFinger - 0.5)
    .map((c) => `${c.path} ${fmt(c.rect)}`);
  const inInsets = shown.filter((c) => {
    const r = c.seen;
    if (r.w >= view.w && r.h >= view.h) return false;  // what covers the screen may reach its edges
    return r.x < insets.left - 0.5 || r.x + r.w > view.w - insets.right + 0.5 ||
      r.y < insets.top - 0.5 || r.y + r.h > view.h - insets.bottom + 0.5;
  }).map((c) => `${c.path} ${fmt(c.seen)}`);
  const overlaps = [];
  for (let i = 0; i < shown.length; i++) {
    for (let j = i + 1; j < shown.length; j++) {
      const a = shown[i];
      const b = shown[j];
      // A control inside another (a card's button) is meant to lie on it.
      if (a.path.startsWith(`${b.path}/`) || b.path.startsWith(`${a.path}/`)) continue;
      // Covering the screen, a page's backdrop lies under everything on it.
      if ((a.seen.w >= view.w && a.seen.h >= view.h) || (b.seen.w >= view.w && b.seen.h >= view.h)) continue;
      const o = intersect(a.seen, b.seen);
      if (o && o.w > 0.5 && o.h > 0.5) overlaps.push(`${a.path} / ${b.path}`);
    }
  }
  return { count: shown.length, small, inInsets, overlaps };
}

module.exports = { kFinger, tappableControls, fingerFaults };
