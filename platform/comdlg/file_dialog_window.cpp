// The open and save dialog: "Look in" (the drives and the folders down to the current one), a
// button to the folder above, the current folder's sub-folders and the files that match the
// chosen filter, the file name field, the filter list, and for an open dialog without
// OFN_HIDEREADONLY the read-only check box. A double click (or Enter) on a folder enters it, on
// a file chooses it; Backspace in the list goes up. What is typed in the name field is a file
// (relative to the current folder or absolute, on any drive), a folder to go to, or a pattern
// with '*' or '?' that the list then shows. A name that must exist and does not, and a saved
// file that exists under OFN_OVERWRITEPROMPT, are asked about in a message box.
#include <algorithm>

#include "platform/comdlg/file_dialog.h"
#include "platform/comdlg/folder_listing.h"
#include "platform/user/dialog.h"
#include "platform/user/standard_icons.h"

namespace kwplatform {

namespace {

// Control identifiers used both by Describe, which creates the items, and by every GetDlgItem or
// SendDlgItemMessageA lookup. Changing one here changes both sides together.
constexpr int LookInLabelId = 0x443;
constexpr int LookInId = 0x471;
constexpr int UpId = 0x40A;
constexpr int ListId = 0x460;
constexpr int NameLabelId = 0x442;
constexpr int NameId = 0x480;
constexpr int TypesLabelId = 0x441;
constexpr int TypesId = 0x470;
constexpr int ReadOnlyId = 0x410;

// Row height in pixels, reported for every row by WM_MEASUREITEM. Describe sizes the list to eight
// rows plus 4 for its edge: bottom 38 + 8 * 17 + 4 = 178.
constexpr int RowHeight = 17;
// Given to EM_LIMITTEXT, so the name field accepts at most 260 characters.
constexpr int LongestPath = 260;  // MAX_PATH, the terminating zero included

// One per showing, on RunFileDialog's stack; WM_INITDIALOG stores its address as the dialog data.
// folder is the folder being shown and patterns the filter text handed to ListFolder. Row n of the
// list box is entries[n], which DrawRow, SelectedFiles, Accept and the double click all rely on.
struct FileDialogState {
  const FileDialogRequest* request;
  FileDialogChoice* choice;
  std::string folder;
  std::string patterns;
  std::vector<std::string> lookInPaths;  // the folder of each "Look in" row
  std::vector<FolderEntry> entries;      // the rows of the list
};

// The procedure treats a null result as a dialog not yet initialised, so it skips the handlers
// that need state.
FileDialogState* StateOf(HWND dialog) { return static_cast<FileDialogState*>(DialogData(dialog)); }

bool MultipleSelection(const FileDialogRequest& request) { return (request.flags & OFN_ALLOWMULTISELECT) != 0; }

std::string TextOf(HWND window) {
  // The buffer is one longer than the reported length for the terminating zero, then cut to the
  // count GetWindowTextA actually copied.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Strips only spaces, at both ends. For example, "  a b " gives "a b", and an all-space text gives
// an empty string.
std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// True only when the last dot lies inside the final name and is followed by something. "x.txt" has
// an extension; "x." has none, and neither has "C:\d.e\f", whose dot lies before the name.
bool HasExtension(const std::string& path) {
  size_t dot = path.find_last_of('.');
  return dot != std::string::npos && dot >= NameOffset(path) && dot + 1 < path.size();
}

// The message box takes the dialog's own caption as its title. The pressed button is returned, so
// callers compare it with IDYES.
int Ask(HWND dialog, const std::string& text, UINT type) {
  std::string caption(static_cast<size_t>(GetWindowTextLengthA(dialog)) + 1, '\0');
  caption.resize(static_cast<size_t>(GetWindowTextA(dialog, caption.data(), static_cast<int>(caption.size()))));
  return MessageBoxA(dialog, text.c_str(), caption.c_str(), type);
}

// Rebuilds the combo box and lookInPaths in step, so row n shows path n. Every drive root is
// listed. Under the root that begins the current folder, each folder level follows, indented three
// more spaces per level, and the last row added is selected. For example, C:\a\b adds "   a"
// (C:\a) and "      b" (C:\a\b) after the C: root.
void FillLookIn(HWND dialog, FileDialogState& state) {
  HWND lookIn = GetDlgItem(dialog, LookInId);
  SendMessageA(lookIn, CB_RESETCONTENT, 0, 0);
  state.lookInPaths.clear();
  int current = 0;
  for (const std::string& root : DriveRoots()) {
    SendMessageA(lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root.c_str()));
    state.lookInPaths.push_back(root);
    // The prefix comparison is case-sensitive.
    if (state.folder.compare(0, root.size(), root) != 0) continue;
    current = static_cast<int>(state.lookInPaths.size()) - 1;
    // The folders from the drive down to the current one, each indented under the one above.
    std::string path = root.substr(0, 2);
    std::string indent = "   ";
    // Each pass takes one level, up to the next backslash or the end. start then jumps past the
    // separator, so a trailing backslash ends the loop without an empty row.
    for (size_t start = root.size(); start < state.folder.size(); indent += "   ") {
      size_t end = std::min(state.folder.find('\\', start), state.folder.size());
      std::string name = state.folder.substr(start, end - start);
      path += "\\" + name;
      SendMessageA(lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((indent + name).c_str()));
      state.lookInPaths.push_back(path);
      current = static_cast<int>(state.lookInPaths.size()) - 1;
      start = end + 1;
    }
  }
  // When no root begins the folder, row 0 stays selected.
  SendMessageA(lookIn, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

// Replaces entries and the list rows together, with the current patterns. The Up button is
// disabled when ParentFolder gives an empty string.
void FillList(HWND dialog, FileDialogState& state) {
  HWND list = GetDlgItem(dialog, ListId);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  state.entries = ListFolder(state.folder, state.patterns);
  for (const FolderEntry& entry : state.entries)
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
  EnableWindow(GetDlgItem(dialog, UpId), ParentFolder(state.folder).empty() ? FALSE : TRUE);
}

// The folder goes through TrueCase before both the Look in box and the list are rebuilt from it,
// so both always show the same folder.
void GoTo(HWND dialog, FileDialogState& state, const std::string& folder) {
  state.folder = TrueCase(folder);
  FillLookIn(dialog, state);
  FillList(dialog, state);
}

// The names of the files selected in the list, in order.
std::vector<std::string> SelectedFiles(HWND dialog, const FileDialogState& state) {
  // Folder rows never count. LB_GETSEL returns a positive value for a selected row, so its error
  // value also counts as unselected.
  HWND list = GetDlgItem(dialog, ListId);
  std::vector<std::string> names;
  for (size_t row = 0; row < state.entries.size(); row++)
    if (!state.entries[row].folder && SendMessageA(list, LB_GETSEL, row, 0) > 0) names.push_back(state.entries[row].name);
  return names;
}

// A file picked in the list shows in the name field; several, each in quotes.
void ShowSelectionInField(HWND dialog, const FileDialogState& state) {
  std::vector<std::string> names = SelectedFiles(dialog, state);
  // With no file selected, the field keeps whatever was typed.
  if (names.empty()) return;
  std::string text;
  if (names.size() == 1) {
    text = names[0];
  } else {
    // For example, a.txt and b.txt give "a.txt" "b.txt", the form QuotedNames reads back.
    for (const std::string& name : names) text += (text.empty() ? "\"" : " \"") + name + "\"";
  }
  SetDlgItemTextA(dialog, NameId, text.c_str());
}

// The names of a multiple choice typed as "one" "two"; a text without quotes is one name.
std::vector<std::string> QuotedNames(const std::string& text) {
  // Each quoted run becomes one name, trimmed of spaces; text between runs is ignored and empty
  // quotes are dropped. An unclosed last quote runs to the end. For example, "a" "b gives a and b.
  if (text.find('"') == std::string::npos) return {text};
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = text.find('"', at)) != std::string::npos) {
    size_t end = text.find('"', at + 1);
    if (end == std::string::npos) end = text.size();
    std::string name = Trimmed(text.substr(at + 1, end - at - 1));
    if (!name.empty()) names.push_back(name);
    at = end + 1;
  }
  return names;
}

// Checks a typed file path with the person, as the flags ask; true when it can be chosen.
bool Confirm(HWND dialog, const FileDialogRequest& request, const std::string& folder, const std::string& typed,
             std::string* chosen) {
  // The checks that need no person come first; each failure shows its message and returns false,
  // leaving chosen untouched.
  PathCheck check = CheckChosenPath(request, folder, typed);
  switch (check.outcome) {
    case PathCheck::Outcome::Invalid:
      Ask(dialog, typed + "\nThe file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
      return false;
    case PathCheck::Outcome::FolderMissing:
      Ask(dialog, ParentFolder(check.path) + "\nThe folder does not exist.\nCheck the path and try again.",
          MB_OK | MB_ICONEXCLAMATION);
      return false;
    case PathCheck::Outcome::FileMissing:
      Ask(dialog, check.path + "\nFile not found.\nCheck the file name and try again.", MB_OK | MB_ICONEXCLAMATION);
      return false;
    case PathCheck::Outcome::Accepted:
      break;
  }
  // Existence is tested on the checked path, which may have gained the default extension. A
  // missing file under OFN_CREATEPROMPT, or an existing one saved under OFN_OVERWRITEPROMPT, needs
  // a Yes; any other answer refuses.
  bool exists = FileExists(check.path);
  if (!exists && (request.flags & OFN_CREATEPROMPT) &&
      Ask(dialog, check.path + "\nThis file does not exist.\nDo you want to create it?",
          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  if (exists && request.save && (request.flags & OFN_OVERWRITEPROMPT) &&
      Ask(dialog, check.path + " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return false;
  *chosen = check.path;
  return true;
}

// Every refusal in Accept returns through here, so the person can retype at once.
void FocusName(HWND dialog) { FocusDialogItem(dialog, GetDlgItem(dialog, NameId)); }

// Fills the caller's choice and ends with IDOK, which RunFileDialog turns into true. A filter box
// with no selection (a negative CB_GETCURSEL) keeps the requested filter index.
void Choose(HWND dialog, FileDialogState& state, const std::string& folder, std::vector<std::string> names) {
  state.choice->folder = folder;
  state.choice->names = std::move(names);
  state.choice->filterIndex = static_cast<int>(SendDlgItemMessageA(dialog, TypesId, CB_GETCURSEL, 0, 0));
  if (state.choice->filterIndex < 0) state.choice->filterIndex = state.request->filterIndex;
  state.choice->readOnly = IsDlgButtonChecked(dialog, ReadOnlyId) == BST_CHECKED;
  EndDialog(dialog, IDOK);
}

// Enter, the default button, or a double click on a file: go where the name field points, show
// its pattern, or choose its file.
void Accept(HWND dialog, FileDialogState& state) {
  const FileDialogRequest& request = *state.request;
  HWND list = GetDlgItem(dialog, ListId);
  // A focused folder row wins over the name field: Enter there enters that folder.
  if (GetFocus() == list) {
    int caret = static_cast<int>(SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    if (caret >= 0 && static_cast<size_t>(caret) < state.entries.size() && state.entries[caret].folder)
      return GoTo(dialog, state, JoinPath(state.folder, state.entries[caret].name));
  }
  std::string text = Trimmed(TextOf(GetDlgItem(dialog, NameId)));
  // Empty or all-space text only beeps and returns the focus to the name field.
  if (text.empty()) {
    MessageBeep(0);
    return FocusName(dialog);
  }
  // Quotes mean several names only under multiple selection. Otherwise the text, quotes included,
  // is handled below as one name.
  if (MultipleSelection(request) && text.find('"') != std::string::npos) {
    std::vector<std::string> names;
    // Each name must pass Confirm and resolve into the current folder. The first one that fails
    // stops the whole choice, and each kept name is the confirmed one, extension included.
    for (const std::string& name : QuotedNames(text)) {
      std::string chosen;
      if (!Confirm(dialog, request, state.folder, name, &chosen)) return FocusName(dialog);
      if (ParentFolder(chosen) != state.folder) {
        Ask(dialog, name + "\nSeveral files must be chosen from one folder.", MB_OK | MB_ICONEXCLAMATION);
        return FocusName(dialog);
      }
      names.push_back(chosen.substr(NameOffset(chosen)));
    }
    return Choose(dialog, state, state.folder, names);
  }
  if (HasWildcard(text)) {
    // A pattern, possibly after a folder: go there and show what matches.
    size_t nameStart = NameOffset(text);
    // For example, "docs\*.txt" goes to docs under the current folder and lists *.txt. The field
    // then keeps only "*.txt".
    if (nameStart > 0) {
      std::string target = AbsolutePath(state.folder, text.substr(0, nameStart));
      if (target.empty() || !FolderExists(target)) {
        Ask(dialog, text.substr(0, nameStart) + "\nThe folder does not exist.\nCheck the path and try again.",
            MB_OK | MB_ICONEXCLAMATION);
        return FocusName(dialog);
      }
      state.folder = target;
    }
    // The typed pattern replaces the filter's until another filter is picked.
    state.patterns = text.substr(nameStart);
    SetDlgItemTextA(dialog, NameId, state.patterns.c_str());
    GoTo(dialog, state, state.folder);
    return FocusName(dialog);
  }
  // Text that names an existing folder moves there and clears the field; nothing is chosen.
  std::string path = AbsolutePath(state.folder, text);
  if (!path.empty() && FolderExists(path)) {
    SetDlgItemTextA(dialog, NameId, "");
    GoTo(dialog, state, path);
    return FocusName(dialog);
  }
  std::string chosen;
  if (!Confirm(dialog, request, state.folder, text, &chosen)) return FocusName(dialog);
  // For example, "C:\x\a.txt" gives the folder "C:\x", but "C:\a.txt" keeps "C:\".
  std::string folder = chosen.substr(0, NameOffset(chosen));
  if (folder.size() > 3) folder.pop_back();  // the separator stays only after a drive
  Choose(dialog, state, folder, {chosen.substr(NameOffset(chosen))});
}

// Clears the whole row first. An itemID past the entries leaves only that background; an empty
// list's focus drawing passes (UINT)-1. The dialog font is selected for measuring and drawing, and
// the previous font is put back at the end.
void DrawRow(const DRAWITEMSTRUCT& item, const FileDialogState& state) {
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
  if (item.itemID >= state.entries.size()) return;
  const FolderEntry& entry = state.entries[item.itemID];
  // Centres the glyph vertically in the row.
  int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - SmallGlyphSize) / 2;
  DrawSmallGlyph(dc, item.rcItem.left + 2, top, entry.folder ? SmallGlyph::Folder : SmallGlyph::Document);
  HGDIOBJ previous = SelectObject(dc, DialogFont());
  SIZE size = {};
  GetTextExtentPoint32A(dc, entry.name.c_str(), static_cast<int>(entry.name.size()), &size);
  // The highlight starts 6 pixels right of the glyph and ends 4 past the text's measured width,
  // clipped to the row. The text inside is inset 2 pixels each side, leaving exactly its own
  // width.
  RECT text = {item.rcItem.left + SmallGlyphSize + 6, item.rcItem.top,
               std::min<int>(item.rcItem.left + SmallGlyphSize + 10 + size.cx, item.rcItem.right), item.rcItem.bottom};
  // The name alone is highlighted, as in the desktop's folder windows.
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT inside = {text.left + 2, text.top, text.right - 2, text.bottom};
  DrawTextA(dc, entry.name.c_str(), -1, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &text);
  SelectObject(dc, previous);
}

// When pressed, the frame is drawn pushed and the glyph moves one pixel right and down. The last
// argument tells DrawSmallGlyph whether the button is enabled.
void DrawUpButton(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | ((item.itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
  int shift = (item.itemState & ODS_SELECTED) ? 1 : 0;
  DrawSmallGlyph(dc, (area.left + area.right - SmallGlyphSize) / 2 + shift,
                 (area.top + area.bottom - SmallGlyphSize) / 2 + shift, SmallGlyph::UpFolder,
                 !(item.itemState & ODS_DISABLED));
  if (item.itemState & ODS_FOCUS) {
    RECT focus = {area.left + 3, area.top + 3, area.right - 3, area.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
}

// patterns must come from the requested filter before GoTo lists the folder. When filters is not
// empty, request.filterIndex must be a valid row; with no filters, "*.*" is listed.
void Initialise(HWND dialog, FileDialogState& state) {
  const FileDialogRequest& request = *state.request;
  HWND types = GetDlgItem(dialog, TypesId);
  for (const auto& [name, patterns] : request.filters)
    SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(request.filterIndex), 0);
  state.patterns = request.filters.empty() ? "*.*" : request.filters[static_cast<size_t>(request.filterIndex)].second;
  if (request.flags & OFN_READONLY) CheckDlgButton(dialog, ReadOnlyId, BST_CHECKED);
  SetDlgItemTextA(dialog, NameId, request.fileName.c_str());
  SendDlgItemMessageA(dialog, NameId, EM_LIMITTEXT, LongestPath, 0);
  GoTo(dialog, state, request.folder);
  SetInitialFocus(dialog, GetDlgItem(dialog, NameId));
}

INT_PTR CALLBACK FileDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  FileDialogState* state = StateOf(dialog);
  switch (message) {
    case WM_INITDIALOG:
      // The state arrives as the creation parameter and is stored before Initialise runs.
      // Returning FALSE leaves the focus where SetInitialFocus put it.
      SetDialogData(dialog, reinterpret_cast<FileDialogState*>(lParam));
      Initialise(dialog, *reinterpret_cast<FileDialogState*>(lParam));
      return FALSE;
    case WM_MEASUREITEM:
      // Fixed-height owner-drawn rows: one height serves every row, and no state is needed.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = RowHeight;
      return TRUE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID == ListId && state) DrawRow(item, *state);
      if (item.CtlID == UpId) DrawUpButton(item);
      return TRUE;
    }
    case WM_VKEYTOITEM:
      // Backspace goes up one folder, and -2 tells the list box the key is handled. -1 leaves
      // every other key to the list box's default handling.
      if (state && LOWORD(wParam) == VK_BACK) {
        if (std::string parent = ParentFolder(state->folder); !parent.empty()) GoTo(dialog, *state, parent);
        return -2;
      }
      return -1;
    case WM_COMMAND: {
      if (state == nullptr) return FALSE;
      const WORD id = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      // Each test is separate, but the ids differ, so one notification matches at most one of
      // them.
      if (id == IDOK && code == BN_CLICKED) Accept(dialog, *state);
      if (id == IDCANCEL && code == BN_CLICKED) EndDialog(dialog, IDCANCEL);
      // A BS_CHECKBOX button does not check itself, so the click flips it here.
      if (id == ReadOnlyId && code == BN_CLICKED)
        CheckDlgButton(dialog, ReadOnlyId, IsDlgButtonChecked(dialog, ReadOnlyId) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      if (id == UpId && code == BN_CLICKED) {
        if (std::string parent = ParentFolder(state->folder); !parent.empty()) GoTo(dialog, *state, parent);
      }
      if (id == LookInId && code == CBN_SELCHANGE) {
        // A CB_GETCURSEL of -1 becomes a huge size_t and fails the bounds test. A row whose folder
        // does not exist refills the box, which puts the selection back on the current folder.
        auto row = static_cast<size_t>(SendDlgItemMessageA(dialog, LookInId, CB_GETCURSEL, 0, 0));
        if (row < state->lookInPaths.size() && FolderExists(state->lookInPaths[row]))
          GoTo(dialog, *state, state->lookInPaths[row]);
        else
          FillLookIn(dialog, *state);  // a drive that cannot be read: stay
      }
      if (id == TypesId && code == CBN_SELCHANGE) {
        auto row = static_cast<size_t>(SendDlgItemMessageA(dialog, TypesId, CB_GETCURSEL, 0, 0));
        // The list is refilled even when the row is out of range; it then keeps the old patterns.
        if (row < state->request->filters.size()) state->patterns = state->request->filters[row].second;
        FillList(dialog, *state);
      }
      if (id == ListId && code == LBN_SELCHANGE) ShowSelectionInField(dialog, *state);
      if (id == ListId && code == LBN_DBLCLK) {
        // A double click on a folder enters it. On a file it goes through Accept, which reads the
        // name field that LBN_SELCHANGE has just filled.
        int caret = static_cast<int>(SendDlgItemMessageA(dialog, ListId, LB_GETCARETINDEX, 0, 0));
        if (caret >= 0 && static_cast<size_t>(caret) < state->entries.size()) {
          if (state->entries[caret].folder)
            GoTo(dialog, *state, JoinPath(state->folder, state->entries[caret].name));
          else
            Accept(dialog, *state);
        }
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Lays out the dialog in client pixels. The read-only box exists only for an open dialog without
// OFN_HIDEREADONLY, and it adds 22 pixels of height (270 against 248).
DialogDescription Describe(const FileDialogRequest& request, FileDialogState* state) {
  const bool readOnlyBox = !request.save && !(request.flags & OFN_HIDEREADONLY);
  DialogDescription description;
  description.caption = request.title;
  description.owner = request.owner;
  description.procedure = FileDialogProcedure;
  description.parameter = reinterpret_cast<LPARAM>(state);
  description.clientWidth = 424;
  description.clientHeight = readOnlyBox ? 270 : 248;
  const DWORD stop = WS_TABSTOP | WS_GROUP;
  // Extended selection, which lets several names be picked, is used only with
  // OFN_ALLOWMULTISELECT. LBS_WANTKEYBOARDINPUT is what brings WM_VKEYTOITEM for Backspace.
  DWORD listStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_VSCROLL | stop |
                    (MultipleSelection(request) ? LBS_EXTENDEDSEL : 0);
  // The list shows eight whole rows inside its edge.
  description.items = {
      {"STATIC", request.save ? "Save &in:" : "Look &in:", LookInLabelId, RECT{8, 12, 72, 26}},
      {"COMBOBOX", "", LookInId, RECT{76, 8, 310, 208}, CBS_DROPDOWNLIST | WS_VSCROLL | stop},
      {"BUTTON", "", UpId, RECT{316, 7, 339, 30}, BS_OWNERDRAW | stop},
      {"LISTBOX", "", ListId, RECT{8, 38, 416, 38 + 8 * RowHeight + 4}, listStyle, WS_EX_CLIENTEDGE},
      {"STATIC", "File &name:", NameLabelId, RECT{8, 192, 92, 206}},
      {"EDIT", "", NameId, RECT{96, 188, 330, 209}, ES_AUTOHSCROLL | stop, WS_EX_CLIENTEDGE},
      {"STATIC", request.save ? "Save as &type:" : "Files of &type:", TypesLabelId, RECT{8, 220, 92, 234}},
      {"COMBOBOX", "", TypesId, RECT{96, 216, 330, 316}, CBS_DROPDOWNLIST | WS_VSCROLL | stop},
  };
  // Its BS_CHECKBOX style is why WM_COMMAND toggles it by hand.
  if (readOnlyBox)
    description.items.push_back(
        {"BUTTON", "Open as &read-only", ReadOnlyId, RECT{96, 244, 300, 262}, BS_CHECKBOX | stop});
  description.items.push_back(
      {"BUTTON", request.save ? "&Save" : "&Open", IDOK, RECT{341, 187, 416, 210}, BS_DEFPUSHBUTTON | stop});
  description.items.push_back({"BUTTON", "Cancel", IDCANCEL, RECT{341, 215, 416, 238}, BS_PUSHBUTTON | stop});
  return description;
}

}  // namespace

// The typed text is made absolute against folder and case-corrected. An empty result, a path with
// no name, or a wildcard is Invalid before any disk is read. Then come, in order, the default
// extension, the parent folder and the file itself.
PathCheck CheckChosenPath(const FileDialogRequest& request, const std::string& folder, const std::string& typed) {
  PathCheck check{TrueCase(AbsolutePath(folder, typed)), PathCheck::Outcome::Accepted};
  size_t nameStart = NameOffset(check.path);
  if (check.path.empty() || nameStart >= check.path.size() || HasWildcard(check.path)) {
    check.outcome = PathCheck::Outcome::Invalid;
    return check;
  }
  // A saved name without an extension takes the default one; an opened one takes it when the
  // file exists only so.
  if (!request.defaultExtension.empty() && !HasExtension(check.path)) {
    std::string extended = check.path + "." + request.defaultExtension;
    // For example, opening "notes" with the default "txt" when only notes.txt exists checks
    // notes.txt; saving "report" always becomes report.txt.
    if (request.save || (!FileExists(check.path) && FileExists(extended))) check.path = extended;
  }
  std::string parent = ParentFolder(check.path);
  // OFN_FILEMUSTEXIST also requires the folder, so a missing folder reports FolderMissing rather
  // than FileMissing.
  bool pathMustExist = (request.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) != 0;
  if (pathMustExist && !FolderExists(parent)) {
    check.outcome = PathCheck::Outcome::FolderMissing;
    return check;
  }
  if ((request.flags & OFN_FILEMUSTEXIST) && !FileExists(check.path)) check.outcome = PathCheck::Outcome::FileMissing;
  return check;
}

bool RunFileDialog(const FileDialogRequest& request, FileDialogChoice* choice) {
  // The state starts in request.folder with "*.*"; Initialise then sets patterns from the filters.
  // The state lives on this frame, and the dialog holds its address.
  FileDialogState state{&request, choice, request.folder, "*.*", {}, {}};
  HWND dialog = CreateDialogWindow(Describe(request, &state));
  // A dialog that cannot be created counts as a cancel.
  if (dialog == nullptr) return false;
  ModalOptions options;
  options.owner = request.owner;
  options.note = request.title + ": no input can reach this dialog; it is cancelled";
  // Any result other than IDOK, including a cancel, gives false.
  return RunModalDialog(dialog, options) == IDOK;
}

}  // namespace kwplatform
