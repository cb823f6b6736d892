// PLACEHOLDER in the editfield branch only: replaced by the menus branch's implementation.
#include "ui/standard_edit_items.h"

void EnableStandardEditItems(const StandardEditState&) {}
StandardEditCommand StandardEditCommandFor(RuntimeObject*, const StandardEditState&) { return StandardEditCommand::None; }
bool OfferToMenuHandlers(RuntimeObject*, RuntimeObject*, bool) { return false; }
