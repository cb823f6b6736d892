// The colour dialog: the 48 basic colours and the caller's 16 custom colours as swatches, and
// "Define Custom Colors >>", which opens the right part (or CC_FULLOPEN shows it at once): the
// spectrum of hues and saturations, the luminance bar, the colour itself, its hue, saturation
// and luminance and its red, green and blue values as fields, and the button that puts it in
// the selected custom swatch. Every way of setting the colour keeps the others in step.
#include <algorithm>
#include <string>

#include "platform/comdlg/color_controls.h"
#include "platform/comdlg/color_dialog.h"
#include "platform/testing/testing.h"
#include "platform/user/classic_look.h"
#include "platform/user/dialog.h"

namespace kwplatform {

namespace {

// Item IDs; the six fields HueId to BlueId are 703 to 708 in a row, and the EN_CHANGE range check
// relies on that.
constexpr int BasicId = 720;
constexpr int CustomId = 721;
constexpr int DefineId = 719;
constexpr int AddId = 712;
constexpr int SpectrumId = 710;
constexpr int LuminanceId = 702;
constexpr int PreviewId = 709;
constexpr int HueId = 703;
constexpr int SaturationId = 704;
constexpr int LumId = 705;
constexpr int RedId = 706;
constexpr int GreenId = 707;
constexpr int BlueId = 708;
constexpr int NoId = 0xFFFF;

// Client sizes in pixels: LeftWidth fits the swatches only, and the right part's items, all at x ≥
// 228, need FullWidth.
constexpr int LeftWidth = 224;  // the client width without the right part
constexpr int FullWidth = 448;
constexpr int Height = 297;

// The controls of the right part, shown once it opens; its labels are numbered from 0x3C0.
constexpr int RightPart[] = {SpectrumId, LuminanceId, PreviewId, HueId,   SaturationId, LumId,
                             RedId,      GreenId,     BlueId,    AddId,   0x3C0,        0x3C1,
                             0x3C2,      0x3C3,       0x3C4,     0x3C5,   0x3C6};

// Lives on RunColorDialog's stack for the whole modal run; request and choice belong to the
// caller. color and hls hold one colour in two forms, kept together by SetColor and SetHls.
struct ColorDialogState {
  const ColorDialogRequest* request;
  ColorChoice* choice;
  COLORREF color = 0;
  HueLuminanceSaturation hls;
  bool updating = false;  // the dialog is setting its own fields
};

// The data is stored at WM_INITDIALOG; the procedure checks for null before using it.
ColorDialogState* StateOf(HWND dialog) { return static_cast<ColorDialogState*>(DialogData(dialog)); }

// Judged by the spectrum's visibility: Initialise hides the right part and Open shows it.
bool Opened(HWND dialog) { return IsWindowVisible(GetDlgItem(dialog, SpectrumId)) != FALSE; }

// Shows the colour everywhere but where it came from.
void ShowColor(HWND dialog, ColorDialogState& state, int from) {
  // While this is set, the EN_CHANGE caused by each SetDlgItemInt is not fed to FieldChanged,
  // which would otherwise reread the group with some fields new and some old. Skipping the source
  // group leaves the text being typed alone; from 0 or a grid's ID rewrites both groups.
  state.updating = true;
  if (from != RedId && from != GreenId && from != BlueId) {
    SetDlgItemInt(dialog, RedId, GetRValue(state.color), FALSE);
    SetDlgItemInt(dialog, GreenId, GetGValue(state.color), FALSE);
    SetDlgItemInt(dialog, BlueId, GetBValue(state.color), FALSE);
  }
  if (from != HueId && from != SaturationId && from != LumId) {
    SetDlgItemInt(dialog, HueId, static_cast<UINT>(state.hls.hue), FALSE);
    SetDlgItemInt(dialog, SaturationId, static_cast<UINT>(state.hls.saturation), FALSE);
    SetDlgItemInt(dialog, LumId, static_cast<UINT>(state.hls.luminance), FALSE);
  }
  // The controls do not notify on SetShownHls, so this causes no loop.
  SetShownHls(GetDlgItem(dialog, SpectrumId), state.hls);
  SetShownHls(GetDlgItem(dialog, LuminanceId), state.hls);
  InvalidateRect(GetDlgItem(dialog, PreviewId), nullptr, TRUE);
  state.updating = false;
}

void SetColor(HWND dialog, ColorDialogState& state, COLORREF color, int from) {
  // The top byte is masked off, leaving plain RGB.
  state.color = color & 0x00FFFFFF;
  state.hls = HlsFromColor(state.color);
  ShowColor(dialog, state, from);
}

void SetHls(HWND dialog, ColorDialogState& state, const HueLuminanceSaturation& hls, int from) {
  // The HLS typed or picked is kept as given and only the RGB is derived, so the fields show
  // exactly the chosen HLS.
  state.hls = hls;
  state.color = ColorFromHls(hls);
  ShowColor(dialog, state, from);
}

void Open(HWND dialog) {
  RECT place;
  // Keeps the top-left corner and grows the outer size to what the full client size needs under
  // the window's current styles.
  GetWindowRect(dialog, &place);
  RECT frame = {0, 0, FullWidth, Height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  MoveWindow(dialog, place.left, place.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
  // SW_SHOWNA shows the right part without activating it; Define is disabled afterwards.
  for (int id : RightPart)
    if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SW_SHOWNA);
  EnableWindow(GetDlgItem(dialog, DefineId), FALSE);
}

// A field's number, when it holds one within the bounds.
bool FieldNumber(HWND dialog, int id, int highest, int* value) {
  // Empty or non-numeric text fails, and so does a number above highest, such as 300 in Red.
  BOOL number = FALSE;
  UINT read = GetDlgItemInt(dialog, id, &number, FALSE);
  if (!number || read > static_cast<UINT>(highest)) return false;
  *value = static_cast<int>(read);
  return true;
}

// The whole group is reread, not only the field that changed; if any of its three fields is
// invalid, the colour stays as it was. Hue stops at 239 because 240 is hue 0 again.
void FieldChanged(HWND dialog, ColorDialogState& state, int id) {
  if (id == RedId || id == GreenId || id == BlueId) {
    int red, green, blue;
    if (FieldNumber(dialog, RedId, 255, &red) && FieldNumber(dialog, GreenId, 255, &green) &&
        FieldNumber(dialog, BlueId, 255, &blue))
      SetColor(dialog, state, RGB(red, green, blue), id);
    return;
  }
  HueLuminanceSaturation hls;
  if (FieldNumber(dialog, HueId, 239, &hls.hue) && FieldNumber(dialog, SaturationId, 240, &hls.saturation) &&
      FieldNumber(dialog, LumId, 240, &hls.luminance))
    SetHls(dialog, state, hls, id);
}

void AddToCustom(HWND dialog, ColorDialogState& state) {
  HWND custom = GetDlgItem(dialog, CustomId);
  std::vector<COLORREF> colors = SwatchColors(custom);
  // Fills the selected custom swatch, or the first one when none is selected; the selection then
  // moves on, wrapping from 15 to 0, without notifying, so the shown colour stays.
  int slot = std::max(0, SelectedSwatch(custom));
  colors[static_cast<size_t>(slot)] = state.color;
  SetSwatchColors(custom, colors);
  // The next swatch takes the next colour added.
  SelectSwatch(custom, (slot + 1) % static_cast<int>(colors.size()));
}

void Initialise(HWND dialog, ColorDialogState& state) {
  const ColorDialogRequest& request = *state.request;
  HWND basic = GetDlgItem(dialog, BasicId);
  HWND custom = GetDlgItem(dialog, CustomId);
  SetSwatchColors(basic, std::vector<COLORREF>(BasicColors().begin(), BasicColors().end()));
  SetSwatchColors(custom, std::vector<COLORREF>(request.custom.begin(), request.custom.end()));
  // Three characters fit every allowed value, 255 and 240 being the largest.
  for (int id : {RedId, GreenId, BlueId, HueId, SaturationId, LumId}) SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, 3, 0);
  // Without CC_RGBINIT the dialog starts at black.
  COLORREF initial = (request.flags & CC_RGBINIT) ? request.initial & 0x00FFFFFF : RGB(0, 0, 0);
  // The swatch of the initial colour is selected, a basic one first.
  auto basicAt = std::find(BasicColors().begin(), BasicColors().end(), initial);
  auto customAt = std::find(request.custom.begin(), request.custom.end(), initial);
  // A colour found in neither grid leaves no swatch selected.
  if (basicAt != BasicColors().end())
    SelectSwatch(basic, static_cast<int>(basicAt - BasicColors().begin()));
  else if (customAt != request.custom.end())
    SelectSwatch(custom, static_cast<int>(customAt - request.custom.begin()));
  // from 0 matches no control, so every field is written.
  SetColor(dialog, state, initial, 0);
  if (request.flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(dialog, DefineId), FALSE);
  // The right part stays shown only with CC_FULLOPEN and no CC_PREVENTFULLOPEN, matching
  // Describe's width; Define is disabled both when prevented and when already open.
  if (!(request.flags & CC_FULLOPEN) || (request.flags & CC_PREVENTFULLOPEN)) {
    for (int id : RightPart)
      if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, SW_HIDE);
  } else {
    EnableWindow(GetDlgItem(dialog, DefineId), FALSE);
  }
  SetInitialFocus(dialog, basic);
}

// The preview is an owner-drawn static, painted with the state's colour on each WM_DRAWITEM.
void DrawPreview(const DRAWITEMSTRUCT& item, COLORREF color) {
  FillWithSystemColor(item.hDC, item.rcItem, COLOR_BTNFACE);
  SunkenEdge(item.hDC, item.rcItem);
  HBRUSH brush = CreateSolidBrush(color);
  RECT inside = Shrink(item.rcItem, 2);
  FillRect(item.hDC, &inside, brush);
  DeleteObject(brush);
}

INT_PTR CALLBACK ColorDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  ColorDialogState* state = StateOf(dialog);
  switch (message) {
    case WM_INITDIALOG:
      // The state is stored before Initialise, because its field writes send WM_COMMAND back here,
      // and that handler reads the state.
      SetDialogData(dialog, reinterpret_cast<ColorDialogState*>(lParam));
      Initialise(dialog, *reinterpret_cast<ColorDialogState*>(lParam));
      // FALSE tells the dialog manager not to set the default focus; Initialise ends with
      // SetInitialFocus.
      return FALSE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlID != PreviewId || state == nullptr) return FALSE;
      DrawPreview(item, state->color);
      return TRUE;
    }
    case WM_COMMAND: {
      if (state == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      const WORD code = HIWORD(wParam);
      if (id == IDOK && code == BN_CLICKED) {
        // OK copies the colour and the custom swatches into the caller's choice; a cancel leaves
        // the choice untouched.
        state->choice->color = state->color;
        std::vector<COLORREF> custom = SwatchColors(GetDlgItem(dialog, CustomId));
        std::copy_n(custom.begin(), std::min(custom.size(), state->choice->custom.size()), state->choice->custom.begin());
        EndDialog(dialog, IDOK);
      }
      if (id == IDCANCEL && code == BN_CLICKED) EndDialog(dialog, IDCANCEL);
      // Define works only while the right part is closed, and then puts focus on Red.
      if (id == DefineId && code == BN_CLICKED && !Opened(dialog)) {
        Open(dialog);
        FocusDialogItem(dialog, GetDlgItem(dialog, RedId));
      }
      if (id == AddId && code == BN_CLICKED) AddToCustom(dialog, *state);
      if ((id == BasicId || id == CustomId) && code == ColorControlChanged) {
        // A grid's change makes its selected colour current, with the grid's ID as the source so
        // all fields refresh; SelectSwatch does not notify, so clearing the other grid sends
        // nothing back.
        HWND swatches = GetDlgItem(dialog, id);
        int index = SelectedSwatch(swatches);
        std::vector<COLORREF> colors = SwatchColors(swatches);
        // One grid's selection is the colour; the other's basic selection goes.
        if (id == CustomId) SelectSwatch(GetDlgItem(dialog, BasicId), -1);
        if (id == BasicId) SelectSwatch(GetDlgItem(dialog, CustomId), -1);
        if (index >= 0 && static_cast<size_t>(index) < colors.size()) SetColor(dialog, *state, colors[index], id);
      }
      if (id == SpectrumId && code == ColorControlChanged) {
        HueLuminanceSaturation hls = ShownHls(GetDlgItem(dialog, SpectrumId));
        // The spectrum picks hue and saturation; luminance stays the dialog's own.
        hls.luminance = state->hls.luminance;
        SetHls(dialog, *state, hls, id);
      }
      if (id == LuminanceId && code == ColorControlChanged) {
        HueLuminanceSaturation hls = state->hls;
        // The bar changes luminance only.
        hls.luminance = ShownHls(GetDlgItem(dialog, LuminanceId)).luminance;
        SetHls(dialog, *state, hls, id);
      }
      // Only the six fields qualify, and only for edits the dialog did not make itself.
      if (code == EN_CHANGE && !state->updating && id >= HueId && id <= BlueId) FieldChanged(dialog, *state, id);
      // Every command is reported as handled.
      return TRUE;
    }
    default:
      return FALSE;
  }
}

