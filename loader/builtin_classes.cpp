#include "loader/builtin_classes.h"

#include "binding/binding_classes.h"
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
#include "controls/shapes.h"
#include "controls/static_text.h"
#include "controls/tab_panel.h"
#include "controls/timer.h"
#include "core/class_registry.h"
#include "core/exceptions.h"
#include "core/variants.h"
#include "database/database_objects.h"
#include "files/date.h"
#include "files/folder_item.h"
#include "graphics/graphics_services.h"
#include "graphics/picture.h"
#include "graphics/printer_setup.h"
#include "loader/application_class.h"
#include "media/movie.h"
#include "media/movie_player.h"
#include "media/note_player.h"
#include "media/sound.h"
#include "system/clipboard.h"
#include "system/mouse_cursor.h"
#include "system/system_classes.h"
#include "system/text_encoding.h"
#include "threads/thread_classes.h"
#include "ui/menu_item.h"
#include "ui/window_classes.h"

namespace {

ClassRecord* itemClasses[6];

ClassRecord* Define(const char* name, uint32_t size) {
  ClassRecord* existing = name ? FindClassByName(name) : nullptr;
  return existing ? existing : DefineBuiltInClass(name, nullptr, size);
}

}  // namespace

void RegisterCoreBuiltInClasses() {
  ObjectClass();
  RegisterExceptionClasses();
  RegisterApplicationClass();
  RegisterMenuItemClasses();
  // The interfaces and binders of data binding, before the controls that implement them.
  RegisterBindingClasses();
  RegisterSystemClasses();
  RegisterVariantClasses();
  RegisterDateClass();
  RegisterFolderItemClass();
  RegisterPictureClasses();
  RegisterGraphicsClass();
  RegisterPrinterSetupClass();
  // The system classes in the order of the start-up table (after Picture, which Clipboard's
  // property names as its type).
  RegisterClipboardClass();
  RegisterThreadClasses();
  RegisterTextEncodingClasses();
  RegisterSocketClass();
  RegisterSerialClasses();
  RegisterMovieClass();
  RegisterSoundClass();
  // Ahead of its place at the end of the interface classes: Window and Control declare
  // properties of its type.
  RegisterMouseCursorClass();
  itemClasses[static_cast<int>(ProjectItemClass::Picture)] = Define("Picture", 36);
  itemClasses[static_cast<int>(ProjectItemClass::Movie)] = FindClassByName("Movie");
  itemClasses[static_cast<int>(ProjectItemClass::Sound)] = FindClassByName("Sound");
  itemClasses[static_cast<int>(ProjectItemClass::Database)] = RegisterDatabaseClasses();
  // The user-interface classes, in the order of their table.
  RegisterWindowClasses();  // Window, Applet, Dialog, Control, RectControl
  RegisterPushButtonClass();
  RegisterCheckBoxClass();
  RegisterRadioButtonClass();
  RegisterListboxClass();
  RegisterEditFieldClass();
  RegisterLineClass();
  RegisterScrollerClasses();  // ScrollBar, Slider
  RegisterStaticTextClass();
  RegisterGroupBoxClass();
  RegisterRectangleClass();
  RegisterOvalClass();
  RegisterRoundRectangleClass();
  RegisterCanvasClass();
  RegisterPopupMenuClass();
  RegisterProgressBarClass();
  RegisterTabPanelClass();
  RegisterTimerClass();
  RegisterNotePlayerClass();
  RegisterMoviePlayerClass();
  // The classes of item kinds 7 and 8 have no name and no members, only room for the word
  // (28 bytes in the 32-bit engine).
  if (itemClasses[static_cast<int>(ProjectItemClass::Kind7)] == nullptr) {
    constexpr uint32_t withWord = sizeof(RuntimeObject) + 4;
    itemClasses[static_cast<int>(ProjectItemClass::Kind7)] = NewClassRecord(nullptr, withWord);
    itemClasses[static_cast<int>(ProjectItemClass::Kind8)] = NewClassRecord(nullptr, withWord);
    itemClasses[static_cast<int>(ProjectItemClass::Kind7)]->builtIn = 1;
    itemClasses[static_cast<int>(ProjectItemClass::Kind8)]->builtIn = 1;
  }
}

ClassRecord* ClassOfProjectItem(ProjectItemClass which) { return itemClasses[static_cast<int>(which)]; }
