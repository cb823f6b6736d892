/*
 * Defines the EditField built-in class over a native edit control. The stored properties live in
 * EditFieldObject, and CreateEditFieldPane builds a NativeEditControl from them. Later setters
 * update the stored value and, when a pane exists, the control as well. Selection properties and
 * styled-text operations exist only in the control: without a pane they read 0, null or false, and
 * writes are dropped. An EditFieldSink made with the pane and held in the object carries the
 * control's reports back to the field, and the finaliser detaches it.
 */
#include "controls/edit_field.h"

#include <algorithm>

#include "binding/binding_classes.h"
#include "controls/edit_field_events.h"
#include "controls/native_edit_control.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "files/folder_item.h"
#include "graphics/font_cache.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

// Set by registration whether the class is defined or found, and returned by EditFieldClass.
ClassRecord* editFieldClass;

// A nil field gives null. Callers treat null as having no native control and fall back to the
// stored values, or do nothing.
NativeEditControl* NativeOf(RuntimeObject* field) {
  return field ? AsNativeEditControl(AsControl(field)->pane) : nullptr;
}

// The stored Boolean properties; a nil field reads false and ignores writes.
bool Flag(RuntimeObject* field, uint8_t EditFieldObject::*member) { return field && AsEditField(field)->*member; }
void SetFlag(RuntimeObject* field, uint8_t EditFieldObject::*member, bool value) {
  if (field) AsEditField(field)->*member = value;
}

// The same bits as FontStyleBits, over the field's own style bytes: bold and italic give 1 | 2 =
// 3.
int32_t FontStyleOf(const EditFieldObject* field) {
  return (field->bold ? BoldStyle : 0) | (field->italic ? ItalicStyle : 0) | (field->underline ? UnderlineStyle : 0);
}

// The field's "CreatePane" hook: the native control with the field's kind, font and state. The
// re-entry flags are set while the initial text goes in, so that opening raises no TextChange
// or SelChange.
int32_t CreateEditFieldPane(RuntimeObject* object) {
  EditFieldObject* field = AsEditField(object);
  // With no view to hold the control, no sink or pane is made, and the hook still reports 0.
  if (field->control.view == nullptr) return 0;
  auto* sink = new EditFieldSink(object);
  // Stored before the control is made, so the finaliser can find and detach the sink.
  field->sink = sink;
  // Styled, MultiLine, Border and the font are fixed here. Their setters afterwards change only
  // the stored values.
  NativeEditCreation creation = {field->control.view, field->control.bounds, field->styled != 0,
                                 field->multiLine != 0,  field->border != 0,     field->textFont,
                                 field->textSize,        FontStyleOf(field)};
  auto* control = new NativeEditControl(creation, sink);
  // From here NativeOf finds the control, so the text and selection properties go to it.
  field->control.pane = control;
  control->SetReadOnly(field->readOnly);
  // The colour integer is passed on as the same bits, unsigned.
  control->SetBackColor(static_cast<uint32_t>(field->backColor));
  control->focusRing = field->useFocusRing != 0;
  field->inTextChange = field->inSelChange = 1;
  control->SetText(field->text);
  control->SetLimit(field->limitText);
  field->inTextChange = field->inSelChange = 0;
  control->SetPassword(field->password);
  control->SetAcceptTabs(field->acceptTabs);
  return 0;
}

void FinaliseEditField(RuntimeObject* object, ClassRecord*) {
  EditFieldObject* field = AsEditField(object);
  // A native control still open (its window closing) must not report to a destroyed field.
  if (auto* sink = static_cast<EditFieldSink*>(field->sink)) sink->DetachField();
  field->sink = nullptr;
  // The font name and the text are both held by the object. Each is released and then set to null,
  // so the object keeps no pointer to a released string.
  for (RuntimeString** text : {&field->textFont, &field->text}) {
    StringRelease(*text);
    *text = nullptr;
  }
}

// styledTextPrinter: the native edit control makes no printer object for styled text, so there
// is none to give.
RuntimeObject* EditStyledTextPrinter(RuntimeObject*, RuntimeObject*, int32_t) { return nullptr; }

