/*
 * Registers TabPanel and makes its pane, a native tab control whose tabs come from the
 * TabDefinition string. A choice of tab, by the user through TCN_SELCHANGE or through the Value
 * setter, runs TabChosen. TabChosen shows or hides the window's other controls through
 * ApplyCurrentTab and then raises Change, with the panel locked for both steps. Each registration
 * call hands ApplyCurrentTab to the window-creation hooks. The font and the labels are read only
 * when the pane is made, so later changes to them reach no existing pane.
 */
#include "controls/tab_panel.h"

#include <cstring>
#include <string>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/font_cache.h"
#include "loader/startup.h"
#include "ui/control_services.h"
#include "ui/control_table.h"
#include "ui/native_control_pane.h"
#include "ui/window_classes.h"
#include "ui/window_creation.h"
#include "ui/window_object.h"
#include "ui/window_view.h"

namespace {

TabPanelObject* AsTabPanel(RuntimeObject* object) { return reinterpret_cast<TabPanelObject*>(object); }

// The pane of a tab panel: a "SysTabControl32" control. When the user picks another tab, the
// controls of that tab are shown and Change is raised.
class TabPanelPane : public NativeControlPane {
 public:
  TabPanelPane(Pane* parent, PortRect bounds, bool smallTabs, int32_t facing)
      : NativeControlPane({parent, bounds, "", WC_TABCONTROLA, 0, 0}, false), smallTabs(smallTabs), facing(facing) {}

  // The new tab's index is the current item count, so tabs keep the order of the AddTab calls; the
  // label string stays alive through the synchronous message.
  void AddTab(const std::string& label) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(label.c_str());
    WPARAM end = static_cast<WPARAM>(SendMessageA(handle, TCM_GETITEMCOUNT, 0, 0));
    SendMessageA(handle, TCM_INSERTITEMA, end, reinterpret_cast<LPARAM>(&item));
  }

  // Every notification returns 0; only TCN_SELCHANGE does anything.
  LRESULT ControlNotify(LPARAM lParam) override {
    if (reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE) TabChosen();
    return 0;
  }

  // What follows a choice of tab by the user or by code: the current tab's controls are
  // shown, then Change.
  void TabChosen() {
    RuntimeObject* panel = control;
    if (panel == nullptr) return;
    // The controls are shown or hidden before Change is raised, so a handler of Change already
    // sees the new tab's controls.
    RuntimeLockObject(panel);
    ApplyCurrentTab(panel);
    RaiseObjectEvent(panel, "Change");
    RuntimeUnlockObject(panel);
  }

  bool smallTabs;
  int32_t facing;
};

// dynamic_cast gives null when the control has no pane or a pane of another type; every caller
// checks for that.
TabPanelPane* PaneOf(RuntimeObject* panel) { return dynamic_cast<TabPanelPane*>(AsTabPanel(panel)->control.pane); }

int32_t StyleBits(const TabPanelObject& panel) {
  return (panel.bold ? BoldStyle : 0) | (panel.italic ? ItalicStyle : 0) | (panel.underline ? UnderlineStyle : 0);
}

// Each label of the definition ends with a character of code 0; a last label may go without.
void AddTabs(TabPanelPane* pane, const RuntimeString* definition) {
  const char* text = StringCText(definition);
  int32_t length = StringLength(definition);
  int32_t start = 0;
  for (int32_t index = 0; index < length; index++) {
    if (text[index] != 0) continue;
    pane->AddTab(std::string(text + start, text + index));
    start = index + 1;
  }
  if (start < length) pane->AddTab(std::string(text + start, text + length));
}

int32_t CreateTabPanelPane(RuntimeObject* object) {
  TabPanelObject* panel = AsTabPanel(object);
  ControlObject& control = panel->control;
  // The pane is stored in the control before the font and tabs are set.
  auto* pane = new TabPanelPane(control.view, control.bounds, panel->smallTabs != 0, panel->facing);
  control.pane = pane;
  pane->SetFont(panel->textFont, panel->textSize, StyleBits(*panel));
  AddTabs(pane, panel->tabDefinition);
  return 0;
}

void FinaliseTabPanel(RuntimeObject* object, ClassRecord*) {
  TabPanelObject* panel = AsTabPanel(object);
  // Both strings are released and nulled; the other fields hold no references.
  for (RuntimeString** text : {&panel->tabDefinition, &panel->textFont}) {
    StringRelease(*text);
    *text = nullptr;
  }
}

uint32_t Field(size_t offset) { return static_cast<uint32_t>(offset); }

}  // namespace

