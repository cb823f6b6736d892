// The print dialog: the printer (its name, state, driver and port), the pages to print (all, a
// range where the caller offers one, the selection unless PD_NOSELECTION), the number of copies
// and whether they are collated, and the paper's orientation. Typing in the range's fields
// chooses the range; numbers out of bounds are refused with a message box.
#include <string>

#include "platform/comdlg/print_dialog.h"
#include "platform/gdi/virtual_printer.h"
#include "platform/user/dialog.h"

namespace kwplatform {

namespace {

constexpr int PrinterId = 0x473;
constexpr int AllId = 0x420;
// CheckRadioButton works on an id range, so AllId, SelectionId and PagesId must stay consecutive
// with Selection in the middle, and PortraitId and LandscapeId must stay adjacent.
constexpr int SelectionId = 0x421;
constexpr int PagesId = 0x422;
constexpr int PortraitId = 0x423;
constexpr int LandscapeId = 0x424;
constexpr int FromId = 0x480;
constexpr int ToId = 0x481;
constexpr int CopiesId = 0x482;
constexpr int CollateId = 0x411;
constexpr int StatusId = 0x443;
constexpr int TypeId = 0x444;
constexpr int WhereId = 0x445;
// Given to labels and group boxes, which the procedure never addresses.
constexpr int NoId = 0xFFFF;

// Initialise limits the copies field to four characters, so this is also the largest number it can
// hold.
constexpr int MostCopies = 9999;

// Lives on RunPrintDialog's stack for the whole modal run; request and choice point at the
// caller's objects.
struct PrintDialogState {
  const PrintDialogRequest* request;
  PrintChoice* choice;
  // SetDlgItemInt on the range fields sends EN_CHANGE; this flag keeps those notifications from
  // selecting Pages while Initialise fills them.
  bool filling = false;  // the dialog is setting its own fields
};

PrintDialogState* StateOf(HWND dialog) { return static_cast<PrintDialogState*>(DialogData(dialog)); }

void ShowPrinter(HWND dialog, int index) {
  std::vector<PrinterNames> printers = InstalledPrinters();
  // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected; any index outside the list leaves the
  // three fields as they were.
  if (index < 0 || static_cast<size_t>(index) >= printers.size()) return;
  SetDlgItemTextA(dialog, StatusId, "Ready");
  SetDlgItemTextA(dialog, TypeId, printers[static_cast<size_t>(index)].driver);
  SetDlgItemTextA(dialog, WhereId, printers[static_cast<size_t>(index)].port);
}

void Initialise(HWND dialog, PrintDialogState& state) {
  const PrintDialogRequest& request = *state.request;
  state.filling = true;
  HWND printers = GetDlgItem(dialog, PrinterId);
  for (const PrinterNames& printer : InstalledPrinters())
    SendMessageA(printers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printer.device));
  // The combo box lists printers in InstalledPrinters order, so its selection index serves
  // directly as PrintChoice::printer.
  SendMessageA(printers, CB_SETCURSEL, 0, 0);
  ShowPrinter(dialog, 0);
  const bool range = OffersPageRange(request);
  // With no range offered, the Pages button and both fields stay disabled and the fields stay
  // empty.
  for (int id : {PagesId, FromId, ToId}) EnableWindow(GetDlgItem(dialog, id), range ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog, SelectionId), (request.flags & PD_NOSELECTION) ? FALSE : TRUE);
  if (range) {
    // A zero page in the request falls back to the bound: with min 1, max 12 and fromPage and
    // toPage 0, the fields show 1 and 12.
    SetDlgItemInt(dialog, FromId, static_cast<UINT>(request.fromPage ? request.fromPage : request.minPage), FALSE);
    SetDlgItemInt(dialog, ToId, static_cast<UINT>(request.toPage ? request.toPage : request.maxPage), FALSE);
  }
  int chosen = AllId;
  if (range && (request.flags & PD_PAGENUMS)) chosen = PagesId;
  // Checked after Pages, so Selection wins when both flags are set and selection is allowed.
  if (!(request.flags & PD_NOSELECTION) && (request.flags & PD_SELECTION)) chosen = SelectionId;
  CheckRadioButton(dialog, AllId, PagesId, chosen);
  SetDlgItemInt(dialog, CopiesId, static_cast<UINT>(request.copies), FALSE);
  SendDlgItemMessageA(dialog, CopiesId, EM_LIMITTEXT, 4, 0);
  CheckDlgButton(dialog, CollateId, (request.flags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(dialog, PortraitId, LandscapeId, request.landscape ? LandscapeId : PortraitId);
  state.filling = false;
}

// The dialog stays open; focus returns to the refused field so it can be corrected.
int Refuse(HWND dialog, int field, const std::string& text) {
  MessageBoxA(dialog, text.c_str(), "Print", MB_OK | MB_ICONEXCLAMATION);
  FocusDialogItem(dialog, GetDlgItem(dialog, field));
  return 0;
}

// OK: the fields are checked, then the choice is kept and the dialog ends.
void Accept(HWND dialog, PrintDialogState& state) {
  const PrintDialogRequest& request = *state.request;
  BOOL number = FALSE;
  // An empty field or a value GetDlgItemInt cannot read leaves number FALSE.
  UINT copies = GetDlgItemInt(dialog, CopiesId, &number, FALSE);
  if (!number || copies < 1 || copies > MostCopies) {
    Refuse(dialog, CopiesId, "Enter a number of copies from 1 to " + std::to_string(MostCopies) + ".");
    return;
  }
  PrintChoice choice;
  choice.printer = static_cast<int>(SendDlgItemMessageA(dialog, PrinterId, CB_GETCURSEL, 0, 0));
  choice.copies = static_cast<int>(copies);
  choice.collate = IsDlgButtonChecked(dialog, CollateId) == BST_CHECKED;
  choice.landscape = IsDlgButtonChecked(dialog, LandscapeId) == BST_CHECKED;
  choice.selection = IsDlgButtonChecked(dialog, SelectionId) == BST_CHECKED;
  // Range fields are read only while Pages is checked; otherwise fromPage stays 0, meaning all
  // pages.
  if (IsDlgButtonChecked(dialog, PagesId) == BST_CHECKED) {
    const std::string bounds = "Enter page numbers from " + std::to_string(request.minPage) + " to " +
                               std::to_string(request.maxPage) + ".";
    BOOL fromNumber = FALSE, toNumber = FALSE;
    const int from = static_cast<int>(GetDlgItemInt(dialog, FromId, &fromNumber, FALSE));
    const int to = static_cast<int>(GetDlgItemInt(dialog, ToId, &toNumber, FALSE));
    // Example: with min 1 and max 10, from 12 is refused on From, while from 7 to 3 passes both
    // bound checks and is refused on the order check.
    if (!fromNumber || from < request.minPage || from > request.maxPage) return (void)Refuse(dialog, FromId, bounds);
    if (!toNumber || to < request.minPage || to > request.maxPage) return (void)Refuse(dialog, ToId, bounds);
    if (from > to) return (void)Refuse(dialog, FromId, "The first page comes after the last page.");
    choice.fromPage = from;
    choice.toPage = to;
  }
  *state.choice = choice;
  // The caller's choice is written only here, so Cancel leaves it as it was.
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK PrintDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is read before WM_INITDIALOG stores the state, so that case takes the pointer from lParam
  // instead.
  PrintDialogState* state = StateOf(dialog);
  switch (message) {
    case WM_INITDIALOG:
      SetDialogData(dialog, reinterpret_cast<PrintDialogState*>(lParam));
      Initialise(dialog, *reinterpret_cast<PrintDialogState*>(lParam));
      SetInitialFocus(dialog, GetDlgItem(dialog, IDOK));
      // FALSE because focus has already been placed on OK.
      return FALSE;
    case WM_COMMAND: {
      if (state == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      if (code == BN_CLICKED) {
        if (id == IDOK) Accept(dialog, *state);
        if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
        // The buttons are plain BS_RADIOBUTTON and BS_CHECKBOX rather than automatic kinds, so the
        // procedure checks and toggles them itself.
        if (id == AllId || id == SelectionId || id == PagesId) CheckRadioButton(dialog, AllId, PagesId, id);
        if (id == PortraitId || id == LandscapeId) CheckRadioButton(dialog, PortraitId, LandscapeId, id);
        if (id == CollateId)
          CheckDlgButton(dialog, CollateId, IsDlgButtonChecked(dialog, CollateId) ? BST_UNCHECKED : BST_CHECKED);
        if (id == PagesId) FocusDialogItem(dialog, GetDlgItem(dialog, FromId));
      }
      // Typing a page number chooses the range.
      if ((id == FromId || id == ToId) && code == EN_CHANGE && !state->filling)
        CheckRadioButton(dialog, AllId, PagesId, PagesId);
      // Choosing another printer refreshes its status, driver and port.
      if (id == PrinterId && code == CBN_SELCHANGE)
        ShowPrinter(dialog, static_cast<int>(SendDlgItemMessageA(dialog, PrinterId, CB_GETCURSEL, 0, 0)));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

DialogDescription Describe(const PrintDialogRequest& request, PrintDialogState* state) {
  DialogDescription description;
  description.caption = "Print";
  description.owner = request.owner;
  description.procedure = PrintDialogProcedure;
  description.parameter = reinterpret_cast<LPARAM>(state);
  description.clientWidth = 416;
  description.clientHeight = 258;
  // WS_GROUP starts a new group for arrow-key movement, so only the first radio button of each
  // group carries it.
  const DWORD stop = WS_TABSTOP | WS_GROUP;
  // Group boxes come first so that their controls lie above them.
  description.items = {
      {"BUTTON", "Printer", NoId, RECT{8, 4, 408, 98}, BS_GROUPBOX},
      {"BUTTON", "Print range", NoId, RECT{8, 104, 232, 212}, BS_GROUPBOX},
      {"BUTTON", "Copies", NoId, RECT{240, 104, 408, 166}, BS_GROUPBOX},
      {"BUTTON", "Orientation", NoId, RECT{240, 170, 408, 212}, BS_GROUPBOX},
      {"STATIC", "&Name:", NoId, RECT{20, 26, 72, 40}},
      {"COMBOBOX", "", PrinterId, RECT{76, 22, 396, 122}, CBS_DROPDOWNLIST | WS_VSCROLL | stop},
      {"STATIC", "Status:", NoId, RECT{20, 50, 72, 64}},
      {"STATIC", "", StatusId, RECT{76, 50, 396, 64}, SS_NOPREFIX},
      {"STATIC", "Type:", NoId, RECT{20, 64, 72, 78}},
      {"STATIC", "", TypeId, RECT{76, 64, 396, 78}, SS_NOPREFIX},
      {"STATIC", "Where:", NoId, RECT{20, 78, 72, 92}},
      {"STATIC", "", WhereId, RECT{76, 78, 396, 92}, SS_NOPREFIX},
      {"BUTTON", "&All", AllId, RECT{18, 122, 220, 140}, BS_RADIOBUTTON | stop},
      {"BUTTON", "Pa&ges", PagesId, RECT{18, 148, 74, 166}, BS_RADIOBUTTON},
      {"BUTTON", "&Selection", SelectionId, RECT{18, 176, 220, 194}, BS_RADIOBUTTON},
      {"STATIC", "&from:", NoId, RECT{78, 151, 106, 165}},
      {"EDIT", "", FromId, RECT{108, 147, 150, 168}, ES_NUMBER | ES_AUTOHSCROLL | stop, WS_EX_CLIENTEDGE},
      {"STATIC", "&to:", NoId, RECT{158, 151, 176, 165}},
      {"EDIT", "", ToId, RECT{178, 147, 220, 168}, ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
      {"STATIC", "Number of &copies:", NoId, RECT{252, 124, 350, 138}},
      {"EDIT", "", CopiesId, RECT{354, 120, 396, 141}, ES_NUMBER | ES_AUTOHSCROLL | stop, WS_EX_CLIENTEDGE},
      {"BUTTON", "C&ollate", CollateId, RECT{252, 144, 396, 162}, BS_CHECKBOX | stop},
      {"BUTTON", "&Portrait", PortraitId, RECT{252, 188, 322, 206}, BS_RADIOBUTTON | stop},
      {"BUTTON", "&Landscape", LandscapeId, RECT{326, 188, 402, 206}, BS_RADIOBUTTON},
      {"BUTTON", "OK", IDOK, RECT{252, 226, 327, 249}, BS_DEFPUSHBUTTON | stop},
      {"BUTTON", "Cancel", IDCANCEL, RECT{333, 226, 408, 249}, BS_PUSHBUTTON | stop},
  };
  return description;
}

}  // namespace

// Example: min 1 and max 1 give no range, even without PD_NOPAGENUMS.
bool OffersPageRange(const PrintDialogRequest& request) {
  return request.minPage != request.maxPage && !(request.flags & PD_NOPAGENUMS);
}

bool RunPrintDialog(const PrintDialogRequest& request, PrintChoice* choice) {
  // The state outlives the dialog, as RunModalDialog returns before this frame ends.
  PrintDialogState state{&request, choice};
  HWND dialog = CreateDialogWindow(Describe(request, &state));
  // A dialog that cannot be created counts as cancelled.
  if (dialog == nullptr) return false;
  ModalOptions options;
  options.owner = request.owner;
  options.note = "Print: no input can reach this dialog; it is cancelled";
  // Only an IDOK ending means Accept has filled the choice.
  return RunModalDialog(dialog, options) == IDOK;
}

}  // namespace kwplatform
