// The binding services of the button controls and the movie player: the check box as a Boolean
// provider and data notifier, the push button as an action source, and the parts that check
// boxes, radio buttons and movie players give by name.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// "Sys$CheckBoxAction", "Sys$RadioButtonAction" and MoviePlayerAction.
void RegisterControlPartClasses();

extern "C" {
void checkBoxAddDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver);
void checkBoxRemoveDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver);
// "getCheckedAction" and "getUncheckedAction" (any letter case): an action source for that state.
RuntimeObject* checkBoxGetBoundPart(RuntimeObject* box, RuntimeString* partName);
RuntimeObject* radioGetBoundPart(RuntimeObject* radio, RuntimeString* partName);
// "getPlayAction" and "getStopAction": an action receiver that plays or stops the movie.
RuntimeObject* mediaGetBoundPart(RuntimeObject* player, RuntimeString* partName);
void pushButtonAddActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver);
void pushButtonRemoveActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver);
// MoviePlayerAction's PerformAction: play (1) or stop (2) its player.
void moviePlayerActionPerformAction(RuntimeObject* part);
}
