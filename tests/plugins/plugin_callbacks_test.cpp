/*
 * Tests the callbacks a plug-in uses for strings, objects and pictures. Each test checks reference
 * counts around every lock and unlock, checks that null, zero or negative inputs are ignored or
 * answered with null, and releases what it built so the counts end balanced.
 */
#include <gtest/gtest.h>

#include "../graphics/memory_device.h"
#include "core/class_registry.h"
#include "core/object_model.h"
#include "graphics/drawing_port.h"
#include "graphics/memory_image.h"
#include "graphics/picture.h"
#include "graphics/picture_services.h"
#include "loader/startup.h"
#include "plugin_test_support.h"
#include "plugins/plugin_services.h"

namespace {

using plugintest::PluginTest;
using plugintest::Text;

TEST_F(PluginTest, StringCallbacksBuildAndCountStrings) {
  // A length of 7 takes only the first seven bytes of "plug-in text", giving "plug-in"; a new
  // string starts with one reference.
  RuntimeString* built = TARNBuildString("plug-in text", 7);
  EXPECT_EQ(Text(built), "plug-in");
  EXPECT_EQ(built->count, 1);
  TARNLockString(built);
  EXPECT_EQ(built->count, 2);
  TARNUnlockString(built);
  // Interpreting a string as a constant value hands back the same object with one more reference:
  // the count goes 1 to 2 again after the lock and unlock above, so two unlocks follow to drop
  // both.
  RuntimeString* again = PluginInterpretConstantValue(built);
  EXPECT_EQ(again, built);
  EXPECT_EQ(built->count, 2);
  TARNUnlockString(again);
  TARNUnlockString(built);
  // Zero or negative lengths and null text build nothing, and locking or unlocking null does
  // nothing.
  EXPECT_EQ(TARNBuildString("text", 0), nullptr);
  EXPECT_EQ(TARNBuildString("text", -3), nullptr);
  EXPECT_EQ(TARNBuildString(nullptr, 4), nullptr);
  TARNLockString(nullptr);
  TARNUnlockString(nullptr);

  // Each default maker returns a fresh string owned by the caller, so each one is released in the
  // loop.
  const std::pair<RuntimeString* (*)(), const char*> defaults[] = {{PluginDefaultControlFont, "System"},
                                                                   {PluginDefaultControlCaption, "Untitled"}};
  for (auto [make, text] : defaults) {
    RuntimeString* value = make();
    EXPECT_EQ(Text(value), text);
    EXPECT_EQ(value->count, 1) << "new, for the plug-in";
    StringRelease(value);
  }
  EXPECT_EQ(PluginDefaultControlFontSize(), 12);
  EXPECT_EQ(TARNGetWin32Charset(), TheApplicationSettings().characterSet);
  EXPECT_EQ(GetEventInstancePPC(), nullptr);
}

TEST_F(PluginTest, ObjectCallbacksCountReferences) {
  // The class is defined only when an earlier test in the same process has not already defined it.
  if (FindClassByName("Sys$Counted") == nullptr) DefineBuiltInClass("Sys$Counted", nullptr, 24);
  RuntimeObject* object = PluginNewInstance("Sys$Counted");
  ASSERT_NE(object, nullptr);
  TARNLockObject(object);
  EXPECT_EQ(object->count, 2);
  TARNUnlockObject(object);
  // A new instance starts at count 1, so this unlock brings it back to 1 and the last unlock
  // releases it.
  EXPECT_EQ(object->count, 1);
  TARNLockObject(nullptr);
  TARNUnlockObject(nullptr);
  TARNUnlockObject(object);
}

TEST_F(PluginTest, PictureCallbacksLockDescribeAndDrawTheImage) {
  MemoryImage* image = MemoryImage::Create(4, 3, 32);
  ASSERT_NE(image, nullptr);
  RuntimeObject* picture = NewPicture(image);
  DrawingPort* port = image->MakePort();
  PortSetForeColor(port, Color16FromLanguage(0xFF0000));
  // Portrait rectangles run top, left, bottom, right, so {0, 0, 3, 4} covers the whole 4-by-3
  // image in red.
  PortFillRect(port, {0, 0, 3, 4});
  DestroyDrawingPort(port);

  PictureDescription description = {-1, -1, -1, -1};
  uint16_t references = image->References();
  // Locking a description holds one extra reference on the image until the matching unlock.
  lockPictureDescription(picture, &description);
  EXPECT_EQ(image->References(), references + 1);
  EXPECT_EQ(description.top, 0);
  EXPECT_EQ(description.left, 0);
  EXPECT_EQ(description.width, 4);
  EXPECT_EQ(description.height, 3);
  unlockPictureDescription(picture);
  EXPECT_EQ(image->References(), references);

  MemoryDevice device(20, 20);
  PortRect destination = {2, 2, 5, 6};
  // Drawing into {2, 2, 5, 6} puts red inside the destination, while the second pixel lies beyond
  // it and keeps the device's white.
  drawPicturePrimitive(device.dc(), picture, &destination, false);
  EXPECT_EQ(device.Pixel(3, 3), RGB(255, 0, 0));
  EXPECT_EQ(device.Pixel(7, 3), RGB(255, 255, 255));

  // Nil pictures and missing descriptions are ignored; nothing builds a picture from one.
  lockPictureDescription(nullptr, &description);
  lockPictureDescription(picture, nullptr);
  unlockPictureDescription(nullptr);
  drawPicturePrimitive(device.dc(), nullptr, &destination, false);
  TARNPictureClearCache(nullptr);
  TARNPictureClearCache(picture);
  // None of the null calls or the cache clearing changed the image's references.
  EXPECT_EQ(image->References(), references);
  EXPECT_EQ(TARNBuildPictureFromPictureDescription(&description), nullptr);
  RuntimeUnlockObject(picture);
}

}  // namespace