// Turns a function pointer into the void* that the property and method tables take.
template <typename Function>
void* Entry(Function* function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace

void RegisterEditFieldClass() {
  // A repeated registration only refreshes editFieldClass from the existing class.
  if (FindClassByName("EditField")) {
    editFieldClass = FindClassByName("EditField");
    return;
  }
  RegisterWindowClasses();
  editFieldClass = DefineBuiltInClass("EditField", FindClassByName("RectControl"), sizeof(EditFieldObject), nullptr,
                                      FinaliseEditField);
  AddBindingInterfaces(editFieldClass, {"StringInterface"});
  const TypeDescriptor* boolean = BooleanType();
  const TypeDescriptor* integer = IntegerType();
  const TypeDescriptor* string = StringType();
  const TypeDescriptor* color = ColorType();
  // The generic byte and integer services take the member's offset as their row parameter. Rows
  // with their own getter and setter pass 0.
  auto field = [](size_t offset) { return static_cast<uint32_t>(offset); };
  const PropertyRow properties[] = {
      {"Text", string, Entry(editTextGetter), Entry(editTextSetter), 0},
      {"TextStyleData", string, Entry(editTextStyleDataGetter), nullptr, 0},
      {"Border", boolean, Entry(editBorderGetter), Entry(editBorderSetter), 0},
      {"MultiLine", boolean, Entry(editMultiLineGetter), Entry(editMultiLineSetter), 0},
      {"ReadOnly", boolean, Entry(editReadOnlyGetter), Entry(editReadOnlySetter), 0},
      {"Password", boolean, Entry(editPasswordGetter), Entry(editPasswordSetter), 0},
      {"Styled", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(EditFieldObject, styled))},
      {"AcceptTabs", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter),
       field(offsetof(EditFieldObject, acceptTabs))},
      {"TextColor", color, Entry(IntFieldGetter), Entry(editTextColorSetter),
       field(offsetof(EditFieldObject, textColor))},
      {"BackColor", color, Entry(IntFieldGetter), Entry(editBackColorSetter),
       field(offsetof(EditFieldObject, backColor))},
      {"ScrollBar", boolean, Entry(editScrollBarGetter), Entry(editScrollBarSetter), 0},
      {"TextFont", string, Entry(editTextFontGetter), Entry(editTextFontSetter), 0},
      {"TextSize", integer, Entry(editTextSizeGetter), Entry(editTextSizeSetter), 0},
      {"Bold", boolean, Entry(editBoldGetter), Entry(editBoldSetter), 0},
      {"Italic", boolean, Entry(editItalicGetter), Entry(editItalicSetter), 0},
      {"Underline", boolean, Entry(editUnderlineGetter), Entry(editUnderlineSetter), 0},
      {"SelStart", integer, Entry(editSelStartGetter), Entry(editSelStartSetter), 0},
      {"SelLength", integer, Entry(editSelLengthGetter), Entry(editSelLengthSetter), 0},
      {"SelText", string, Entry(editSelTextGetter), Entry(editSelTextSetter), 0},
      {"LimitText", integer, Entry(editLimitTextGetter), Entry(editLimitTextSetter), 0},
      {"SelBold", boolean, Entry(editSelBoldGetter), Entry(editSelBoldSetter), 0},
      {"SelUnderline", boolean, Entry(editSelUnderlineGetter), Entry(editSelUnderlineSetter), 0},
      {"SelItalic", boolean, Entry(editSelItalicGetter), Entry(editSelItalicSetter), 0},
      {"SelOutline", boolean, Entry(editSelOutlineGetter), Entry(editSelOutlineSetter), 0},
      {"SelShadow", boolean, Entry(editSelShadowGetter), Entry(editSelShadowSetter), 0},
      {"SelCondense", boolean, Entry(editSelCondenseGetter), Entry(editSelCondenseSetter), 0},
      {"SelExtend", boolean, Entry(editSelExtendGetter), Entry(editSelExtendSetter), 0},
      {"SelPlain", boolean, Entry(editSelPlainGetter), Entry(editSelPlainSetter), 0},
      {"SelTextFont", string, Entry(editSelTextFontGetter), Entry(editSelTextFontSetter), 0},
      {"SelTextSize", integer, Entry(editSelTextSizeGetter), Entry(editSelTextSizeSetter), 0},
      {"SelTextColor", color, Entry(editSelTextColorGetter), Entry(editSelTextColorSetter), 0},
      {"LiveUpdate", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter),
       field(offsetof(EditFieldObject, liveUpdate))},
      {"UseFocusRing", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter),
       field(offsetof(EditFieldObject, useFocusRing))},
  };
  AddProperties(editFieldClass, properties);
  const struct {
    const char* name;
    void* entry;
  } methods[] = {
      {"ToggleSelectionBold", Entry(editToggleSelectionBold)},
      {"ToggleSelectionUnderline", Entry(editToggleSelectionUnderline)},
      {"ToggleSelectionItalic", Entry(editToggleSelectionItalic)},
      {"ToggleSelectionShadow", Entry(editToggleSelectionShadow)},
      {"ToggleSelectionOutline", Entry(editToggleSelectionOutline)},
      {"ToggleSelectionCondense", Entry(editToggleSelectionCondense)},
      {"ToggleSelectionExtend", Entry(editToggleSelectionExtend)},
      {"SetTextAndStyle", Entry(editSetTextAndStyle)},
      {"setString", Entry(editSetString)},
      {"styledTextPrinter", Entry(EditStyledTextPrinter)},
  };
  // Each method is added under its name with its entry address, in table order.
  for (const auto& method : methods) AddMethod(editFieldClass, method.name, method.entry);
  // KeyDown takes the key as a String and returns a Boolean; the other five events take and return
  // nothing.
  const char* const events[][3] = {
      {"KeyDown", "Key As String", "Boolean"}, {"GotFocus", "", ""},  {"LostFocus", "", ""},
      {"SelChange", "", ""},                   {"TextChange", "", ""}, {"EnableMenuItems", "", ""},
  };
  AddEventDeclarations(editFieldClass, events);
  AddCreatePaneHook(editFieldClass, CreateEditFieldPane);
}

