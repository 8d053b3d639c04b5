/*
 * Drives the Scenes page: each tap calls a slot function, then shows the outcome as a message and
 * redraws the slots from the store. start() restores the map's scene before the first redraw.
 * Overwriting and deleting share one two-tap confirmation, held in armed_slot and armed_delete, so
 * a single slot waits at a time. The button texts show that state only after refresh(), which
 * therefore follows a change to it while the page stays open.
 */
#include "saves/scenes_page_controller.h"

#include <ctime>

#include "engine/core/dump_fields.h"
#include "engine/core/log.h"
#include "engine/render/png.h"
#include "saves/scene_slots.h"

namespace {

// Indexed by map number; the empty first entry puts map 1 at index 1.
const char* const kMapNames[] = {"", "Room", "Pit", "Shaft"};

std::string slot_text(const saves::SlotInfo& info) {
  switch (info.state) {
    case saves::SlotState::Empty:
      return "empty";
    case saves::SlotState::Damaged:
      return "cannot be read";
    case saves::SlotState::Ok:
      break;
  }
  // The number comes from saved data, so it is checked before it indexes the names; map 4 would
  // show "?".
  std::string text = info.map >= 1 && info.map <= 3 ? kMapNames[info.map] : "?";
  const std::time_t t = static_cast<std::time_t>(info.saved_at);
  std::tm tm{};
  char date[32] = "";
  // If the time cannot be converted or does not fit the buffer, the map name stands alone.
  if (localtime_r(&t, &tm) && std::strftime(date, sizeof date, "%d %b %H:%M", &tm) > 0)
    text += std::string("  ") + date;
  return text;
}

// Slots count from 1 and labels from 0, so slot 3 uses labels[2]. A slot without a label is
// skipped, which lets a scene wire up fewer labels than there are slots.
void set_text(const std::vector<engine::Ref<engine::ui::Label>>& labels, int slot,
              const std::string& text) {
  if (slot < 1 || slot > static_cast<int>(labels.size())) return;
  if (engine::ui::Label* l = labels[static_cast<std::size_t>(slot - 1)].get()) l->text = text;
}

}  // namespace

void scenes_page_controller::start() {
  saves::restore_on_open();
  refresh();
}

void scenes_page_controller::Toggle_Page() {
  engine::Object* page = Page.get();
  if (!page) return;
  page->set_active(!page->active_self());
  // Forgotten on opening and on closing, so a first tap cannot be confirmed after the page was
  // hidden.
  armed_slot = 0;
  say("");
  refresh();
}

void scenes_page_controller::say(const std::string& text) {
  message = text;
  if (engine::ui::Label* l = message_text.get()) l->text = text;
  // An empty text only clears the label and is not logged.
  if (!text.empty()) engine::log_info("scenes: ", text);
}

// Reads each slot and decodes its picture on every call, so it suits taps better than a per-frame
// update.
void scenes_page_controller::refresh() {
  for (int slot = 1; slot <= saves::kSlots; ++slot) {
    const saves::SlotInfo info = saves::read_slot(slot);
    set_text(slot_texts, slot, std::to_string(slot) + ".  " + slot_text(info));
    if (slot <= static_cast<int>(slot_pictures.size()))
      if (engine::ui::Image* img = slot_pictures[static_cast<std::size_t>(slot - 1)].get()) {
        // Assigned for empty slots too, so that a deleted scene's picture goes away.
        img->texture = engine::decode_png(info.thumbnail_png, "scene_slot_" + std::to_string(slot));
        // An empty slot or one without a picture shows a dark plate.
        img->color =
            img->texture.data() ? engine::Color{1, 1, 1, 1} : engine::Color{0.08f, 0.08f, 0.1f, 1};
      }
    // With armed_slot 3 and armed_delete false, slot 3 alone reads "Overwrite?", also when Import
    // did the arming.
    const bool armed = armed_slot == slot;
    set_text(save_texts, slot, armed && !armed_delete ? "Overwrite?" : "Save here");
    set_text(delete_texts, slot, armed && armed_delete ? "Delete?" : "Delete");
  }
}

