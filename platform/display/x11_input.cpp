// The X11 display's input: pointer and keyboard events become the layer's device input, queued
// through the same path that the test interface injects into, so hit testing, capture,
// activation, double clicks and the keyboard pass apply unchanged.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>

#include "platform/display/x11_keysym_table.h"
#include "platform/display/x11_state.h"
#include "platform/display/x11_text.h"
#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace kwplatform {

namespace {

X11Display& x = TheX11Display();

constexpr int PacketKey = 0xE7;  // VK_PACKET

// The queue of the thread that owns the window an event arrived in (the desktop window's events
// go to the display thread's).
std::shared_ptr<MessageQueue> QueueFor(::Window xid) {
  std::shared_ptr<Window> window = LookUpWindow(HandleOfXid(xid));
  return window ? window->queue : MessageQueue::ForCurrentThread();
}

bool Ours(::Window xid) { return HandleOfXid(xid) != nullptr || (x.desktopMode && xid == x.desktop); }

void Queue(::Window xid, const InputEvent& event) { QueueFor(xid)->PostInput(event); }

// Virtual keys by keysym: the keys whose meaning does not depend on the layout.
struct KeysymKey {
  KeySym keysym;
  int key;
};
constexpr KeysymKey keysymKeys[] = {
    {XK_BackSpace, VK_BACK},      {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},  {XK_Return, VK_RETURN},
    {XK_Escape, VK_ESCAPE},       {XK_space, VK_SPACE},       {XK_Delete, VK_DELETE},     {XK_Insert, VK_INSERT},
    {XK_Home, VK_HOME},           {XK_End, VK_END},           {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_Left, VK_LEFT},           {XK_Up, VK_UP},             {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},
    {XK_Shift_L, VK_SHIFT},       {XK_Shift_R, VK_SHIFT},     {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},          {XK_Alt_R, VK_MENU},        {XK_Meta_L, VK_MENU},       {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU}, {XK_Caps_Lock, VK_CAPITAL}, {XK_Num_Lock, VK_NUMLOCK}, {XK_Scroll_Lock, VK_SCROLL},
    {XK_Pause, VK_PAUSE},         {XK_Print, VK_SNAPSHOT},    {XK_Super_L, VK_LWIN},      {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},           {XK_Help, VK_HELP},         {XK_KP_Enter, VK_RETURN},   {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},          {XK_KP_Separator, VK_SEPARATOR}, {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},  {XK_KP_Divide, VK_DIVIDE},  {XK_KP_Home, VK_HOME},      {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},            {XK_KP_Right, VK_RIGHT},    {XK_KP_Down, VK_DOWN},      {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},        {XK_KP_End, VK_END},        {XK_KP_Begin, VK_CLEAR},    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},    {XK_semicolon, VK_OEM_1},   {XK_equal, VK_OEM_PLUS},    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},     {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},       {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},   {XK_backslash, VK_OEM_5},   {XK_bracketright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
};

// Keys by their place on a PC keyboard (the evdev code, X keycode - 8), as a US layout names
// them: for the keys of layouts whose unshifted symbol is no Latin letter or digit.
int KeyByPlace(int code) {
  static const char* const rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static const int rowStarts[] = {2, 16, 30, 44};
  for (int row = 0; row < 4; row++) {
    int column = code - rowStarts[row];
    if (column >= 0 && column < static_cast<int>(strlen(rows[row]))) return rows[row][column];
  }
  switch (code) {
    case 12: return VK_OEM_MINUS;
    case 13: return VK_OEM_PLUS;
    case 26: return VK_OEM_4;
    case 27: return VK_OEM_6;
    case 39: return VK_OEM_1;
    case 40: return VK_OEM_7;
    case 41: return VK_OEM_3;
    case 43: return VK_OEM_5;
    case 51: return VK_OEM_COMMA;
    case 52: return VK_OEM_PERIOD;
    case 53: return VK_OEM_2;
    case 86: return VK_OEM_102;
    default: return 0;
  }
}

// The virtual key of a key event: by the layout's unshifted symbol, else by the key's place;
// 0 for a key the layer does not know (it is ignored).
int VirtualKeyOf(XKeyEvent* event) {
  KeySym keysym = XLookupKeysym(event, 0);
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>(keysym - XK_a + 'A');
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym);
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<int>(VK_F1 + (keysym - XK_F1));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<int>(VK_NUMPAD0 + (keysym - XK_KP_0));
  for (const KeysymKey& known : keysymKeys)
    if (known.keysym == keysym) return known.key;
  return KeyByPlace(static_cast<int>(event->keycode) - 8);
}

