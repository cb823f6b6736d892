// The virtual MIDI device and the recorded sound requests.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

class MidiDeviceTest : public ::testing::Test {
 protected:
  // Recorded messages and device presence persist between tests. SetUp clears the messages, and
  // TearDown restores the device that the second test removes.
  void SetUp() override { kwtesting::ClearMidiMessages(); }
  void TearDown() override { kwtesting::SetMidiDevicePresent(true); }
};

TEST_F(MidiDeviceTest, RecordsShortMessagesOnlyWhileOpen) {
  HMIDIOUT device = nullptr;
  ASSERT_EQ(midiOutOpen(&device, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(kwtesting::MidiDeviceOpen());
  EXPECT_EQ(midiOutShortMsg(device, 0x643C90), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutShortMsg(device, 0x403C80), MMSYSERR_NOERROR);
  EXPECT_EQ(midiOutClose(device), MMSYSERR_NOERROR);
  EXPECT_FALSE(kwtesting::MidiDeviceOpen());
  // A message rejected after close is not recorded, so the final list holds exactly the two that
  // were sent while the device was open.
  EXPECT_EQ(midiOutShortMsg(device, 0x643C90), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(midiOutClose(device), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(kwtesting::MidiMessagesSent(), (std::vector<uint32_t>{0x643C90, 0x403C80}));
}

TEST_F(MidiDeviceTest, OpenFailsForAMissingDeviceASecondClientOrAnotherNumber) {
  HMIDIOUT device = nullptr, second = nullptr;
  EXPECT_EQ(midiOutOpen(&device, 1, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(device, nullptr);
  ASSERT_EQ(midiOutOpen(&device, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  // Only one client may hold device 0; the refused open leaves its handle null.
  EXPECT_NE(midiOutOpen(&second, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(midiOutClose(device), MMSYSERR_NOERROR);

  // Takes the device away; TearDown puts it back for later tests.
  kwtesting::SetMidiDevicePresent(false);
  EXPECT_EQ(midiOutOpen(&device, 0, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(device, nullptr);
  EXPECT_FALSE(kwtesting::MidiDeviceOpen());
}

TEST(PlaySoundTest, RecordsEachRequestAndReturnsAtOnce) {
  // This test has no fixture, so it clears the recorded sounds itself.
  kwtesting::ClearSounds();
  EXPECT_TRUE(PlaySoundA("C:\\ding.wav", nullptr, SND_ASYNC));
  // A null name with no flags is recorded as a stop request.
  EXPECT_TRUE(PlaySoundA(nullptr, nullptr, 0));
  auto played = kwtesting::SoundsPlayed();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].name, "C:\\ding.wav");
  EXPECT_FALSE(played[0].stop);
  EXPECT_EQ(played[0].flags, SND_ASYNC);
  EXPECT_TRUE(played[1].stop);
}

TEST(WinmmModuleTest, ExportsTheMultimediaRoutinesByName) {
  // The module name resolves to the built-in one that provides these routines.
  HMODULE winmm = LoadLibraryA("winmm.dll");
  ASSERT_NE(winmm, nullptr);
  for (const char* name : {"midiOutOpen", "midiOutShortMsg", "midiOutClose", "PlaySoundA"})
    EXPECT_NE(GetProcAddress(winmm, name), nullptr) << name;
}

}  // namespace
