// Message boxes: a modal dialog owned by the given window, with the caption, the icon of the
// MB_ICON style, the text wrapped to a readable width and the buttons of the MB_ type in
// Windows' order, the MB_DEFBUTTON one default and focused. Enter presses the focused button,
// Esc and the close box cancel where the box has a Cancel button (MB_OK: they answer OK; boxes
// with Yes and No, or Abort, Retry and Ignore, have neither), access keys press their button.
// The caption and text also go to standard error and are recorded for the test interface; an
// answer the test interface preset is taken without showing anything.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/user/dialog.h"
#include "platform/user/standard_icons.h"
#include "platform/win32.h"

namespace kwplatform {

namespace {

std::mutex recordLock;
std::vector<kwtesting::MessageBoxRecord> shown;
std::deque<int> presetAnswers;

struct ButtonKind {
  int id;
  const char* text;
};

// The buttons of each MB_ type, left to right.
std::vector<ButtonKind> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
      return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    case MB_CANCELTRYCONTINUE:
      return {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}};
    default:
      return {{IDOK, "OK"}};
  }
}

// The button MB_DEFBUTTONn names; the first when there is no such button.
int DefaultButton(UINT type) {
  std::vector<ButtonKind> buttons = ButtonsOf(type);
  size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0].id;
}

// What Esc and the close box answer: Cancel where the box has it, OK for a box with OK alone;
// 0 where they do nothing.
int CancelAnswer(UINT type) {
  for (const ButtonKind& button : ButtonsOf(type))
    if (button.id == IDCANCEL) return IDCANCEL;
  return (type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
}

bool IconOf(UINT type, StandardIcon* icon) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      *icon = StandardIcon::Hand;
      return true;
    case MB_ICONQUESTION:
      *icon = StandardIcon::Question;
      return true;
    case MB_ICONEXCLAMATION:
      *icon = StandardIcon::Exclamation;
      return true;
    case MB_ICONASTERISK:
      *icon = StandardIcon::Asterisk;
      return true;
    default:
      return false;
  }
}

// Control identifiers of the icon and the text, as Windows numbers them.
constexpr int IconId = 20;
constexpr int TextId = 0xFFFF;

constexpr int Margin = 12;        // around the contents
constexpr int IconGap = 14;       // between the icon and the text
constexpr int ButtonWidth = 75;   // at least
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;
constexpr int ButtonsAbove = 16;  // between the text (or icon) and the buttons

struct MessageBoxData {
  UINT type;
};

INT_PTR CALLBACK MessageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* data = static_cast<MessageBoxData*>(DialogData(dialog));
  switch (message) {
    case WM_INITDIALOG: {
      auto* given = reinterpret_cast<MessageBoxData*>(lParam);
      SetDialogData(dialog, given);
      int defaultId = DefaultButton(given->type);
      SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(defaultId), 0);
      SetInitialFocus(dialog, GetDlgItem(dialog, defaultId));
      return FALSE;
    }
    case WM_COMMAND: {
      if (data == nullptr || HIWORD(wParam) != BN_CLICKED) return FALSE;
      int id = LOWORD(wParam);
      if (id == IDCANCEL && GetDlgItem(dialog, IDCANCEL) == nullptr) id = CancelAnswer(data->type);
      for (const ButtonKind& button : ButtonsOf(data->type))
        if (button.id == id) EndDialog(dialog, id);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      StandardIcon icon;
      if (data == nullptr || item->CtlID != IconId || !IconOf(data->type, &icon)) return FALSE;
      FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
      DrawStandardIcon(item->hDC, item->rcItem.left, item->rcItem.top, icon);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The size the text takes in the dialog font, its lines wrapped at width: as narrow as its
// widest line when no line needs wrapping.
SIZE MeasureText(const std::string& text, int width, UINT format) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, DialogFont());
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    RECT line = {0, 0, 0, 0};
    DrawTextA(dc, text.c_str() + start, static_cast<int>(end - start), &line,
              (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_CALCRECT);
    widest = std::max<int>(widest, line.right);
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') end++;
    start = end + 1;
  }
  RECT area = {0, 0, std::max(1, std::min(widest, width)), 0};
  DrawTextA(dc, text.c_str(), -1, &area, format | DT_CALCRECT);
  SelectObject(dc, previous);
  ReleaseDC(nullptr, dc);
  return SIZE{area.right - area.left, area.bottom - area.top};
}

