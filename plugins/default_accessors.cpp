/*
 * Chooses the field accessors a plug-in property gets from its declared type. FieldKindOfType maps
 * a type to a field kind. DefaultAccessorsFor returns that kind with a getter, a setter and the
 * field width, using the redrawing setter when asked. Redrawing setters store through the plain
 * setter and then invalidate the control's pane. The extern "C" setters wrap the same template
 * under C-linkage names.
 */
#include "plugins/default_accessors.h"

#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "ui/control_object.h"
#include "ui/pane.h"
#include "ui/window_classes.h"

namespace {

// A setter that stores the value and redraws the control.
template <typename Value, void (*Store)(RuntimeObject*, int32_t, Value)>
void StoreAndInvalidate(RuntimeObject* control, int32_t offset, Value value) {
  // The store comes first so that the redraw shows the new value.
  Store(control, offset, value);
  InvalidateControlPane(control);
}

constexpr auto SingleInvalidateSetter = StoreAndInvalidate<float, SingleFieldSetter>;
constexpr auto DoubleInvalidateSetter = StoreAndInvalidate<double, DoubleFieldSetter>;

template <typename Function>
void* Entry(Function* function) {
  // Getters and setters of different signatures are all returned as untyped entry pointers.
  return reinterpret_cast<void*>(function);
}

}  // namespace

PluginFieldKind FieldKindOfType(const TypeDescriptor* type) {
  if (type == StringType()) return PluginFieldKind::String;
  if (type == BooleanType()) return PluginFieldKind::Boolean;
  if (type == SingleType()) return PluginFieldKind::Single;
  if (type == DoubleType()) return PluginFieldKind::Double;
  if (type != nullptr && type->kind == ClassTypeKind) return PluginFieldKind::Object;
  // Integer, Color, a null type and any other non-class type all use the 32-bit integer accessors.
  return PluginFieldKind::Integer;
}

DefaultAccessors DefaultAccessorsFor(PluginFieldKind kind, bool redraws) {
  // Single and Double get accessors of their own width: the 32-bit integer accessor would
  // return a Double's low word in the wrong register and drop its high word.
  switch (kind) {
    case PluginFieldKind::String:
      return {kind, Entry(stringGetter), redraws ? Entry(stringInvalidateSetter) : Entry(stringSetter),
              sizeof(RuntimeString*)};
    case PluginFieldKind::Boolean:
      // A Boolean field is one byte wide and uses the byte accessors.
      return {kind, Entry(ByteFieldGetter), redraws ? Entry(boolInvalidateSetter) : Entry(ByteFieldSetter), 1};
    case PluginFieldKind::Object:
      return {kind, Entry(objGetter), redraws ? Entry(objInvalidateSetter) : Entry(objSetter), sizeof(RuntimeObject*)};
    case PluginFieldKind::Single:
      return {kind, Entry(SingleFieldGetter), redraws ? Entry(SingleInvalidateSetter) : Entry(SingleFieldSetter), 4};
    case PluginFieldKind::Double:
      return {kind, Entry(DoubleFieldGetter), redraws ? Entry(DoubleInvalidateSetter) : Entry(DoubleFieldSetter), 8};
    case PluginFieldKind::Integer:
      break;
  }
  // Integer reaches this line through the switch's break, as does any kind value not listed in the
  // switch.
  return {kind, Entry(IntFieldGetter), redraws ? Entry(intInvalidateSetter) : Entry(IntFieldSetter), 4};
}

void InvalidateControlPane(RuntimeObject* control) {
  // Nothing happens for a null object, an object that is not a control, or a control without a
  // pane.
  if (control == nullptr || !IsControlObject(control)) return;
  if (Pane* pane = AsControl(control)->pane) pane->Invalidate();
}

extern "C" {

// The C-linkage setters are what DefaultAccessorsFor returns when redraws is true.
void intInvalidateSetter(RuntimeObject* control, int32_t offset, int32_t value) {
  StoreAndInvalidate<int32_t, IntFieldSetter>(control, offset, value);
}

void boolInvalidateSetter(RuntimeObject* control, int32_t offset, bool value) {
  StoreAndInvalidate<bool, ByteFieldSetter>(control, offset, value);
}

void stringInvalidateSetter(RuntimeObject* control, int32_t offset, RuntimeString* value) {
  StoreAndInvalidate<RuntimeString*, stringSetter>(control, offset, value);
}

void objInvalidateSetter(RuntimeObject* control, int32_t offset, RuntimeObject* value) {
  StoreAndInvalidate<RuntimeObject*, objSetter>(control, offset, value);
}

}  // extern "C"
