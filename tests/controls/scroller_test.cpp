// ScrollBar and Slider: their range and value, ValueChanged once per change of the position
// whoever made it, the scroll codes of the window procedure, and dragging with and without
// LiveScroll.
#include "controls/scroll_bar_pane.h"
#include "tests/controls/control_test_support.h"
#include "ui/control_services.h"
#include "ui/mirrored_properties.h"

namespace {

using namespace controltest;

class ScrollerTest : public ControlTest {
 protected:
  // One vertical scroll bar "Bar" (0 to 100, at 20, line 5, page 25) and one horizontal slider.
  void OpenBars(Pairs more = {}) {
    Pairs bar = Place("Bar", 20, 20, 16, 216,
                      {{"Minimum", "0"}, {"Maximum", "100"}, {"Value", "20"}, {"LineStep", "5"}, {"PageStep", "25"}});
    bar.insert(bar.end(), more.begin(), more.end());
    OpenWindow({{LoggingScrollBar, bar}, {LoggingSlider, Place("Slide", 60, 20, 200, 16, {{"Maximum", "10"}})}});
  }

  ScrollBarPane* BarPane() { return dynamic_cast<ScrollBarPane*>(PaneOf("Bar")); }

  int32_t Value(const char* name) { return scrollerPropGetter(Control(name), ValueSelector); }
  void SetValue(const char* name, int32_t value) { scrollerPropSetter(Control(name), ValueSelector, value); }

  void Send(int code) {
    SendMessageA(WindowHandle(), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(HandleOf("Bar")));
  }
};

TEST_F(ScrollerTest, CreationGivesThePaneItsRangeValueAndStepsWithoutAnEvent) {
  OpenBars();
  ScrollBarPane* pane = BarPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->Minimum(), 0);
  EXPECT_EQ(pane->Maximum(), 100);
  EXPECT_EQ(pane->Position(), 20);
  EXPECT_EQ(pane->lineStep, 5);
  EXPECT_EQ(pane->pageStep, 25);
  EXPECT_TRUE(Events().empty());
  // Upright bounds make a vertical scroll bar, wide ones a horizontal one.
  EXPECT_TRUE(GetWindowLongA(HandleOf("Bar"), GWL_STYLE) & SBS_VERT);
  EXPECT_FALSE(GetWindowLongA(HandleOf("Slide"), GWL_STYLE) & SBS_VERT);
  // The steps are mirrored: read from the pane, written to both.
  ClassRecord* scrollBar = FindClassByName("ScrollBar");
  PropertyNode* lineStep = nullptr;
  for (PropertyNode* property = scrollBar->properties; property; property = property->next)
    if (StringEqualsFolded(property->name, "LineStep")) lineStep = property;
  ASSERT_NE(lineStep, nullptr);
  paneIntSetter(Control("Bar"), lineStep->parameter, 7);
  EXPECT_EQ(pane->lineStep, 7);
  EXPECT_EQ(reinterpret_cast<ScrollerObject*>(Control("Bar"))->lineStep, 7);
  EXPECT_EQ(paneIntGetter(Control("Bar"), lineStep->parameter), 7);
}

TEST_F(ScrollerTest, MinimumAboveTheFirstRangeIsKept) {
  // The minimum is set while the maximum is still the empty range's 0.
  OpenWindow(
      {{LoggingScrollBar, Place("Bar", 20, 20, 16, 216, {{"Minimum", "10"}, {"Maximum", "50"}, {"Value", "30"}})}});
  EXPECT_EQ(scrollerPropGetter(Control("Bar"), MinimumSelector), 10);
  EXPECT_EQ(scrollerPropGetter(Control("Bar"), MaximumSelector), 50);
  EXPECT_EQ(Value("Bar"), 30);
  EXPECT_TRUE(Events().empty());
}

TEST_F(ScrollerTest, ValueChangedIsRaisedOncePerChangeOfThePosition) {
  OpenBars();
  const struct {
    ScrollerSelector selector;
    int32_t value;
    std::vector<std::string> events;
  } steps[] = {
      {ValueSelector, 30, {"Bar ValueChanged 30"}},
      {ValueSelector, 30, {}},                         // the same position: nothing
      {ValueSelector, 500, {"Bar ValueChanged 100"}},  // passed on as given, kept in the range
      {ValueSelector, 100, {}},
      {MaximumSelector, 60, {"Bar ValueChanged 60"}},  // a smaller range moves the position
      {MinimumSelector, 10, {}},
      {MinimumSelector, 70, {"Bar ValueChanged 0"}},  // above the maximum: the range empties
      {MaximumSelector, 90, {"Bar ValueChanged 70"}},
  };
  int step = 0;
  for (const auto& row : steps) {
    SCOPED_TRACE("step " + std::to_string(step++));
    scrollerPropSetter(Control("Bar"), row.selector, row.value);
    EXPECT_EQ(TakeEvents(), row.events);
  }
  // The field keeps what was set; the property reads the scroll bar.
  EXPECT_EQ(reinterpret_cast<ScrollerObject*>(Control("Bar"))->value, 100);
  EXPECT_EQ(Value("Bar"), 70);
}

