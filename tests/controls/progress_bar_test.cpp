// ProgressBar: Value and Maximum reach the progress bar control, which shows the value within 0
// to the low 16 bits of Maximum.
#include "tests/controls/control_test_support.h"

namespace {

using namespace controltest;

class ProgressBarTest : public ControlTest {
 protected:
  int32_t Shown() { return static_cast<int32_t>(SendMessageA(HandleOf("Progress"), PBM_GETPOS, 0, 0)); }
};

TEST_F(ProgressBarTest, CreationShowsTheValueWithinTheMaximum) {
  const struct {
    const char* value;
    const char* maximum;
    int32_t shown;
  } cases[] = {
      {"40", "100", 40},
      {"150", "200", 150},  // above the control's first range of 0 to 100
      {"300", "200", 200},
      {"5000", "70000", 4464},  // only the low 16 bits of the maximum count: 70000 is 4464
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.value) + " of " + row.maximum);
    OpenWindow({{Progress, Place("Progress", 10, 10, 200, 20, {{"Value", row.value}, {"Maximum", row.maximum}})}});
    EXPECT_EQ(Shown(), row.shown);
    EXPECT_EQ(progressValueGetter(Control("Progress"), 0), std::stoi(row.value)) << "the getters give the fields";
    EXPECT_EQ(progressMaximumGetter(Control("Progress"), 0), std::stoi(row.maximum));
    CloseAllWindows();
    RuntimeUnlockObject(window);
    window = nullptr;
  }
}

TEST_F(ProgressBarTest, SettersReachTheControl) {
  OpenWindow({{Progress, Place("Progress", 10, 10, 200, 20, {{"Maximum", "100"}})}});
  RuntimeObject* bar = Control("Progress");
  progressValueSetter(bar, 0, 30);
  EXPECT_EQ(Shown(), 30);
  progressMaximumSetter(bar, 0, 20);
  EXPECT_EQ(Shown(), 20);
  progressValueSetter(bar, 0, 80);
  EXPECT_EQ(Shown(), 20);
  // A larger maximum shows the whole value again.
  progressMaximumSetter(bar, 0, 100);
  EXPECT_EQ(Shown(), 80);
  EXPECT_EQ(progressValueGetter(bar, 0), 80);
}

}  // namespace
