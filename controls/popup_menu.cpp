/*
 * Registers the PopupMenu built-in class, with its properties, methods, Change event and binding
 * interfaces, and builds its native pane, a drop-down-list combo box. When a control gets its
 * pane, CreatePopupMenuPane makes a PopupMenuPane, applies the control font and adds the
 * InitialValue rows. The pane turns combo notifications into the Change event and data-receiver
 * notifications through its ControlListener. The extern "C" accessors reach the combo through
 * PopupComboBox, so without a pane the selection reads -1 and the text null.
 */
#include "controls/popup_menu.h"

#include "binding/binding_classes.h"
#include "binding/popup_participant.h"
#include "binding/window_bindings.h"
#include "controls/control_listener.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/font_cache.h"
#include "loader/startup.h"
#include "ui/native_control_pane.h"
#include "ui/pane_state.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

// A drop-down list lets the user only pick a row, never type one.
constexpr DWORD PopupStyle = WS_VSCROLL | CBS_DROPDOWNLIST;

// The class is registered with sizeof(PopupMenuObject), so its objects are laid out as that
// struct.
PopupMenuObject* AsPopup(RuntimeObject* object) { return reinterpret_cast<PopupMenuObject*>(object); }

class PopupMenuPane : public NativeControlPane {
 public:
  explicit PopupMenuPane(RuntimeObject* control)
      : NativeControlPane({AsControl(control)->view, AsControl(control)->bounds, "", "COMBOBOX", PopupStyle, 0}, false),
        listener(control) {}

  // Focus is taken only while the popup is both enabled and shown.
  bool AcceptsFocus() override { return enabled && IsShown(); }
  void GainFocus() override {
    if (handle && GetFocus() != handle) SetFocus(handle);
  }

  // The window keeps the room of its list below the bounds when it moves.
  void SetBounds(PortRect rect, bool redraw) override {
    // Unchanged bounds skip the resize below.
    if (rect == bounds) return NativeControlPane::SetBounds(rect, redraw);
    NativeControlPane::SetBounds(rect, redraw);
    RECT place = RectInParentWindow(bounds);
    if (handle)
      MoveWindow(handle, place.left, place.top, place.right - place.left, place.bottom - place.top + ComboBoxListHeight,
                 redraw);
  }

  // A pick raises Change, then the data receivers of binding hear of it.
  LRESULT ControlCommand(int32_t code) override {
    if (code == CBN_SELCHANGE)
      listener.Run(this, [](RuntimeObject* popup) {
        RaiseObjectEvent(popup, "Change");
        NotifyReceivers(popup, &AsPopup(popup)->dataReceivers, ReceiverNotification::Data);
      });
    // A click focuses the combo window directly; the request keeps the pane framework's focus in
    // step.
    if (code == CBN_SETFOCUS) RequestFocus(this);
    return 0;
  }

  ControlListener listener;

 protected:
  // The rows' tags go with the pane, while its window still holds them.
  ~PopupMenuPane() override { ReleasePopupTags(handle); }
};

// InitialValue: a row for each piece between carriage returns, and one for the rest after the last.
void AddInitialRows(RuntimeObject* popup) {
  RuntimeString* initial = AsCaptioned(popup)->caption;
  if (StringLength(initial) == 0) return;
  const char* text = StringCText(initial);
  int32_t length = StringLength(initial), start = 0;
  // The loop runs to position == length so the piece after the last return becomes a row: "A\rB"
  // gives "A" and "B", and "A\r" gives "A" and an empty row.
  for (int32_t position = 0; position <= length; position++) {
    if (position < length && text[position] != '\r') continue;
    RuntimeString* row = StringFromBytes(text + start, position - start);
    RuntimePopupAddRow(popup, row);
    // Only this function's reference to the piece is released.
    StringRelease(row);
    start = position + 1;
  }
}

int32_t CreatePopupMenuPane(RuntimeObject* control) {
  AsControl(control)->pane = new PopupMenuPane(control);
  // The font is applied before the initial rows are added.
  ApplyControlFont(control);
  AddInitialRows(control);
  return 0;
}

void FinalisePopupMenu(RuntimeObject* object, ClassRecord* classRecord) {
  ReleasePopupReceivers(object);
  FinaliseCaptionedControl(object, classRecord);
  RuntimeObject* provider = AsPopup(object)->listProvider;
  // The field is cleared before its reference is dropped, so it never names a released provider.
  AsPopup(object)->listProvider = nullptr;
  RuntimeUnlockObject(provider);
}

}  // namespace

