/*
 * Builds the sandbox HUD around one SideMenu_Controller: the side bar with pages of draggable
 * icons and their tabs, the row of tool buttons, the pause, settings and scenes pages, and the
 * floating hint. The controller and a side_bar_view are created first, and widgets are registered
 * with them as they are built. Input goes from a widget through a weak reference to a controller
 * method, with the page or icon index bound in where one is needed. Page numbers index several
 * tables as well as items_Contents, and icon numbers stand for template numbers, so those orders
 * must agree.
 */
#include "content/side_bar.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/capture_ui.h"
#include "content/overlay_orders.h"
#include "content/scenes_page.h"
#include "content/settings_page.h"
#include "content/ui_icons.h"
#include "engine/core/weak_bind.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "progress/Settings_Page.h"
#include "props/livings_controller.h"
#include "props/props_controller.h"
#include "sandbox/LineDrawer.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/cam_controll.h"
#include "sandbox/item_card.h"
#include "sandbox/side_bar_view.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
using Menu = engine::Ref<SideMenu_Controller>;
namespace ui = engine::ui;

const Color kPlate{0.13f, 0.13f, 0.17f, 0.88f};
const Color kCard{0.22f, 0.24f, 0.31f, 1.0f};
const Color kBar{0.08f, 0.08f, 0.11f, 0.82f};

// Page order is fixed: the facing of page 0 also drives part of page 6.
enum Page { kLivings = 0, kExplosives, kSwords, kGuns, kMisc, kMachinery, kClothes, kPages };

// Indexed by Page and also used in object names, as in Page_Guns and Tab_Guns. A missing entry
// would leave a null pointer at the end, from which no std::string can be built.
const char* const kPageTitles[kPages] = {"Livings",       "Explosives", "Swords", "Guns",
                                         "Miscellaneous", "Machinery",  "Clothes"};
// Indexed by Page like the titles, so a new page needs an entry at the same position in both.
const char* const kTabPictures[kPages] = {"tab_livings", "icon_bomb_0", "icon_long_sword",
                                          "icon_rifle",  "tab_misc",    "icon_motor_cart",
                                          "icon_helmet"};

// An icon's position in its list is the index sent to the drag handlers, so the entry carries no
// number of its own.
struct IconDef {
  const char* name;     // shown under the picture
  const char* picture;  // ui_icon name
  bool locked;          // a living behind a lock card, opened by the shop
};

// Icons by page, in template order. A page lists only the kinds whose templates exist.
const std::vector<IconDef>& page_icons(int page) {
  // The lists are static because the function returns a reference; a plain local would be gone on
  // return. They are built on the first call and shared by later ones.
  static const std::vector<IconDef> livings = {{"Human", "icon_human", false},
                                               {"Footless", "icon_footless", false},
                                               {"Heavy", "icon_heavy", true},
                                               {"Small", "icon_small", true}};
  // Breakables and clothing, in the order of their templates.
  static const std::vector<IconDef> misc = {
      {"Crate", "icon_crate", false},   {"Ball", "icon_ball", false},
      {"Bottle", "icon_bottle", false}, {"Wood Crate", "icon_wood_crate", false},
      {"TV", "icon_tv", false},         {"Glass Pane", "icon_glass_pane", false}};
  // With templates for all eleven this is the tallest page: six rows, 40 + 6 * 114 = 724 units,
  // against the 540 the list is created with, so it has to scroll.
  static const std::vector<IconDef> clothes = {
      {"Helmet", "icon_helmet", false},   {"Cap", "icon_cap", false},
      {"Beard", "icon_beard", false},     {"Mask", "icon_mask", false},
      {"Vest", "icon_vest", false},       {"Armour Vest", "icon_armour_vest", false},
      {"Costume", "icon_costume", false}, {"T-Shirt", "icon_t_shirt", false},
      {"Jeans", "icon_jeans", false},     {"Leg Armour", "icon_armour_pants", false},
      {"Boots", "icon_boots", false}};
  static const std::vector<IconDef> explosives = {{"Dynamite", "icon_bomb_0", false},
                                                  {"Bomb", "icon_bomb_1", false},
                                                  {"TNT", "icon_bomb_2", false},
                                                  {"Mega Bomb", "icon_bomb_3", false},
                                                  {"Atomic", "icon_atomic_bomb", false}};
  static const std::vector<IconDef> swords = {{"Knife", "icon_knife", false},
                                              {"Long Sword", "icon_long_sword", false},
                                              {"Axe", "icon_axe", false}};
  static const std::vector<IconDef> guns = {{"Pistol", "icon_pistol", false},
                                            {"Rifle", "icon_rifle", false},
                                            {"Shotgun", "icon_shotgun", false}};
  static const std::vector<IconDef> machinery = {{"Trolley", "icon_trolley", false},
                                                 {"Motor Cart", "icon_motor_cart", false},
                                                 {"Propeller", "icon_propeller", false},
                                                 {"Thruster", "icon_thruster", false}};
  static const std::vector<IconDef> none;
  if (page == kLivings) return livings;
  if (page == kExplosives) return explosives;
  if (page == kSwords) return swords;
  if (page == kGuns) return guns;
  if (page == kMisc) return misc;
  if (page == kMachinery) return machinery;
  if (page == kClothes) return clothes;
  // A number outside Page gets the empty list, which gives a count of 0.
  return none;
}