ClassRecord* EditFieldClass() { return editFieldClass; }

extern "C" {

// With a pane the text is read from the control, so the user's typing is seen. Without a pane, the
// stored text is returned with a new reference.
RuntimeString* editTextGetter(RuntimeObject* field, int32_t) {
  if (field == nullptr) return nullptr;
  if (NativeEditControl* control = NativeOf(field)) return control->GetText();
  return StringRetain(AsEditField(field)->text);
}

void editTextSetter(RuntimeObject* field, int32_t, RuntimeString* text) {
  if (field == nullptr) return;
  // Stored first, so a pane made later starts with this text.
  stringSetter(field, offsetof(EditFieldObject, text), text);
  if (NativeEditControl* control = NativeOf(field)) control->SetText(text);
}

// Fields keep no style runs of their own: their style data is always empty.
RuntimeString* editTextStyleDataGetter(RuntimeObject*, int32_t) { return nullptr; }

// Border, MultiLine and ScrollBar choose the native control when it is made; changing them
// later changes only the stored value.
bool editBorderGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::border); }
void editBorderSetter(RuntimeObject* field, int32_t, bool value) { SetFlag(field, &EditFieldObject::border, value); }
bool editMultiLineGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::multiLine); }
void editMultiLineSetter(RuntimeObject* field, int32_t, bool value) { SetFlag(field, &EditFieldObject::multiLine, value); }
// The native control shows a vertical scroll bar by its kind; ScrollBar is kept and reported.
bool editScrollBarGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::scrollBar); }
void editScrollBarSetter(RuntimeObject* field, int32_t, bool value) { SetFlag(field, &EditFieldObject::scrollBar, value); }

bool editReadOnlyGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::readOnly); }
// ReadOnly and Password are stored, and applied to the control at once when it exists.
void editReadOnlySetter(RuntimeObject* field, int32_t, bool value) {
  if (field == nullptr) return;
  AsEditField(field)->readOnly = value;
  if (NativeEditControl* control = NativeOf(field)) control->SetReadOnly(value);
}

bool editPasswordGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::password); }
void editPasswordSetter(RuntimeObject* field, int32_t, bool value) {
  if (field == nullptr) return;
  AsEditField(field)->password = value;
  if (NativeEditControl* control = NativeOf(field)) control->SetPassword(value);
}

// The text colour is kept; the native control draws its text in the colours of its formats.
void editTextColorSetter(RuntimeObject* field, int32_t, int32_t color) {
  if (field) AsEditField(field)->textColor = color;
}

void editBackColorSetter(RuntimeObject* field, int32_t, int32_t color) {
  if (field == nullptr) return;
  AsEditField(field)->backColor = color;
  if (NativeEditControl* control = NativeOf(field)) control->SetBackColor(static_cast<uint32_t>(color));
}

