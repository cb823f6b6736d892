#include "media/note_player.h"

#include <cstddef>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "platform/win32.h"
#include "ui/window_classes.h"

namespace {

constexpr int ChannelCount = 16;
constexpr uint32_t NoteOff = 0x80, NoteOn = 0x90, ProgramChange = 0xC0;
constexpr uint32_t ReleaseVelocity = 64;

// Process-wide MIDI state: one output handle shared by every player.
struct MidiState {
  HMIDIOUT output = nullptr;
  int32_t players = 0;
  bool channelInUse[ChannelCount] = {};
} midi;

NotePlayerObject* AsNotePlayer(RuntimeObject* object) { return reinterpret_cast<NotePlayerObject*>(object); }

// A short message: status in the low byte, then the two data bytes. The data values are used
// as given (no masking to 7 bits), so out-of-range values reach the device unchanged.
void Send(const NotePlayerObject* player, uint32_t status, int32_t first, int32_t second) {
  if (!player->holdsChannel || midi.output == nullptr) return;
  uint32_t message = status + static_cast<uint32_t>(player->channel) + static_cast<uint32_t>(first) * 256u +
                     static_cast<uint32_t>(second) * 65536u;
  midiOutShortMsg(midi.output, message);
}

void InitialiseNotePlayer(RuntimeObject* object, ClassRecord*) {
  NotePlayerObject* player = AsNotePlayer(object);
  // Only the first player opens the device: when that open fails, players made while others
  // exist hold no channel either, until every player has gone.
  if (midi.players == 0 && midiOutOpen(&midi.output, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) midi.output = nullptr;
  midi.players++;
  if (midi.output == nullptr) return;
  for (int channel = 0; channel < ChannelCount; channel++) {
    if (midi.channelInUse[channel]) continue;
    midi.channelInUse[channel] = true;
    player->channel = channel;
    player->holdsChannel = 1;
    return;
  }
}

void FinaliseNotePlayer(RuntimeObject* object, ClassRecord*) {
  NotePlayerObject* player = AsNotePlayer(object);
  if (player->holdsChannel) midi.channelInUse[player->channel] = false;
  player->holdsChannel = 0;
  if (--midi.players > 0 || midi.output == nullptr) return;
  midiOutClose(midi.output);
  midi.output = nullptr;
}

}  // namespace

void RegisterNotePlayerClass() {
  if (FindClassByName("NotePlayer")) return;
  RegisterWindowClasses();
  ClassRecord* notePlayer = DefineBuiltInClass("NotePlayer", ControlClass(), sizeof(NotePlayerObject),
                                               InitialiseNotePlayer, FinaliseNotePlayer);
  AddProperty(notePlayer, "Instrument", IntegerType(), reinterpret_cast<void*>(&IntFieldGetter),
              reinterpret_cast<void*>(&notePlayerInstrumentSetter), offsetof(NotePlayerObject, instrument));
  AddMethod(notePlayer, "PlayNote", reinterpret_cast<void*>(&notePlayerPlayNote));
}

extern "C" {

void notePlayerPlayNote(RuntimeObject* player, int32_t note, int32_t velocity) {
  if (player == nullptr) return;
  // Velocity 0 stops the note with the usual release velocity.
  if (velocity > 0)
    Send(AsNotePlayer(player), NoteOn, note, velocity);
  else
    Send(AsNotePlayer(player), NoteOff, note, ReleaseVelocity);
}

void notePlayerInstrumentSetter(RuntimeObject* player, int32_t, int32_t instrument) {
  if (player == nullptr || AsNotePlayer(player)->instrument == instrument) return;
  AsNotePlayer(player)->instrument = instrument;
  Send(AsNotePlayer(player), ProgramChange, instrument, 0);
}

}  // extern "C"