void RegisterTabPanelClass() {
  // The hook is set before the early return, so every call sets it even when the class already
  // exists.
  TheWindowCreationHooks().applyCurrentTab = ApplyCurrentTab;
  if (FindClassByName("TabPanel")) return;
  RegisterWindowClasses();
  ClassRecord* panel =
      DefineBuiltInClass("TabPanel", FindClassByName("RectControl"), sizeof(TabPanelObject), nullptr, FinaliseTabPanel);
  const TypeDescriptor* integer = IntegerType();
  const TypeDescriptor* boolean = BooleanType();
  const TypeDescriptor* string = StringType();
  // The font properties are plain fields: the pane gets the font once, when it is made.
  const PropertyRow properties[] = {
      {"Enabled", boolean, CodeAddress(controlEnabledGetter), CodeAddress(controlEnabledSetter), 0},
      {"TabDefinition", string, nullptr, CodeAddress(stringSetter), Field(offsetof(TabPanelObject, tabDefinition))},
      {"Value", integer, CodeAddress(tabPanelValueGetter), CodeAddress(tabPanelValueSetter), 0},
      {"Facing", integer, CodeAddress(IntFieldGetter), CodeAddress(IntFieldSetter),
       Field(offsetof(TabPanelObject, facing))},
      {"SmallTabs", boolean, CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter),
       Field(offsetof(TabPanelObject, smallTabs))},
      {"TextFont", string, CodeAddress(stringGetter), CodeAddress(stringSetter),
       Field(offsetof(TabPanelObject, textFont))},
      {"TextSize", integer, CodeAddress(ShortFieldGetter), CodeAddress(ShortFieldSetter),
       Field(offsetof(TabPanelObject, textSize))},
      {"Bold", boolean, CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter),
       Field(offsetof(TabPanelObject, bold))},
      {"Italic", boolean, CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter),
       Field(offsetof(TabPanelObject, italic))},
      {"Underline", boolean, CodeAddress(ByteFieldGetter), CodeAddress(ByteFieldSetter),
       Field(offsetof(TabPanelObject, underline))},
  };
  AddProperties(panel, properties);
  const char* const events[][3] = {{"Change", "", ""}};
  AddEventDeclarations(panel, events);
  // Selecting a tab from code raises Change too, through tabPanelValueSetter.
  AddCreatePaneHook(panel, CreateTabPanelPane);
}

bool ApplyCurrentTab(RuntimeObject* object) {
  if (object == nullptr || !IsControlObject(object)) return false;
  TabPanelPane* pane = PaneOf(object);
  RuntimeObject* window = AsControl(object)->window;
  if (pane == nullptr || window == nullptr) return false;
  // TCM_GETCURSEL is 0-based and gives -1 when no tab is selected; adding 1 matches TabPanelIndex
  // numbering, so the second tab gives 2, and no selection gives 0.
  int32_t current = static_cast<int32_t>(SendMessageA(pane->handle, TCM_GETCURSEL, 0, 0)) + 1;
  const ControlTable* table = AsWindow(window)->controlTable;
  // The walk stops at the first null entry of the control table.
  for (int32_t index = 0; RuntimeObject* other = ControlTableAt(table, index); index++) {
    if (other == object || !IsControlObject(other)) continue;
    ControlObject* control = AsControl(other);
    // Only controls with a pane whose bounds the panel's bounds enclose are shown or hidden; the
    // panel itself and other controls are left as they are.
    if (control->pane && PortRectEncloses(pane->bounds, control->bounds))
      control->pane->SetShownOnTab(control->tabPanelIndex == current);
  }
  return true;
}

extern "C" {

// The result is the 0-based tab index, unlike TabPanelIndex, and 0 when there is no pane.
int32_t tabPanelValueGetter(RuntimeObject* panel, int32_t) {
  TabPanelPane* pane = panel ? PaneOf(panel) : nullptr;
  return pane ? static_cast<int32_t>(SendMessageA(pane->handle, TCM_GETCURSEL, 0, 0)) : 0;
}

// Selecting from code tells nothing to the control, so the choice is followed up here as if the
// user had made it.
void tabPanelValueSetter(RuntimeObject* panel, int32_t, int32_t value) {
  TabPanelPane* pane = panel ? PaneOf(panel) : nullptr;
  if (pane == nullptr) return;
  SendMessageA(pane->handle, TCM_SETCURSEL, static_cast<WPARAM>(value), 0);
  pane->TabChosen();
}

}  // extern "C"
