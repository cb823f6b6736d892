/*
 * Builds the fixed service table from the row lists KW_SERVICE_ROWS and KW_SERVICE_SECOND_ROWS and
 * answers lookups by name. The macros run over the row lists several times: once to make a trap
 * function for each missing service, once to pick each row's entry and implemented flag, then to
 * fill the table and the flag array in the same row order. FindServiceSlot and FindService scan
 * the rows in order, and the first row whose name matches wins. ResolveServiceName looks names up
 * in a dictionary that it fills from the same rows on its first call.
 */
#include "loader/service_table.h"

#include <cstring>

#include "binding/control_participants.h"
#include "binding/list_box_participant.h"
#include "binding/popup_participant.h"
#include "comm/serial_class.h"
#include "comm/socket_class.h"
#include "controls/canvas.h"
#include "controls/check_box.h"
#include "controls/edit_field.h"
#include "controls/group_box.h"
#include "controls/line.h"
#include "controls/listbox.h"
#include "controls/popup_menu.h"
#include "controls/progress_bar.h"
#include "controls/push_button.h"
#include "controls/radio_button.h"
#include "controls/scroller.h"
#include "controls/static_text.h"
#include "controls/tab_panel.h"
#include "controls/timer.h"
#include "core/arrays.h"
#include "core/exceptions.h"
#include "core/field_accessors.h"
#include "core/name_dictionary.h"
#include "core/object_model.h"
#include "core/runtime_message_box.h"
#include "core/runtime_string.h"
#include "core/service_trap.h"
#include "core/string_services.h"
#include "core/variants.h"
#include "database/database_services.h"
#include "files/date.h"
#include "files/file_dialogs.h"
#include "files/folder_item.h"
#include "files/streams.h"
#include "graphics/color_functions.h"
#include "graphics/font_list.h"
#include "graphics/graphics_services.h"
#include "graphics/pane_graphics.h"
#include "graphics/picture_services.h"
#include "graphics/printer_setup.h"
#include "library/number_functions.h"
#include "library/string_functions.h"
#include "loader/application_class.h"
#include "loader/main_loop.h"
#include "loader/service_rows.h"
#include "loader/startup.h"
#include "loader/trace_log.h"
#include "media/movie.h"
#include "media/movie_player.h"
#include "media/note_player.h"
#include "media/sound.h"
#include "platform/win32.h"
#include "plugins/default_accessors.h"
#include "plugins/plugin_services.h"
#include "system/clipboard.h"
#include "system/keyboard.h"
#include "system/memory_block.h"
#include "system/mouse.h"
#include "system/mouse_cursor.h"
#include "system/screen.h"
#include "system/show_url.h"
#include "system/text_encoding.h"
#include "threads/thread_classes.h"
#include "ui/control_lookup.h"
#include "ui/control_services.h"
#include "ui/menu_services.h"
#include "ui/mirrored_properties.h"
#include "ui/window_creation.h"
#include "ui/window_lifecycle.h"
#include "ui/window_properties.h"
#include "ui/window_services.h"

namespace {

// A trap per missing service, so that the message can name it. Services take their arguments
// from the caller's frame and the caller removes them, so a trap needs no parameters.
#define KW_TRAP_Implemented(name)
// For a Missing row this defines a MissingService_ function that never returns and passes the
// service's name, as a string, to ServiceUnavailable.
#define KW_TRAP_Missing(name) \
  [[noreturn]] void MissingService_##name() { ServiceUnavailable(#name); }
// The state token picks the macro, so an Implemented row expands to nothing and only a Missing row
// gets a trap.
#define KW_DEFINE_TRAP(name, family, state) KW_TRAP_##state(name)
// Traps, EntryOf_ constants and ImplementedOf_ flags are defined only from the first list. KW_ROW
// and KW_FLAG refer to them for the names of both lists.
KW_SERVICE_ROWS(KW_DEFINE_TRAP)

#define KW_ENTRY_Implemented(name) reinterpret_cast<ServiceFunction>(&name)
#define KW_ENTRY_Missing(name) &MissingService_##name
#define KW_IMPLEMENTED_Implemented true
#define KW_IMPLEMENTED_Missing false
#define KW_DEFINE_ENTRY(name, family, state)                 \
  const ServiceFunction EntryOf_##name = KW_ENTRY_##state(name); \
  constexpr bool ImplementedOf_##name = KW_IMPLEMENTED_##state;
KW_SERVICE_ROWS(KW_DEFINE_ENTRY)

#define KW_ROW(name, ...) {#name, EntryOf_##name, {0, 0}},
#define KW_FLAG(name, ...) ImplementedOf_##name,

const bool rowImplemented[ServiceTableSize] = {KW_SERVICE_ROWS(KW_FLAG) KW_SERVICE_SECOND_ROWS(KW_FLAG)};

// Stays null until the first ResolveServiceName call, which fills it with the name and the row of
// each non-empty row.
NameDictionary* serviceDictionary;

}  // namespace

