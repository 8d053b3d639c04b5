// The Scenes page: overwrite and delete wait for a second tap, and Export and Import carry a
// slot through a file.
#include <unistd.h>

#include <filesystem>

#include "engine/core/scene.h"
#include "saves/scenes_page_controller.h"
#include "saves_fixture.h"

namespace {

class ScenesPage : public SavesScene {
 protected:
  scenes_page_controller* page = nullptr;
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("ragyard_scenes_page_" + std::to_string(::getpid()));

  void SetUp() override {
    SavesScene::SetUp();
    page = engine::find_object_of_type<scenes_page_controller>(true);
    ASSERT_NE(page, nullptr);
    saves::set_export_dir(dir);
  }
  void TearDown() override {
    saves::set_export_dir({});
    std::filesystem::remove_all(dir);
  }
  std::size_t props_in(int slot) {
    saves::SceneFile s;
    EXPECT_EQ(saves::read_slot(slot, &s).state, saves::SlotState::Ok);
    return s.props.size();
  }
};

TEST_F(ScenesPage, OverwriteAndDeleteTakeASecondTap) {
  drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {9.0f, -3.5f});
  page->Save_Here(1);  // an empty slot saves at once
  EXPECT_EQ(props_in(1), 1u);
  drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {12.0f, -3.5f});
  page->Save_Here(1);
  EXPECT_EQ(page->armed_slot, 1);
  EXPECT_EQ(props_in(1), 1u) << "one tap changes nothing";
  page->Delete(2);  // another control disarms; an empty slot has nothing to delete
  EXPECT_EQ(page->armed_slot, 0);
  page->Save_Here(1);
  page->Save_Here(1);
  EXPECT_EQ(props_in(1), 2u);
  EXPECT_EQ(page->message, "Saved to slot 1");

  page->Delete(1);
  EXPECT_EQ(saves::read_slot(1).state, saves::SlotState::Ok);
  EXPECT_TRUE(page->armed_delete);
  page->Delete(1);
  EXPECT_EQ(saves::read_slot(1).state, saves::SlotState::Empty);
}

TEST_F(ScenesPage, ExportAndImportCarryASlotThroughAFile) {
  drop_prop(&SideMenu_Controller::BeginDrag_New_Misc, 0, {9.0f, -3.5f});
  page->Save_Here(3);
  page->Export(3);
  const auto file = dir / saves::slot_file_name(3);
  ASSERT_TRUE(std::filesystem::exists(file)) << page->message;
  page->Delete(3);
  page->Delete(3);
  ASSERT_EQ(saves::read_slot(3).state, saves::SlotState::Empty);
  page->Import(3);
  EXPECT_EQ(props_in(3), 1u) << page->message;
  // Import over a taken slot waits for a second tap as an overwrite does.
  std::filesystem::copy_file(file, dir / saves::slot_file_name(4));
  page->Save_Here(4);
  page->Import(4);
  EXPECT_EQ(page->armed_slot, 4);
  page->Import(4);
  EXPECT_EQ(props_in(4), 1u);
  page->Import(5);
  EXPECT_EQ(saves::read_slot(5).state, saves::SlotState::Empty);
  EXPECT_NE(page->message.find("not a file"), std::string::npos) << page->message;
}

}  // namespace
