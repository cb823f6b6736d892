// Members that plug-ins add to classes from their records: properties with the engine's default
// accessors or the plug-in's own, methods and events from their declarations.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"
#include "plugins/plugin_records.h"

// A field of the plug-in's data that holds a reference (a String or object property with
// default accessors): released when the instance goes.
struct PluginReferenceField {
  PluginReferenceField* next;
  uint32_t offset;
  bool isString;
};

// Where the default accessors of a class's plug-in properties keep their values.
struct PluginDataArea {
  uint32_t base;  // offset of the plug-in's data inside an instance
  // Bytes of data that fields may use after base. A plug-in class instead grows to hold every
  // field; any other class has no plug-in data, and default accessors are refused there.
  uint32_t size;
  bool grows;
  bool redraws;  // a control: property flag bit 0 makes the default setter redraw it
  PluginReferenceField** referenceFields;
};

// Adds each property at the head of the class's property list; a record that can't be read,
// whose type is unknown, or whose default field lies outside the data area or shares bytes with
// a String or object field of another kind is skipped.
void AddPluginProperties(ClassRecord* classRecord, const PluginPropertyRecord* records, uint32_t count,
                         PluginDataArea* area);
// Adds each method whose declaration parses, with the record's entry points.
void AddPluginMethods(ClassRecord* classRecord, const PluginMethodRecord* records, uint32_t count);
// Adds each event whose declaration parses, storing the engine's declaration in the record.
void AddPluginEvents(ClassRecord* classRecord, PluginEventRecord* records, uint32_t count);

// The 12-byte form of a version-1 method record, its entry the export's address; false when the
// plug-in has no such export.
struct PluginRecordNode;
bool ConvertVersion1Method(const PluginMethodRecordV1& record, const PluginRecordNode* plugin,
                           PluginMethodRecord* converted);

// Releases the references that an instance's plug-in fields hold.
void ReleasePluginReferenceFields(RuntimeObject* object, const PluginReferenceField* fields);

// Tests only: frees members that plug-ins added, with the names, texts and parameter entries
// they own: the properties from first up to end (null: to the end of the list), and the methods
// and events from first to the end of their lists.
void FreePluginProperties(PropertyNode* first, const PropertyNode* end);
void FreePluginMethods(MethodNode* first);
void FreePluginEvents(EventDeclarationNode* first);
