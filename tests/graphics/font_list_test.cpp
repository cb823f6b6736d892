/*
 * Checks that the typeface list is enumerated once and names its entries, and that an index
 * outside 0 to count - 1 raises OutOfBoundsException, which, unhandled, ends the process with the
 * unhandled-exception exit code.
 */
#include "graphics/font_list.h"

#include <gtest/gtest.h>

#include "core/exceptions.h"
#include "core/runtime_string.h"
#include "platform/kernel/exit_status.h"

namespace {

TEST(FontListTest, NamesTheSystemsTypefacesOnceAndRaisesOutsideTheList) {
  int32_t count = getFontCount();
  ASSERT_GT(count, 0);
  EXPECT_EQ(getFontCount(), count) << "enumerated once";
  RuntimeString* first = getFontName(0);
  EXPECT_GT(StringLength(first), 0);
  StringRelease(first);
  // Registered before the bad reads so the raised exception has its class and its name in the
  // output.
  RegisterExceptionClasses();
  EXPECT_EXIT(getFontName(count), ::testing::ExitedWithCode(kwplatform::ExitUnhandledException),
              "OutOfBoundsException");
  EXPECT_EXIT(getFontName(-1), ::testing::ExitedWithCode(kwplatform::ExitUnhandledException), "OutOfBoundsException");
}

}  // namespace
