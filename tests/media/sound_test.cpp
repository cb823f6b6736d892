/*
 * Tests that playing a Sound passes its file's path to the recorded play call, with no module and
 * asynchronous flags, and that a sound with no file, or a null object, plays nothing.
 */
#include "media/sound.h"

#include <gtest/gtest.h>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "files/folder_item.h"
#include "platform/testing/testing.h"
#include "tests/files/files_test_support.h"

namespace {

class SoundTest : public FolderFixture {
 protected:
  void SetUp() override {
    FolderFixture::SetUp();
    RegisterSoundClass();
    kwtesting::ClearSounds();
  }
  // Keep hands the instance to the fixture, which keeps it for the length of the test.
  SoundObject* NewSound() { return reinterpret_cast<SoundObject*>(Keep(NewInstance(FindClassByName("Sound")))); }
};

TEST_F(SoundTest, PlayPassesTheFilePathAsynchronously) {
  Put("ding.wav", "RIFF");
  SoundObject* sound = NewSound();
  sound->file = NewFolderItem(Windows("ding.wav").c_str());  // the sound's own reference
  soundPlay(&sound->header);
  auto played = kwtesting::SoundsPlayed();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name, Windows("ding.wav"));
  EXPECT_EQ(played[0].module, nullptr);
  // The flags must be exactly SND_ASYNC.
  EXPECT_EQ(played[0].flags, SND_ASYNC);
}

TEST_F(SoundTest, ASoundWithoutAFilePlaysNothing) {
  soundPlay(&NewSound()->header);
  // A null object must also play nothing.
  soundPlay(nullptr);
  EXPECT_TRUE(kwtesting::SoundsPlayed().empty());
}

}  // namespace
