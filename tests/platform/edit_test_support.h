// Shared by the edit control tests: a visible parent that records the notifications of its
// controls and the wheel turns passed to it, edit controls inside it, and keyboard scripts
// typed into the focused control.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/window_test_support.h"

namespace edittest {

using namespace windowtest;

// One step of a keyboard script: text typed, or a key pressed with modifiers.
struct Keys {
  // When text is non-empty Run types it and ignores key and modifiers; otherwise key is pressed
  // with modifiers.
  std::string text;
  int key = 0;
  unsigned modifiers = kwtesting::NoModifier;
};
inline Keys Type(std::string text) { return Keys{std::move(text), 0, kwtesting::NoModifier}; }
// The empty text is what sends Run down the key branch.
inline Keys Press(int key, unsigned modifiers = kwtesting::NoModifier) { return Keys{"", key, modifiers}; }

struct Notification {
  HWND control;     // the parent itself for the wheel
  UINT message;     // WM_COMMAND, WM_NOTIFY or WM_MOUSEWHEEL
  UINT code;        // the wheel's delta
  CHARRANGE range;  // of EN_SELCHANGE
};

// A function-local static, so one list serves every test in the process; EditTest::SetUp clears
// it, and tests clear it again before each action they check.
inline std::vector<Notification>& Notifications() {
  static std::vector<Notification> notifications;
  return notifications;
}

inline LRESULT CALLBACK NotifiedProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A zero lParam is a menu or accelerator command, so only control notifications are kept, with
  // HIWORD(wParam) as the notification code.
  if (message == WM_COMMAND && lParam != 0)
    Notifications().push_back({reinterpret_cast<HWND>(lParam), message, HIWORD(wParam), {0, 0}});
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    Notification notification = {header->hwndFrom, message, header->code, {0, 0}};
    // Only EN_SELCHANGE carries a range; every other entry keeps {0, 0}.
    if (header->code == EN_SELCHANGE) notification.range = reinterpret_cast<const SELCHANGE*>(lParam)->chrg;
    Notifications().push_back(notification);
  }
  if (message == WM_MOUSEWHEEL)
    Notifications().push_back({window, message, static_cast<UINT>(static_cast<short>(HIWORD(wParam))), {0, 0}});
  // Each message, recorded or not, still gets the default handling.
  return DefWindowProcA(window, message, wParam, lParam);
}

class EditTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // COLOR_BTNFACE + 1 is the Win32 way of giving a system colour as a class brush.
    RegisterExtraClass("KWTestEditParent", NotifiedProcedure, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    Notifications().clear();
    parent_ = CreateWindowExA(0, "KWTestEditParent", "", WS_POPUP | WS_VISIBLE, 50, 50, 500, 300, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    // A negative height asks for a 13-pixel character height; this one font is set on every
    // control CreateControl makes.
    font_ = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  }

  void TearDown() override {
    WindowTest::TearDown();
    // The font is deleted only after the base TearDown has run.
    DeleteObject(font_);
  }

  HWND CreateControl(const char* className, DWORD style, const char* text = "", int x = 10, int y = 10,
                     int width = 200, int height = 24) {
    // The client edge takes 2 pixels a side, so a 200-pixel control has a client width of 196
    // before any scroll bar; every control gets id 7.
    HWND control = CreateWindowExA(WS_EX_CLIENTEDGE, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   height, parent_, reinterpret_cast<HMENU>(static_cast<uintptr_t>(7)), nullptr,
                                   nullptr);
    // A failed creation returns nullptr without a font being sent.
    if (control != nullptr) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    return control;
  }

  HWND CreateEdit(DWORD style = ES_AUTOHSCROLL, const char* text = "") { return CreateControl("EDIT", style, text); }

  // Messages are pumped once after the whole script, not between its steps.
  static void Run(const std::vector<Keys>& script) {
    for (const Keys& keys : script) {
      if (!keys.text.empty()) EXPECT_TRUE(kwtesting::TypeText(keys.text));
      else kwtesting::PressKey(keys.key, keys.modifiers);
    }
    kwtesting::PumpMessages();
  }

  static std::string Text(HWND control) {
    // One extra byte for the terminator; the resize then drops it by keeping only the count
    // copied.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  static std::pair<DWORD, DWORD> Selection(HWND control) {
    DWORD start = 0, end = 0;
    SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  // Keeps arrival order; the parent's own wheel entries match only when the parent is passed.
  static std::vector<UINT> Codes(HWND control) {
    std::vector<UINT> codes;
    for (const Notification& notification : Notifications())
      if (notification.control == control) codes.push_back(notification.code);
    return codes;
  }

  // The pixels of a control's text area row by row, to compare two controls' looks.
  static std::vector<uint32_t> Pixels(HWND control) {
    RECT client;
    GetClientRect(control, &client);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < client.bottom; y++)
      for (int x = 0; x < client.right; x++) {
        uint32_t pixel = 0;
        // A failed read leaves 0 for that pixel, and both controls must have the same client size
        // for their vectors to compare.
        kwtesting::ReadWindowPixel(control, x, y, &pixel);
        pixels.push_back(pixel);
      }
    return pixels;
  }

  static int CountPixels(HWND control, uint32_t colour) {
    int count = 0;
    // The comparison adds 1 or 0.
    for (uint32_t pixel : Pixels(control)) count += pixel == colour;
    return count;
  }

  HWND parent_ = nullptr;
  HFONT font_ = nullptr;
};

// 0x00RRGGBB of a COLORREF.
inline uint32_t PixelOf(COLORREF colour) {
  // COLORREF holds red in its low byte, so RGB(0x12, 0x34, 0x56) becomes 0x123456.
  return (static_cast<uint32_t>(GetRValue(colour)) << 16) | (static_cast<uint32_t>(GetGValue(colour)) << 8) |
         GetBValue(colour);
}

}  // namespace edittest
