/*
 * Exercises the system services for the screen, keyboard, mouse, cursors and opening addresses.
 * Input is driven through the kwtesting helpers, and the runtime's getters are compared with the
 * platform's own answers. The fixture registers the MouseCursor class and the system classes
 * before each test. Input queued by a helper takes effect only when Apply pumps messages, so every
 * press or release is followed by Apply before any state is read. Services that return objects
 * give a new object on each call, which the test unlocks.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "platform/testing/testing.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/mouse_cursor.h"
#include "system/screen.h"
#include "system/show_url.h"
#include "system/system_classes.h"

namespace {

class SystemServicesTest : public ::testing::Test {
 protected:
  // Both registrations must happen before any service is called, so that FindClassByName can find
  // "Screen", "Sys$Keyboard" and "MouseCursor".
  void SetUp() override {
    RegisterMouseCursorClass();
    RegisterSystemClasses();
  }
  // Applies queued input (without a window, keys and buttons still change the state).
  static void Apply() { kwtesting::PumpMessages(); }
};

TEST_F(SystemServicesTest, EachScreenRequestGivesANewObjectOfTheOneScreen) {
  // There is a single screen, so only index 0 is valid; 1 and -1 give nullptr.
  EXPECT_EQ(getScreenCount(), 1);
  EXPECT_EQ(getScreen(1), nullptr);
  EXPECT_EQ(getScreen(-1), nullptr);
  RuntimeObject* first = getScreen(0);
  RuntimeObject* second = getScreen(0);
  ASSERT_NE(first, nullptr);
  // Two requests give two distinct objects, each holding the single reference that belongs to the
  // caller.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->count, 1);
  EXPECT_EQ(first->classRecord, FindClassByName("Screen"));
  for (RuntimeObject* screen : {first, second}) {
    EXPECT_EQ(screenLeftGetter(screen, 0), 0);
    EXPECT_EQ(screenTopGetter(screen, 0), 0);
    // The size comes from the system metrics; the fixed numbers below pin the test platform's
    // display at 1024 × 768.
    EXPECT_EQ(screenWidthGetter(screen, 0), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(screenHeightGetter(screen, 0), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(screenDepthGetter(screen, 0), 256);  // whatever the display's depth
  }
  EXPECT_EQ(screenWidthGetter(first, 0), 1024);
  EXPECT_EQ(screenHeightGetter(first, 0), 768);
  // A nil screen reads as 0.
  EXPECT_EQ(screenWidthGetter(nullptr, 0), 0);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
}

// The modifier properties report the keys as of the message being handled, the asynchronous
// ones the keys down now; Control is also the command key and Alt the option key.
TEST_F(SystemServicesTest, ModifierPropertiesFollowTheKeysHeld) {
  RuntimeObject* keyboard = getKeyboardObject();
  RuntimeObject* another = getKeyboardObject();
  EXPECT_NE(keyboard, another);
  EXPECT_EQ(keyboard->classRecord, FindClassByName("Sys$Keyboard"));
  const struct {
    int key;  // held, or 0 for none
    int32_t bits;
  } cases[] = {{0, 0}, {VK_SHIFT, ShiftBit}, {VK_CONTROL, ControlBit | CommandBit}, {VK_MENU, OptionBit}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.key);
    // The first row presses nothing, so it checks the state with no key held.
    if (row.key) kwtesting::PressKeyDown(row.key);
    Apply();
    EXPECT_EQ(ModifierWord(), row.bits);
    for (int32_t bit : {ShiftBit, ControlBit, OptionBit, CommandBit}) {
      // Each getter answers for one bit: true exactly when that bit is in the row's bits.
      EXPECT_EQ(modifierKeyGetter(keyboard, bit), (row.bits & bit) != 0) << bit;
      EXPECT_EQ(asyncModifierKeyGetter(keyboard, bit), (row.bits & bit) != 0) << bit;
    }
    // For these two arguments the async getter answers false in every row, whichever key is held.
    EXPECT_FALSE(asyncModifierKeyGetter(keyboard, 16));
    EXPECT_FALSE(asyncModifierKeyGetter(keyboard, 3));
    // Release and pump again, so the next row starts with no key held.
    if (row.key) kwtesting::ReleaseKey(row.key);
    Apply();
  }
  RuntimeUnlockObject(keyboard);
  RuntimeUnlockObject(another);
}

TEST_F(SystemServicesTest, AsyncKeyDownIsTrueWhileTheKeyIsHeld) {
  // The object argument is not needed here: a nil keyboard still answers once the key is held.
  EXPECT_FALSE(keyboardAsyncKeyDown(nullptr, 'Q'));
  EXPECT_FALSE(getUserCancelled());
  kwtesting::PressKeyDown('Q');
  kwtesting::PressKeyDown(VK_ESCAPE);
  Apply();
  EXPECT_TRUE(keyboardAsyncKeyDown(nullptr, 'Q'));
  EXPECT_FALSE(keyboardAsyncKeyDown(nullptr, 'W'));
  // getUserCancelled is read while 'Q' and Escape are held, and again after both are released.
  EXPECT_TRUE(getUserCancelled()) << "Escape held";
  kwtesting::ReleaseKey('Q');
  kwtesting::ReleaseKey(VK_ESCAPE);
  Apply();
  EXPECT_FALSE(keyboardAsyncKeyDown(nullptr, 'Q'));
  EXPECT_FALSE(getUserCancelled());
  // A code of 100000 lies outside the key codes pressed here and reads false.
  EXPECT_FALSE(keyboardAsyncKeyDown(nullptr, 100000));
}

TEST_F(SystemServicesTest, TheMouseIsWhereTheCursorIsAndDownWithThePrimaryButton) {
  // The move only reaches getMouseX and getMouseY after Apply.
  kwtesting::MoveMouse(300, 200);
  Apply();
  EXPECT_EQ(getMouseX(), 300);
  EXPECT_EQ(getMouseY(), 200);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "normal");
    // getMouseDown follows the primary button: Left when the buttons are not swapped, Right when
    // they are.
    SwapMouseButton(swap);
    const struct {
      kwtesting::MouseButton button;
      bool primary;
    } buttons[] = {{kwtesting::MouseButton::Left, !swap}, {kwtesting::MouseButton::Right, swap}};
    for (const auto& row : buttons) {
      // Each row starts with no button down, since the previous row released its button and
      // pumped.
      EXPECT_FALSE(getMouseDown());
      kwtesting::PressMouseButton(300, 200, row.button);
      Apply();
      EXPECT_EQ(getMouseDown(), row.primary);
      kwtesting::ReleaseMouseButton(300, 200, row.button);
      Apply();
    }
  }
  // Restores the normal buttons, so later tests are not affected by the swap.
  SwapMouseButton(FALSE);
}

TEST_F(SystemServicesTest, CursorServicesGiveNewObjectsOverTheSystemCursors) {
  const struct {
    RuntimeObject* (*service)();
    int id;
  } cursors[] = {{getArrowCursor, 32512}, {getWatchCursor, 32514}, {getIBeamCursor, 32513}};
  for (const auto& row : cursors) {
    RuntimeObject* cursor = row.service();
    RuntimeObject* again = row.service();
    // Each call makes a new MouseCursor object, even though both hold the same system cursor.
    EXPECT_NE(cursor, again);
    EXPECT_EQ(cursor->classRecord, FindClassByName("MouseCursor"));
    ASSERT_NE(MouseCursorRecord(cursor), nullptr);
    HCURSOR handle = MouseCursorRecord(cursor)->cursor;
    // The handle equals the one LoadCursorA returns for the id, so the object wraps the shared
    // system cursor.
    EXPECT_EQ(handle, LoadCursorA(nullptr, MAKEINTRESOURCEA(row.id)));
    kwtesting::CursorDescription description;
    // DescribeCursor confirms the id independently of LoadCursorA.
    ASSERT_TRUE(kwtesting::DescribeCursor(handle, &description));
    EXPECT_EQ(description.standardId, row.id);
    RuntimeUnlockObject(cursor);
    RuntimeUnlockObject(again);
  }
}

// The address goes to the host's opener through the shell; a failure is not reported.
TEST_F(SystemServicesTest, ShowURLHandsTheAddressToTheShell) {
  // The process id in the folder name keeps concurrent runs from sharing files.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("kw_show_url_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::path opener = folder / "opener.sh";
  // The script appends its first argument to "opener.sh.tmp", then renames that file to
  // "opener.sh.out", so the .out file appears complete.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
  // owner_all includes execute permission, which the shell needs to run the script.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // KW_OPENER names the program that ShowURL hands the address to.
  setenv("KW_OPENER", opener.c_str(), 1);
  // Polls up to 200 × 0.1 s = 20 s, because the opener may finish after ShowURL returns. It
  // removes the output file after reading, so the next call waits for a fresh one.
  auto opened = [&] {
    std::filesystem::path out = opener.string() + ".out";
    for (int tries = 0; tries < 200 && !std::filesystem::exists(out); tries++) usleep(100000);
    std::ifstream stream(out);
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::filesystem::remove(out);
    return text;
  };
  RuntimeString* url = StringFromCString("http://example.com/a?b=c");
  RuntimeShowURL(nullptr, url);
  // echo adds the newline; the address, with its ? and =, must arrive unchanged as a single
  // argument.
  EXPECT_EQ(opened(), "http://example.com/a?b=c\n");
  GlobalShowURL(url);
  EXPECT_EQ(opened(), "http://example.com/a?b=c\n");
  StringRelease(url);
  unsetenv("KW_OPENER");
  // The path points at a file that does not exist, so there is no opener to run.
  setenv("KW_OPENER", (folder / "missing").c_str(), 1);
  RuntimeString* other = StringFromCString("http://example.org/");
  GlobalShowURL(other);  // no opener: nothing happens, nothing fails
  // A nil address must also be accepted without failing.
  GlobalShowURL(nullptr);
  StringRelease(other);
  unsetenv("KW_OPENER");
  std::filesystem::remove_all(folder);
}

}  // namespace
