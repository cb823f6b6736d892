// PopupMenu: a native drop-down list of rows, each with a tag object. The user's pick raises
// Change (a pick made by a Change handler of the same popup raises no second one); setting
// ListIndex from code raises nothing. InitialValue gives the first rows, one per line. In data
// binding it provides the selected row's text, notifies its data receivers of every pick, fills
// itself from a list data provider, and gives its selected row's tag through a part.
#pragma once

#include <cstdint>

#include "binding/receiver_list.h"
#include "controls/captioned_control.h"
#include "core/runtime_layout.h"
#include "platform/win32.h"

// The caption field holds InitialValue.
struct PopupMenuObject {
  CaptionedControl base;
  ReceiverList dataReceivers;   // the data notification receivers of binding
  RuntimeObject* listProvider;  // the provider of BindList, with a reference
  uint32_t reserved;
};

#if defined(__i386__)
static_assert(sizeof(PopupMenuObject) == 116);
#endif

void RegisterPopupMenuClass();

// The combo box window of a popup menu, or null without a pane.
HWND PopupComboBox(RuntimeObject* popup);

extern "C" {
// Rows (popup_rows.cpp). Without a pane they do nothing and give 0, -1, nil or empty.
void RuntimePopupAddRow(RuntimeObject* popup, RuntimeString* text);
void RuntimePopupAddSeparator(RuntimeObject* popup);
void RuntimePopupInsertRow(RuntimeObject* popup, int32_t row, RuntimeString* text);
void RuntimePopupRemoveRow(RuntimeObject* popup, int32_t row);
void RuntimePopupEmpty(RuntimeObject* popup);
RuntimeString* RuntimePopupGetRow(RuntimeObject* popup, int32_t row);
void RuntimePopupSetRow(RuntimeObject* popup, int32_t row, RuntimeString* text);
RuntimeObject* RuntimePopupGetRowTag(RuntimeObject* popup, int32_t row);  // no reference added
RuntimeObject* getPopupRowTag(RuntimeObject* popup, int32_t row);         // with a reference
void RuntimePopupSetRowTag(RuntimeObject* popup, int32_t row, RuntimeObject* tag);
void setPopupRowTag(RuntimeObject* popup, int32_t row, RuntimeObject* tag);
int32_t RuntimePopupCountGetter(RuntimeObject* popup, int32_t parameter);
int32_t RuntimePopupSelectionGetter(RuntimeObject* popup, int32_t parameter);
void RuntimePopupSelectionSetter(RuntimeObject* popup, int32_t parameter, int32_t row);
RuntimeString* popupTextGetter(RuntimeObject* popup, int32_t parameter);
RuntimeString* RuntimePopupGetString(RuntimeObject* popup);
// DataAvailableProvider: true when the popup has its pane and a row is selected.
bool popupDataAvailable(RuntimeObject* popup);
KW_DECLARE_CONTROL_FONT_SERVICES(popup)
}

// Releases the tags of every row (before the rows go).
void ReleasePopupTags(HWND combo);
