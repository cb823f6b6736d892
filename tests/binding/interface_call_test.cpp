/*
 * Tests how interface method entries are found: by interface name and method name, letter case
 * aside, in per-class tables that BuildInterfaceTables fills. FindInterfaceMethod gives a code
 * address or nil, while ObjectImplements only asks whether the class chain lists the interface, so
 * the two can disagree for a class with no table yet. Further tests check which interfaces each
 * built-in class lists, in what order, with every slot filled. Another shows that a method
 * declared with parameters still fills its interface slot.
 */
#include "binding_test_support.h"
#include "core/intrinsic_types.h"

namespace {

using namespace bindingtest;

// Methods are found by their name in the interface's declaration, whatever the letter case, in
// the table of the first class of the chain that lists the interface; anything missing gives
// no entry.
TEST_F(BindingTest, InterfaceMethodsAreCalledByName) {
  RuntimeObject* provider = NewApp(AppProvider, 1);
  RuntimeObject* textOnly = NewApp(AppTextOnly, 2);
  RuntimeObject* plain = RuntimeNewObject(PlainObject);
  struct Case {
    RuntimeObject* object;
    const char* interfaceName;
    const char* method;
    void* expected;
  };
  // Window names a class, so finding the name is not enough: it must be an interface for an entry
  // to be given.
  const Case cases[] = {
      {provider, "BooleanProvider", "getBoolean", CodeAddress(ProviderGetBoolean)},
      {provider, "booleanprovider", "SETBOOLEAN", CodeAddress(ProviderSetBoolean)},
      {provider, "dataNotifier", "removeDataNotificationReceiver", CodeAddress(ProviderRemoveReceiver)},
      {textOnly, "StringProvider", "getString", CodeAddress(ProviderGetString)},  // the superclass's
      {provider, "BooleanProvider", "getBooleans", nullptr},                      // no such method
      {provider, "StringInterface", "setString", nullptr},                        // not implemented
      {textOnly, "dataNotifier", "addDataNotificationReceiver", nullptr},
      {provider, "NoSuchInterface", "getBoolean", nullptr},
      {provider, "Window", "getBoolean", nullptr},  // a class, not an interface
      {plain, "StringProvider", "getString", nullptr},
      {nullptr, "StringProvider", "getString", nullptr},
  };
  // On failure each case prints its interface and method.
  for (const Case& c : cases)
    EXPECT_EQ(FindInterfaceMethod(c.object, c.interfaceName, c.method), c.expected)
        << c.interfaceName << "." << c.method;

  EXPECT_TRUE(ObjectImplements(textOnly, "StringProvider"));
  EXPECT_FALSE(ObjectImplements(textOnly, "BooleanProvider"));
  EXPECT_FALSE(ObjectImplements(nullptr, "StringProvider"));
  // A method number indexes the method table, and 0 stands for a name the interface does not
  // declare, which is why the completeness check below starts at entry 1.
  EXPECT_EQ(InterfaceMethodNumber(InterfaceNamed("listDataNotificationReceiver"), "LISTDATARELOAD"), 3);
  EXPECT_EQ(InterfaceMethodNumber(InterfaceNamed("listDataNotificationReceiver"), "reload"), 0);
  for (RuntimeObject* object : {provider, textOnly, plain}) RuntimeUnlockObject(object);
}

// A class made after the tables were built lists the interface but has no table yet: no entry,
// until the tables are built again.
TEST_F(BindingTest, AClassWithoutItsTableGivesNoEntry) {
  // A class made after the fixture built its tables, under AppReceiver, listing StringProvider and
  // giving getString.
  ClassRecord* late = NewClassRecord(nullptr, sizeof(LabelledObject));
  late->superclass = classes[AppReceiver];
  AddInterface(late, InterfaceNamed("StringProvider"));
  AddMethod(late, "getString", CodeAddress(ProviderGetString));
  RuntimeObject* object = NewInstance(late);
  EXPECT_TRUE(ObjectImplements(object, "StringProvider"));
  // The interface is listed but the table is not built, so the call finds nothing although
  // ObjectImplements said yes.
  EXPECT_EQ(FindInterfaceMethod(object, "StringProvider", "getString"), nullptr);
  EXPECT_EQ(FindInterfaceMethod(object, "dataNotificationReceiver", "DataChanged"), CodeAddress(ReceiverDataChanged))
      << "the superclass's table";
  // Building again matches the new class's methods to the interface by name and fills its table.
  ASSERT_TRUE(BuildInterfaceTables());
  EXPECT_EQ(FindInterfaceMethod(object, "StringProvider", "getString"), CodeAddress(ProviderGetString));
  RuntimeUnlockObject(object);
}

// The built-in classes list the interfaces they take part through, and their tables are
// complete.
TEST_F(BindingTest, BuiltInParticipantsImplementTheirInterfaces) {
  struct Case {
    const char* className;
    std::vector<const char*> interfaces;
  };
  const Case cases[] = {
      {"PushButton", {"actionSource"}},
      {"CheckBox", {"BooleanProvider", "dataNotifier", "bindingPartInterface"}},
      {"RadioButton", {"bindingPartInterface"}},
      {"PopupMenu",
       {"StringProvider", "dataNotifier", "DataAvailableProvider", "ListInterface", "bindingPartInterface"}},
      {"EditField", {"StringInterface"}},
      {"MoviePlayer", {"bindingPartInterface"}},
      {"Listbox", {"listSelectionNotifier", "listDataNotificationReceiver", "bindingPartInterface", "ListInterface"}},
      {"enablingBinder", {"dataNotificationReceiver", "bindingInterface"}},
      {"stringBinder", {"bindingInterface", "dataNotificationReceiver"}},
      {"actionBinder", {"bindingInterface"}},
      {"listBinder", {"bindingInterface"}},
      {"Sys$CheckBoxAction", {"actionSource"}},
      {"Sys$RadioButtonAction", {"actionSource"}},
      {"MoviePlayerAction", {"actionNotificationReceiver"}},
      {"sys$popupRowTag", {"StringProvider", "dataNotifier", "DataAvailableProvider", "dataNotificationReceiver"}},
      {"Sys$ListboxAction", {"actionSource"}},
      {"listSelectionProvider", {"BooleanProvider", "dataNotifier", "listSelectionNotificationReceiver"}},
      {"listColumnValueProvider",
       {"listSelectionNotificationReceiver", "StringProvider", "StringInterface", "dataNotifier",
        "DataAvailableProvider"}},
  };
  // The expected lists are compared index by index, so the order in which a class lists its
  // interfaces matters as much as which ones it lists.
  for (const Case& c : cases) {
    ClassRecord* classRecord = FindClassByName(c.className);
    ASSERT_NE(classRecord, nullptr) << c.className;
    std::vector<const char*> listed;
    for (InterfaceNode* node = classRecord->interfaces; node; node = node->next) {
      listed.push_back(StringCText(node->interfaceClass->name));
      // Entry 0 is left unchecked; every numbered slot must hold an address.
      for (uint32_t entry = 1; entry < node->methodTableLength; entry++)
        EXPECT_NE(node->methodTable[entry], nullptr) << c.className << " " << listed.back() << " " << entry;
    }
    ASSERT_EQ(listed.size(), c.interfaces.size()) << c.className;
    for (size_t index = 0; index < listed.size(); index++) EXPECT_STREQ(listed[index], c.interfaces[index]);
  }
  // Only the isInterface flag of tupleInterface is checked.
  EXPECT_TRUE(FindClassByName("tupleInterface")->isInterface);
}

// The engine's interfaces name their methods only, so a method declared with its parameters (as
// a plug-in declares it) still implements one.
TEST_F(BindingTest, AMethodDeclaredWithParametersImplementsAnInterface) {
  ClassRecord* declared = NewClassRecord(nullptr, sizeof(LabelledObject));
  AddInterface(declared, InterfaceNamed("StringInterface"));
  // Any code address will do, since only the identity of the entry found is compared.
  MethodNode* setString = AddMethod(declared, "setString", CodeAddress(ReceiverDataChanged));
  // Static, so the method node can still point at it after this test's scope ends.
  static ParameterEntry text[1] = {{0, StringType(), 0, {}}};
  setString->definition.parameterCount = 1;
  setString->definition.parameters = text;
  ASSERT_TRUE(BuildInterfaceTables());
  RuntimeObject* object = NewInstance(declared);
  // The declared string parameter does not keep setString from matching the interface's method.
  EXPECT_EQ(FindInterfaceMethod(object, "StringInterface", "setString"), CodeAddress(ReceiverDataChanged));
  RuntimeUnlockObject(object);
}

}  // namespace
