// What the engine keeps of its plug-ins: one record per loaded library (newest first), the
// plug-in whose entry point is running, the global methods, classes and controls they
// registered, and their data sources. Everything lives for the rest of the process.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "plugins/plugin_records.h"

struct PluginRecordNode {
  PluginRecordNode* next;
  const PluginExportEntry* exportTable;  // from RegisterPluginExports, or null
  int32_t version;                       // 1 until RegisterPluginVersion
  // The calling convention of the plug-in's functions, copied into its class records. Every
  // plug-in is called with the C convention, the only one there is: the byte stays 0.
  uint8_t callingConvention;
  uint8_t usesSockets;
};

// A global plug-in method, bound by its declaration text.
struct GlobalPluginMethod {
  GlobalPluginMethod* next;
  const PluginMethodRecord* record;
  PluginRecordNode* plugin;
  bool engineRecord;  // the record is the engine's conversion of a version-1 record
};

struct PluginReferenceField;

struct PluginClassNode {
  PluginClassNode* next;
  ClassRecord* classRecord;
  PluginRecordNode* plugin;
  ObjectHook destructor;                  // the plug-in's, run before the fields are released
  PluginReferenceField* referenceFields;  // fields of its default String and object properties
};

// A named value of a plug-in control class: its constants.
struct PluginNamedValue {
  PluginNamedValue* next;
  RuntimeString* name;
  void* value;
};

struct PluginControlNode {
  PluginControlNode* next;
  ClassRecord* classRecord;
  PluginControlRecord record;      // a copy of the plug-in's (a version-1 record converted)
  bool convertedRecord;            // the engine made the record's property and method arrays
  PluginBehaviourTable behaviour;  // a copy of the plug-in's table
  PluginRecordNode* plugin;
  PluginNamedValue* namedValues;  // newest first
  PluginReferenceField* referenceFields;
};

// Frees the property and method arrays the engine made when it converted a version-1 control
// record (a refused record's, or a forgotten control's).
void FreeConvertedControlArrays(const PluginControlRecord& record);

struct PluginDataSource {
  PluginDataSource* next;
  PluginRecordNode* plugin;
  RuntimeString* kind;
  RuntimeObject* (*open)(const void* data, int32_t length);
};

// A new record for a library about to run its entry point, at the head of the list.
PluginRecordNode* AddPluginRecord();
PluginRecordNode* NewestPlugin();
// The plug-in whose entry point is running, or null: registration services act on it.
PluginRecordNode* CurrentPlugin();
void SetCurrentPlugin(PluginRecordNode* plugin);
// Classes and class extensions come only from plug-ins of versions 3 and 4; methods and controls
// from version 1 too.
bool AcceptsClasses(const PluginRecordNode* plugin);
bool AcceptsMethodsAndControls(const PluginRecordNode* plugin);
// True when a plug-in has marked itself as using sockets.
bool AnyPluginUsesSockets();

// The address of export index of a plug-in, or null when it has no table or the entry can't be read.
void* PluginExportAddress(const PluginRecordNode* plugin, uint32_t index);

void AddGlobalPluginMethod(const PluginMethodRecord* record, PluginRecordNode* plugin, bool engineRecord = false);
GlobalPluginMethod* NewestGlobalPluginMethod();
// The global method whose declaration equals the text (case-folded), the newest first.
const GlobalPluginMethod* FindGlobalPluginMethod(const RuntimeString* declaration);

void AddPluginClass(PluginClassNode* node);
PluginClassNode* NewestPluginClass();
// The class node of a plug-in class (the class itself, not a subclass), or null.
PluginClassNode* PluginClassOfClass(const ClassRecord* classRecord);
void AddPluginControl(PluginControlNode* control);
PluginControlNode* NewestPluginControl();
// The control node of a control class (the class itself, not a subclass), or null.
PluginControlNode* PluginControlOfClass(const ClassRecord* classRecord);

// Class lookup by name (FindAnyClass): the registry first, then the plug-in controls, then the
// plug-in classes.
ClassRecord* FindAnyClassNamed(const char* name);

void AddPluginDataSource(PluginRecordNode* plugin, RuntimeString* kind, RuntimeObject* (*open)(const void*, int32_t));
// Opens a stored database reference of a kind no built-in engine handles: the newest data
// source of that kind (case-folded) is given the reference's bytes. Null when none matches.
RuntimeObject* OpenPluginDataSource(const RuntimeString* kind, const void* data, int32_t length);

// Tests only: forgets every plug-in, method, class, control and data source, and frees what the
// engine made of them (their class records too: no instance of those classes may be left).
void ForgetPluginsForTesting();