HWND PopupComboBox(RuntimeObject* popup) {
  // The cast gives null for a pane of another type, so such a control is treated as having no
  // combo.
  auto* pane = popup ? dynamic_cast<PopupMenuPane*>(AsControl(popup)->pane) : nullptr;
  return pane ? pane->handle : nullptr;
}

void RegisterPopupMenuClass() {
  // A second call finds the class and defines nothing.
  if (FindClassByName("PopupMenu")) return;
  RegisterWindowClasses();
  ClassRecord* popup = DefineBuiltInClass("PopupMenu", FindClassByName("RectControl"), sizeof(PopupMenuObject), nullptr,
                                          FinalisePopupMenu);
  AddBindingInterfaces(
      popup, {"StringProvider", "dataNotifier", "DataAvailableProvider", "ListInterface", "bindingPartInterface"});
  RegisterControlReceivers("PopupMenu", ReleasePopupReceivers);
  // ListCount and Text are read-only; InitialValue uses the generic string accessors at the
  // caption's offset.
  const PropertyRow properties[] = {
      KW_CONTROL_FONT_PROPERTY_ROWS(popup),
      {"ListCount", IntegerType(), CodeAddress(RuntimePopupCountGetter), nullptr, 0},
      {"ListIndex", IntegerType(), CodeAddress(RuntimePopupSelectionGetter), CodeAddress(RuntimePopupSelectionSetter),
       0},
      {"Text", StringType(), CodeAddress(popupTextGetter), nullptr, 0},
      {"InitialValue", StringType(), CodeAddress(stringGetter), CodeAddress(stringSetter),
       static_cast<uint32_t>(offsetof(CaptionedControl, caption))},
  };
  AddProperties(popup, properties);
  const struct {
    const char* name;
    void* entry;
  } methods[] = {
      {"DeleteAllRows", CodeAddress(RuntimePopupEmpty)},
      {"AddRow", CodeAddress(RuntimePopupAddRow)},
      {"AddSeparator", CodeAddress(RuntimePopupAddSeparator)},
      {"RemoveRow", CodeAddress(RuntimePopupRemoveRow)},
      {"List", CodeAddress(RuntimePopupGetRow)},
      {"InsertRow", CodeAddress(RuntimePopupInsertRow)},
      {"getString", CodeAddress(RuntimePopupGetString)},
      {"addDataNotificationReceiver", CodeAddress(popupAddDataNotificationReceiver)},
      {"removeDataNotificationReceiver", CodeAddress(popupRemoveDataNotificationReceiver)},
      {"dataAvailable", CodeAddress(popupDataAvailable)},
      {"BindList", CodeAddress(popupBindList)},
      {"RowTag", CodeAddress(getPopupRowTag)},
      {"getBoundPart", CodeAddress(popupGetBoundPart)},
  };
  for (const auto& method : methods) AddMethod(popup, method.name, method.entry);
  const char* const events[][3] = {{"Change", "", ""}};
  AddEventDeclarations(popup, events);
  AddCreatePaneHook(popup, CreatePopupMenuPane);
}

extern "C" {

int32_t RuntimePopupSelectionGetter(RuntimeObject* popup, int32_t) {
  HWND combo = PopupComboBox(popup);
  // CB_GETCURSEL gives -1 when no row is selected, the same as having no pane.
  return combo ? static_cast<int32_t>(SendMessageA(combo, CB_GETCURSEL, 0, 0)) : -1;
}

void RuntimePopupSelectionSetter(RuntimeObject* popup, int32_t, int32_t row) {
  // Without a combo this does nothing; CB_SETCURSEL sends no CBN_SELCHANGE, so Change is not
  // raised.
  if (HWND combo = PopupComboBox(popup)) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

RuntimeString* popupTextGetter(RuntimeObject* popup, int32_t) { return RuntimePopupGetString(popup); }

bool popupDataAvailable(RuntimeObject* popup) { return RuntimePopupSelectionGetter(popup, 0) >= 0; }

RuntimeString* RuntimePopupGetString(RuntimeObject* popup) {
  int32_t row = RuntimePopupSelectionGetter(popup, 0);
  // Null when no row is selected or there is no pane.
  return row >= 0 ? RuntimePopupGetRow(popup, row) : nullptr;
}

KW_DEFINE_CONTROL_FONT_SERVICES(popup)

}  // extern "C"