// Sizes are read while the bar is being built, so the templates must be in place before that; ones
// added later get no icon. parts.props is dereferenced for the livings page too.
std::size_t template_count(const SideBarParts& parts, int page) {
  const props_controller& p = *parts.props;
  switch (page) {
    case kLivings:
      return parts.livings->Livings_Templates.size();
    case kExplosives:
      return p.Bombs_Templates.size();
    case kSwords:
      return p.Swords_Templates.size();
    case kGuns:
      return p.Guns_Templates.size();
    case kMisc:
      return p.Misc_Templates.size();
    case kMachinery:
      return p.Machinery_Templates.size();
    // Clothes share the default, so a page added to the enum without a case here would be measured
    // by the clothes templates.
    default:
      return p.Clothes_Templates.size();
  }
}

// Begin-drag handler of an icon on a page.
std::function<void(int)> begin_drag_for(const Menu& m, int page) {
  using Fn = void (SideMenu_Controller::*)(int);
  // In Page order. A handler with another signature would fail to compile, but two swapped entries
  // would not, and icons would then start the wrong kind of drag.
  static const Fn fns[kPages] = {
      &SideMenu_Controller::Drag_To_Scene_Living, &SideMenu_Controller::BeginDrag_New_Explosive,
      &SideMenu_Controller::BeginDrag_New_Sword,  &SideMenu_Controller::BeginDrag_New_Gun,
      &SideMenu_Controller::BeginDrag_New_Misc,   &SideMenu_Controller::BeginDrag_New_Machinery,
      &SideMenu_Controller::BeginDrag_New_Clothe};
  Fn fn = fns[page];
  // The bound function still waits for the template index, which the icon supplies when a drag
  // starts.
  return engine::bind_weak(m, fn);
}

// Puts a label along the bottom of parent. The width is read from parent's Rect once, so parent
// must already have its Rect and its size.
engine::ui::Label& add_caption(engine::Scene& scene, engine::Object& parent,
                               const std::string& text, float height, float font) {
  engine::Object& obj =
      ui::create_control(scene, &parent,
                         {.name = "Caption",
                          .anchor = {0.5f, 0.0f},
                          .pivot = {0.5f, 0.0f},
                          .offset = {0.0f, 4.0f},
                          .size = {parent.get_component<engine::ui::Rect>()->size.x, height}});
  // Lets the pointer through to the card below, which carries the drag handlers and the hint.
  obj.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& label = obj.add_component<engine::ui::Label>();
  label.text = text;
  label.font_size = font;
  label.color = {0.92f, 0.92f, 0.95f, 1.0f};
  return label;
}

