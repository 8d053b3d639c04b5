#pragma once
// The Scenes page of a sandbox map: the slots with their map and date, and Save here, Load,
// Delete (overwrite and delete take a second tap), Export and Import. Opening the map
// restores the scene that was left in it.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class scenes_page_controller : public engine::Component {
 public:
  engine::Ref<engine::Object> Page;                           // scene
  std::vector<engine::Ref<engine::ui::Label>> slot_texts;     // scene: one per slot
  std::vector<engine::Ref<engine::ui::Image>> slot_pictures;  // scene: one per slot
  std::vector<engine::Ref<engine::ui::Label>> save_texts;     // scene: one per slot
  std::vector<engine::Ref<engine::ui::Label>> delete_texts;   // scene: one per slot
  engine::Ref<engine::ui::Label> message_text;                // scene
  int armed_slot = 0;  // the slot whose overwrite or delete waits for a second tap
  bool armed_delete = false;
  std::string message;

  void start() override;
  void dump_fields(engine::DumpFields& out) const override;

  void Toggle_Page();
  void Save_Here(int slot);
  void Load(int slot);
  void Delete(int slot);
  void Export(int slot);
  void Import(int slot);
  /// The outcome of an import that finished later (a file the player picked): empty on success.
  void imported(int slot, const std::string& error);
  /// Shows every slot's state again.
  void refresh();

 private:
  void say(const std::string& text);
};
