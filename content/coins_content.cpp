/*
 * Builds the coin side of a play scene: the counter, first-run guide, reward page, shop page, shop
 * button and a pool of flying coins. Each controller component is created before the widgets it
 * drives, and the addresses of those widgets are then stored in its fields or in the side menu's.
 * Button handlers hold Ref copies and look them up at press time, so a press after a controller is
 * gone does nothing. Both pages and the flying coins are switched off once they are filled in. The
 * shop cards come from one list, whose order also fixes the unlock keys.
 */
#include "content/coins_content.h"

#include <string>

#include "content/menu_palette.h"
#include "content/overlay_orders.h"
#include "content/progress_art.h"
#include "content/ui_icons.h"
#include "engine/core/weak_bind.h"
#include "engine/ui/builder.h"
#include "engine/ui/ui.h"
#include "progress/animation_coins.h"
#include "progress/animation_coins_controll.h"
#include "progress/first_run_guide.h"
#include "progress/game_controller.h"
#include "progress/game_counter.h"
#include "progress/item_buy_card.h"
#include "progress/shop_page_controller.h"
#include "sandbox/SideMenu_Controller.h"
#include "sandbox/toast.h"

namespace content {

namespace ui = engine::ui;

namespace {

using engine::Color;
using engine::Vec2;
using palette::kCentre;
using palette::kGreen;
using palette::kGrey;

// Anchors run from 0 to 1 with y pointing up, so this is the middle of the top edge and a negative
// y offset moves down: a title at {0, -60} sits 60 units below that edge.
const Vec2 kTop{0.5f, 1.0f};
const Color kPanel{0.1f, 0.11f, 0.15f, 0.92f};
const Color kGold{0.92f, 0.68f, 0.16f, 1.0f};
const Color kWhite{1, 1, 1, 1};
// Twice the minimum of 5 handed to the flight controller below, so the pool can always supply that
// minimum. Keep it at or above that number.
constexpr int kFlyingCoins = 10;

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// may be kept. Add new livings at the end: one put between the two would move "Small" from index 1
// to 2, and its stored unlock key with it.
const std::vector<ShopLiving>& shop_livings() {
  static const std::vector<ShopLiving> livings = {
      {"Heavy", "icon_heavy", 10},
      {"Small", "icon_small", 15},
  };
  return livings;
}

// The order inside matters. The game controller comes first because the handlers capture it, and
// the coin flight comes last because it needs the counter's icon as its target. The menu is filled
// in on the way and is not ready for use until the call returns.
void add_coins_and_shop(engine::Scene& scene, engine::Object& canvas, engine::AudioSource* music,
                        SideMenu_Controller& menu) {
  engine::Object& root = scene.create_object("Coins");
  auto& gc = scene.create_object("game_controller", &root).add_component<game_controller>();
  gc.music = music;
  gc.coins_effect = engine::find_clip("coin");
  gc.click_effect = engine::find_clip("click");
  // Handlers copy this Ref, not the address of the local reference, because they run long after
  // this function has returned.
  engine::Ref<game_controller> gref(&gc);
  menu.controller = &gc;
  engine::Ref<SideMenu_Controller> mref(&menu);

  // Counter at the top, right of the side bar: coin, balance, a button for more coins and one for
  // the shop.
  // For fingers: a row lower, as the top row reaches further left, and with a larger "+".
  const bool touch = engine::ui::current_touch_layout();
  // With the pivot equal to the anchor, the offset places the top left corner. For a mouse the
  // counter spans x 272 to 468 and y -18 to -82; for touch, 272 to 508 and -110 to -190. The guide
  // and the shop button are placed to match these numbers, so move them together.
  engine::Object& counter = ui::create_control(scene, &canvas,
                                               {.name = "CoinCounter",
                                                .anchor = {0.0f, 1.0f},
                                                .pivot = {0.0f, 1.0f},
                                                .offset = touch ? Vec2{272, -110} : Vec2{272, -18},
                                                .size = touch ? Vec2{236, 80} : Vec2{196, 64}});
  counter.add_component<engine::ui::Panel>().color = kPanel;
  // Kept in a reference because the coin flight at the end uses this picture as its target.
  auto& icon = ui::create_image(
      scene, counter,
      {.name = "CoinIcon", .anchor = {0.0f, 0.5f}, .offset = {34, 0}, .size = {48, 48}},
      {.texture = progress_texture("coin")});
  // The menu keeps the label's address so that it can write the balance; "0" is only the starting
  // text.
  menu.coin_text =
      &ui::create_label(scene, counter, {.name = "coin_text", .offset = {4, 0}, .size = {90, 50}},
                        {.text = "0", .font_size = 32, .color = kGold});
  // Anchored to the right edge, so the button keeps its distance from that edge in both counter
  // widths, 196 and 236.
  ui::create_button(scene, counter,
                    {.name = "MoreCoins",
                     .anchor = {1.0f, 0.5f},
                     .offset = touch ? Vec2{-42, 0} : Vec2{-30, 0},
                     .size = touch ? Vec2{70, 70} : Vec2{44, 44}},
                    {.color = kGreen, .caption = "+", .font_size = 40, .on_click = [gref] {
                       if (game_controller* g = gref.get()) {
                         g->play_click_effect();
                         g->show_MoreCoins_Page();
                       }
                     }});

  // First-run guide, under the pages: a banner below the counter that lets every press through, so
  // the scene stays playable; each tap moves on.
  // For fingers, narrower, under the counter and between the side bar and the tools.
  const Vec2 guide_at = touch ? Vec2{0.0f, 1.0f} : kTop;
  // The touch banner starts at y -200, 10 below the counter's bottom edge at -190, and covers x
  // 272 to 712. The mouse banner hangs centred from -100, 18 below the counter's edge at -82.
  engine::Object& guide = ui::create_control(scene, &canvas,
                                             {.name = "FirstRunGuide",
                                              .anchor = guide_at,
                                              .pivot = guide_at,
                                              .offset = touch ? Vec2{272, -200} : Vec2{0, -100},
                                              .size = touch ? Vec2{440, 120} : Vec2{700, 120},
                                              .raycast = false});
  guide.add_component<engine::ui::Image>().color = kPanel;
  auto& g = guide.add_component<first_run_guide>();
  g.hints = {"Drag something in from the side bar", "Double-click an item for its menu",
             "Pick a tool at the top right"};
  engine::Object& box = guide;
  // Scales the label positions and widths with the banner: 440 / 700 is about 0.63, so the step
  // text moves from -270 to about -170 and the hint width shrinks from 720 to about 453. Font
  // sizes are not scaled by it but chosen per layout.
  const float narrow = touch ? 440.0f / 700.0f : 1.0f;
  g.hint_text =
      &ui::create_label(scene, box, {.name = "Hint", .offset = {0, 18}, .size = {720 * narrow, 60}},
                        {.text = "", .font_size = touch ? 22.0f : 32.0f, .color = kWhite});
  g.step_text = &ui::create_label(
      scene, box, {.name = "Step", .offset = {-270 * narrow, -36}, .size = {120, 40}},
      {.text = "", .font_size = touch ? 18.0f : 24.0f, .color = kGold});
  ui::create_label(scene, box,
                   {.name = "Tap", .offset = {180 * narrow, -36}, .size = {340 * narrow, 40}},
                   {.text = "Tap to continue",
                    .font_size = touch ? 18.0f : 24.0f,
                    .color = {0.75f, 0.78f, 0.86f, 1.0f}});

  // Coin-reward page: coins for a video.
  engine::Object& reward = ui::create_control(scene, &canvas,
                                              {.name = "coin_reward_page",
                                               .anchor = kCentre,
                                               .pivot = kCentre,
                                               .offset = {},
                                               .size = {560.0f, touch ? 380.0f : 340.0f}});
  // Lifts the page over the counter and the guide, which are given no order of their own here. The
  // shop page uses the same value.
  reward.get_component<engine::ui::Rect>()->sorting_order = kPageOrder;
  reward.add_component<engine::ui::Panel>().color = kPanel;
  ui::create_label(scene, reward,
                   {.name = "Title", .anchor = kTop, .offset = {0, -50}, .size = {500, 60}},
                   {.text = "Free coins", .font_size = 48, .color = kWhite});
  ui::create_image(scene, reward,
                   {.name = "Coin", .anchor = kCentre, .offset = {-120, 20}, .size = {80, 80}},
                   {.texture = progress_texture("coin")});
  // The menu gets this label so the amount can be changed; "+5 coins" is the starting text.
  menu.reward_text = &ui::create_label(
      scene, reward, {.name = "reward_text", .offset = {40, 20}, .size = {260, 60}},
      {.text = "+5 coins", .font_size = 44, .color = kGold});
  // The caption starts with spaces to leave room for the video icon, which is placed over the
  // button's left end afterwards.
  auto& watch = ui::create_button(
      scene, reward,
      {.name = "Watch",
       .anchor = kCentre,
       .offset = {0, touch ? -60.0f : -70.0f},
       .size = {340, 70}},
      {.color = kGreen,
       .caption = "   Watch a video",
       .font_size = 32,
       .on_click = engine::bind_weak(mref, &SideMenu_Controller::WatchAd_CoinsReward)});
  ui::create_image(scene, watch.object(),
                   {.name = "Icon", .anchor = {0.0f, 0.5f}, .offset = {40, 0}, .size = {48, 48}},
                   {.texture = progress_texture("video")});
  // The touch page is 40 taller to fit the higher button: the offsets -60 and -145 are 85 apart,
  // which leaves 15 between two buttons of height 70.
  ui::create_button(
      scene, reward,
      {.name = "Close",
       .anchor = kCentre,
       .offset = {0, touch ? -145.0f : -140.0f},
       .size = {220, touch ? 70.0f : 50.0f}},
      {.color = kGrey, .caption = "No thanks", .font_size = 26, .on_click = [gref, mref] {
         // The two Refs are checked separately, so the page still closes when the game controller
         // is gone and only the click sound is lost.
         if (game_controller* g = gref.get()) g->play_click_effect();
         if (SideMenu_Controller* m = mref.get()) m->Hide_coin_reward_page();
       }});
  menu.coin_reward_page = &reward;
  // Switched off only after all its children exist; the menu has the pointer it needs to bring the
  // page back.
  reward.set_active(false);

  // Shop page: a card per lockable living.
  engine::Object& page = ui::create_control(scene, &canvas,
                                            {.name = "Shop_Page",
                                             .anchor = kCentre,
                                             .pivot = kCentre,
                                             .offset = {},
                                             .size = {1280, 720}});
  // Makes the page follow the canvas size, with 1280 by 720 as its nominal size. The cards are
  // anchored to the centre and the buttons to the bottom corners, so they keep their places when
  // the page grows.
  page.get_component<engine::ui::Rect>()->fill_parent = true;
  page.get_component<engine::ui::Rect>()->sorting_order = kPageOrder;
  page.add_component<engine::ui::Panel>().color = {0.08f, 0.09f, 0.13f, 0.96f};
  // The shop gets its own clips and music source, so its sounds do not go through the game
  // controller as those of the counter and reward page do.
  auto& shop = page.add_component<shop_page_controller>();
  shop.buttonClick_Effect = engine::find_clip("click");
  shop.purchase_Effect = engine::find_clip("purchase");
  shop.Error_Effect = engine::find_clip("error");
  shop.Coins_Effect = engine::find_clip("coin");
  shop.music = music;
  engine::Ref<shop_page_controller> sref(&shop);
  ui::create_label(scene, page,
                   {.name = "Title", .anchor = kTop, .offset = {0, -60}, .size = {600, 80}},
                   {.text = "Shop", .font_size = 64, .color = kWhite});
  // A second balance display, needed because the nearly opaque page covers the counter while the
  // shop is open. The shop controller holds its label, the side menu the other one.
  engine::Object& balance = ui::create_control(scene, &page,
                                               {.name = "Balance",
                                                .anchor = {1.0f, 1.0f},
                                                .pivot = {1.0f, 1.0f},
                                                .offset = {-40, -30},
                                                .size = {220, 64}});
  balance.add_component<engine::ui::Panel>().color = {0.16f, 0.17f, 0.22f, 1.0f};
  ui::create_image(
      scene, balance,
      {.name = "CoinIcon", .anchor = {0.0f, 0.5f}, .offset = {34, 0}, .size = {48, 48}},
      {.texture = progress_texture("coin")});
  shop.shop_coins_text = &ui::create_label(
      scene, balance, {.name = "shop_coins_text", .offset = {20, 0}, .size = {140, 50}},
      {.text = "0", .font_size = 34, .color = kGold});

  const auto& livings = shop_livings();
  const float gap = 280.0f;
  // Centres the row whatever the number of cards. Two livings give -280 * 0.5 * 1 = -140, so the
  // cards sit at -140 and 140; three would give -280, 0 and 280. Cards are 240 wide, so a gap of
  // 280 leaves 40 between neighbours.
  const float first = -gap * 0.5f * static_cast<float>(livings.size() - 1);
  for (std::size_t i = 0; i < livings.size(); ++i) {
    const ShopLiving& l = livings[i];
    engine::Object& card_obj =
        ui::create_control(scene, &page,
                           {.name = "Card_" + std::to_string(i),
                            .anchor = kCentre,
                            .pivot = kCentre,
                            .offset = {first + gap * static_cast<float>(i), 10},
                            .size = {240, 380}});
    card_obj.add_component<engine::ui::Panel>().color = {0.2f, 0.22f, 0.28f, 1.0f};
    auto& card = card_obj.add_component<item_buy_card>();
    ui::create_image(scene, card_obj,
                     {.name = "Portrait", .anchor = kTop, .offset = {0, -100}, .size = {170, 170}},
                     {.texture = ui_icon(l.picture)});
    ui::create_label(scene, card_obj,
                     {.name = "Name", .anchor = kTop, .offset = {0, -215}, .size = {220, 40}},
                     {.text = l.name, .font_size = 32, .color = kWhite});
    ui::create_image(scene, card_obj,
                     {.name = "PriceCoin", .anchor = kTop, .offset = {-40, -262}, .size = {36, 36}},
                     {.texture = progress_texture("coin")});
    // The printed price and the one pushed to the shop controller below both come from the same
    // list entry, so they cannot differ at build time.
    card.price_text = &ui::create_label(
        scene, card_obj,
        {.name = "price_text", .anchor = kTop, .offset = {20, -262}, .size = {100, 40}},
        {.text = std::to_string(l.price), .font_size = 32, .color = kGold});
    // Behind the buy button: seen once the button is gone.
    ui::create_label(
        scene, card_obj,
        {.name = "Owned", .anchor = {0.5f, 0.0f}, .offset = {0, 40}, .size = {200, 56}},
        {.text = "Owned", .font_size = 30, .color = {0.6f, 0.9f, 0.6f, 1.0f}});
    engine::Ref<item_buy_card> cref(&card);
    // Says on the card why a buy did nothing, as well as the error sound.
    engine::Object& short_note = ui::create_control(scene, &card_obj,
                                                    {.name = "NotEnough",
                                                     .anchor = {0.5f, 0.0f},
                                                     .pivot = {0.5f, 0.0f},
                                                     .offset = {0, 100},
                                                     .size = {230, 40}});
    // The note must not catch presses meant for the card. It covers y 100 to 140 above the card's
    // bottom edge, over the place of the buy button.
    short_note.get_component<engine::ui::Rect>()->raycast_target = false;
    short_note.add_component<engine::ui::Image>().color = {0.45f, 0.1f, 0.1f, 0.92f};
    auto& short_toast = short_note.add_component<toast>();
    short_toast.label = &ui::create_label(scene, short_note, ui::filling(short_note, "Text"),
                                          {.text = "", .font_size = 24, .color = kWhite});
    short_toast.seconds = 2.0f;
    engine::Ref<toast> tref(&short_toast);
    // The card keeps the button's address so that the button can be removed after a purchase,
    // which uncovers the "Owned" label created before it.
    card.buy_Btn = &ui::create_button(
        scene, card_obj,
        {.name = "buy_Btn",
         .anchor = {0.5f, 0.0f},
         .offset = {0, 40},
         .size = {180, touch ? 70.0f : 56.0f}},
        {.color = kGreen, .caption = "Buy", .font_size = 30, .on_click = [cref, tref] {
           item_buy_card* c = cref.get();
           if (!c) return;
           game_counter* counter = game_counter::Instance();
           // This test only decides whether to show the note. With a price of 15, a balance of 14
           // shows it and 15 does not; without a counter it is skipped.
           if (counter && counter->Coins() < c->price)
             if (toast* t = tref.get()) t->show("Not enough coins");
           // Called even when the coins fall short, so the refusal itself and its error sound are
           // left to the card.
           c->Buy_item();
         }});
    // The two lists run in parallel: entry i in both belongs to living i of shop_livings(). Push
    // to both or to neither.
    shop.living_items.emplace_back(&card);
    shop.living_items_Coins_price.push_back(l.price);
  }
  auto& watch_ad = ui::create_button(
      scene, page,
      {.name = "WatchAd", .anchor = {0.0f, 0.0f}, .offset = {240, 60}, .size = {400, 70}},
      {.color = kGreen,
       .caption = "    Watch a video: +5",
       .font_size = 30,
       .on_click = engine::bind_weak(sref, &shop_page_controller::WatchAd_CoinsReward)});
  ui::create_image(scene, watch_ad.object(),
                   {.name = "Icon", .anchor = {0.0f, 0.5f}, .offset = {38, 0}, .size = {44, 44}},
                   {.texture = progress_texture("video")});
  ui::create_button(
      scene, page,
      {.name = "Close", .anchor = {1.0f, 0.0f}, .offset = {-140, 60}, .size = {200, 70}},
      {.color = kGrey, .caption = "Close", .font_size = 30, .on_click = [sref] {
         if (shop_page_controller* s = sref.get()) {
           // The sound is started before the page hides, and skipped if the music source is gone;
           // hiding does not depend on it.
           if (auto* m = s->music.get()) m->play_one_shot(s->buttonClick_Effect);
           s->Hide_Shop_Page();
         }
       }});
  menu.shop_controller = &shop;
  // Hidden only after the cards, balance and buttons are in place and the menu has the controller
  // that opens it.
  page.set_active(false);

  // Beside the counter, not inside it, so a mirrored layout keeps it clear of the side bar.
  ui::create_button(scene, canvas,
                    {.name = "ShopButton",
                     .anchor = {0.0f, 1.0f},
                     .offset = touch ? Vec2{575, -150} : Vec2{533, -50},
                     .size = touch ? Vec2{110, 80} : Vec2{110, 64}},
                    {.color = kGold, .caption = "Shop", .font_size = 30, .on_click = [gref, mref] {
                       // As on the reward page, a missing game controller costs only the sound and
                       // the shop still opens.
                       if (game_controller* g = gref.get()) g->play_click_effect();
                       if (SideMenu_Controller* m = mref.get()) m->Show_Shop_Page();
                     }});

  // Coin flight: pictures above every page, hidden until they fly.
  auto& anim = scene.create_object("animation_coins_controll", &root)
                   .add_component<animation_coins_controll>();
  // These settings bound a flight: at least 5 coins, with durations between 0.6 and 1.1, ending at
  // the counter's coin icon.
  anim.spread = 60.0f;
  anim.min_AnimationCoins = 5;
  anim.Min_AnimDuration = 0.6f;
  anim.Max_AnimDuration = 1.1f;
  anim.target = &icon.object();
  anim.coinSound = engine::find_clip("coin");
  for (int i = 0; i < kFlyingCoins; ++i) {
    auto& img = ui::create_image(scene, canvas,
                                 {.name = "FlyingCoin_" + std::to_string(i),
                                  .anchor = {0.0f, 1.0f},
                                  .offset = {},
                                  .size = {44, 44}},
                                 {.texture = progress_texture("coin")});
    // Each picture gets its own animation component, and the controller keeps them in a list to
    // reuse. The object is switched off after the component is added, so nothing shows before the
    // first flight.
    anim.animatingCoins.emplace_back(&img.object().add_component<animation_coins>());
    img.object().set_active(false);
  }
}

}  // namespace content
