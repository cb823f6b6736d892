// Shared by the tests of the scroll bar, progress bar and tab controls: a visible parent that
// records the scroll codes and notifications its controls send, and the controls inside it.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/window_test_support.h"

namespace scrolltest {

using namespace windowtest;

struct Report {
  HWND from;
  UINT message;       // WM_HSCROLL, WM_VSCROLL or WM_NOTIFY
  int code;           // the scroll code, or the notification code
  int position;       // the scroll message's position word
  int trackPosition;  // what GetScrollInfo told while the message was handled
  int controlPosition;
};

inline std::vector<Report>& Reports() {
  static std::vector<Report> reports;
  return reports;
}

// Whether the parent refuses the next tab changes (its answer to TCN_SELCHANGING).
inline bool& RefuseTabChange() {
  static bool refuse = false;
  return refuse;
}

inline LRESULT CALLBACK ReportingParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL || message == WM_VSCROLL) {
    auto control = reinterpret_cast<HWND>(lParam);
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(control, SB_CTL, &info);
    Reports().push_back(
        {control, message, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)), info.nTrackPos, info.nPos});
    return 0;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    Reports().push_back({header->hwndFrom, message, static_cast<int>(header->code), 0, 0, 0});
    return header->code == TCN_SELCHANGING && RefuseTabChange();
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class ScrollControlTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    InitCommonControls();
    RegisterExtraClass("KWTestControlParent", ReportingParent, 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    Reports().clear();
    RefuseTabChange() = false;
    parent_ = CreateWindowExA(0, "KWTestControlParent", "", WS_POPUP | WS_VISIBLE, 40, 40, 420, 320, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
  }

  HWND CreateControl(const char* className, DWORD style, int x, int y, int width, int height, HWND parent = nullptr) {
    HWND control =
        CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent ? parent : parent_,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(5)), nullptr, nullptr);
    EXPECT_NE(control, nullptr) << className;
    return control;
  }

  // A scroll bar with a range, a page and a position.
  HWND CreateScrollBar(DWORD style, int x, int y, int width, int height, int minimum, int maximum, int position,
                       UINT page = 0) {
    HWND bar = CreateControl("SCROLLBAR", style, x, y, width, height);
    SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, minimum, maximum, page, position, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    return bar;
  }

  static POINT Centre(const RECT& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

  // Clicks the middle of a rectangle of the screen and lets the controls react.
  static void ClickCentre(const RECT& area) {
    POINT centre = Centre(area);
    kwtesting::Click(centre.x, centre.y);
    kwtesting::PumpMessages();
  }

  // The codes a control sent, in order.
  static std::vector<int> Codes(HWND control) {
    std::vector<int> codes;
    for (const Report& report : Reports())
      if (report.from == control) codes.push_back(report.code);
    return codes;
  }

  // How many pixels of a rectangle of the control's client area have a colour.
  static int CountPixels(HWND control, RECT area, COLORREF colour) {
    uint32_t wanted = (static_cast<uint32_t>(GetRValue(colour)) << 16) |
                      (static_cast<uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
    int count = 0;
    for (int y = area.top; y < area.bottom; y++)
      for (int x = area.left; x < area.right; x++) {
        uint32_t pixel = 0;
        count += kwtesting::ReadWindowPixel(control, x, y, &pixel) && pixel == wanted;
      }
    return count;
  }

  HWND parent_ = nullptr;
};

}  // namespace scrolltest
