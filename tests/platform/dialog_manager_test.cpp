// The dialog manager on a dialog of its own: Tab order through WS_TABSTOP (skipping hidden and
// disabled controls), arrows within a WS_GROUP group and radio buttons clicked by them, the
// default push button following the focus, Enter, Esc and the close box, access keys on
// buttons and labels, and the item functions.
#include <gtest/gtest.h>

#include "platform/user/dialog.h"
#include "tests/platform/dialog_test_support.h"

namespace {

using namespace dialogtest;

// The identifiers run upward from 10 in this order. FirstId, SecondId and ThirdId must stay
// consecutive for the range check and CheckRadioButton in the procedure.
enum : int { NameLabelId = 10, NameId, FirstId, SecondId, ThirdId, CheckId, HiddenId, DisabledId, ApplyId };

// One Seen lives in each test. Its address travels to the dialog as the creation parameter.
struct Seen {
  std::vector<int> commands;  // the identifiers of BN_CLICKED, in order
};

// WM_INITDIALOG stores the Seen pointer, and every later message fetches it back. Messages before
// that find no data, hence the null check. Returning FALSE leaves other messages to the dialog
// manager.
INT_PTR CALLBACK TestDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    kwplatform::SetDialogData(dialog, reinterpret_cast<Seen*>(lParam));
    return TRUE;
  }
  auto* seen = static_cast<Seen*>(kwplatform::DialogData(dialog));
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && seen) {
    int id = LOWORD(wParam);
    seen->commands.push_back(id);
    // The buttons are BS_RADIOBUTTON rather than auto radio buttons, so a click only notifies. The
    // procedure checks the clicked one and clears the other two.
    if (id >= FirstId && id <= ThirdId) CheckRadioButton(dialog, FirstId, ThirdId, id);
    // The identifier given to EndDialog is what Run returns, so OK gives IDOK and Cancel or Esc
    // gives IDCANCEL.
    if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

class DialogManagerTest : public DialogTest {
 protected:
  // Runs the dialog: a labelled field, three radio buttons in a group, a check box, a hidden and
  // a disabled button, and ApplyId, OK and Cancel.
  INT_PTR Run(Seen* seen) {
    kwplatform::DialogDescription description;
    description.caption = "Options";
    description.owner = owner_;
    description.clientWidth = 300;
    description.clientHeight = 200;
    description.procedure = TestDialogProcedure;
    description.parameter = reinterpret_cast<LPARAM>(seen);
    // Only First carries the tab stop and group start among the radio buttons. Second and Third
    // join its group, which ends at Check, the next item with WS_GROUP.
    const DWORD stop = WS_TABSTOP | WS_GROUP;
    // The label has no tab stop, and its "&Name:" access key moves to the next item, the field.
    // The other "&" letters make access keys on the buttons.
    description.items = {
        {"STATIC", "&Name:", NameLabelId, RECT{8, 10, 60, 24}},
        {"EDIT", "text", NameId, RECT{64, 8, 200, 29}, ES_AUTOHSCROLL | stop, WS_EX_CLIENTEDGE},
        {"BUTTON", "&First", FirstId, RECT{8, 40, 100, 58}, BS_RADIOBUTTON | stop},
        {"BUTTON", "&Second", SecondId, RECT{8, 60, 100, 78}, BS_RADIOBUTTON},
        {"BUTTON", "T&hird", ThirdId, RECT{8, 80, 100, 98}, BS_RADIOBUTTON},
        {"BUTTON", "&Check", CheckId, RECT{8, 110, 100, 128}, BS_CHECKBOX | stop},
        {"BUTTON", "Hidden", HiddenId, RECT{120, 40, 195, 63}, BS_PUSHBUTTON | stop},
        {"BUTTON", "Disabled", DisabledId, RECT{120, 70, 195, 93}, BS_PUSHBUTTON | stop},
        {"BUTTON", "&Apply", ApplyId, RECT{40, 160, 115, 183}, BS_PUSHBUTTON | stop},
        {"BUTTON", "OK", IDOK, RECT{120, 160, 195, 183}, BS_DEFPUSHBUTTON | stop},
        {"BUTTON", "Cancel", IDCANCEL, RECT{200, 160, 275, 183}, BS_PUSHBUTTON | stop},
    };
    HWND dialog = kwplatform::CreateDialogWindow(description);
    EXPECT_NE(dialog, nullptr);
    // Run returns -1 when the dialog could not be made, which no test expects.
    if (dialog == nullptr) return -1;
    // Second is checked, so tabbing into the group lands on Second rather than First.
    CheckRadioButton(dialog, FirstId, ThirdId, SecondId);
    // Hidden and Disabled keep WS_TABSTOP, so the Tab test shows that hidden and disabled controls
    // are skipped by state, not by style.
    ShowWindow(GetDlgItem(dialog, HiddenId), SW_HIDE);
    EnableWindow(GetDlgItem(dialog, DisabledId), FALSE);
    kwplatform::ModalOptions options;
    options.owner = owner_;
    return kwplatform::RunModalDialog(dialog, options);
  }

  static Step ExpectFocus(int id) {
    // This is a Check step, so the next step runs at once without waiting for the loop to go idle.
    return Check([=](HWND) { EXPECT_EQ(GetDlgCtrlID(GetFocus()), id) << "focus on " << id; });
  }
  static Step ExpectDefault(int id) {
    return Check([=](HWND dialog) {
      // Exactly one of the three push buttons must report DLGC_DEFPUSHBUTTON: the one named by id.
      for (int button : {static_cast<int>(ApplyId), IDOK, IDCANCEL})
        EXPECT_EQ((SendDlgItemMessageA(dialog, button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0, button == id)
            << "default look on " << button;
    });
  }
};

TEST_F(DialogManagerTest, TabVisitsTheTabStopsInOrderAndLandsOnTheCheckedRadioButton) {
  Seen seen;
  // The expected order is Name, then Second as the checked radio, Check, Apply, OK, Cancel and
  // back to Name, skipping Hidden and Disabled. Shift+Tab from Name wraps back to Cancel.
  Script({ExpectFocus(NameId), Press(VK_TAB), ExpectFocus(SecondId), Press(VK_TAB), ExpectFocus(CheckId), Press(VK_TAB),
          ExpectFocus(ApplyId), Press(VK_TAB), ExpectFocus(IDOK), Press(VK_TAB), ExpectFocus(IDCANCEL), Press(VK_TAB),
          ExpectFocus(NameId), Press(VK_TAB, kwtesting::ShiftKey), ExpectFocus(IDCANCEL), Press(VK_ESCAPE)});
  EXPECT_EQ(Run(&seen), IDCANCEL);
  // The script must be used up, so a step that never ran fails the test.
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(DialogManagerTest, ArrowsMoveWithinTheGroupAndClickRadioButtons) {
  Seen seen;
  // Down from Second clicks Third, Down again wraps to First, and Up returns to Third. Each move
  // sends BN_CLICKED. Return then presses OK, the default, giving the four recorded commands.
  Script({Press(VK_TAB), Press(VK_DOWN), ExpectFocus(ThirdId), Press(VK_DOWN), ExpectFocus(FirstId),
          Check([](HWND dialog) {
            EXPECT_EQ(IsDlgButtonChecked(dialog, FirstId), BST_CHECKED);
            EXPECT_EQ(IsDlgButtonChecked(dialog, ThirdId), BST_UNCHECKED);
          }),
          Press(VK_UP), ExpectFocus(ThirdId), Press(VK_RETURN)});
  EXPECT_EQ(Run(&seen), IDOK);
  EXPECT_EQ(seen.commands, (std::vector<int>{ThirdId, FirstId, ThirdId, IDOK}));
}

TEST_F(DialogManagerTest, TheDefaultButtonFollowsTheFocusAndEnterPressesIt) {
  Seen seen;
  // The click on Apply records one ApplyId, and Return while Apply has focus records a second.
  // Alt+N goes through the label to the field, where the whole text "text" (0 to 4) is expected
  // selected. After DM_SETDEFID moves the default to Cancel, Return ends the dialog with IDCANCEL.
  Script({ExpectDefault(IDOK),
          // On Apply, Apply is the default that Enter presses.
          ClickOn("Apply"), ExpectFocus(ApplyId), ExpectDefault(ApplyId), Press(VK_RETURN),
          // Back in the field, OK is again.
          Press('N', kwtesting::AltKey), ExpectFocus(NameId), ExpectDefault(IDOK),
          Check([](HWND dialog) {
            EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
            EXPECT_EQ(SendDlgItemMessageA(dialog, NameId, EM_GETSEL, 0, 0), MAKELRESULT(0, 4)) << "the text selected";
            SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
          }),
          ExpectDefault(IDCANCEL), Press(VK_RETURN)});
  EXPECT_EQ(Run(&seen), IDCANCEL);
  EXPECT_EQ(seen.commands, (std::vector<int>{ApplyId, ApplyId, IDCANCEL}));
}

TEST_F(DialogManagerTest, AccessKeysPressButtonsAndLeadFromLabels) {
  Seen seen;
  // On a radio button plain letters act as access keys. "c" presses Check and "h" presses Third.
  // Check is not auto, so Second stays checked until the procedure handles Third. In the field,
  // only Alt+A reaches Apply.
  Script({Press(VK_TAB),  // on a radio button, which takes no typing
          Type("c"), ExpectFocus(CheckId),
          Check([](HWND dialog) { EXPECT_EQ(IsDlgButtonChecked(dialog, SecondId), BST_CHECKED); }), Type("h"),
          ExpectFocus(ThirdId), Press('N', kwtesting::AltKey), ExpectFocus(NameId),
          // In the field, letters are typing; with Alt they are access keys.
          Type("a"), ExpectFocus(NameId), Press('A', kwtesting::AltKey), Press(VK_ESCAPE)});
  EXPECT_EQ(Run(&seen), IDCANCEL);
  EXPECT_EQ(seen.commands, (std::vector<int>{CheckId, ThirdId, ApplyId, IDCANCEL}));
}

TEST_F(DialogManagerTest, TheCloseBoxIsCancel) {
  Seen seen;
  // The close box must end the dialog with IDCANCEL, just as Esc does.
  Script({Act([](HWND dialog) { EXPECT_TRUE(kwtesting::ClickCloseBox(dialog)); })});
  EXPECT_EQ(Run(&seen), IDCANCEL);
}

TEST_F(DialogManagerTest, ItemFunctions) {
  Seen seen;
  Script({Check([](HWND dialog) {
            EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, NameId)), NameId);
            EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
            // -42 is written as signed. Reading it back unsigned must fail to translate, because
            // of the minus sign.
            EXPECT_TRUE(SetDlgItemInt(dialog, NameId, static_cast<UINT>(-42), TRUE));
            BOOL translated = FALSE;
            EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, NameId, &translated, TRUE)), -42);
            EXPECT_TRUE(translated);
            GetDlgItemInt(dialog, NameId, &translated, FALSE);
            EXPECT_FALSE(translated) << "unsigned";
            SetDlgItemTextA(dialog, NameId, " 17 ");
            // Surrounding spaces are skipped, giving 17. A trailing letter, as in "17x", makes the
            // text untranslatable.
            EXPECT_EQ(GetDlgItemInt(dialog, NameId, &translated, FALSE), 17u);
            EXPECT_TRUE(translated);
            SetDlgItemTextA(dialog, NameId, "17x");
            GetDlgItemInt(dialog, NameId, &translated, FALSE);
            EXPECT_FALSE(translated);
            char text[8];
            // The return value counts 3 characters without the terminating NUL, which fits in the
            // 8-byte buffer.
            EXPECT_EQ(GetDlgItemTextA(dialog, NameId, text, sizeof text), 3u);
            EXPECT_STREQ(text, "17x");
            EXPECT_TRUE(CheckDlgButton(dialog, CheckId, BST_CHECKED));
            EXPECT_EQ(IsDlgButtonChecked(dialog, CheckId), BST_CHECKED);
            // Searching forward from Third, the last of its group, wraps to First.
            EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, ThirdId), FALSE), GetDlgItem(dialog, FirstId));
            // With no starting control, the search gives the first tab stop, the field.
            EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, NameId));
          }),
          Press(VK_ESCAPE)});
  EXPECT_EQ(Run(&seen), IDCANCEL);
}

}  // namespace
