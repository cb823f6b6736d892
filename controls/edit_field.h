// EditField: the language's text-entry control, single-line or multi-line, plain or styled. Its
// properties live in the object; while its window is open a native edit control shows them and
// reports typing, selection and focus back through the field's event sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/control_object.h"

class EditControlSink;

// Fields after the common control fields; compiled code and the generic accessors reach them at
// fixed offsets: do not reorder.
struct EditFieldObject {
  ControlObject control;
  // The font key: the native control's font, chosen when it is created.
  RuntimeString* textFont;
  int16_t textSize;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  EditControlSink* sink;  // exists while the native control does
  uint8_t border;
  uint8_t multiLine;
  uint8_t scrollBar;
  uint8_t readOnly;
  RuntimeString* text;  // as last set by the application; typing does not change it
  int32_t limitText;    // 0: the system's default limit
  int32_t backColor;    // 0x00RRGGBB
  int32_t textColor;
  // Set while the field's own TextChange or SelChange runs (and while the native control is
  // created), so that a handler changing the field does not raise its own event again.
  uint8_t inTextChange;
  uint8_t inSelChange;
  uint8_t password;
  uint8_t styled;
  uint8_t acceptTabs;
  uint8_t liveUpdate;
  uint8_t useFocusRing;
  uint8_t reserved[5];
};

#if defined(__i386__)
static_assert(sizeof(EditFieldObject) == 136);
static_assert(offsetof(EditFieldObject, textFont) == 88);
static_assert(offsetof(EditFieldObject, sink) == 100);
static_assert(offsetof(EditFieldObject, text) == 108);
static_assert(offsetof(EditFieldObject, inTextChange) == 124);
#endif

inline EditFieldObject* AsEditField(RuntimeObject* object) { return reinterpret_cast<EditFieldObject*>(object); }

void RegisterEditFieldClass();
ClassRecord* EditFieldClass();

extern "C" {
RuntimeString* editTextGetter(RuntimeObject* field, int32_t parameter);
void editTextSetter(RuntimeObject* field, int32_t parameter, RuntimeString* text);
RuntimeString* editTextStyleDataGetter(RuntimeObject* field, int32_t parameter);
bool editBorderGetter(RuntimeObject* field, int32_t parameter);
void editBorderSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editMultiLineGetter(RuntimeObject* field, int32_t parameter);
void editMultiLineSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editScrollBarGetter(RuntimeObject* field, int32_t parameter);
void editScrollBarSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editReadOnlyGetter(RuntimeObject* field, int32_t parameter);
void editReadOnlySetter(RuntimeObject* field, int32_t parameter, bool value);
bool editPasswordGetter(RuntimeObject* field, int32_t parameter);
void editPasswordSetter(RuntimeObject* field, int32_t parameter, bool value);
void editTextColorSetter(RuntimeObject* field, int32_t parameter, int32_t color);
void editBackColorSetter(RuntimeObject* field, int32_t parameter, int32_t color);
RuntimeString* editTextFontGetter(RuntimeObject* field, int32_t parameter);
void editTextFontSetter(RuntimeObject* field, int32_t parameter, RuntimeString* name);
int32_t editTextSizeGetter(RuntimeObject* field, int32_t parameter);
void editTextSizeSetter(RuntimeObject* field, int32_t parameter, int32_t size);
bool editBoldGetter(RuntimeObject* field, int32_t parameter);
void editBoldSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editItalicGetter(RuntimeObject* field, int32_t parameter);
void editItalicSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editUnderlineGetter(RuntimeObject* field, int32_t parameter);
void editUnderlineSetter(RuntimeObject* field, int32_t parameter, bool value);
int32_t editLimitTextGetter(RuntimeObject* field, int32_t parameter);
void editLimitTextSetter(RuntimeObject* field, int32_t parameter, int32_t limit);

int32_t editSelStartGetter(RuntimeObject* field, int32_t parameter);
void editSelStartSetter(RuntimeObject* field, int32_t parameter, int32_t start);
int32_t editSelLengthGetter(RuntimeObject* field, int32_t parameter);
void editSelLengthSetter(RuntimeObject* field, int32_t parameter, int32_t length);
RuntimeString* editSelTextGetter(RuntimeObject* field, int32_t parameter);
void editSelTextSetter(RuntimeObject* field, int32_t parameter, RuntimeString* text);

bool editSelBoldGetter(RuntimeObject* field, int32_t parameter);
void editSelBoldSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editSelItalicGetter(RuntimeObject* field, int32_t parameter);
void editSelItalicSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editSelUnderlineGetter(RuntimeObject* field, int32_t parameter);
void editSelUnderlineSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editSelPlainGetter(RuntimeObject* field, int32_t parameter);
void editSelPlainSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editSelOutlineGetter(RuntimeObject* field, int32_t parameter);
void editSelOutlineSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editSelShadowGetter(RuntimeObject* field, int32_t parameter);
void editSelShadowSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editSelCondenseGetter(RuntimeObject* field, int32_t parameter);
void editSelCondenseSetter(RuntimeObject* field, int32_t parameter, bool value);
bool editSelExtendGetter(RuntimeObject* field, int32_t parameter);
void editSelExtendSetter(RuntimeObject* field, int32_t parameter, bool value);
RuntimeString* editSelTextFontGetter(RuntimeObject* field, int32_t parameter);
void editSelTextFontSetter(RuntimeObject* field, int32_t parameter, RuntimeString* name);
int32_t editSelTextSizeGetter(RuntimeObject* field, int32_t parameter);
void editSelTextSizeSetter(RuntimeObject* field, int32_t parameter, int32_t size);
int32_t editSelTextColorGetter(RuntimeObject* field, int32_t parameter);
void editSelTextColorSetter(RuntimeObject* field, int32_t parameter, int32_t color);

void editToggleSelectionBold(RuntimeObject* field);
void editToggleSelectionItalic(RuntimeObject* field);
void editToggleSelectionUnderline(RuntimeObject* field);
void editToggleSelectionOutline(RuntimeObject* field);
void editToggleSelectionShadow(RuntimeObject* field);
void editToggleSelectionCondense(RuntimeObject* field);
void editToggleSelectionExtend(RuntimeObject* field);
void editSetTextAndStyle(RuntimeObject* field, RuntimeString* text, RuntimeString* style);
void editSetString(RuntimeObject* field, RuntimeString* text);

void FolderItemOpenStyledEditField(RuntimeObject* file, RuntimeObject* field);
void FolderItemSaveStyledEditField(RuntimeObject* file, RuntimeObject* field);
}
