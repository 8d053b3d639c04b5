#include "content/coins_content.h"

#include <string>

#include "content/menu_widgets.h"
#include "content/progress_art.h"
#include "content/ui_build.h"
#include "content/ui_icons.h"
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
namespace {

using engine::Color;
using engine::Vec2;
namespace w = widgets;

const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTop{0.5f, 1.0f};
const Color kPanel{0.1f, 0.11f, 0.15f, 0.92f};
const Color kGreen{0.25f, 0.62f, 0.32f, 1.0f};
const Color kGold{0.92f, 0.68f, 0.16f, 1.0f};
const Color kGrey{0.35f, 0.36f, 0.42f, 1.0f};
const Color kWhite{1, 1, 1, 1};
constexpr int kFlyingCoins = 10;

template <class T>
std::function<void()> call(engine::Ref<T> ref, void (T::*fn)()) {
  return [ref, fn] {
    if (T* t = ref.get()) (t->*fn)();
  };
}

}  // namespace

const std::vector<ShopLiving>& shop_livings() {
  static const std::vector<ShopLiving> livings = {
      {"Heavy", "icon_heavy", 10},
      {"Small", "icon_small", 15},
  };
  return livings;
}

void add_coins_and_shop(engine::Scene& scene, engine::Object& canvas, engine::AudioSource* music,
                        SideMenu_Controller& menu) {
  engine::Object& root = scene.create_object("Coins");
  auto& gc = scene.create_object("game_controller", &root).add_component<game_controller>();
  gc.music = music;
  gc.coins_effect = engine::find_clip("coin");
  gc.click_effect = engine::find_clip("click");
  engine::Ref<game_controller> gref(&gc);
  menu.controller = &gc;
  engine::Ref<SideMenu_Controller> mref(&menu);

  // Counter at the top, right of the side bar: coin, balance, a button for more coins and one for
  // the shop.
  // For fingers: a row lower, as the top row reaches further left, and with a larger "+".
  const bool touch = engine::ui::current_touch_layout();
  engine::Object& counter = touch ? w::control(scene, "CoinCounter", &canvas, {0.0f, 1.0f},
                                               {0.0f, 1.0f}, {272, -110}, {236, 80})
                                  : w::control(scene, "CoinCounter", &canvas, {0.0f, 1.0f},
                                               {0.0f, 1.0f}, {272, -18}, {196, 64});
  counter.add_component<engine::ui::Panel>().color = kPanel;
  auto& icon = w::image(scene, "CoinIcon", counter, progress_texture("coin"), {0.0f, 0.5f}, {34, 0},
                        {48, 48});
  menu.coin_text = &w::label(scene, "coin_text", counter, "0", 32, {4, 0}, {90, 50}, kGold);
  w::button(
      scene, "MoreCoins", counter, "+", {1.0f, 0.5f}, touch ? Vec2{-42, 0} : Vec2{-30, 0},
      touch ? Vec2{70, 70} : Vec2{44, 44}, kGreen,
      [gref] {
        if (game_controller* g = gref.get()) {
          g->play_click_effect();
          g->show_MoreCoins_Page();
        }
      },
      40);

  // First-run guide, under the pages: a banner below the counter that lets every press through, so
  // the scene stays playable; each tap moves on.
  // For fingers, narrower, under the counter and between the side bar and the tools.
  const Vec2 top_left{0.0f, 1.0f};
  engine::Object& guide =
      touch ? w::control(scene, "FirstRunGuide", &canvas, top_left, top_left, {272, -200},
                         {440, 120}, false)
            : w::control(scene, "FirstRunGuide", &canvas, kTop, kTop, {0, -100}, {700, 120}, false);
  guide.add_component<engine::ui::Image>().color = kPanel;
  auto& g = guide.add_component<first_run_guide>();
  g.hints = {"Drag something in from the side bar", "Double-click an item for its menu",
             "Pick a tool at the top right"};
  engine::Object& box = guide;
  const float narrow = touch ? 440.0f / 700.0f : 1.0f;
  g.hint_text =
      &w::label(scene, "Hint", box, "", touch ? 22 : 32, {0, 18}, {720 * narrow, 60}, kWhite);
  g.step_text =
      &w::label(scene, "Step", box, "", touch ? 18 : 24, {-270 * narrow, -36}, {120, 40}, kGold);
  w::label(scene, "Tap", box, "Tap to continue", touch ? 18 : 24, {180 * narrow, -36},
           {340 * narrow, 40}, {0.75f, 0.78f, 0.86f, 1.0f});

  // Coin-reward page: coins for a video.
  engine::Object& reward = w::control(scene, "coin_reward_page", &canvas, kCentre, kCentre, {},
                                      {560.0f, touch ? 380.0f : 340.0f});
  reward.get_component<engine::ui::Rect>()->sorting_order = kPageOrder;
  reward.add_component<engine::ui::Panel>().color = kPanel;
  w::label(scene, "Title", reward, "Free coins", 48, {0, -50}, {500, 60}, kWhite, kTop);
  w::image(scene, "Coin", reward, progress_texture("coin"), kCentre, {-120, 20}, {80, 80});
  menu.reward_text =
      &w::label(scene, "reward_text", reward, "+5 coins", 44, {40, 20}, {260, 60}, kGold);
  auto& watch =
      w::button(scene, "Watch", reward, "   Watch a video", kCentre, {0, touch ? -60.0f : -70.0f},
                {340, 70}, kGreen, call(mref, &SideMenu_Controller::WatchAd_CoinsReward), 32);
  w::image(scene, "Icon", watch.object(), progress_texture("video"), {0.0f, 0.5f}, {40, 0},
           {48, 48});
  w::button(
      scene, "Close", reward, "No thanks", kCentre, {0, touch ? -145.0f : -140.0f},
      {220, touch ? 70.0f : 50.0f}, kGrey,
      [gref, mref] {
        if (game_controller* g = gref.get()) g->play_click_effect();
        if (SideMenu_Controller* m = mref.get()) m->Hide_coin_reward_page();
      },
      26);
  menu.coin_reward_page = &reward;
  reward.set_active(false);

  // Shop page: a card per lockable living.
  engine::Object& page = w::control(scene, "Shop_Page", &canvas, kCentre, kCentre, {}, {1280, 720});
  page.get_component<engine::ui::Rect>()->fill_parent = true;
  page.get_component<engine::ui::Rect>()->sorting_order = kPageOrder;
  page.add_component<engine::ui::Panel>().color = {0.08f, 0.09f, 0.13f, 0.96f};
  auto& shop = page.add_component<shop_page_controller>();
  shop.buttonClick_Effect = engine::find_clip("click");
  shop.purchase_Effect = engine::find_clip("purchase");
  shop.Error_Effect = engine::find_clip("error");
  shop.Coins_Effect = engine::find_clip("coin");
  shop.music = music;
  engine::Ref<shop_page_controller> sref(&shop);
  w::label(scene, "Title", page, "Shop", 64, {0, -60}, {600, 80}, kWhite, kTop);
  engine::Object& balance =
      w::control(scene, "Balance", &page, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40, -30}, {220, 64});
  balance.add_component<engine::ui::Panel>().color = {0.16f, 0.17f, 0.22f, 1.0f};
  w::image(scene, "CoinIcon", balance, progress_texture("coin"), {0.0f, 0.5f}, {34, 0}, {48, 48});
  shop.shop_coins_text =
      &w::label(scene, "shop_coins_text", balance, "0", 34, {20, 0}, {140, 50}, kGold);

  const auto& livings = shop_livings();
  const float gap = 280.0f;
  const float first = -gap * 0.5f * static_cast<float>(livings.size() - 1);
  for (std::size_t i = 0; i < livings.size(); ++i) {
    const ShopLiving& l = livings[i];
    engine::Object& card_obj =
        w::control(scene, "Card_" + std::to_string(i), &page, kCentre, kCentre,
                   {first + gap * static_cast<float>(i), 10}, {240, 380});
    card_obj.add_component<engine::ui::Panel>().color = {0.2f, 0.22f, 0.28f, 1.0f};
    auto& card = card_obj.add_component<item_buy_card>();
    w::image(scene, "Portrait", card_obj, ui_icon(l.picture), kTop, {0, -100}, {170, 170});
    w::label(scene, "Name", card_obj, l.name, 32, {0, -215}, {220, 40}, kWhite, kTop);
    w::image(scene, "PriceCoin", card_obj, progress_texture("coin"), kTop, {-40, -262}, {36, 36});
    card.price_text = &w::label(scene, "price_text", card_obj, std::to_string(l.price), 32,
                                {20, -262}, {100, 40}, kGold, kTop);
    // Behind the buy button: seen once the button is gone.
    w::label(scene, "Owned", card_obj, "Owned", 30, {0, 40}, {200, 56}, {0.6f, 0.9f, 0.6f, 1.0f},
             {0.5f, 0.0f});
    engine::Ref<item_buy_card> cref(&card);
    // Says on the card why a buy did nothing, as well as the error sound.
    engine::Object& short_note =
        w::control(scene, "NotEnough", &card_obj, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 100}, {230, 40});
    short_note.get_component<engine::ui::Rect>()->raycast_target = false;
    short_note.add_component<engine::ui::Image>().color = {0.45f, 0.1f, 0.1f, 0.92f};
    auto& short_toast = short_note.add_component<toast>();
    short_toast.label = &add_label(scene, short_note, "", 24, kWhite);
    short_toast.seconds = 2.0f;
    engine::Ref<toast> tref(&short_toast);
    card.buy_Btn = &w::button(
        scene, "buy_Btn", card_obj, "Buy", {0.5f, 0.0f}, {0, 40}, {180, touch ? 70.0f : 56.0f},
        kGreen,
        [cref, tref] {
          item_buy_card* c = cref.get();
          if (!c) return;
          game_counter* counter = game_counter::Instance();
          if (counter && counter->Coins() < c->price)
            if (toast* t = tref.get()) t->show("Not enough coins");
          c->Buy_item();
        },
        30);
    shop.living_items.emplace_back(&card);
    shop.living_items_Coins_price.push_back(l.price);
  }
  auto& watch_ad =
      w::button(scene, "WatchAd", page, "    Watch a video: +5", {0.0f, 0.0f}, {240, 60}, {400, 70},
                kGreen, call(sref, &shop_page_controller::WatchAd_CoinsReward), 30);
  w::image(scene, "Icon", watch_ad.object(), progress_texture("video"), {0.0f, 0.5f}, {38, 0},
           {44, 44});
  w::button(
      scene, "Close", page, "Close", {1.0f, 0.0f}, {-140, 60}, {200, 70}, kGrey,
      [sref] {
        if (shop_page_controller* s = sref.get()) {
          if (auto* m = s->music.get()) m->play_one_shot(s->buttonClick_Effect);
          s->Hide_Shop_Page();
        }
      },
      30);
  menu.shop_controller = &shop;
  page.set_active(false);

  // Beside the counter, not inside it, so a mirrored layout keeps it clear of the side bar.
  w::button(
      scene, "ShopButton", canvas, "Shop", {0.0f, 1.0f}, touch ? Vec2{575, -150} : Vec2{533, -50},
      touch ? Vec2{110, 80} : Vec2{110, 64}, kGold,
      [gref, mref] {
        if (game_controller* g = gref.get()) g->play_click_effect();
        if (SideMenu_Controller* m = mref.get()) m->Show_Shop_Page();
      },
      30);

  // Coin flight: pictures above every page, hidden until they fly.
  auto& anim = scene.create_object("animation_coins_controll", &root)
                   .add_component<animation_coins_controll>();
  anim.spread = 60.0f;
  anim.min_AnimationCoins = 5;
  anim.Min_AnimDuration = 0.6f;
  anim.Max_AnimDuration = 1.1f;
  anim.target = &icon.object();
  anim.coinSound = engine::find_clip("coin");
  for (int i = 0; i < kFlyingCoins; ++i) {
    auto& img = w::image(scene, "FlyingCoin_" + std::to_string(i), canvas, progress_texture("coin"),
                         {0.0f, 1.0f}, {}, {44, 44});
    anim.animatingCoins.emplace_back(&img.object().add_component<animation_coins>());
    img.object().set_active(false);
  }
}

}  // namespace content
