// Each living wears the shirt its side bar icon shows, and no other living's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bodies_fixture.h"
#include "content/ui_icons.h"
#include "engine/render/sprite.h"

namespace {

// The index is that of the middle row plus half a row: in a texture 4 wide and 6 high it is 3 * 4
// + 2 = 14.
std::uint32_t centre_pixel(const engine::Texture& t) {
  const auto& d = *t.data();
  return d.rgba[static_cast<std::size_t>((d.height / 2) * d.width + d.width / 2)];
}

// The match is exact, with no tolerance, so a blended or slightly different shade does not count.
bool shows(const engine::Texture& icon, std::uint32_t rgba) {
  const auto& px = icon.data()->rgba;
  return std::find(px.begin(), px.end(), rgba) != px.end();
}

}  // namespace

using RagdollLooks = BodiesScene;

TEST_F(RagdollLooks, EachLivingsShirtIsTheOneOnItsIcon) {
  // The pushed templates must land at indexes 2 and 3, since the icon names below are paired with
  // templates by position.
  lc->Livings_Templates.push_back(content::heavy_ragdoll_template(walls_data));
  lc->Livings_Templates.push_back(content::small_ragdoll_template(walls_data));
  const char* icons[] = {"icon_human", "icon_footless", "icon_heavy", "icon_small"};
  std::uint32_t shirts[4] = {};
  for (int i = 0; i < 4; ++i) {
    engine::Object& o = h.scene().spawn(*lc->Livings_Templates[static_cast<std::size_t>(i)],
                                        {4.0f * static_cast<float>(i), 2.0f}, 0.0f, &lc->object());
    Body_Controller* body = o.get_component<Body_Controller>();
    ASSERT_NE(body, nullptr);
    auto* sprite = chest(*body).object().get_component<engine::Sprite>();
    ASSERT_TRUE(sprite && sprite->texture);
    shirts[i] = centre_pixel(sprite->texture);
  }
  // This needs a second loop because each icon is compared with all four shirts. Two livings
  // sharing one shirt colour would fail here too.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(icons[i]);
    const engine::Texture icon = content::ui_icon(icons[i]);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(shows(icon, shirts[i]));
    for (int j = 0; j < 4; ++j) {
      if (j != i) {
        EXPECT_FALSE(shows(icon, shirts[j])) << "wears the shirt of " << icons[j];
      }
    }
  }
}