// A square button on a dark plate with a picture and a label for the resting pointer.
engine::ui::Button& icon_button(engine::Scene& scene, engine::Object& parent, side_bar_view& view,
                                const std::string& name, const std::string& picture, Vec2 anchor,
                                Vec2 pivot, Vec2 offset, float side, const std::string& hint,
                                engine::ui::Image** picture_out = nullptr) {
  // The click action is left to the caller, which binds it to the returned button.
  auto& btn = ui::create_button(
      scene, parent,
      {.name = name, .anchor = anchor, .pivot = pivot, .offset = offset, .size = {side, side}},
      {.color = kPlate});
  // The margin grows with the button: 0.16 * 70 = 11.2 units on a large one, about 7 on a 44 unit
  // tab.
  auto& pic =
      ui::create_image(scene, btn.object(), ui::filling(btn.object(), "Picture", side * 0.16f),
                       {.texture = ui_icon(picture)});
  // For callers that need the picture after the build, as two buttons of the top row do; the
  // others leave picture_out null.
  if (picture_out) *picture_out = &pic;
  view.add_hint(btn.object(), hint);
  return btn;
}

void bind(engine::ui::Button& b, std::function<void()> fn) {
  b.add_listener(std::move(fn));
}

}  // namespace

// Canvas, controllers, props and livings are dereferenced during the build and must be set; music,
// drawer and cam are just passed on. The returned menu belongs to the scene object created for it,
// so the caller must not delete it.
SideMenu_Controller& build_side_bar(engine::Scene& scene, const SideBarParts& parts) {
  engine::Object& canvas = *parts.canvas;
  auto& menu = scene.create_object("SideMenu_Controller", parts.controllers)
                   .add_component<SideMenu_Controller>();
  auto& view =
      scene.create_object("side_bar_view", parts.controllers).add_component<side_bar_view>();
  // Handlers capture this reference by value, because they run long after this function has
  // returned and the menu may be gone by then.
  Menu m(&menu);
  view.menu = &menu;
  menu.music = parts.music;
  menu.livingsController = parts.livings;
  menu.propsController = parts.props;
  menu.line_Controll = parts.drawer;
  menu.cam = parts.cam;
  // For fingers: larger tabs in one row that scrolls sideways, larger buttons below.
  const bool touch = engine::ui::current_touch_layout();
  // kTab is the side of a tab, kCorner that of the flip and close buttons. The list's offset and
  // margin below are fixed numbers that fit these sizes, so they have to change together.
  const float kTab = touch ? 70.0f : 44.0f, kCorner = touch ? 70.0f : 64.0f;

  // ---- side bar ----------------------------------------------------------------------
  engine::Object& side = ui::create_control(scene, &canvas,
                                            {.name = "MenuSide",
                                             .anchor = {0.0f, 1.0f},
                                             .pivot = {0.0f, 1.0f},
                                             .offset = {8.0f, -8.0f},
                                             .size = {252.0f, 704.0f}});
  side.add_component<engine::ui::Panel>().color = kBar;
  // Top to bottom of the screen, or of its safe area on a phone, 8 units clear of each end.
  auto* side_rect = side.get_component<engine::ui::Rect>();
  side_rect->fill_height = true;
  // Of the 16 units, 8 lie above the bar through its offset and 8 remain below it.
  side_rect->height_margin = 16.0f;
  auto& side_events = side.add_component<engine::ui::EventTrigger>();
  // The controller is told when the pointer enters and leaves the bar; m is tested because the
  // trigger can outlive it.
  side_events.pointer_enter = [m](const engine::ui::PointerEvent&) {
    if (m) m->Mouse_enter();
  };
  side_events.pointer_exit = [m](const engine::ui::PointerEvent&) {
    if (m) m->Mouse_Exit();
  };
  menu.MenuSide = &side;

  // On touch the list begins right under the tab row, at 8 + 70 + 8 = 86. With the mouse it begins
  // at 78, 24 units below tabs that end at 10 + 44 = 54.
  engine::Object& scroll_obj = ui::create_control(scene, &side,
                                                  {.name = "items_Scroll",
                                                   .anchor = {0.5f, 1.0f},
                                                   .pivot = {0.5f, 1.0f},
                                                   .offset = {0.0f, touch ? -86.0f : -78.0f},
                                                   .size = {236.0f, 540.0f}});
  auto& scroll = scroll_obj.add_component<engine::ui::ScrollView>();
  menu.items_Scroll = &scroll;
  // The list runs down to the bottom row of tabs, however tall the bar is.
  auto* scroll_rect = scroll_obj.get_component<engine::ui::Rect>();
  scroll_rect->fill_height = true;
  // On touch 176 is the 86 above the list plus 90 below it, where the corner buttons reach up to
  // 12 + 70 = 82. With the mouse 164 leaves 86 below, against 12 + 64 = 76. A bar 704 tall thus
  // gives a mouse list of 540.
  scroll_rect->height_margin = touch ? 176.0f : 164.0f;

  // Stays null in the mouse layout; later code takes that to mean that tabs go straight onto the
  // bar.
  engine::Object* tab_row = nullptr;
  if (touch) {
    engine::Object& row_view = ui::create_control(scene, &side,
                                                  {.name = "Tabs_Scroll",
                                                   .anchor = {0.5f, 1.0f},
                                                   .pivot = {0.5f, 1.0f},
                                                   .offset = {0.0f, -8.0f},
                                                   .size = {236.0f, kTab}});
    auto& row_scroll = row_view.add_component<engine::ui::ScrollView>();
    row_scroll.horizontal = true;
    row_scroll.vertical = false;
    // Starts as wide as the view and gets its real width after the page loop, when the number of
    // tabs is known.
    tab_row = &ui::create_control(
        scene, &row_view,
        {.name = "Tabs", .anchor = {0.0f, 1.0f}, .pivot = {0.0f, 1.0f}, .size = {236.0f, kTab}});
  }
  // A touch tab of 70 plus a gap of 8. Mouse tabs use a step of their own, 48.5.
  constexpr float kTabStep = 78.0f;

  // Cards of 106 at a step of 114 leave 8 units between rows. The columns at -57 and 57 are the
  // same 114 apart, so a new step means new column offsets too. kTitle is the strip kept above the
  // first row.
  constexpr float kIcon = 106.0f, kStep = 114.0f, kTitle = 40.0f;
  // Counts the tabs made, not the pages passed, so a page without icons leaves no hole in the row.
  int tabs = 0;
  int first_page = -1;
  for (int page = 0; page < kPages; ++page) {
    const auto& defs = page_icons(page);
    // The shorter list wins: an icon past the templates would send an index that has no template,
    // and a template past the icons has no name or picture to show.
    const std::size_t count = std::min(defs.size(), template_count(parts, page));
    // Rounds up for an odd icon: five icons give (5 + 1) / 2 = 3 rows and a page 40 + 3 * 114 =
    // 382 tall.
    const int rows = static_cast<int>((count + 1) / 2);
    engine::Object& page_obj =
        ui::create_control(scene, &side,
                           {.name = std::string("Page_") + kPageTitles[page],
                            .anchor = {0.5f, 1.0f},
                            .pivot = {0.5f, 1.0f},
                            .offset = {},
                            .size = {236.0f, kTitle + kStep * static_cast<float>(rows)}});
    page_obj.get_component<engine::ui::Rect>()->raycast_target = false;
    // Runs for empty pages too, ahead of the continue below, so that an index into items_Contents
    // is a page number. Leaving one out would shift the pages after it.
    menu.items_Contents.emplace_back(page_obj.get_component<engine::ui::Rect>());
    // Child 0: the title, left out of mirroring.
    engine::Object& title = ui::create_control(scene, &page_obj,
                                               {.name = "Title",
                                                .anchor = {0.5f, 1.0f},
                                                .pivot = {0.5f, 1.0f},
                                                .offset = {0.0f, -4.0f},
                                                .size = {236.0f, 32.0f}});
    title.get_component<engine::ui::Rect>()->raycast_target = false;
    auto& title_label = title.add_component<engine::ui::Label>();
    title_label.text = kPageTitles[page];
    title_label.font_size = 24.0f;
    title_label.color = {1.0f, 0.85f, 0.4f, 1.0f};

    // Made once per page and copied into the drag handler of each unlocked icon.
    auto begin = begin_drag_for(m, page);
    for (std::size_t i = 0; i < count; ++i) {
      const IconDef& d = defs[i];
      // Fills left to right, then downwards: icon 3 gets row 1, column 1, which is x = 57 and y =
      // -40 - 114 = -154.
      const int row = static_cast<int>(i / 2), col = static_cast<int>(i % 2);
      engine::Object& icon = ui::create_control(
          scene, &page_obj,
          {.name = d.name,
           .anchor = {0.5f, 1.0f},
           .pivot = {0.5f, 1.0f},
           .offset = {col == 0 ? -57.0f : 57.0f, -kTitle - kStep * static_cast<float>(row)},
           .size = {kIcon, kIcon}});
      icon.add_component<engine::ui::Image>().color = kCard;
      auto& pic = ui::create_image(scene, icon, ui::filling(icon, "Picture", 14.0f),
                                   {.texture = ui_icon(d.picture)});
      // Raised by 8 units to make room for the caption at the bottom of the card.
      pic.object().get_component<engine::ui::Rect>()->offset = {0.0f, 8.0f};
      // The view gets both textures at once, the plain and the mirrored one, along with the image
      // that shows them.
      view.add_facing(icon, pic, ui_icon(d.picture), mirrored_icon(d.picture));
      add_caption(scene, icon, d.name, 20.0f, 16.0f);
      const int index = static_cast<int>(i);
      if (d.locked) {
        auto& card = icon.add_component<item_card>();
        // The same number as the template's: Heavy is 2 and Small is 3. It is stored on the card,
        // since a locked icon gets no drag handler here to hold it.
        card.living_index = index;
        engine::Object& lock = ui::create_control(scene, &icon,
                                                  {.name = "Locked_img",
                                                   .anchor = {0.5f, 0.5f},
                                                   .pivot = {0.5f, 0.5f},
                                                   .offset = {},
                                                   .size = {kIcon, kIcon}});
        // The cover is as large as the card. If it took the pointer, the hint registered on the
        // icon beneath would not be reached.
        lock.get_component<engine::ui::Rect>()->raycast_target = false;
        lock.add_component<engine::ui::Image>().color = {0.04f, 0.04f, 0.06f, 0.62f};
        ui::create_image(scene, lock, ui::filling(lock, "Picture", 28.0f),
                         {.texture = ui_icon("icon_lock")});
        card.Locked_img = &lock;
        menu.lockable_Living_Items.emplace_back(&card);
        view.add_hint(icon, std::string(d.name) + ": locked, open it in the shop");
        // Skips the drag handlers and the ordinary hint, which are for unlocked icons.
        continue;
      }
      auto& events = icon.add_component<engine::ui::EventTrigger>();
      // begin already holds the page's method and the weak reference; the icon adds its own index.
      events.begin_drag = [begin, index](const engine::ui::PointerEvent&) { begin(index); };
      // Livings are let go through a method of their own, so the page decides which of the two
      // ends the drag. It must match the begin handler chosen for that page.
      if (page == kLivings)
        events.end_drag = [m](const engine::ui::PointerEvent&) {
          if (m) m->Drag_Living_Release();
        };
      else
        events.end_drag = [m](const engine::ui::PointerEvent&) {
          if (m) m->EndDrag_Prop_Release();
        };
      view.add_hint(icon, std::string("Drag ") + d.name + " into the scene");
    }

    // An empty page keeps its place in items_Contents but gets no tab and cannot become the first
    // page.
    if (count == 0) {
      page_obj.set_active(false);
      continue;
    }
    // The first page with icons moves into the scroll view and is shown from the start. The others
    // stay children of the bar, inactive.
    if (first_page < 0) {
      first_page = page;
      page_obj.set_parent(&scroll_obj, false);
    } else {
      page_obj.set_active(false);
    }
    // A page with icons has a tab.
    // Five tabs fill the top row; further ones sit in the bottom row between the flip and
    // close buttons, so the tabs already there keep their places.
    constexpr int kTopTabs = 5;
    // Seven mouse tabs split into five on top, at 10, 58.5, 107, 155.5 and 204, the last ending at
    // 248 of the bar's 252, and two below at 82 and 130.5. The seventh ends at 174.5 and the close
    // button begins at 252 - 76 = 176, so an eighth would lie on that button.
    const bool top_row = touch || tabs < kTopTabs;
    const float tab_x = touch     ? kTabStep * static_cast<float>(tabs)
                        : top_row ? 10.0f + 48.5f * static_cast<float>(tabs)
                                  : 82.0f + 48.5f * static_cast<float>(tabs - kTopTabs);
    const Vec2 tab_corner = top_row ? Vec2{0.0f, 1.0f} : Vec2{0.0f, 0.0f};
    // At 22 a tab of 44 has its middle at 44, level with the corner buttons, which are 64 tall and
    // start at 12.
    const float tab_y = touch ? 0.0f : top_row ? -10.0f : 22.0f;
    auto& tab =
        icon_button(scene, tab_row ? *tab_row : side, view, std::string("Tab_") + kPageTitles[page],
                    kTabPictures[page][0] ? kTabPictures[page] : "icon_crate", tab_corner,
                    tab_corner, {tab_x, tab_y}, kTab, kPageTitles[page]);
    // The page number is captured, not the tab's position, as the two differ once an empty page
    // has been passed over.
    bind(tab, [m, page] {
      if (m) m->Item_Page_Switch(page);
    });
    view.add_tab(tab, page);
    ++tabs;
  }
  // Falls back to 0 when no page has icons, which keeps it a valid page number.
  menu.selected = first_page < 0 ? 0 : first_page;
  // The last tab needs no gap after it: seven take 78 * 7 - 8 = 538. Three would take 226 and are
  // held at 236, the width of the view.
  if (tab_row)
    tab_row->get_component<engine::ui::Rect>()->size.x =
        std::max(236.0f, kTabStep * static_cast<float>(tabs) - (kTabStep - kTab));

  auto& flip = icon_button(scene, side, view, "Flip", "btn_flip", {0.0f, 0.0f}, {0.0f, 0.0f},
                           {12.0f, 12.0f}, kCorner, "Flip facing of new objects");
  bind(flip, [m] {
    if (m) m->Flip_Menu();
  });
  auto& close = icon_button(scene, side, view, "CloseSideBar", "btn_close", {1.0f, 0.0f},
                            {1.0f, 0.0f}, {-12.0f, 12.0f}, kCorner, "Hide the side bar");
  bind(close, [m] {
    if (m) m->Toggle_SideBar();
  });
  // A child of the canvas rather than of the bar, so it can be shown while the bar is hidden. It
  // starts inactive because the bar starts open.
  auto& open = icon_button(scene, canvas, view, "Items_Button", "btn_open", {0.0f, 0.5f},
                           {0.0f, 0.5f}, {8.0f, 0.0f}, 72.0f, "Show the side bar");
  bind(open, [m] {
    if (m) m->Toggle_SideBar();
  });
  open.object().set_active(false);
  menu.Items_Button = &open.object();

  // ---- top row, right to left from the tool button --------------------------------------
  struct TopDef {
    const char* name;
    const char* picture;
    const char* hint;
    void (SideMenu_Controller::*fn)();
  };
  // Listed from right to left, so the first entry stands next to the tool button. A new entry goes
  // at the end if the others are to keep their places.
  const TopDef top[] = {
      {"PauseButton", "btn_menu", "Pause menu", &SideMenu_Controller::Toggle_Pause_Menu},
      {"ClearAll", "btn_clear_all", "Clear everything", &SideMenu_Controller::Clear_Evrything},
      {"ClearLivings", "btn_clear_livings", "Clear livings", &SideMenu_Controller::Clear_Living},
      {"CameraMove", "btn_pan", "Camera panning on/off", &SideMenu_Controller::Toggle_Camera_Move},
      {"Slow", "btn_slow", "Slow motion", &SideMenu_Controller::Toggle_Speed_Low},
      {"StopPlay", "btn_pause", "Stop / play", &SideMenu_Controller::Speed_Stop_Game},
      {"Return", "btn_return", "Take back the last drop", &SideMenu_Controller::Return_},
  };
  // Closer together for fingers, so that the row fits beside the side bar on a small phone.
  const float kTopStep = touch ? 74.0f : 80.0f;
  // Offsets run leftwards from -126: the seventh button is at -126 - 6 * 80 = -606, or at -126 - 6
  // * 74 = -570 on touch.
  for (int i = 0; i < static_cast<int>(std::size(top)); ++i) {
    engine::ui::Image* pic = nullptr;
    auto& btn =
        icon_button(scene, canvas, view, top[i].name, top[i].picture, {1.0f, 1.0f}, {1.0f, 1.0f},
                    {-126.0f - kTopStep * static_cast<float>(i), -20.0f}, 70.0f, top[i].hint, &pic);
    auto fn = top[i].fn;
    bind(btn, engine::bind_weak(m, fn));
    // Matched by name: renaming StopPlay or CameraMove in the table would leave the controller
    // without that picture, and the compiler would not notice.
    if (std::string(top[i].name) == "StopPlay") menu.Speed_Pause_btn = pic;
    if (std::string(top[i].name) == "CameraMove") menu.Camera_Move_icon = pic;
  }
  // These buttons come from another builder and get just their hints here. Both pointers are
  // dereferenced, so both buttons must exist.
  const CaptureButtons capture = build_capture_icons(scene, canvas);
  view.add_hint(*capture.screenshot, "Screenshot");
  view.add_hint(*capture.clip, "Save the last 8 seconds");
  // Looked up once, so the controller has the two textures at hand for the StopPlay picture it was
  // given above.
  menu.pause_img = ui_icon("btn_pause");
  menu.play_img = ui_icon("btn_play");
  menu.camera_no_move_color = {1.0f, 0.35f, 0.35f, 0.55f};

  // ---- pause page ----------------------------------------------------------------------
  engine::Object& pause = ui::create_control(scene, &canvas,
                                             {.name = "Pause_Page",
                                              .anchor = {0.5f, 0.5f},
                                              .pivot = {0.5f, 0.5f},
                                              .offset = {},
                                              .size = {1280.0f, 720.0f}});
  pause.get_component<engine::ui::Rect>()->fill_parent = true;
  auto& pause_rect = *pause.get_component<engine::ui::Rect>();
  pause_rect.sorting_order = kPageOrder;
  pause.add_component<engine::ui::Panel>().color = {0.0f, 0.0f, 0.0f, 0.55f};
  engine::Object& box = ui::create_control(scene, &pause,
                                           {.name = "PauseBox",
                                            .anchor = {0.5f, 0.5f},
                                            .pivot = {0.5f, 0.5f},
                                            .offset = {},
                                            .size = {440.0f, 420.0f}});
  box.add_component<engine::ui::Panel>().color = {0.12f, 0.12f, 0.16f, 0.97f};
  engine::Object& heading = ui::create_control(scene, &box,
                                               {.name = "Heading",
                                                .anchor = {0.5f, 1.0f},
                                                .pivot = {0.5f, 1.0f},
                                                .offset = {0.0f, -24.0f},
                                                .size = {440.0f, 60.0f}});
  heading.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& heading_label = heading.add_component<engine::ui::Label>();
  heading_label.text = "Paused";
  heading_label.font_size = 44.0f;
  heading_label.color = {1.0f, 0.85f, 0.4f, 1.0f};
  struct PauseDef {
    const char* name;
    const char* text;
    Color color;
    void (SideMenu_Controller::*fn)();
  };
  // Resume calls the same toggle as PauseButton in the top row, so opening and closing the page
  // share one path.
  const PauseDef pause_btns[] = {
      {"Resume", "Resume", {0.3f, 0.62f, 0.36f, 1.0f}, &SideMenu_Controller::Toggle_Pause_Menu},
      {"Exit", "Exit to menu", {0.75f, 0.28f, 0.26f, 1.0f}, &SideMenu_Controller::Exit},
  };
  // The buttons hang at -110 and -200, and Settings takes the next step at -290. A third entry in
  // the table needs a larger bound here and a new place for Settings, or the two would overlap.
  for (int i = 0; i < 2; ++i) {
    auto& btn = ui::create_button(scene, box,
                                  {.name = pause_btns[i].name,
                                   .anchor = {0.5f, 1.0f},
                                   .pivot = {0.5f, 1.0f},
                                   .offset = {0.0f, -110.0f - 90.0f * static_cast<float>(i)},
                                   .size = {320.0f, 70.0f}},
                                  {.color = pause_btns[i].color});
    ui::create_label(scene, btn.object(), ui::filling(btn.object(), "Text"),
                     {.text = pause_btns[i].text, .font_size = 30.0f});
    auto fn = pause_btns[i].fn;
    bind(btn, engine::bind_weak(m, fn));
  }
  // A child of the canvas beside the pause page, not inside it, so its visibility does not depend
  // on that page's.
  engine::Ref<Settings_Page> settings(&build_settings_page(scene, canvas));
  auto& settings_btn = ui::create_button(scene, box,
                                         {.name = "Settings",
                                          .anchor = {0.5f, 1.0f},
                                          .pivot = {0.5f, 1.0f},
                                          .offset = {0.0f, -290.0f},
                                          .size = {320.0f, 70.0f}},
                                         {.color = {0.5f, 0.54f, 0.68f, 1.0f}});
  ui::create_label(scene, settings_btn.object(), ui::filling(settings_btn.object(), "Text"),
                   {.text = "Settings", .font_size = 30.0f});
  // Opens over the pause page without closing it, so the player is back there once the settings
  // are closed.
  bind(settings_btn, [settings] {
    if (Settings_Page* p = settings.get()) p->Open();
  });
  pause.set_active(false);
  menu.Pause_Page = &pause;

  // The scenes page brings its own controller and opening button, so nothing has to be kept from
  // the call.
  build_scenes_page(scene, canvas, *parts.controllers);

  // ---- control labels --------------------------------------------------------------------
  engine::Object& hint = ui::create_control(scene, &canvas,
                                            {.name = "Hint",
                                             .anchor = {0.0f, 0.0f},
                                             .pivot = {0.5f, 0.5f},
                                             .offset = {},
                                             .size = {200.0f, 36.0f}});
  auto& hint_rect = *hint.get_component<engine::ui::Rect>();
  // The hint may come to lie under the pointer. If it took the pointer, the control it describes
  // would lose it.
  hint_rect.raycast_target = false;
  hint_rect.sorting_order = kTooltipOrder;
  hint.add_component<engine::ui::Image>().color = {0.02f, 0.02f, 0.03f, 0.9f};
  engine::Object& hint_text = ui::create_control(scene, &hint,
                                                 {.name = "Text",
                                                  .anchor = {0.0f, 0.0f},
                                                  .pivot = {0.0f, 0.0f},
                                                  .offset = {},
                                                  .size = {200.0f, 36.0f}});
  hint_text.get_component<engine::ui::Rect>()->raycast_target = false;
  auto& hint_label = hint_text.add_component<engine::ui::Label>();
  hint_label.font_size = 19.0f;
  hint_label.color = {1.0f, 1.0f, 1.0f, 1.0f};
  // Ties the text to the box, so that a change of the box's size carries the text area along.
  hint_text.get_component<engine::ui::Rect>()->fill_parent = true;
  hint.set_active(false);
  // These two are assigned after the add_hint calls above, so add_hint cannot count on them while
  // the bar is being built.
  view.hint_box = &hint_rect;
  view.hint_label = &hint_label;
  return menu;
}

}  // namespace content