DialogDescription Describe(const ColorDialogRequest& request, ColorDialogState* state) {
  DialogDescription description;
  description.caption = "Color";
  description.owner = request.owner;
  description.procedure = ColorDialogProcedure;
  description.parameter = reinterpret_cast<LPARAM>(state);
  // The dialog opens full only under the same flags that leave the right part shown in Initialise.
  bool full = (request.flags & CC_FULLOPEN) && !(request.flags & CC_PREVENTFULLOPEN);
  description.clientWidth = full ? FullWidth : LeftWidth;
  description.clientHeight = Height;
  // Each tab stop also starts a group; the fields take digits only and scroll sideways.
  const DWORD stop = WS_TABSTOP | WS_GROUP;
  const DWORD field = ES_NUMBER | ES_AUTOHSCROLL | stop;
  // Each item lists class, text, ID and rectangle, then style and extended style when given; the
  // right part starts at x 228, past LeftWidth.
  description.items = {
      {"STATIC", "&Basic colors:", NoId, RECT{8, 6, 216, 20}},
      {ColorSwatchesClass, "", BasicId, RECT{8, 22, 216, 154}, stop},
      {"STATIC", "&Custom colors:", NoId, RECT{8, 162, 216, 176}},
      {ColorSwatchesClass, "", CustomId, RECT{8, 178, 216, 222}, stop},
      {"BUTTON", "&Define Custom Colors >>", DefineId, RECT{8, 232, 216, 255}, BS_PUSHBUTTON | stop},
      {"BUTTON", "OK", IDOK, RECT{8, 266, 80, 289}, BS_DEFPUSHBUTTON | stop},
      {"BUTTON", "Cancel", IDCANCEL, RECT{86, 266, 158, 289}, BS_PUSHBUTTON | stop},
      {ColorSpectrumClass, "", SpectrumId, RECT{228, 8, 404, 158}, 0, WS_EX_CLIENTEDGE},
      {ColorLuminanceClass, "", LuminanceId, RECT{414, 6, 440, 160}},
      {"STATIC", "", PreviewId, RECT{228, 166, 296, 210}, SS_OWNERDRAW},
      {"STATIC", "Color", 0x3C0, RECT{228, 214, 296, 228}, SS_CENTER},
      {"STATIC", "Hu&e:", 0x3C1, RECT{302, 168, 332, 182}},
      {"EDIT", "", HueId, RECT{334, 164, 366, 185}, field, WS_EX_CLIENTEDGE},
      {"STATIC", "&Sat:", 0x3C2, RECT{302, 192, 332, 206}},
      {"EDIT", "", SaturationId, RECT{334, 188, 366, 209}, field, WS_EX_CLIENTEDGE},
      {"STATIC", "&Lum:", 0x3C3, RECT{302, 216, 332, 230}},
      {"EDIT", "", LumId, RECT{334, 212, 366, 233}, field, WS_EX_CLIENTEDGE},
      {"STATIC", "&Red:", 0x3C4, RECT{372, 168, 404, 182}},
      {"EDIT", "", RedId, RECT{408, 164, 440, 185}, field, WS_EX_CLIENTEDGE},
      {"STATIC", "&Green:", 0x3C5, RECT{372, 192, 404, 206}},
      {"EDIT", "", GreenId, RECT{408, 188, 440, 209}, field, WS_EX_CLIENTEDGE},
      {"STATIC", "Bl&ue:", 0x3C6, RECT{372, 216, 404, 230}},
      {"EDIT", "", BlueId, RECT{408, 212, 440, 233}, field, WS_EX_CLIENTEDGE},
      {"BUTTON", "&Add to Custom Colors", AddId, RECT{228, 266, 440, 289}, BS_PUSHBUTTON | stop},
  };
  return description;
}

}  // namespace

