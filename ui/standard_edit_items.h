// The standard Edit menu items ("EditCut", "EditCopy", "EditPaste", "EditClear") as text panes
// serve them: enabling from the pane's state, and choosing the command an item stands for.
#pragma once

#include "core/runtime_layout.h"

// What a text pane tells the Edit items about itself.
struct StandardEditState {
  bool hasSelection;
  bool readOnly;
  bool password;
};

enum class StandardEditCommand { None, Cut, Copy, Paste, Clear };

// Enabling pass: the four items are disabled, then enabled as the state allows (paste only when
// the clipboard holds text). Items missing from the menu bar are skipped.
void EnableStandardEditItems(const StandardEditState& state);

// The command a chosen item stands for when the state allows it, else None.
StandardEditCommand StandardEditCommandFor(RuntimeObject* menuItem, const StandardEditState& state);

// Offers a chosen item to the menu handlers of the object's class (and, with wholeChain, of its
// superclasses) whose item name matches; true when a handler returned true.
bool OfferToMenuHandlers(RuntimeObject* object, RuntimeObject* menuItem, bool wholeChain);
