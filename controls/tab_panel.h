// TabPanel: a common-controls tab control that shows the controls lying on it whose
// TabPanelIndex is the current tab's number (its 0-based index + 1) and hides the others.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/control_object.h"

// Fields after the common control fields; compiled code reads them at fixed offsets.
struct TabPanelObject {
  ControlObject control;
  RuntimeString* tabDefinition;  // the labels, each ended by a character of code 0
  void* listener;                // stays null: the pane reaches the control through its adaptor
  RuntimeString* textFont;       // the font record, given to the pane at its creation
  int16_t textSize;
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  uint8_t smallTabs;  // stored and handed to the pane, which shows every tab alike
  int32_t facing;     // likewise
  uint32_t reserved[2];
};

#if defined(__i386__)
static_assert(sizeof(TabPanelObject) == 120);
#endif

void RegisterTabPanelClass();

// Shows the controls of the tab panel's current tab and hides the other controls lying on it;
// false when the control is not a tab panel with a pane.
bool ApplyCurrentTab(RuntimeObject* control);

extern "C" {
int32_t tabPanelValueGetter(RuntimeObject* panel, int32_t parameter);
void tabPanelValueSetter(RuntimeObject* panel, int32_t parameter, int32_t value);
}