// Rows past the two lists are value-initialised, so their name and entry are null. This is how an
// empty row is marked.
const ServiceEntry ServiceTable[ServiceTableSize] = {KW_SERVICE_ROWS(KW_ROW) KW_SERVICE_SECOND_ROWS(KW_ROW)};

// A slot out of range, such as the -1 that FindServiceSlot returns for an unknown name, gives
// false.
bool ServiceRowImplemented(int slot) { return slot >= 0 && slot < ServiceTableSize && rowImplemented[slot]; }

namespace {

// An empty string counts as alphanumeric and gives length 0. On false, *length is left unwritten
// and the caller keeps its own 0.
bool IsAsciiAlphanumeric(const char* text, size_t* length) {
  size_t count = 0;
  for (; text[count]; count++) {
    char c = text[count];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  *length = count;
  return true;
}

}  // namespace

int FindServiceSlot(const char* name) {
  // Every table name is letters and digits, and for such names the locale's case-insensitive
  // equality needs equal lengths: a name of the same kind skips rows of another length
  // without comparing them. The scan and its first-match rule are unchanged.
  static size_t rowLengths[ServiceTableSize];
  // The name lengths are worked out once, on the first call. An empty row gets length 0.
  static bool lengthsKnown;
  if (!lengthsKnown) {
    for (int slot = 0; slot < ServiceTableSize; slot++)
      rowLengths[slot] = ServiceTable[slot].name ? strlen(ServiceTable[slot].name) : 0;
    lengthsKnown = true;
  }
  size_t length = 0;
  // A null name or one with other characters is not "simple", so it skips no rows by length and
  // every named row is compared.
  bool simple = name != nullptr && IsAsciiAlphanumeric(name, &length);
  for (int slot = 0; slot < ServiceTableSize; slot++) {
    const ServiceEntry& row = ServiceTable[slot];
    // For example, "Beep" (length 4) skips every row whose name is not 4 long. A name such as
    // "my_call" is compared against every named row.
    if (row.name == nullptr || (simple && rowLengths[slot] != length)) continue;
    if (lstrcmpiA(row.name, name) == 0) return slot;
  }
  return -1;
}

ServiceFunction FindService(const char* name) {
  int slot = FindServiceSlot(name);
  // -1, the result for an unknown name, maps to a null entry.
  return slot < 0 ? nullptr : ServiceTable[slot].entry;
}

extern "C" ServiceFunction ResolveServiceName(const char* name) {
  // Built without a lock: plug-ins resolve names on the main thread during start-up.
  if (serviceDictionary == nullptr) {
    serviceDictionary = NameDictionaryCreate();
    for (const ServiceEntry& row : ServiceTable) {
      if (row.name == nullptr) continue;
      RuntimeString* key = StringFromCString(row.name);
      // The dictionary stores the row's address without const. The lookup below casts it back to a
      // const row.
      NameDictionaryInsert(serviceDictionary, key, const_cast<ServiceEntry*>(&row));
      StringRelease(key);
    }
  }
  // An unknown name gives null, the same as from FindService.
  auto* row = static_cast<const ServiceEntry*>(NameDictionaryLookup(serviceDictionary, name));
  return row ? row->entry : nullptr;
}