void scenes_page_controller::Save_Here(int slot) {
  const bool confirmed = armed_slot == slot && !armed_delete;
  // An empty slot is saved to at once. A damaged one is not Empty, so it asks for the second tap
  // as well.
  if (!confirmed && saves::read_slot(slot).state != saves::SlotState::Empty) {
    armed_slot = slot;
    armed_delete = false;
    say("Tap again to overwrite slot " + std::to_string(slot));
    refresh();
    return;
  }
  // Disarmed before saving, so a failed save has to be confirmed anew.
  armed_slot = 0;
  std::string error;
  say(saves::save_to_slot(slot, error) ? "Saved to slot " + std::to_string(slot) : error);
  refresh();
}

// The page closes only on success and stays open with the message otherwise.
void scenes_page_controller::Load(int slot) {
  armed_slot = 0;
  std::string error;
  if (!saves::load_slot(slot, error)) {
    say(error);
    refresh();
    return;
  }
  say("Loaded slot " + std::to_string(slot));
  // No refresh is needed on this path, because Toggle_Page does one when the page is opened again.
  if (engine::Object* page = Page.get()) page->set_active(false);
}

void scenes_page_controller::Delete(int slot) {
  // Checked ahead of the confirmation, since an empty slot has nothing to confirm.
  if (saves::read_slot(slot).state == saves::SlotState::Empty) {
    armed_slot = 0;
    say("Slot " + std::to_string(slot) + " is empty");
    refresh();
    return;
  }
  // A slot armed for overwriting does not count as confirmed: armed_delete is still false, so this
  // tap only arms the delete.
  if (armed_slot != slot || !armed_delete) {
    armed_slot = slot;
    armed_delete = true;
    say("Tap again to delete slot " + std::to_string(slot));
    refresh();
    return;
  }
  armed_slot = 0;
  std::string error;
  say(saves::erase_slot(slot, error) ? "Deleted slot " + std::to_string(slot) : error);
  refresh();
}

void scenes_page_controller::Export(int slot) {
  armed_slot = 0;
  std::string error;
  const auto file = saves::export_dir() / saves::slot_file_name(slot);
  if (saves::export_dir().empty()) {
    say("there is no data directory to export to");
  } else if (!saves::export_slot(slot, file, error)) {
    say(error);
  } else if (const auto& share = saves::share_hooks().exported) {
    // Runs after export_slot has succeeded, so the hook is handed a finished file.
    share(file);
    say("Exported slot " + std::to_string(slot) + " as " + file.filename().string());
  } else {
    say("Exported to " + file.string());
  }
  refresh();
}

void scenes_page_controller::imported(int slot, const std::string& error) {
  say(error.empty() ? "Imported into slot " + std::to_string(slot) : error);
  refresh();
}

void scenes_page_controller::Import(int slot) {
  const bool confirmed = armed_slot == slot && !armed_delete;
  if (!confirmed && saves::read_slot(slot).state != saves::SlotState::Empty) {
    armed_slot = slot;
    armed_delete = false;
    say("Tap Import again to replace slot " + std::to_string(slot));
    refresh();
    return;
  }
  armed_slot = 0;
  if (const auto& pick = saves::share_hooks().pick) {
    // Message and redraw come before pick(), so an outcome reported from inside that call is not
    // covered by this prompt. The result arrives through import_picked() and imported().
    say("Choose a scene file for slot " + std::to_string(slot));
    refresh();
    pick(slot);
    return;
  }
  std::string error;
  const auto file = saves::export_dir() / saves::slot_file_name(slot);
  if (saves::export_dir().empty())
    say("there is no data directory to import from");
  else if (saves::import_file(file, slot, error))
    say("Imported " + file.string());
  else
    say(error);
  refresh();
}

// Slot states are read from the store and not from the labels, so the dump is right even before a
// refresh; a readable slot of map 2 gives "map 2".
void scenes_page_controller::dump_fields(engine::DumpFields& out) const {
  for (int slot = 1; slot <= saves::kSlots; ++slot) {
    const saves::SlotInfo info = saves::read_slot(slot);
    const std::string key = "slot_" + std::to_string(slot);
    out.field(key, info.state == saves::SlotState::Empty     ? std::string("empty")
                   : info.state == saves::SlotState::Damaged ? std::string("damaged")
                                                             : "map " + std::to_string(info.map));
  }
  out.field("armed_slot", armed_slot);
  out.field("armed_delete", armed_delete);
  out.field("message", message);
}