// The font key chooses the native control's font when the control is made.
RuntimeString* editTextFontGetter(RuntimeObject* field, int32_t) {
  return field ? StringRetain(AsEditField(field)->textFont) : nullptr;
}
void editTextFontSetter(RuntimeObject* field, int32_t, RuntimeString* name) {
  if (field) stringSetter(field, offsetof(EditFieldObject, textFont), name);
}
// The stored 16-bit size, widened; a nil field reads 0.
int32_t editTextSizeGetter(RuntimeObject* field, int32_t) { return field ? AsEditField(field)->textSize : 0; }
void editTextSizeSetter(RuntimeObject* field, int32_t, int32_t size) {
  // Narrowed to 16 bits like the font record's size; it takes effect only in a pane made
  // afterwards.
  if (field) AsEditField(field)->textSize = static_cast<int16_t>(size);
}
bool editBoldGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::bold); }
void editBoldSetter(RuntimeObject* field, int32_t, bool value) { SetFlag(field, &EditFieldObject::bold, value); }
bool editItalicGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::italic); }
void editItalicSetter(RuntimeObject* field, int32_t, bool value) { SetFlag(field, &EditFieldObject::italic, value); }
bool editUnderlineGetter(RuntimeObject* field, int32_t) { return Flag(field, &EditFieldObject::underline); }
void editUnderlineSetter(RuntimeObject* field, int32_t, bool value) { SetFlag(field, &EditFieldObject::underline, value); }

int32_t editLimitTextGetter(RuntimeObject* field, int32_t) { return field ? AsEditField(field)->limitText : 0; }
// Stored for a pane made later, and applied to the control now when there is one.
void editLimitTextSetter(RuntimeObject* field, int32_t, int32_t limit) {
  if (field == nullptr) return;
  AsEditField(field)->limitText = limit;
  if (NativeEditControl* control = NativeOf(field)) control->SetLimit(limit);
}

// Without a pane, start and end stay 0, so SelStart and SelLength both read 0.
int32_t editSelStartGetter(RuntimeObject* field, int32_t) {
  int32_t start = 0, end = 0;
  if (NativeEditControl* control = NativeOf(field)) control->GetSelection(&start, &end);
  return start;
}

// The selection keeps its end and starts at the new start. A start at or after the end makes
// an empty selection there: selecting from the old end up to the new start instead would make
// SelStart read back another value and "SelStart, then SelLength" select the wrong text.
void editSelStartSetter(RuntimeObject* field, int32_t, int32_t start) {
  NativeEditControl* control = NativeOf(field);
  if (control == nullptr) return;
  int32_t oldStart, end;
  control->GetSelection(&oldStart, &end);
  // Negative starts are clamped to 0.
  start = std::max(start, 0);
  // With a selection of 5 to 9, SelStart 7 gives 7 to 9, SelStart 12 gives an empty selection at
  // 12, and SelStart -3 gives 0 to 9.
  control->SetSelection(start, std::max(start, end));
}

int32_t editSelLengthGetter(RuntimeObject* field, int32_t) {
  int32_t start = 0, end = 0;
  if (NativeEditControl* control = NativeOf(field)) control->GetSelection(&start, &end);
  return end - start;
}

void editSelLengthSetter(RuntimeObject* field, int32_t, int32_t length) {
  NativeEditControl* control = NativeOf(field);
  if (control == nullptr) return;
  int32_t start, end;
  control->GetSelection(&start, &end);
  // The start is kept and the end is set from it, and a negative length gives an empty selection.
  // With start 4, length 3 selects 4 to 7, and length -2 selects nothing at 4.
  control->SetSelection(start, start + std::max(length, 0));
}

// The selected text as the control gives it; null without a pane.
RuntimeString* editSelTextGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  return control ? control->SelectedText() : nullptr;
}

void editSelTextSetter(RuntimeObject* field, int32_t, RuntimeString* text) {
  if (NativeEditControl* control = NativeOf(field)) control->ReplaceSelection(text);
}

// The rich edit CFM_ mask bit chooses which character effect is read or set. Without a pane the
// reading is false and writes are dropped.
bool editSelBoldGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  return control && control->SelectionEffect(CFM_BOLD);
}
void editSelBoldSetter(RuntimeObject* field, int32_t, bool value) {
  if (NativeEditControl* control = NativeOf(field)) control->SetSelectionEffect(CFM_BOLD, value);
}
bool editSelItalicGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  return control && control->SelectionEffect(CFM_ITALIC);
}
void editSelItalicSetter(RuntimeObject* field, int32_t, bool value) {
  if (NativeEditControl* control = NativeOf(field)) control->SetSelectionEffect(CFM_ITALIC, value);
}
bool editSelUnderlineGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  return control && control->SelectionEffect(CFM_UNDERLINE);
}
void editSelUnderlineSetter(RuntimeObject* field, int32_t, bool value) {
  if (NativeEditControl* control = NativeOf(field)) control->SetSelectionEffect(CFM_UNDERLINE, value);
}

