/*
 * Tests NotePlayer instances sharing the 16 MIDI channels, the encoding of the messages recorded
 * by the testing layer, and the opening and closing of the MIDI device. A new player takes the
 * lowest free channel, starting at 0. The fixture keeps every player in players_ and unlocks each
 * one in TearDown, so a test that unlocks a player early must erase or clear its entry to avoid a
 * second unlock. TearDown also restores the device as present for the next test.
 */
#include "media/note_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "platform/testing/testing.h"

namespace {

class NotePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNotePlayerClass();
    kwtesting::ClearMidiMessages();
  }
  void TearDown() override {
    for (RuntimeObject* player : players_) RuntimeUnlockObject(player);
    kwtesting::SetMidiDevicePresent(true);
  }
  NotePlayerObject* NewPlayer() {
    RuntimeObject* player = NewInstance(FindClassByName("NotePlayer"));
    players_.push_back(player);
    return reinterpret_cast<NotePlayerObject*>(player);
  }
  std::vector<RuntimeObject*> players_;
};

TEST_F(NotePlayerTest, PlayNoteSoundsAndStopsTheNoteOnTheHeldChannel) {
  NewPlayer();
  NewPlayer();
  NotePlayerObject* third = NewPlayer();
  ASSERT_TRUE(third->holdsChannel);
  // The first two players hold channels 0 and 1.
  EXPECT_EQ(third->channel, 2);
  notePlayerPlayNote(&third->control.header, 60, 100);
  // Velocity 0 goes out as a Note Off, not as a Note On with zero velocity.
  notePlayerPlayNote(&third->control.header, 60, 0);
  // Note On 92: note 60 (3C), velocity 100 (64); Note Off 82: note 60, release velocity 64 (40).
  EXPECT_EQ(kwtesting::MidiMessagesSent(), (std::vector<uint32_t>{0x643C92, 0x403C82}));
}

TEST_F(NotePlayerTest, SeventeenthPlayerHoldsNoChannelAndPlaysNothing) {
  for (int channel = 0; channel < 16; channel++) {
    NotePlayerObject* player = NewPlayer();
    ASSERT_TRUE(player->holdsChannel);
    EXPECT_EQ(player->channel, channel);
  }
  // All 16 channels are taken by now.
  NotePlayerObject* seventeenth = NewPlayer();
  EXPECT_FALSE(seventeenth->holdsChannel);
  notePlayerPlayNote(&seventeenth->control.header, 60, 100);
  notePlayerInstrumentSetter(&seventeenth->control.header, 0, 5);
  EXPECT_TRUE(kwtesting::MidiMessagesSent().empty());
  EXPECT_EQ(seventeenth->instrument, 5);  // the value is kept even without a channel

  // A freed channel is the lowest free one again for the next player.
  RuntimeUnlockObject(players_[3]);
  // Erased so that TearDown does not unlock this player a second time.
  players_.erase(players_.begin() + 3);
  NotePlayerObject* next = NewPlayer();
  ASSERT_TRUE(next->holdsChannel);
  EXPECT_EQ(next->channel, 3);
}

TEST_F(NotePlayerTest, InstrumentSendsOneProgramChangePerChange) {
  NotePlayerObject* player = NewPlayer();
  RuntimeObject* object = &player->control.header;
  // 0x29C0 is status 0xC0 (Program Change on channel 0) with program 41 (0x29). Setting the same
  // value again sends nothing, and the change to 0 sends 0x00C0.
  notePlayerInstrumentSetter(object, 0, 41);
  notePlayerInstrumentSetter(object, 0, 41);
  notePlayerInstrumentSetter(object, 0, 0);
  EXPECT_EQ(player->instrument, 0);
  EXPECT_EQ(kwtesting::MidiMessagesSent(), (std::vector<uint32_t>{0x29C0, 0x00C0}));
}

TEST_F(NotePlayerTest, WithoutADevicePlayersHoldNoChannelAndSendNothing) {
  kwtesting::SetMidiDevicePresent(false);
  // The failed open happens while this first player is created; restoring the device afterwards
  // does not lead the second player to retry.
  NotePlayerObject* first = NewPlayer();
  kwtesting::SetMidiDevicePresent(true);
  // The device is opened only for the first player: the second does not try again.
  NotePlayerObject* second = NewPlayer();
  for (NotePlayerObject* player : {first, second}) {
    EXPECT_FALSE(player->holdsChannel);
    notePlayerPlayNote(&player->control.header, 60, 100);
    notePlayerInstrumentSetter(&player->control.header, 0, 3);
  }
  EXPECT_FALSE(kwtesting::MidiDeviceOpen());
  EXPECT_TRUE(kwtesting::MidiMessagesSent().empty());
}

TEST_F(NotePlayerTest, DeviceClosesWithTheLastPlayerAndReopensForTheNext) {
  NewPlayer();
  NewPlayer();
  EXPECT_TRUE(kwtesting::MidiDeviceOpen());
  // The device stays open while any player is left.
  RuntimeUnlockObject(players_[0]);
  EXPECT_TRUE(kwtesting::MidiDeviceOpen());
  RuntimeUnlockObject(players_[1]);
  // Both players are already unlocked, so the list is cleared before TearDown runs.
  players_.clear();
  EXPECT_FALSE(kwtesting::MidiDeviceOpen());

  NotePlayerObject* again = NewPlayer();
  EXPECT_TRUE(kwtesting::MidiDeviceOpen());
  ASSERT_TRUE(again->holdsChannel);
  // With every channel freed, allocation starts again at channel 0.
  EXPECT_EQ(again->channel, 0);
}

}  // namespace