const std::array<COLORREF, 48>& BasicColors() {
  // Built once on the first call; the 48 colours fill the eight-column grid's six rows.
  static const std::array<COLORREF, 48> colors = {
      RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
      RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
      RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
      RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
      RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
      RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
      RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
      RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
      RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
      RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};
  return colors;
}

bool RunColorDialog(const ColorDialogRequest& request, ColorChoice* choice) {
  // Registration is idempotent, so each dialog can ask for it.
  RegisterColorControlClasses();
  // The state lives here, on the stack, until RunModalDialog returns.
  ColorDialogState state{&request, choice, 0, {}, false};
  HWND dialog = CreateDialogWindow(Describe(request, &state));
  // A dialog that cannot be created counts as cancelled.
  if (dialog == nullptr) return false;
  ModalOptions options;
  options.owner = request.owner;
  options.note = "Color: no input can reach this dialog; it is cancelled";
  // True only for IDOK; any other end counts as a cancel.
  return RunModalDialog(dialog, options) == IDOK;
}

}  // namespace kwplatform

namespace kwtesting {

// Gives the screen position of a swatch's centre: 0 to 47 are basic and 48 on are custom, so 50 is
// custom index 2. It fails for a negative or out-of-range number or a hidden grid.
bool ColorSwatchPoint(HWND dialog, int swatch, POINT* screen) {
  const int grid = swatch < 48 ? kwplatform::BasicId : kwplatform::CustomId;
  const int index = swatch < 48 ? swatch : swatch - 48;
  HWND swatches = GetDlgItem(dialog, grid);
  RECT cell;
  if (swatches == nullptr || screen == nullptr || swatch < 0 || !IsWindowVisible(swatches) ||
      !kwplatform::SwatchRectangle(swatches, index, &cell))
    return false;
  // A cell {26, 22, 52, 44} has its centre at (39, 33).
  POINT middle = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  ClientToScreen(swatches, &middle);
  *screen = middle;
  return true;
}

}  // namespace kwtesting
