// NotePlayer: a control without a pane that plays notes on a channel of the first MIDI output
// device. The device is open while at least one note player exists; each player holds the
// lowest free of the 16 channels, or none when the device is missing or every channel is taken.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/control_object.h"

// Fields after the common control fields; compiled code reads them at fixed offsets.
struct NotePlayerObject {
  ControlObject control;
  int32_t channel;  // 0 to 15 while holdsChannel
  int32_t instrument;
  uint8_t holdsChannel;
};

#if defined(__i386__)
static_assert(offsetof(NotePlayerObject, channel) == 88);
#endif

void RegisterNotePlayerClass();

extern "C" {
void notePlayerPlayNote(RuntimeObject* player, int32_t note, int32_t velocity);
void notePlayerInstrumentSetter(RuntimeObject* player, int32_t parameter, int32_t instrument);
}
