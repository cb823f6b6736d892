/*
 * Tests how a plug-in's entry point registers services, global methods, classes, class extensions,
 * controls and data sources, and how pending call sites are later linked to what was registered.
 * Each test body runs through RunAsPlugin, which makes it the entry point of a new plug-in record,
 * and the tests expect registration calls made outside such a body to be ignored. The fixtures
 * build on one another. ClassExtensionTest registers a class "Dial" with properties, methods and
 * events. PluginBindingTest adds a global method and swaps a small code buffer into the
 * application image, restoring the saved image in TearDown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/memory_manager.h"
#include "core/object_model.h"
#include "loader/application_image.h"
#include "loader/plugin_bindings.h"
#include "loader/service_table.h"
#include "plugin_test_support.h"
#include "plugins/default_accessors.h"
#include "plugins/plugin_services.h"

namespace {

using plugintest::GuardedPage;
using plugintest::PluginTest;
using plugintest::RunAsPlugin;
using plugintest::Text;

// The accessor value a property record carries to ask for engine-made accessors; the tests expect
// it to be replaced by field getters and setters chosen from the property's type.
void* const Default = reinterpret_cast<void*>(DefaultPluginAccessor);

// Twice and Thrice are distinct entries, so a check can tell whether a binding took a record's
// first or second entry.
int32_t Twice(int32_t x) { return 2 * x; }
int32_t Thrice(int32_t x) { return 3 * x; }
// A plug-in's own accessor: the record's parameter (77 below) reaches the property unchanged,
// unlike default fields whose parameter becomes an offset.
int32_t ScaledGetter(RuntimeObject*, int32_t parameter) { return parameter * 10; }
void ScaledSetter(RuntimeObject*, int32_t, int32_t) {}
// Returns the object it was called on, so the declared result type "Dial" matches what comes back.
RuntimeObject* Spin(RuntimeObject* dial, int32_t, bool*) { return dial; }
void SpinAssigned(RuntimeObject*, int32_t) {}

// A function-local static shared by every test in the file; tests clear it before the calls whose
// order they check.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
void LogConstructor(RuntimeObject*, ClassRecord* classRecord) {
  Log().push_back("construct " + Text(classRecord->name));
}
void LogDestructor(RuntimeObject*, ClassRecord* classRecord) { Log().push_back("destroy " + Text(classRecord->name)); }

// Names come out in list order, and the expectations show the newest property is at the head, so
// this is the reverse of the record order.
std::vector<std::string> PropertyNames(const ClassRecord* classRecord) {
  std::vector<std::string> names;
  for (const PropertyNode* property = classRecord->properties; property; property = property->next)
    names.push_back(Text(property->name));
  return names;
}

// Matches with StringEqualsFolded, so "value" finds "Value"; returns null when no property has the
// name.
const PropertyNode* Property(const ClassRecord* classRecord, const char* name) {
  for (const PropertyNode* property = classRecord->properties; property; property = property->next)
    if (StringEqualsFolded(property->name, name)) return property;
  return nullptr;
}

// Casts any function pointer to ServiceFunction so it compares directly with what the resolver
// returns.
template <typename Function>
ServiceFunction Address(Function* function) {
  return reinterpret_cast<ServiceFunction>(function);
}

// Each name is written in a different letter case from its service, and all of them must still
// resolve to the same address.
TEST_F(PluginTest, TheResolverFindsPluginServicesInAnyLetterCase) {
  const std::pair<const char*, ServiceFunction> cases[] = {
      {"PluginRegisterClass", Address(PluginRegisterClass)},
      {"pluginregistercontrol", Address(PluginRegisterControl)},
      {"REGISTERPLUGINVERSION", Address(RegisterPluginVersion)},
      {"TARNBuildString", Address(TARNBuildString)},
      {"getControlWindow", Address(getControlWindow)},
      {"intInvalidateSetter", Address(intInvalidateSetter)},
      {"StringGetCString", FindService("StringGetCString")},
  };
  // The non-null check matters because a missing service and a failed lookup would otherwise both
  // be null and compare equal.
  for (const auto& [name, entry] : cases) {
    EXPECT_NE(entry, nullptr) << name;
    EXPECT_EQ(ResolveServiceName(name), entry) << name;
  }
  // A name that matches no service resolves to null.
  EXPECT_EQ(ResolveServiceName("PluginRegisterWidget"), nullptr);
}

// Version-1 method records carry an index into the export table rather than an address: index 0
// binds Twice, index 1 binds Thrice, and 5000000 is past the two exports.
TEST_F(PluginTest, AVersion1PluginBindsMethodsThroughItsExportsAndRegistersNoClass) {
  static const PluginExportEntry exports[] = {{0, reinterpret_cast<void*>(Twice), 0},
                                              {0, reinterpret_cast<void*>(Thrice), 0}};
  static const PluginMethodRecordV1 methods[] = {
      {1, "Thrice(x As Integer) As Integer"}, {0, "Twice(x As Integer) As Integer"}, {5000000, "Far()"}};
  // A version-1 plug-in's class definition is expected to register nothing.
  static const PluginClassDefinition definition = {0, "OldStyle", {}, nullptr, nullptr};
  PluginRecordNode* plugin = RunAsPlugin([](PluginResolver resolve) {
    // A version-1 plug-in finds its services through the resolver like any other.
    reinterpret_cast<void (*)(const PluginExportEntry*)>(resolve("RegisterPluginExports"))(exports);
    auto registerMethod = reinterpret_cast<void (*)(const void*)>(resolve("PluginRegisterMethod"));
    for (const PluginMethodRecordV1& method : methods) registerMethod(&method);
    reinterpret_cast<void (*)(const PluginClassDefinition*)>(resolve("PluginRegisterClass"))(&definition);
  });
  // No version call is made, so the plug-in keeps the version RunAsPlugin starts it with.
  EXPECT_EQ(plugin->version, 1);
  // The current plug-in is reset once the entry point returns, which is why later calls outside an
  // entry point reach no plug-in.
  EXPECT_EQ(CurrentPlugin(), nullptr);

  // The lookup key is the whole declaration, and it matches regardless of letter case.
  RuntimeString* twice = StringFromCString("twice(X AS INTEGER) as integer");
  const GlobalPluginMethod* found = FindGlobalPluginMethod(twice);
  StringRelease(twice);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->record->entry, reinterpret_cast<void*>(Twice));
  EXPECT_EQ(found->record->secondEntry, nullptr);
  EXPECT_EQ(found->plugin, plugin);
  int count = 0;
  for (const GlobalPluginMethod* method = NewestGlobalPluginMethod(); method; method = method->next) count++;
  // Of the three records, only the two with in-range export indices are linked.
  EXPECT_EQ(count, 2) << "the method whose export is beyond reach is left out";
  EXPECT_EQ(FindAnyClassNamed("OldStyle"), nullptr);

  // Without an export table a version-1 method has no entry: it is left out too.
  RunAsPlugin([](PluginResolver) { PluginRegisterMethod(&methods[0]); });
  EXPECT_EQ(NewestGlobalPluginMethod()->plugin, plugin);
}

// Versions 2, 5 and 0 register nothing, and neither do the same calls made with no entry point
// running.
TEST_F(PluginTest, RecordsOfOtherVersionsAndOutsideAnEntryPointAreIgnored) {
  static const PluginMethodRecord method = {reinterpret_cast<void*>(Twice), nullptr, "Twice(x As Integer)"};
  static const PluginClassDefinition definition = {0, "Versioned", {}, nullptr, nullptr};
  for (int32_t version : {2, 5, 0}) {
    RunAsPlugin([version](PluginResolver) {
      RegisterPluginVersion(version);
      PluginRegisterMethod(&method);
      PluginRegisterClass(&definition);
    });
  }
  PluginRegisterMethod(&method);
  PluginRegisterClass(&definition);
  // A version call with no plug-in running changes nothing that is checked here.
  RegisterPluginVersion(4);
  PluginMarkSocketUsage();
  EXPECT_EQ(NewestGlobalPluginMethod(), nullptr);
  EXPECT_EQ(FindAnyClassNamed("Versioned"), nullptr);
  // Marking socket use counts only while a plug-in's entry point runs, as the next two lines show.
  EXPECT_FALSE(AnyPluginUsesSockets());

  RunAsPlugin([](PluginResolver) { PluginMarkSocketUsage(); });
  EXPECT_TRUE(AnyPluginUsesSockets());
}

// Of the five definitions, only "Meter" is taken: "METER" repeats it in another case,
// "sys$pluginbase" matches a built-in class, and the empty and null names are refused.
TEST_F(PluginTest, ClassesTakeOnlyNamesNotTakenInAnyLetterCase) {
  // Built-in classes outlive the plug-in reset between tests, so the class is defined only if an
  // earlier test has not already made it.
  if (FindClassByName("Sys$PluginBase") == nullptr) DefineBuiltInClass("Sys$PluginBase", nullptr, 24);
  static const PluginClassDefinition definitions[] = {
      {0, "Meter", {}, LogConstructor, LogDestructor},
      {0, "METER", {}, nullptr, nullptr},
      {0, "sys$pluginbase", {}, nullptr, nullptr},
      {0, "", {}, nullptr, nullptr},
      {0, nullptr, {}, nullptr, nullptr},
  };
  RunAsPlugin([](PluginResolver) {
    RegisterPluginVersion(3);
    for (const PluginClassDefinition& definition : definitions) PluginRegisterClass(&definition);
  });
  ASSERT_NE(NewestPluginClass(), nullptr);
  EXPECT_EQ(NewestPluginClass()->next, nullptr);
  ClassRecord* meter = NewestPluginClass()->classRecord;
  EXPECT_EQ(Text(meter->name), "Meter");
  // A plug-in class is marked built-in, has no superclass and, with no properties, is exactly
  // PluginClassDataBase bytes long.
  EXPECT_EQ(meter->builtIn, 1);
  EXPECT_EQ(meter->instanceSize, PluginClassDataBase);
  EXPECT_EQ(meter->superclass, nullptr);
  EXPECT_EQ(meter->constructorFlag, 0);
  // Plug-in classes live in their own list, so only FindAnyClassNamed finds them; it also finds
  // registry classes in any case.
  EXPECT_EQ(FindClassByName("Meter"), nullptr) << "plug-in classes stay out of the registry";
  EXPECT_EQ(FindAnyClassNamed("meter"), meter);
  EXPECT_EQ(FindAnyClassNamed("SYS$PLUGINBASE"), FindClassByName("Sys$PluginBase"));

  Log().clear();
  // The instance is made by a case-folded name lookup and runs the plug-in constructor; unlocking
  // its only reference runs the destructor, giving the two log lines.
  RuntimeObject* instance = PluginNewInstance("mEtEr");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->classRecord, meter);
  RuntimeUnlockObject(instance);
  EXPECT_EQ(Log(), (std::vector<std::string>{"construct Meter", "destroy Meter"}));

  // Built-in classes can be instantiated by name too; unknown and null names give null.
  RuntimeObject* builtIn = PluginNewInstance("Sys$PluginBase");
  ASSERT_NE(builtIn, nullptr);
  RuntimeUnlockObject(builtIn);
  EXPECT_EQ(PluginNewInstance("NoSuchClass"), nullptr);
  EXPECT_EQ(PluginNewInstance(nullptr), nullptr);
}

// A class "Dial" with an extension of each kind of property, a method and events.
class ClassExtensionTest : public PluginTest {
 protected:
  // The extension names the class as "dial" to show that lookup ignores case. Property offsets 0,
  // 8, 16, 24, 28 and 32 become default fields, "Shade" has no setter, and "Broken" has an unknown
  // type. The second method and the second event do not parse.
  void SetUp() override {
    PluginTest::SetUp();
    static const PluginClassDefinition definition = {0, "Dial", {}, nullptr, nullptr};
    static const PluginPropertyRecord properties[] = {
        {0, "Value", "Integer", 0, Default, Default, 0, {}},
        {0, "Caption", "String", 0, Default, Default, 8, {}},
        {0, "Ratio", "double", 0, Default, Default, 16, {}},
        {0, "On", "BOOLEAN", 0, Default, Default, 24, {}},
        {0, "Shade", "Color", 0, Default, nullptr, 28, {}},
        {0, "Peer", "Dial", 0, Default, Default, 32, {}},
        {0,
         "Scaled",
         "Integer",
         0,
         reinterpret_cast<void*>(ScaledGetter),
         reinterpret_cast<void*>(ScaledSetter),
         77,
         {}},
        {0, "Broken", "NoSuchType", 0, Default, Default, 0, {}},
    };
    static const PluginMethodRecord methods[] = {
        {reinterpret_cast<void*>(Spin), reinterpret_cast<void*>(SpinAssigned),
         "Spin(turns As Integer, Var back As Boolean) As Dial"},
        {reinterpret_cast<void*>(Spin), nullptr, "Bad(x As Nothing)"},
    };
    // The event records are refilled on each SetUp because the engine writes each parsed
    // declaration back into its record.
    events[0] = {"Turned(angle As Double)", nullptr};
    events[1] = {"Bad(", nullptr};
    // The counts (8 properties, 2 methods, 2 events) tell the engine how many records each array
    // holds.
    static PluginClassExtension extension = {0, "dial", {}, properties, 8, methods, 2, events, 2};
    RunAsPlugin([](PluginResolver) {
      RegisterPluginVersion(4);
      PluginRegisterClass(&definition);
      PluginRegisterClassExtension(&extension);
    });
    dial = FindAnyClassNamed("Dial");
    ASSERT_NE(dial, nullptr);
  }
  ClassRecord* dial = nullptr;
  // Static so the extension's pointer to them stays valid after SetUp returns, and so tests can
  // read the parsed pointers written back.
  static PluginEventRecord events[2];
};
PluginEventRecord ClassExtensionTest::events[2];

TEST_F(ClassExtensionTest, PropertiesGetDefaultAccessorsOrThePluginsOwn) {
  // Newest first, with "Broken" missing because its type name matches no type.
  EXPECT_EQ(PropertyNames(dial),
            (std::vector<std::string>{"Scaled", "Peer", "Shade", "On", "Ratio", "Caption", "Value"}));
  // Each default field grows the instance; the last is the Peer reference at 32 in the data.
  constexpr uint32_t Base = PluginClassDataBase;
  // Offsets in the records are relative to the plug-in data, which starts at PluginClassDataBase;
  // the Peer field at 32 is the highest, so the instance ends one reference past it.
  EXPECT_EQ(dial->instanceSize, Base + 32u + sizeof(RuntimeObject*));
  const struct {
    const char* name;
    void* getter;
    void* setter;
    uint32_t parameter;
    // For a property whose type names a class, the type slot holds that class record itself.
    const TypeDescriptor* type;
  } cases[] = {
      {"Value", CodeAddress(IntFieldGetter), CodeAddress(IntFieldSetter), Base, IntegerType()},
      {"Caption", CodeAddress(stringGetter), CodeAddress(stringSetter), Base + 8, StringType()},
      {"Ratio", CodeAddress(DoubleFieldGetter), CodeAddress(DoubleFieldSetter), Base + 16, DoubleType()},
      {"On", CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter), Base + 24, BooleanType()},
      {"Shade", CodeAddress(IntFieldGetter), nullptr, Base + 28, ColorType()},
      {"Peer", CodeAddress(objGetter), CodeAddress(objSetter), Base + 32,
       reinterpret_cast<const TypeDescriptor*>(dial)},
      {"Scaled", CodeAddress(ScaledGetter), CodeAddress(ScaledSetter), 77, IntegerType()},
  };
  // Default properties get accessors chosen by type (Boolean uses byte fields, Color uses int
  // fields) and a parameter of Base plus the offset. "Scaled" keeps its own accessors and its raw
  // parameter 77.
  for (const auto& c : cases) {
    const PropertyNode* property = Property(dial, c.name);
    ASSERT_NE(property, nullptr) << c.name;
    EXPECT_EQ(property->getter, c.getter) << c.name;
    EXPECT_EQ(property->setter, c.setter) << c.name;
    EXPECT_EQ(property->parameter, c.parameter) << c.name;
    EXPECT_EQ(property->type, c.type) << c.name;
  }

  // The default fields hold their values, and the references go with the instance.
  RuntimeObject* instance = NewInstance(dial);
  RuntimeObject* peer = NewInstance(dial);
  RuntimeString* caption = StringFromCString("needle");
  IntFieldSetter(instance, Base, 7);
  stringSetter(instance, Base + 8, caption);
  DoubleFieldSetter(instance, Base + 16, 2.5);
  objSetter(instance, Base + 32, peer);
  EXPECT_EQ(IntFieldGetter(instance, Base), 7);
  EXPECT_EQ(DoubleFieldGetter(instance, Base + 16), 2.5);
  // One reference is held by the local variable and one by the field, for both the string and the
  // peer.
  EXPECT_EQ(caption->count, 2);
  EXPECT_EQ(peer->count, 2);
  // Destroying the instance releases what its string and object fields hold, so each count drops
  // back to 1.
  RuntimeUnlockObject(instance);
  EXPECT_EQ(caption->count, 1);
  EXPECT_EQ(peer->count, 1);
  StringRelease(caption);
  RuntimeUnlockObject(peer);
}

TEST_F(ClassExtensionTest, MethodsAndEventsThatParseAreAdded) {
  ASSERT_NE(dial->methods, nullptr);
  // "Bad(x As Nothing)" does not parse, so Spin is the only method.
  EXPECT_EQ(dial->methods->next, nullptr) << "the declaration that does not parse is skipped";
  const MethodNode& spin = *dial->methods;
  EXPECT_EQ(Text(spin.name), "Spin");
  EXPECT_EQ(Text(spin.pluginDeclaration), "Spin(turns As Integer, Var back As Boolean) As Dial");
  EXPECT_EQ(spin.definition.entry, reinterpret_cast<void*>(Spin));
  EXPECT_EQ(spin.secondEntry, reinterpret_cast<void*>(SpinAssigned));
  ASSERT_EQ(spin.definition.parameterCount, 2);
  EXPECT_EQ(spin.definition.parameters[0].type, IntegerType());
  EXPECT_EQ(spin.definition.parameters[1].type, BooleanType());
  // "Var" marks the second parameter as passed by reference.
  EXPECT_EQ(spin.definition.parameters[1].byReference, 1u);
  EXPECT_EQ(spin.definition.resultType, reinterpret_cast<const TypeDescriptor*>(dial));
  EXPECT_EQ(Text(spin.definition.resultText), "Dial");

  // The parsed declaration written back into the record is the same node that heads the class's
  // event list.
  ASSERT_NE(events[0].parsed, nullptr);
  EXPECT_EQ(events[0].parsed, dial->eventDeclarations);
  EXPECT_EQ(Text(events[0].parsed->name), "Turned");
  EXPECT_EQ(Text(events[0].parsed->parameterText), "angle As Double");
  // "Bad(" does not parse, so its record stays unparsed and the class gets only one event.
  EXPECT_EQ(events[1].parsed, nullptr);
  EXPECT_EQ(dial->eventDeclarations->next, nullptr);
}

// Default fields are checked against one another. A field that would overlay a string or object
// reference is refused unless it is the same reference at the same offset, and a reference is
// refused over numbers. Numbers may overlap each other.
TEST_F(PluginTest, DefaultFieldsThatWouldOverwriteAReferenceAreRefused) {
  static const PluginClassDefinition definition = {0, "Gauge", {}, nullptr, nullptr};
  static const PluginPropertyRecord properties[] = {
      {0, "Label", "String", 0, Default, Default, 8, {}},
      {0, "Alias", "String", 0, Default, nullptr, 8, {}},     // the same field again: kept
      {0, "Level", "Integer", 0, Default, Default, 8, {}},    // a number over the string: refused
      {0, "Wide", "Double", 0, Default, Default, 4, {}},      // over part of it: refused
      {0, "Owner", "Gauge", 0, Default, Default, 8, {}},      // an object in the string: refused
      {0, "Flags", "Integer", 0, Default, Default, 0, {}},    // beside it
      {0, "LowFlag", "Boolean", 0, Default, Default, 0, {}},  // numbers may share bytes
      {0, "Peer", "Gauge", 0, reinterpret_cast<void*>(ScaledGetter), Default, 0, {}},  // a reference over them
  };
  static PluginClassExtension extension = {0, "Gauge", {}, properties, 8, nullptr, 0, nullptr, 0};
  RunAsPlugin([](PluginResolver) {
    RegisterPluginVersion(4);
    PluginRegisterClass(&definition);
    PluginRegisterClassExtension(&extension);
  });
  ClassRecord* gauge = FindAnyClassNamed("Gauge");
  ASSERT_NE(gauge, nullptr);
  // The expected names are Label, Alias, Flags and LowFlag in reverse order; Level, Wide, Owner
  // and Peer are dropped.
  EXPECT_EQ(PropertyNames(gauge), (std::vector<std::string>{"LowFlag", "Flags", "Alias", "Label"}));

  // What the kept fields hold is what is released with the instance.
  RuntimeObject* instance = NewInstance(gauge);
  RuntimeString* label = StringFromCString("needle");
  // The -1 sits where the refused Peer reference would have been. Only the string at offset 8 is
  // released when the instance goes, which leaves the label's count at 1.
  IntFieldSetter(instance, PluginClassDataBase, -1);
  stringSetter(instance, PluginClassDataBase + 8, label);
  RuntimeUnlockObject(instance);
  EXPECT_EQ(label->count, 1);
  StringRelease(label);
}

// For a class the plug-in did not define, a property with default accessors is refused because its
// fields would overlay the class's own. A property with its own getter is kept.
TEST_F(PluginTest, ExtensionsOfOtherClassesTakeOnlyThePluginsAccessors) {
  ClassRecord* engineClass = FindClassByName("Sys$PluginExtended");
  // Kept if an earlier test already defined it, since built-in classes survive the reset.
  if (engineClass == nullptr) engineClass = DefineBuiltInClass("Sys$PluginExtended", nullptr, 32);
  static const PluginPropertyRecord properties[] = {
      {0, "Stored", "Integer", 0, Default, Default, 0, {}},  // would overwrite the class's own fields
      {0, "Computed", "Integer", 0, reinterpret_cast<void*>(ScaledGetter), nullptr, 3, {}},
  };
  static PluginClassExtension extension = {0, "Sys$PluginExtended", {}, properties, 2, nullptr, 0, nullptr, 0};
  static PluginClassExtension unknown = {0, "NoSuchClass", {}, properties, 2, nullptr, 0, nullptr, 0};
  RunAsPlugin([](PluginResolver) {
    RegisterPluginVersion(3);
    PluginRegisterClassExtension(&extension);
    PluginRegisterClassExtension(&unknown);
    // Extensions naming an unknown class, or passed as null, are ignored.
    PluginRegisterClassExtension(nullptr);
  });
  EXPECT_EQ(PropertyNames(engineClass), (std::vector<std::string>{"Computed"}));
  // The refused default field leaves the instance size unchanged.
  EXPECT_EQ(engineClass->instanceSize, 32u);
}

// Each record or text ends where readable memory ends, or starts in memory that cannot be read.
// The test expects the engine to skip each one, keeping only the intact "Target" class with none
// of its damaged extension members.
TEST_F(PluginTest, DamagedRecordsAreIgnored) {
  GuardedPage page, otherPage;
  // Kept static so the capture-free entry body below can reach them.
  static const char* unterminated;
  static void* unreadable;
  static void* straddling;
  unterminated = page.Unterminated("Twice(x As Integer)");
  unreadable = page.Unreadable();
  straddling = otherPage.Straddling(8);
  // Only these 8 bytes of the straddling record can be read; zeroing them makes its readable
  // fields null, and the rest lies in the unreadable page.
  memset(straddling, 0, 8);
  static PluginMethodRecord method;
  method = {reinterpret_cast<void*>(Twice), nullptr, unterminated};
  static const PluginClassDefinition unreadableName = {
      0, reinterpret_cast<const char*>(unreadable), {}, nullptr, nullptr};
  static const PluginPropertyRecord property = {0, "Huge", "Integer", 0, Default, Default, 0, {}};
  static const PluginClassDefinition target = {0, "Target", {}, nullptr, nullptr};
  static PluginClassExtension extension;
  // The property count of 1 << 30 runs far past the single record, and the method array starts at
  // an unreadable address.
  extension = {0, "Target", {}, &property, 1u << 30, static_cast<const PluginMethodRecord*>(unreadable), 1, nullptr, 0};
  RunAsPlugin([](PluginResolver) {
    RegisterPluginVersion(4);
    PluginRegisterMethod(nullptr);
    PluginRegisterMethod(unreadable);
    PluginRegisterMethod(&method);
    PluginRegisterClass(static_cast<const PluginClassDefinition*>(straddling));
    PluginRegisterClass(&unreadableName);
    PluginRegisterClass(&target);
    PluginRegisterClassExtension(&extension);
    PluginRegisterControl(unreadable);
    PluginRegisterControl(straddling);
    // A data-source kind given as unterminated text is ignored like the other damaged records.
    RegisterDataSource(unterminated, nullptr);
  });
  EXPECT_EQ(NewestGlobalPluginMethod(), nullptr);
  ASSERT_NE(NewestPluginClass(), nullptr);
  EXPECT_EQ(Text(NewestPluginClass()->classRecord->name), "Target");
  EXPECT_EQ(NewestPluginClass()->next, nullptr);
  // The extension's properties and methods are both refused, so the class stays as bare as its
  // definition.
  EXPECT_EQ(NewestPluginClass()->classRecord->properties, nullptr);
  EXPECT_EQ(NewestPluginClass()->classRecord->methods, nullptr);
  EXPECT_EQ(NewestPluginControl(), nullptr);
}

// The event records sit in a page made read-only after they are filled. The event is still
// declared on the class, but its record's parsed pointer stays null because the engine cannot
// write it back.
TEST_F(PluginTest, EventRecordsTheEngineCannotWriteStillDeclareTheirEvents) {
  auto* events = static_cast<PluginEventRecord*>(VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  events[0] = {"Rang(times As Integer)", nullptr};
  DWORD old;
  // Protection changes only after the record is written, because writing to a read-only page would
  // fault.
  ASSERT_TRUE(VirtualProtect(events, 4096, PAGE_READONLY, &old));
  static const PluginClassDefinition definition = {0, "Bell", {}, nullptr, nullptr};
  static PluginClassExtension extension;
  extension = {0, "Bell", {}, nullptr, 0, nullptr, 0, events, 1};
  RunAsPlugin([](PluginResolver) {
    RegisterPluginVersion(3);
    PluginRegisterClass(&definition);
    PluginRegisterClassExtension(&extension);
  });
  ClassRecord* bell = FindAnyClassNamed("Bell");
  ASSERT_NE(bell, nullptr);
  ASSERT_NE(bell->eventDeclarations, nullptr);
  EXPECT_EQ(Text(bell->eventDeclarations->name), "Rang");
  EXPECT_EQ(events[0].parsed, nullptr);
  VirtualFree(events, 0, MEM_RELEASE);
}

// Logs only the first length bytes, so opening with "abc" and 2 logs "remote ab".
RuntimeObject* OpenRemote(const void* data, int32_t length) {
  Log().push_back("remote " + std::string(static_cast<const char*>(data), static_cast<size_t>(length)));
  return nullptr;
}
RuntimeObject* OpenRemoteAgain(const void*, int32_t) {
  Log().push_back("newer remote");
  return nullptr;
}

// Kinds match regardless of case ("REMOTE" finds "Remote"), and the newest registration of a kind
// is the one opened. A kind with no opener logs nothing, giving exactly the two expected lines.
TEST_F(PluginTest, DataSourcesOpenByKindNewestFirst) {
  RunAsPlugin([](PluginResolver) {
    RegisterDataSource("Remote", OpenRemote);
    RegisterDataSourceInterface();
    DesignAddDataSource();
  });
  Log().clear();
  RuntimeString* kind = StringFromCString("REMOTE");
  // The opener's result is passed back, and OpenRemote returns null.
  EXPECT_EQ(OpenPluginDataSource(kind, "abc", 2), nullptr);
  RunAsPlugin([](PluginResolver) { RegisterDataSource("remote", OpenRemoteAgain); });
  OpenPluginDataSource(kind, "abc", 3);
  StringRelease(kind);
  RuntimeString* other = StringFromCString("Other");
  OpenPluginDataSource(other, "x", 1);
  StringRelease(other);
  EXPECT_EQ(Log(), (std::vector<std::string>{"remote ab", "newer remote"}));
}

// Call chains in a code block of their own, linked by the plug-in bindings.
class PluginBindingTest : public ClassExtensionTest {
 protected:
  // The image is saved before being replaced and restored in TearDown, so later tests see the
  // original. The 64-byte buffer becomes the code block whose call sites the bindings patch.
  void SetUp() override {
    ClassExtensionTest::SetUp();
    static const PluginMethodRecord global = {reinterpret_cast<void*>(Twice), reinterpret_cast<void*>(Thrice),
                                              "Twice(x As Integer) As Integer"};
    RunAsPlugin([](PluginResolver) {
      RegisterPluginVersion(4);
      PluginRegisterMethod(&global);
    });
    saved = TheApplicationImage();
    code.assign(64, 0x90);
    TheApplicationImage().codeBase = code.data();
    TheApplicationImage().codeSize = static_cast<uint32_t>(code.size());
    TheApplicationImage().pendingBindings = nullptr;
  }
  void TearDown() override {
    TheApplicationImage() = saved;
    ClassExtensionTest::TearDown();
  }
  // A call site at the offset, pending under the name.
  void Pending(uint32_t site, const char* name) {
    // Writes the call opcode 0xE8 before the site and a zero displacement at it. The binding is
    // pushed at the head of the image's pending list, so sites are spaced 5 bytes apart: 1, 6, 11
    // and so on.
    code[site - 1] = 0xE8;
    memset(&code[site], 0, 4);
    auto* binding = static_cast<PendingPluginBinding*>(SmallAlloc(sizeof(PendingPluginBinding)));
    *binding = {TheApplicationImage().pendingBindings, StringFromCString(name), site};
    TheApplicationImage().pendingBindings = binding;
  }
  // Where the call at the site goes, as 32-bit code computes it.
  uint32_t Target(uint32_t site) const {
    uint32_t displacement;
    memcpy(&displacement, &code[site], 4);
    // A relative call lands at the byte after its 4-byte displacement plus the displacement,
    // computed in 32 bits: with a base of 0x1000, site 1 and displacement 0x200, the target is
    // 0x1205.
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(code.data())) + site + 4 + displacement;
  }
  // Keeps the low 32 bits so an address compares with the 32-bit target.
  static uint32_t Low(const void* address) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address)); }
  std::vector<uint8_t> code;
  ApplicationImage saved = {};
};

// The name's first letter picks what is linked: M a method's entry, W its second entry, G a
// getter, S a setter. "Class!member" names a class member; "MDIAL!spin" shows a class method is
// found by its name alone in any case.
TEST_F(PluginBindingTest, LinkGlobalMethodsClassMethodsAndAccessors) {
  const struct {
    uint32_t site;
    const char* name;
    void* target;
  } cases[] = {
      {1, "Mtwice(X As Integer) As Integer", reinterpret_cast<void*>(Twice)},
      {6, "W!Twice(x As Integer) As Integer", reinterpret_cast<void*>(Thrice)},
      {11, "MDIAL!spin", reinterpret_cast<void*>(Spin)},
      {16, "WDial!Spin(turns As Integer, Var back As Boolean) As Dial", reinterpret_cast<void*>(SpinAssigned)},
      {21, "GDial!Value", CodeAddress(IntFieldGetter)},
      {26, "SDial!Caption", CodeAddress(stringSetter)},
      {31, "GDial!Scaled", CodeAddress(ScaledGetter)},
  };
  for (const auto& c : cases) Pending(c.site, c.name);
  RuntimeString* message = nullptr;
  ASSERT_TRUE(ResolvePluginBindings(&message)) << Text(message);
  // Every binding is consumed on success, leaving no pending list.
  EXPECT_EQ(TheApplicationImage().pendingBindings, nullptr);
  for (const auto& c : cases) EXPECT_EQ(Target(c.site), Low(c.target)) << c.name;
}

// Each name fails for a different reason: no such method, no such class, a getter asked of a
// global method, a setter of the read-only Shade, and Thrice, which is only a second entry. The
// same site is reused, since each failed run is checked on its own.
TEST_F(PluginBindingTest, AMemberFoundNowhereStopsTheStartWithItsName) {
  const char* const names[] = {"MDial!Unwind", "MNoSuchClass!Spin", "GTwice(x As Integer) As Integer", "SDial!Shade",
                               "MThrice(x As Integer) As Integer"};
  for (const char* name : names) {
    Pending(1, name);
    RuntimeString* message = nullptr;
    EXPECT_FALSE(ResolvePluginBindings(&message)) << name;
    EXPECT_EQ(Text(message), std::string("The application could not be loaded because the plug-in member ") + name +
                                 " could not be found.");
    StringRelease(message);
  }
}

}  // namespace
