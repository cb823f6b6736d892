// TabPanel: its tabs from TabDefinition, the controls lying on it shown by TabPanelIndex for the
// current tab, and Change when the tab changes by a click or by code.
#include <cstring>

#include "tests/controls/control_test_support.h"

namespace {

using namespace controltest;

class TabPanelTest : public ControlTest {
 protected:
  std::vector<std::string> Labels() {
    HWND tabs = HandleOf("Tabs");
    std::vector<std::string> labels;
    int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; index++) {
      char text[32] = {};
      TCITEMA item = {};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
      labels.push_back(text);
    }
    return labels;
  }

  // The tab panel at (10, 10), 300 x 200, with "One" and "Two", and five controls:
  // "First" (tab 1), "Second" (tab 2), "None" (tab 0) on it, "Outside" sticking out of it by
  // one pixel (tab 2), and "Away" apart from it (tab 1).
  void OpenTabs() {
    std::string definition = std::string("One") + '\0' + "Two";
    OpenWindow({{LoggingTabPanel, Place("Tabs", 10, 10, 300, 200, {{"TabDefinition", definition}})},
                {PaneControl, Place("First", 20, 40, 50, 30, {{"TabPanelIndex", "1"}})},
                {PaneControl, Place("Second", 80, 40, 50, 30, {{"TabPanelIndex", "2"}})},
                {PaneControl, Place("None", 140, 40, 50, 30, {{"TabPanelIndex", "0"}})},
                {PaneControl, Place("Outside", 260, 180, 51, 30, {{"TabPanelIndex", "2"}})},
                {PaneControl, Place("Away", 320, 40, 50, 30, {{"TabPanelIndex", "1"}})}});
  }

  std::string Shown() {
    std::string shown;
    for (const char* name : {"First", "Second", "None", "Outside", "Away"})
      if (PaneOf(name)->IsShown() && IsWindowVisible(HandleOf(name)))
        shown += std::string(shown.empty() ? "" : " ") + name;
    return shown;
  }
};

TEST_F(TabPanelTest, TabDefinitionGivesATabForEachLabel) {
  const struct {
    std::string definition;
    std::vector<std::string> labels;
  } cases[] = {
      {std::string("One") + '\0' + "Two", {"One", "Two"}},
      {std::string("One") + '\0' + "Two" + '\0', {"One", "Two"}},  // the last label may end with the separator
      {std::string(1, '\0') + "A", {"", "A"}},
      {"Alone", {"Alone"}},
      {"", {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::to_string(row.labels.size()) + " labels");
    OpenWindow({{LoggingTabPanel, Place("Tabs", 10, 10, 300, 200, {{"TabDefinition", row.definition}})}});
    EXPECT_EQ(Labels(), row.labels);
    CloseAllWindows();
    RuntimeUnlockObject(window);
    window = nullptr;
  }
}

TEST_F(TabPanelTest, CurrentTabShowsItsControlsAndHidesTheOthersOnThePanel) {
  OpenTabs();
  EXPECT_EQ(Shown(), "First Outside Away") << "the first tab after the window opened";
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(tabPanelValueGetter(Control("Tabs"), 0), 0);

  tabPanelValueSetter(Control("Tabs"), 0, 1);
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Tabs Change 1"}));
  EXPECT_EQ(Shown(), "Second Outside Away");

  // The user's click on the first tab.
  RECT tab;
  ASSERT_TRUE(kwtesting::TabRectangle(HandleOf("Tabs"), 0, &tab));
  kwtesting::Click((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
  kwtesting::PumpMessages();
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Tabs Change 0"}));
  EXPECT_EQ(Shown(), "First Outside Away");

  // A control hidden by its tab stays hidden when made visible, until its tab comes.
  ControlVisibleSetter(Control("Second"), 0, true);
  EXPECT_EQ(Shown(), "First Outside Away");
  ControlVisibleSetter(Control("First"), 0, false);
  tabPanelValueSetter(Control("Tabs"), 0, 1);
  tabPanelValueSetter(Control("Tabs"), 0, 0);
  EXPECT_EQ(Shown(), "Outside Away") << "a hidden control stays hidden on its tab";
}

TEST_F(TabPanelTest, ValueFromCodeRaisesChangeEvenForTheCurrentTab) {
  OpenTabs();
  tabPanelValueSetter(Control("Tabs"), 0, 0);
  tabPanelValueSetter(Control("Tabs"), 0, 5);  // no such tab: the selection stays
  EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"Tabs Change 0", "Tabs Change 0"}));
  EXPECT_EQ(Shown(), "First Outside Away");
}

TEST_F(TabPanelTest, WithoutAPaneValueIsZeroAndSettingItDoesNothing) {
  RuntimeObject* loose = NewInstance(FindClassByName("TabPanel"));
  tabPanelValueSetter(loose, 0, 1);
  EXPECT_EQ(tabPanelValueGetter(loose, 0), 0);
  EXPECT_FALSE(ApplyCurrentTab(loose));
  RuntimeUnlockObject(loose);
}

}  // namespace
