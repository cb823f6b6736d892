/*
 * Builds the project class table that the binding tests run against, and writes the window
 * description blocks they open. SetUp registers the built-in classes before every test, but fills
 * the shared static classes array only once. That array holds logging subclasses of the built-in
 * controls, the binder classes found by name, and application classes made by AppClass. SetUp then
 * installs the array as the project classes and builds the interface tables. Open serialises a
 * window, its controls and its binding records with BlockWriter, then creates and shows the window
 * and pumps messages so its events have run before it returns.
 */
#include "binding_test_support.h"

#include "core/class_registry.h"
#include "ui/window_classes.h"
#include "ui/window_system.h"

namespace bindingtest {

namespace {

// Makes an unnamed subclass of a registered built-in class and adds one handler per event; name
// must already be registered, because its record is dereferenced.
ClassRecord* LoggingSubclass(const char* name,
                             std::initializer_list<std::pair<const char*, int32_t (*)(RuntimeObject*)>> handlers) {
  ClassRecord* base = FindClassByName(name);
  // Uses the base's instance size, so instances keep the base's fields.
  ClassRecord* logging = NewClassRecord(nullptr, base->instanceSize);
  logging->superclass = base;
  for (const auto& [event, handler] : handlers) windowtest::AddHandler(logging, event, handler);
  return logging;
}

}  // namespace

ClassRecord* AppClass(const char* name, uint32_t size, std::initializer_list<const char*> interfaces,
                      std::initializer_list<std::pair<const char*, void*>> methods) {
  // The name string is released as soon as the record has been made.
  RuntimeString* className = StringFromCString(name);
  ClassRecord* classRecord = NewClassRecord(className, size);
  StringRelease(className);
  for (const char* interfaceName : interfaces) AddInterface(classRecord, InterfaceNamed(interfaceName));
  for (const auto& [method, entry] : methods) AddMethod(classRecord, method, entry);
  return classRecord;
}

// Rows are numbered from 1. Row 0, a row past the end, or a row with no fields gives a nil tuple;
// for example, with rows {"one"}, {} row 2 is nil.
RuntimeObject* ListGetRow(RuntimeObject*, int32_t row) {
  if (row < 1 || row > static_cast<int32_t>(ListRows().size()) || ListRows()[row - 1].empty()) return nullptr;
  // The tuple stores only its row number and reads ListRows on each call, so it sees later edits
  // of the rows.
  RuntimeObject* tuple = RuntimeNewObject(BindingTest::AppTuple);
  reinterpret_cast<TupleObject*>(tuple)->row = row;
  return tuple;
}

// Registration runs before every test; the classes array is static and survives across tests, so
// it is filled only the first time.
void BindingTest::SetUp() {
  InstallWindowSystem();
  RegisterPaneWindowClasses();
  RegisterWindowClasses();
  RegisterPushButtonClass();
  RegisterCheckBoxClass();
  RegisterRadioButtonClass();
  RegisterPopupMenuClass();
  RegisterEditFieldClass();
  RegisterMoviePlayerClass();
  RegisterListboxClass();
  RegisterVariantClasses();
  RegisterBindingClasses();
  Log().clear();
  // Index 0 is the Window entry, so a null there means the table has not been built yet.
  if (classes[0] == nullptr) {
    classes[Window] = WindowClass();
    classes[PushButton] = LoggingSubclass("PushButton", {{"Action", LogAction}, {"Open", LogOpen}});
    classes[CheckBox] = LoggingSubclass("CheckBox", {{"Action", LogAction}, {"Open", LogOpen}});
    classes[RadioButton] = LoggingSubclass("RadioButton", {{"Action", LogAction}});
    classes[PopupMenu] = LoggingSubclass("PopupMenu", {{"Change", LogChange}});
    classes[EditField] = LoggingSubclass("EditField", {{"Open", LogOpen}});
    classes[MoviePlayer] = FindClassByName("MoviePlayer");
    classes[ListBox] =
        LoggingSubclass("Listbox", {{"Change", LogListChange}, {"GotFocus", LogGotFocus}, {"LostFocus", LogLostFocus}});
    // The four binders are the built-in classes, used without subclassing.
    classes[EnablingBinder] = FindClassByName("enablingBinder");
    classes[ActionBinder] = FindClassByName("actionBinder");
    classes[StringBinder] = FindClassByName("stringBinder");
    classes[ListBinder] = FindClassByName("listBinder");
    // listDataInsertedRow and listDataRemovedRow are given null entries: the receiver lists them
    // but has no code for them.
    classes[AppReceiver] = AppClass("AppReceiver", sizeof(LabelledObject),
                                    {"dataNotificationReceiver", "actionNotificationReceiver",
                                     "listDataNotificationReceiver", "listSelectionNotificationReceiver"},
                                    {{"dataChanged", CodeAddress(ReceiverDataChanged)},
                                     {"PerformAction", CodeAddress(ReceiverPerformAction)},
                                     {"listDataInsertedRow", nullptr},
                                     {"listDataRemovedRow", nullptr},
                                     {"listDataReload", CodeAddress(ReceiverReload)},
                                     {"selectionChanging", CodeAddress(ReceiverSelectionChanging)},
                                     {"selectionChanged", CodeAddress(ReceiverSelectionChanged)}});
    classes[AppProvider] =
        AppClass("AppProvider", sizeof(ProviderObject), {"BooleanProvider", "StringProvider", "dataNotifier"},
                 {{"getBoolean", CodeAddress(ProviderGetBoolean)},
                  {"setBoolean", CodeAddress(ProviderSetBoolean)},
                  {"getString", CodeAddress(ProviderGetString)},
                  {"addDataNotificationReceiver", CodeAddress(ProviderAddReceiver)},
                  {"removeDataNotificationReceiver", CodeAddress(ProviderRemoveReceiver)}});
    // The destructor clears the provider's receivers and releases its text.
    classes[AppProvider]->destructor = FinaliseProvider;
    classes[AppList] = AppClass("AppList", sizeof(LabelledObject), {"listDataProvider"},
                                {{"GetCount", CodeAddress(ListGetCount)}, {"GetRow", CodeAddress(ListGetRow)}});
    classes[AppTuple] =
        AppClass("AppTuple", sizeof(TupleObject), {"tupleInterface"},
                 {{"FieldCount", CodeAddress(TupleFieldCount)}, {"getIndString", CodeAddress(TupleGetIndString)}});
    classes[AppBinder] =
        AppClass("AppBinder", sizeof(LabelledObject), {"bindingInterface"}, {{"bind", CodeAddress(AppBinderBind)}});
    // A text provider that is no notifier: it lists StringProvider, and its getString is its
    // superclass's, which lists no interface.
    ClassRecord* textBase =
        AppClass("AppTextBase", sizeof(ProviderObject), {}, {{"getString", CodeAddress(ProviderGetString)}});
    // textBase stays out of the classes array, so it is no project class of its own.
    textBase->destructor = FinaliseProvider;
    classes[AppTextOnly] = AppClass("AppTextOnly", sizeof(ProviderObject), {"StringProvider"}, {});
    classes[AppTextOnly]->superclass = textBase;
    classes[PlainObject] = ObjectClass();
  }
  // Installs all ClassCount entries for each test; if BuildInterfaceTables fails, the test stops
  // here.
  SetProjectClasses(classes, ClassCount);
  ASSERT_TRUE(BuildInterfaceTables());
}

RuntimeObject* BindingTest::Open(const std::vector<ControlDescription>& controls,
                                 const std::vector<BindingRecord>& bindings, int32_t recordCount) {
  // Block layout: window property count, window class index and its properties; then the control
  // count and, for each control, its class index, property count and properties; then the record
  // count and, for each record, its source, destination, binder class and two part names.
  BlockWriter writer;
  Pairs window = {{"Title", "Binding"}, {"Left", "50"}, {"Top", "50"},     {"Width", "400"},
                  {"Height", "300"},    {"Frame", "0"}, {"Placement", "4"}};
  writer.Integer(static_cast<int32_t>(window.size())).Integer(Window).Properties(window);
  writer.Integer(static_cast<int32_t>(controls.size()));
  for (const auto& control : controls)
    writer.Integer(control.classIndex)
        .Integer(static_cast<int32_t>(control.properties.size()))
        .Properties(control.properties);
  // A non-negative recordCount replaces the real count, so a test can declare more records than
  // are written.
  writer.Integer(recordCount >= 0 ? recordCount : static_cast<int32_t>(bindings.size()));
  for (const BindingRecord& record : bindings)
    writer.Integer(record.source)
        .String("source")
        .Integer(record.destination)
        .String("destination")
        .Integer(record.binderClass)
        .String(record.sourcePart)
        .String(record.destinationPart);
  // The window is kept in window_ for Control, and CloseTheWindow releases it at tear down.
  window_ = RuntimeCreateWindow(writer.Block().data(), nullptr);
  EXPECT_NE(window_, nullptr);
  RuntimeShowWindow(window_);
  // Pumping lets the window's opening events run before the test goes on.
  kwtesting::PumpMessages();
  return window_;
}

}  // namespace bindingtest