// The set-1 scan code of a key from its evdev code; extended keys have the E0 prefix.
int ScanCodeOfPlace(int code, bool* extended) {
  *extended = false;
  if (code > 0 && code < 89) return code;
  struct Extended {
    int code;
    int scan;
  };
  static constexpr Extended extendedKeys[] = {{96, 0x1C},  {97, 0x1D},  {98, 0x35},  {99, 0x37},  {100, 0x38},
                                              {102, 0x47}, {103, 0x48}, {104, 0x49}, {105, 0x4B}, {106, 0x4D},
                                              {107, 0x4F}, {108, 0x50}, {109, 0x51}, {110, 0x52}, {111, 0x53},
                                              {125, 0x5B}, {126, 0x5C}, {127, 0x5D}};
  for (const Extended& key : extendedKeys)
    if (key.code == code) {
      *extended = true;
      return key.scan;
    }
  if (code == 119) return 0x45;  // Pause
  return 0;
}

// The Unicode character of a keysym, 0 for none.
unsigned CharacterOfKeysym(KeySym keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<unsigned>(keysym);
  if ((keysym & 0xFF000000) == 0x01000000) return static_cast<unsigned>(keysym & 0x00FFFFFF);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<unsigned>('0' + (keysym - XK_KP_0));
  switch (keysym) {
    case XK_BackSpace: return 8;
    case XK_Tab:
    case XK_ISO_Left_Tab: return 9;
    case XK_Return:
    case XK_KP_Enter: return 13;
    case XK_Escape: return 27;
    case XK_KP_Space: return ' ';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
    case XK_KP_Equal: return '=';
    case XK_EuroSign: return 0x20AC;
    default: break;
  }
  const KeysymCharacter* end = keysymCharacters + keysymCharacterCount;
  const KeysymCharacter* found = std::lower_bound(
      keysymCharacters, end, keysym, [](const KeysymCharacter& entry, KeySym value) { return entry.keysym < value; });
  return found != end && found->keysym == keysym ? found->character : 0;
}

// What the key typed, in the ANSI code page: Control with a letter types its control character.
std::string TextOf(XKeyEvent* event) {
  char buffer[16];
  KeySym keysym = NoSymbol;
  int count = XLookupString(event, buffer, sizeof buffer, &keysym, nullptr);
  if (keysym == XK_Delete || keysym == XK_KP_Delete) return std::string();
  if (count == 1 && (static_cast<unsigned char>(buffer[0]) < 0x20) && keysym != XK_BackSpace && keysym != XK_Tab &&
      keysym != XK_Return && keysym != XK_Escape && keysym != XK_KP_Enter)
    return std::string(1, buffer[0]);
  return CharacterToAnsi(CharacterOfKeysym(keysym));
}

bool Key(XKeyEvent* event) {
  if (!Ours(event->window)) return false;
  int key = VirtualKeyOf(event);
  // A key no layout place names that types a character (a symbol mapped for the moment, as
  // typing tools do) comes as VK_PACKET with its character; other unknown keys are ignored.
  std::string text = event->type == KeyPress ? TextOf(event) : std::string();
  if (key == 0) {
    KeySym keysym = NoSymbol;
    char buffer[8];
    XLookupString(event, buffer, sizeof buffer, &keysym, nullptr);
    if (CharacterOfKeysym(keysym) == 0) return false;
    key = PacketKey;
  }
  InputEvent input;
  input.kind = event->type == KeyPress ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  input.virtualKey = key;
  input.scanCode = ScanCodeOfPlace(static_cast<int>(event->keycode) - 8, &input.extended);
  if (event->type == KeyPress) {
    input.keyboardText = true;
    input.text = text;
  }
  Queue(event->window, input);
  return true;
}

bool Pointer(const XEvent& event) {
  InputEvent input;
  ::Window xid = 0;
  switch (event.type) {
    case MotionNotify: {
      // Only the latest of a run of moves matters.
      xid = event.xmotion.window;
      input.kind = InputEvent::Kind::MouseMove;
      input.point = X11ScreenPoint(xid, event.xmotion.x, event.xmotion.y);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      xid = event.xbutton.window;
      input.point = X11ScreenPoint(xid, event.xbutton.x, event.xbutton.y);
      unsigned button = event.xbutton.button;
      if (button == Button4 || button == Button5) {
        // The wheel: one notch a press, away from the user on button 4.
        if (event.type == ButtonRelease) return Ours(xid);
        input.kind = InputEvent::Kind::Wheel;
        input.wheelDelta = button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
        break;
      }
      // X numbers the buttons left 1, middle 2, right 3; the layer left 0, right 1, middle 2.
      static const int buttons[] = {-1, 0, 2, 1};
      if (button > 3) return Ours(xid);
      input.kind = event.type == ButtonPress ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
      input.button = buttons[button];
      break;
    }
    default: return false;
  }
  if (!Ours(xid)) return false;
  Queue(xid, input);
  return true;
}

}  // namespace

bool X11HandleInputEvent(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      return Key(&key);
    }
    case MotionNotify:
    case ButtonPress:
    case ButtonRelease: return Pointer(event);
    case MappingNotify: {
      // The keyboard's mapping changed (a typing tool maps a symbol): look keys up anew.
      XMappingEvent mapping = event.xmapping;
      XRefreshKeyboardMapping(&mapping);
      return false;
    }
    default: return false;
  }
}

}  // namespace kwplatform
