/*
 * Defines the built-in MenuItem class, with its fields as properties, two methods and the Action
 * and EnableMenu events. It then defines QuitMenuItem as a subclass that declares Action again and
 * handles EnableMenu and Action itself. Registration defines the classes only once: when MenuItem
 * is already known, the two class records are just looked up again. Events are raised through
 * MenuItem's own declarations, so QuitMenuItem's built-in handlers run while its second Action
 * stays free for code.
 */
#include "ui/menu_item.h"

#include "core/class_registry.h"
#include "core/event_lookup.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/main_loop.h"
#include "ui/menu_services.h"

namespace {

ClassRecord* menuItemClass;
ClassRecord* quitMenuItemClass;

using EventHandler = int32_t (*)(RuntimeObject*);

// Calls the handler of one particular declaration: the nearest declaration of a name is not
// always the one meant (QuitMenuItem declares Action again for its own handlers).
int32_t RaiseDeclaredEvent(RuntimeObject* object, const ClassRecord* declaringClass, const char* name) {
  // A missing handler yields 0, the same as a handler that reports the event not handled.
  void* code = EventHandlerCode(object, FindEventDeclaration(declaringClass, name));
  return code ? reinterpret_cast<EventHandler>(code)(object) : 0;
}

// Items made by code rather than read from the image start outside any array, enabled and
// visible, like those of the menu bar.
void InitialiseMenuItem(RuntimeObject* object, ClassRecord*) {
  MenuItemObject* item = AsMenuItem(object);
  item->index = NotInMenuArray;
  item->enabled = item->visible = 1;
}

void FinaliseMenuItem(RuntimeObject* object, ClassRecord*) {
  MenuItemObject* item = AsMenuItem(object);
  // Each string is released and its field cleared, so a later release finds nothing to release
  // twice.
  for (RuntimeString** text :
       {&item->name, &item->text, &item->balloonHelp, &item->disabledBalloonHelp, &item->tag, &item->commandKey}) {
    StringRelease(*text);
    *text = nullptr;
  }
}

// QuitMenuItem handles its EnableMenu by enabling itself.
int32_t QuitMenuItemEnableMenu(RuntimeObject* item) {
  // The item is enabled whatever the enabling pass set before.
  AsMenuItem(item)->enabled = 1;
  return 0;
}

// QuitMenuItem handles its Action: its own Action decides first; unless a handler reports it
// handled, the application's close sequence runs and the loop ends when every window agreed.
int32_t QuitMenuItemAction(RuntimeObject* item) {
  // Only the low byte of the Boolean result counts.
  if ((RaiseDeclaredEvent(item, quitMenuItemClass, "Action") & 0xFF) != 0) return 1;
  if (RequestQuit()) SetQuitFlag();
  // It reports handled even when a window refuses the close, so the command goes no further.
  return 1;
}

template <typename Function>
void* Entry(Function* function) {
  return reinterpret_cast<void*>(function);
}

void AddHandler(ClassRecord* classRecord, const char* name, void* entry) {
  RuntimeString* text = StringFromCString(name);
  AddEventHandler(classRecord, text, entry, 0);
  StringRelease(text);
}

}  // namespace

void RegisterMenuItemClasses() {
  // When MenuItem is already registered, nothing is defined again; only both class records are
  // fetched by name.
  if (FindClassByName("MenuItem")) {
    menuItemClass = FindClassByName("MenuItem");
    quitMenuItemClass = FindClassByName("QuitMenuItem");
    return;
  }
  menuItemClass = DefineBuiltInClass("MenuItem", nullptr, sizeof(MenuItemObject), InitialiseMenuItem, FinaliseMenuItem);
  const TypeDescriptor* string = StringType();
  const TypeDescriptor* boolean = BooleanType();
  // Properties record their field offsets as 32-bit values.
  auto field = [](size_t offset) { return static_cast<uint32_t>(offset); };
  // String properties share the string accessors and booleans the byte accessors, each given its
  // field's offset. CommandKey has a setter of its own. Text has its own getter and setter and
  // offset 0. Index has no setter and can only be read.
  const PropertyRow properties[] = {
      {"Name", string, Entry(stringGetter), Entry(stringSetter), field(offsetof(MenuItemObject, name))},
      {"Tag", string, Entry(stringGetter), Entry(stringSetter), field(offsetof(MenuItemObject, tag))},
      {"BalloonHelp", string, Entry(stringGetter), Entry(stringSetter), field(offsetof(MenuItemObject, balloonHelp))},
      {"DisabledBalloonHelp", string, Entry(stringGetter), Entry(stringSetter),
       field(offsetof(MenuItemObject, disabledBalloonHelp))},
      {"CommandKey", string, Entry(stringGetter), Entry(menuItemCommandKeySetter),
       field(offsetof(MenuItemObject, commandKey))},
      {"Index", IntegerType(), Entry(IntFieldGetter), nullptr, field(offsetof(MenuItemObject, index))},
      {"Text", string, Entry(menuItemTextGetter), Entry(menuItemTextSetter), 0},
      {"Checked", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(MenuItemObject, checked))},
      {"Enabled", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(MenuItemObject, enabled))},
      {"Visible", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(MenuItemObject, visible))},
  };
  AddProperties(menuItemClass, properties);
  AddMethod(menuItemClass, "Enable", Entry(RuntimeEnableMenu));
  AddMethod(menuItemClass, "Close", Entry(RuntimeCloseMenuItem));
  // Each row gives name, parameters and return type: Action returns Boolean and EnableMenu returns
  // nothing.
  const char* const events[][3] = {{"Action", "", "Boolean"}, {"EnableMenu", "", ""}};
  AddEventDeclarations(menuItemClass, events);

  // QuitMenuItem adds no fields, so it takes MenuItem's size, and it passes no initialiser or
  // finaliser.
  quitMenuItemClass = DefineBuiltInClass("QuitMenuItem", menuItemClass, sizeof(MenuItemObject));
  // This second Action is the one QuitMenuItemAction raises first, apart from the MenuItem Action
  // its built-in handler answers.
  AddEventDeclaration(quitMenuItemClass, "Action", "", "Boolean");
  AddHandler(quitMenuItemClass, "EnableMenu", Entry(QuitMenuItemEnableMenu));
  AddHandler(quitMenuItemClass, "Action", Entry(QuitMenuItemAction));
}

ClassRecord* MenuItemClass() { return menuItemClass; }

bool IsMenuItemObject(const RuntimeObject* object) {
  // False before registration, while no MenuItem class record exists.
  return object && menuItemClass && ObjectIsKindOf(object, menuItemClass);
}

bool RaiseMenuItemAction(RuntimeObject* item) {
  // As in QuitMenuItemAction, only the low byte of the Boolean result decides.
  return (RaiseDeclaredEvent(item, menuItemClass, "Action") & 0xFF) != 0;
}

void RaiseMenuItemEnableMenu(RuntimeObject* item) { RaiseDeclaredEvent(item, menuItemClass, "EnableMenu"); }