int CaptionWidth(const std::string& caption) {
  HDC dc = GetDC(nullptr);
  HFONT bold = CreateFontA(-11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HGDIOBJ previous = SelectObject(dc, bold);
  SIZE size = {};
  GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  SelectObject(dc, previous);
  DeleteObject(bold);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

DialogDescription Describe(HWND owner, const std::string& text, const std::string& caption, UINT type,
                           MessageBoxData* data) {
  DialogDescription description;
  description.caption = caption;
  description.owner = owner;
  description.procedure = MessageBoxProcedure;
  description.parameter = reinterpret_cast<LPARAM>(data);
  // The close box shows where Esc can close the box.
  if (CancelAnswer(type) == 0) description.style &= ~WS_SYSMENU;
  if (type & (MB_SYSTEMMODAL | MB_TOPMOST)) description.exStyle |= WS_EX_TOPMOST;

  StandardIcon icon;
  bool hasIcon = IconOf(type, &icon);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  // Lines wrap at about 5/8 of the screen's width (or at a word longer than that).
  const int wrapWidth = std::max(200, screenWidth * 5 / 8 - 2 * Margin - (hasIcon ? StandardIconSize + IconGap : 0));
  const UINT format = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | ((type & MB_RIGHT) ? DT_RIGHT : DT_LEFT);
  SIZE textSize = MeasureText(text, wrapWidth, format);
  textSize.cx = std::max<LONG>(textSize.cx, 1);

  std::vector<ButtonKind> buttons = ButtonsOf(type);
  int buttonWidth = ButtonWidth;
  for (const ButtonKind& button : buttons)
    buttonWidth = std::max<int>(buttonWidth, MeasureText(button.text, 1000, DT_SINGLELINE).cx + 16);
  const int buttonsWidth = static_cast<int>(buttons.size()) * buttonWidth + (static_cast<int>(buttons.size()) - 1) * ButtonGap;

  const int textLeft = Margin + (hasIcon ? StandardIconSize + IconGap : 0);
  const int contentHeight = std::max<int>(textSize.cy, hasIcon ? StandardIconSize : 0);
  // A short text sits level with the middle of the icon.
  const int textTop = Margin + (contentHeight - textSize.cy) / 2;
  const int buttonsTop = Margin + contentHeight + ButtonsAbove;
  const int captionRoom = CaptionWidth(caption) + 40;  // the caption's margins and the close box
  int width = std::max({textLeft + static_cast<int>(textSize.cx) + Margin, buttonsWidth + 2 * Margin, captionRoom});
  width = std::min(width, screenWidth - 2 * 3);
  description.clientWidth = width;
  description.clientHeight = buttonsTop + ButtonHeight + Margin;

  if (hasIcon)
    description.items.push_back(
        {"STATIC", "", IconId, RECT{Margin, Margin, Margin + StandardIconSize, Margin + StandardIconSize}, SS_OWNERDRAW});
  DWORD textStyle = SS_NOPREFIX | ((type & MB_RIGHT) ? SS_RIGHT : SS_LEFT);
  description.items.push_back({"STATIC", text, TextId,
                               RECT{textLeft, textTop, std::min<int>(textLeft + textSize.cx, width - Margin) + 1,
                                    textTop + textSize.cy},
                               textStyle});
  int left = (width - buttonsWidth) / 2;
  const int defaultId = DefaultButton(type);
  for (size_t index = 0; index < buttons.size(); index++) {
    DWORD style = WS_TABSTOP | (index == 0 ? WS_GROUP : 0) |
                  (buttons[index].id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    description.items.push_back({"BUTTON", buttons[index].text, buttons[index].id,
                                 RECT{left, buttonsTop, left + buttonWidth, buttonsTop + ButtonHeight}, style});
    left += buttonWidth + ButtonGap;
  }
  return description;
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  MessageBoxData data{type};
  HWND dialog = CreateDialogWindow(Describe(owner, text, caption, type, &data));
  const int unanswered = DefaultButton(type);
  if (dialog == nullptr) return 0;
  ModalOptions options;
  options.owner = owner;
  // Task-modal and system-modal boxes without an owner hold every window of the thread.
  options.taskModal = owner == nullptr && (type & MB_MODEMASK) != MB_APPLMODAL;
  options.unanswered = unanswered;
  std::string answerName;
  for (const ButtonKind& button : ButtonsOf(type))
    if (button.id == unanswered)
      for (char character : std::string(button.text))
        if (character != '&') answerName += character;
  options.note = caption + ": no input can reach this message box; it answers " + answerName;
  return static_cast<int>(RunModalDialog(dialog, options));
}

}  // namespace

}  // namespace kwplatform

namespace kwtesting {

std::vector<MessageBoxRecord> MessageBoxesShown() {
  std::lock_guard<std::mutex> guard(kwplatform::recordLock);
  return kwplatform::shown;
}

void ClearMessageBoxes() {
  std::lock_guard<std::mutex> guard(kwplatform::recordLock);
  kwplatform::shown.clear();
}

void PresetMessageBoxAnswer(int answer) {
  std::lock_guard<std::mutex> guard(kwplatform::recordLock);
  kwplatform::presetAnswers.push_back(answer);
}

}  // namespace kwtesting

extern "C" {

int WINAPI MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
  // Win32 shows "Error" when no caption is given.
  const std::string shownCaption = caption ? caption : "Error";
  const std::string shownText = text ? text : "";
  fprintf(stderr, "%s: %s\n", shownCaption.c_str(), shownText.c_str());
  fflush(stderr);
  size_t record;
  bool preset = false;
  int answer = 0;
  {
    std::lock_guard<std::mutex> guard(kwplatform::recordLock);
    record = kwplatform::shown.size();
    kwplatform::shown.push_back({shownCaption, shownText, type, 0});
    if (!kwplatform::presetAnswers.empty()) {
      preset = true;
      answer = kwplatform::presetAnswers.front();
      kwplatform::presetAnswers.pop_front();
    }
  }
  if (!preset) answer = kwplatform::ShowMessageBox(owner, shownText, shownCaption, type);
  std::lock_guard<std::mutex> guard(kwplatform::recordLock);
  if (record < kwplatform::shown.size()) kwplatform::shown[record].answer = answer;
  return answer;
}

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxExA(owner, text, caption, type, 0);
}

}  // extern "C"