// True when the control reports the selection plain; false without a pane.
bool editSelPlainGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  return control && control->SelectionPlain();
}
// Plain clears bold, italic and underline whatever the value.
void editSelPlainSetter(RuntimeObject* field, int32_t, bool) {
  if (NativeEditControl* control = NativeOf(field)) control->SetSelectionPlain();
}

// Outline, shadow, condensed and extended text have no form in the native control: they read
// false and setting them changes nothing.
bool editSelOutlineGetter(RuntimeObject*, int32_t) { return false; }
void editSelOutlineSetter(RuntimeObject*, int32_t, bool) {}
bool editSelShadowGetter(RuntimeObject*, int32_t) { return false; }
void editSelShadowSetter(RuntimeObject*, int32_t, bool) {}
bool editSelCondenseGetter(RuntimeObject*, int32_t) { return false; }
void editSelCondenseSetter(RuntimeObject*, int32_t, bool) {}
bool editSelExtendGetter(RuntimeObject*, int32_t) { return false; }
void editSelExtendSetter(RuntimeObject*, int32_t, bool) {}

// The face, size and colour of the selection come from the control; without a pane they read null,
// 0 and 0.
RuntimeString* editSelTextFontGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  return control ? control->SelectionFace() : nullptr;
}
void editSelTextFontSetter(RuntimeObject* field, int32_t, RuntimeString* name) {
  if (NativeEditControl* control = NativeOf(field)) control->SetSelectionFace(name);
}
int32_t editSelTextSizeGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  return control ? control->SelectionSize() : 0;
}
void editSelTextSizeSetter(RuntimeObject* field, int32_t, int32_t size) {
  if (NativeEditControl* control = NativeOf(field)) control->SetSelectionSize(size);
}
int32_t editSelTextColorGetter(RuntimeObject* field, int32_t) {
  NativeEditControl* control = NativeOf(field);
  // The control's colour is returned as the same bits in a signed integer.
  return control ? static_cast<int32_t>(control->SelectionColor()) : 0;
}
void editSelTextColorSetter(RuntimeObject* field, int32_t, int32_t color) {
  if (NativeEditControl* control = NativeOf(field)) control->SetSelectionColor(static_cast<uint32_t>(color));
}

// Flips one effect over the selection. The outline, shadow, condense and extend toggles do
// nothing, like their properties.
void editToggleSelectionBold(RuntimeObject* field) {
  if (NativeEditControl* control = NativeOf(field)) control->ToggleSelectionEffect(CFM_BOLD);
}
void editToggleSelectionItalic(RuntimeObject* field) {
  if (NativeEditControl* control = NativeOf(field)) control->ToggleSelectionEffect(CFM_ITALIC);
}
void editToggleSelectionUnderline(RuntimeObject* field) {
  if (NativeEditControl* control = NativeOf(field)) control->ToggleSelectionEffect(CFM_UNDERLINE);
}
void editToggleSelectionOutline(RuntimeObject*) {}
void editToggleSelectionShadow(RuntimeObject*) {}
void editToggleSelectionCondense(RuntimeObject*) {}
void editToggleSelectionExtend(RuntimeObject*) {}

// Style data carries no runs here: only the text is set.
void editSetTextAndStyle(RuntimeObject* field, RuntimeString* text, RuntimeString*) { editTextSetter(field, 0, text); }

// The StringInterface method: it sets Text the same way the property does.
void editSetString(RuntimeObject* field, RuntimeString* text) { editTextSetter(field, 0, text); }

// Loads the file at the folder item's path into the control. With no pane or no file, nothing
// happens.
void FolderItemOpenStyledEditField(RuntimeObject* file, RuntimeObject* field) {
  NativeEditControl* control = NativeOf(field);
  if (control && file) control->LoadFile(StringCText(FolderItemPath(file)));
}

// Saves the control's contents to the folder item's path. With no pane or no file, nothing
// happens.
void FolderItemSaveStyledEditField(RuntimeObject* file, RuntimeObject* field) {
  NativeEditControl* control = NativeOf(field);
  if (control && file) control->SaveFile(StringCText(FolderItemPath(file)));
}

}  // extern "C"
