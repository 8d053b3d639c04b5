#pragma once
// Item menu panel: keeps its four action labels in step with the selected item's states.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class item_menu : public engine::Component {
 public:
  engine::Ref<engine::ui::Rect> rect;               // scene
  engine::Ref<engine::ui::Label> Freeze_Text;       // scene
  engine::Ref<engine::ui::Label> DisableColl_Text;  // scene
  engine::Ref<engine::ui::Label> Activate_Text;     // scene
  engine::Ref<engine::ui::Label> Auto_Text;         // scene
  bool is_Freezed = false;
  bool is_DisableColl = false;
  bool is_Activated = false;
  bool is_Auto = false;

  void Set_Item_Texts(bool freezed_, bool disabledColl_, bool Activated_, bool Auto_);
  /// Writes trueText or falseText into stText when origin differs from local_Bool; returns origin.
  bool check_States(bool origin, bool local_Bool, engine::ui::Label* stText,
                    const std::string& trueText, const std::string& falseText);
};
