/*
 * Implements the mirrored accessors with three templates. ReadMirrored copies a field out of the
 * pane, or out of the object when there is no pane. WriteMirrored copies a plain value into both.
 * WriteMirroredReference keeps a counted reference in each slot. The object field's offset is the
 * low ten bits of the parameter word, and the pane field's comes from MirroredPaneOffset, which
 * picks one of the upper ten-bit groups on each call. The extern "C" functions instantiate these
 * for strings, bytes, 32- and 16-bit integers and objects, and the string and object getters add a
 * reference to what they return.
 */
#include "ui/mirrored_properties.h"

#include <cstring>

#include "core/field_accessors.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "loader/startup.h"
#include "platform/win32.h"
#include "ui/control_object.h"
#include "ui/pane.h"

namespace {

// Ten bits, so each packed offset lies between 0 and 1023.
constexpr uint32_t FieldMask = 0x3FF;

template <typename Field>
Field* ObjectField(RuntimeObject* control, uint32_t parameter) {
  // Only the low ten bits count here. For MirroredParameter(0x48, 0x30) = 0x0300C048, masking
  // gives the object offset 0x48.
  return reinterpret_cast<Field*>(reinterpret_cast<char*>(control) + (parameter & FieldMask));
}

// The pane's field, or null when the control has no pane.
template <typename Field>
Field* PaneField(RuntimeObject* control, uint32_t parameter) {
  Pane* pane = AsControl(control)->pane;
  if (pane == nullptr) return nullptr;
  return reinterpret_cast<Field*>(reinterpret_cast<char*>(pane) + MirroredPaneOffset(parameter));
}

template <typename Field>
Field ReadMirrored(RuntimeObject* control, uint32_t parameter) {
  // A null control reads as a value-initialised Field: zero, false or null.
  if (control == nullptr) return Field();
  Field* field = PaneField<Field>(control, parameter);
  Field value;
  // memcpy reads the bytes at any byte offset without requiring alignment for Field.
  memcpy(&value, field ? field : ObjectField<Field>(control, parameter), sizeof(Field));
  return value;
}

// Plain values: the pane first (then its new look is invalidated), the object last.
template <typename Field>
void WriteMirrored(RuntimeObject* control, uint32_t parameter, Field value) {
  if (control == nullptr) return;
  if (Field* field = PaneField<Field>(control, parameter)) {
    memcpy(field, &value, sizeof(Field));
    AsControl(control)->pane->Invalidate();
  }
  // The object is written whether or not a pane exists, so a read that falls back to it finds the
  // latest value.
  memcpy(ObjectField<Field>(control, parameter), &value, sizeof(Field));
}

// Each of the two slots holds its own reference; the object's slot is written by the generic
// field setter.
template <typename Reference, typename Retain, typename Release>
void WriteMirroredReference(RuntimeObject* control, uint32_t parameter, Reference* value, Retain retain,
                            Release release, void (*objectSetter)(RuntimeObject*, int32_t, Reference*)) {
  if (control == nullptr) return;
  if (Reference** field = PaneField<Reference*>(control, parameter)) {
    // Retaining before releasing keeps the value alive when it is already the slot's own content.
    retain(value);
    release(*field);
    *field = value;
    AsControl(control)->pane->Invalidate();
  }
  // The mask strips both pane offsets, leaving the object byte offset as the generic setter's
  // parameter.
  objectSetter(control, static_cast<int32_t>(parameter & FieldMask), value);
}

// Wraps StringRetain so that it fits the retain callback, whose result is ignored.
void RetainString(RuntimeString* s) { StringRetain(s); }

}  // namespace

int32_t MirroredPaneOffset(uint32_t parameter) {
  // The alternate layout serves projects whose layout flag is clear, unless the rich-text
  // library is loaded.
  bool alternate = TheApplicationSettings().paneLayoutFlag == 0 && GetModuleHandleA("riched32.dll") == nullptr;
  // For 0x0300C048, shifting by 10 or by 20 and masking both give 0x30, so the layout only matters
  // for words built with differing pane offsets. The module check runs on every call.
  return static_cast<int32_t>((parameter >> (alternate ? 20 : 10)) & FieldMask);
}

extern "C" {

RuntimeString* paneStringGetter(RuntimeObject* control, int32_t parameter) {
  // The retained string is a new reference that the caller owns.
  return StringRetain(ReadMirrored<RuntimeString*>(control, parameter));
}

void paneStringSetter(RuntimeObject* control, int32_t parameter, RuntimeString* value) {
  WriteMirroredReference(control, parameter, value, RetainString, StringRelease, stringSetter);
}

// A bool property is one byte, and any nonzero byte reads as true.
bool paneBoolGetter(RuntimeObject* control, int32_t parameter) { return ReadMirrored<uint8_t>(control, parameter); }

void paneBoolSetter(RuntimeObject* control, int32_t parameter, bool value) {
  WriteMirrored<uint8_t>(control, parameter, value);
}

int32_t paneIntGetter(RuntimeObject* control, int32_t parameter) { return ReadMirrored<int32_t>(control, parameter); }

void paneIntSetter(RuntimeObject* control, int32_t parameter, int32_t value) {
  WriteMirrored<int32_t>(control, parameter, value);
}

int32_t paneShortGetter(RuntimeObject* control, int32_t parameter) {
  return ReadMirrored<int16_t>(control, parameter);
}

void paneShortSetter(RuntimeObject* control, int32_t parameter, int32_t value) {
  // The value is truncated to 16 bits and the getter sign-extends it, so 40000 reads back as
  // -25536.
  WriteMirrored<int16_t>(control, parameter, static_cast<int16_t>(value));
}

RuntimeObject* paneObjGetter(RuntimeObject* control, int32_t parameter) {
  RuntimeObject* value = ReadMirrored<RuntimeObject*>(control, parameter);
  // The caller gets a reference of its own, as the string getter does.
  RuntimeLockObject(value);
  return value;
}

void paneObjSetter(RuntimeObject* control, int32_t parameter, RuntimeObject* value) {
  // Objects are counted with lock and unlock where strings use retain and release.
  WriteMirroredReference(control, parameter, value, RuntimeLockObject, RuntimeUnlockObject, objSetter);
}

}  // extern "C"