TEST_F(ScrollerTest, ScrollCodesMoveByTheStepsWithinTheRange) {
  OpenBars();
  const struct {
    int code;
    int32_t from;
    int32_t expected;
  } cases[] = {
      {SB_LINEDOWN, 20, 25}, {SB_LINEUP, 20, 15},    {SB_PAGEDOWN, 20, 45},   {SB_PAGEUP, 20, 0},
      {SB_PAGEUP, 90, 65},   {SB_PAGEDOWN, 90, 100}, {SB_LINEUP, 2, 0},       {SB_TOP, 50, 0},
      {SB_BOTTOM, 50, 100},  {SB_ENDSCROLL, 50, 50}, {SB_THUMBTRACK, 50, 50}, {SB_THUMBPOSITION, 50, 50},
      {99, 50, 50},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE("code " + std::to_string(row.code) + " from " + std::to_string(row.from));
    SetValue("Bar", row.from);
    Events().clear();
    Send(row.code);
    EXPECT_EQ(Value("Bar"), row.expected);
    std::vector<std::string> expected;
    if (row.expected != row.from) expected.push_back("Bar ValueChanged " + std::to_string(row.expected));
    EXPECT_EQ(TakeEvents(), expected);
  }
}

TEST_F(ScrollerTest, ArrowClickReachesTheControlThroughItsWindow) {
  OpenBars();
  RECT arrow;
  ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(HandleOf("Bar"), kwtesting::ScrollBarPart::LineDown, &arrow));
  kwtesting::Click((arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
  kwtesting::PumpMessages();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Bar ValueChanged 25"}));
}

TEST_F(ScrollerTest, DraggingRaisesValueChangedOnReleaseOrAtEveryStepWithLiveScroll) {
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "LiveScroll" : "no LiveScroll");
    OpenBars({{"Value", "0"}, {"LiveScroll", live ? "True" : "False"}});
    RECT thumb;
    ASSERT_TRUE(kwtesting::ScrollBarPartRectangle(HandleOf("Bar"), kwtesting::ScrollBarPart::Thumb, &thumb));
    int x = (thumb.left + thumb.right) / 2, y = (thumb.top + thumb.bottom) / 2;
    // The track has 168 pixels of room for 100 positions: four steps of 21 pixels.
    kwtesting::Drag(x, y, x, y + 84, kwtesting::NoModifier, 4);
    kwtesting::PumpMessages();
    std::vector<std::string> expected = {"Bar ValueChanged 50"};
    if (live) expected = {"Bar ValueChanged 13", "Bar ValueChanged 25", "Bar ValueChanged 38", "Bar ValueChanged 50"};
    EXPECT_EQ(TakeEvents(), expected);
    EXPECT_EQ(Value("Bar"), 50);
    CloseAllWindows();
    RuntimeUnlockObject(window);
    window = nullptr;
  }
}

TEST_F(ScrollerTest, ChangesMadeByTheHandlerRaiseNothingMore) {
  OpenBars();
  React().valueFromHandler = 80;
  SetValue("Bar", 40);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Bar ValueChanged 40"}));
  EXPECT_EQ(Value("Bar"), 80);
  // The guard is down again afterwards.
  React().valueFromHandler = -1;
  SetValue("Bar", 60);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Bar ValueChanged 60"}));
}

TEST_F(ScrollerTest, EmptyRangeOrDisabledControlTakesNoInput) {
  OpenWindow({{LoggingScrollBar, Place("Bar", 20, 20, 16, 216, {{"Minimum", "0"}, {"Maximum", "0"}})}});
  HWND bar = HandleOf("Bar");
  EXPECT_FALSE(IsWindowEnabled(bar)) << "Minimum 0 and Maximum 0";
  scrollerPropSetter(Control("Bar"), MaximumSelector, 10);
  EXPECT_TRUE(IsWindowEnabled(bar));
  scrollerPropSetter(Control("Bar"), MinimumSelector, 10);
  EXPECT_FALSE(IsWindowEnabled(bar)) << "Minimum equal to Maximum";
  scrollerPropSetter(Control("Bar"), MinimumSelector, 0);
  controlEnabledSetter(Control("Bar"), 0, false);
  EXPECT_FALSE(IsWindowEnabled(bar));
  scrollerPropSetter(Control("Bar"), MaximumSelector, 20);
  EXPECT_FALSE(IsWindowEnabled(bar)) << "a new range does not enable a disabled control";
  controlEnabledSetter(Control("Bar"), 0, true);
  EXPECT_TRUE(IsWindowEnabled(bar));
}

TEST_F(ScrollerTest, WithoutAPaneThePropertiesAreTheFields) {
  ClassRecord* scrollBar = FindClassByName("ScrollBar");
  RuntimeObject* loose = NewInstance(scrollBar);
  scrollerPropSetter(loose, MinimumSelector, 5);
  scrollerPropSetter(loose, MaximumSelector, 3);
  scrollerPropSetter(loose, ValueSelector, 99);
  EXPECT_EQ(scrollerPropGetter(loose, MinimumSelector), 5);
  EXPECT_EQ(scrollerPropGetter(loose, MaximumSelector), 3);
  EXPECT_EQ(scrollerPropGetter(loose, ValueSelector), 99);
  EXPECT_EQ(scrollerPropGetter(loose, 7), 0);
  RuntimeUnlockObject(loose);
}

TEST_F(ScrollerTest, ControlAndPaneMayGoInEitherOrder) {
  OpenBars();
  // The application keeps the control after its window closed: the pane goes first.
  RuntimeObject* kept = Control("Bar");
  RuntimeLockObject(kept);
  CloseAllWindows();
  EXPECT_EQ(AsControl(kept)->pane, nullptr);
  scrollerPropSetter(kept, ValueSelector, 70);
  EXPECT_EQ(scrollerPropGetter(kept, ValueSelector), 70);
  EXPECT_TRUE(Events().empty());
  RuntimeUnlockObject(kept);
}

}  // namespace
