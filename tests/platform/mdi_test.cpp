// The multiple-document interface: a frame with its "MDICLIENT", documents created, activated,
// cycled, maximised and destroyed through the client's messages; the window menu that lists
// them and a document's own system menu.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "window_test_support.h"

namespace {

using windowtest::Received;
using windowtest::WindowTest;

// Set by FrameProcedure while the frame handles WM_CREATE and shared with DefFrameProcA, the
// fixture's helpers and every test; SetUp asserts it is non-null once the frame exists.
HWND client;

// Creating the client inside WM_CREATE means it exists before CreateWindowExA returns the frame;
// returning -1 when the client could not be made makes the frame's creation fail too.
LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // No window menu is given at creation, and documents are numbered from 3000: the first gets
    // 3000, the second 3001.
    CLIENTCREATESTRUCT settings = {nullptr, 3000};
    // Zero position and size are fine: the test of the client's layout expects it to fill the
    // frame's client area anyway, and of these style bits it expects only 0x52000000 to remain.
    client = CreateWindowExA(0, "MDICLIENT", "", 0x52300000, 0, 0, 0, 0, frame, nullptr, nullptr, &settings);
    return client ? 0 : -1;
  }
  // Every other message goes to DefFrameProcA together with the client handle.
  return DefFrameProcA(frame, client, message, wParam, lParam);
}

// Records every message a document receives, before the default MDI child handling, so tests can
// clear Received() and then search it with FirstReceived.
LRESULT CALLBACK DocumentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  windowtest::ReceivedMessage received = {window, message, wParam, lParam, {}, {}, {}};
  Received().push_back(received);
  return DefMDIChildProcA(window, message, wParam, lParam);
}

class MdiTest : public WindowTest {
 protected:
  // The classes must be registered before the frame is created, and creating the frame is what
  // fills in client through WM_CREATE.
  void SetUp() override {
    WindowTest::SetUp();
    RegisterExtraClass("KWTestFrame", FrameProcedure);
    RegisterExtraClass("KWTestDocument", DocumentProcedure);
    frame = CreateWindowExA(0, "KWTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(client, nullptr);
  }

  // Sends WM_MDICREATE with CW_USEDEFAULT for the position, so the client places each new
  // document; returns the new handle, or null on failure.
  HWND Document(const char* title, DWORD style, int width = 200, int height = 150) {
    MDICREATESTRUCTA document = {"KWTestDocument", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, width,
                                 height,           style, 0};
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&document)));
  }

  // WM_MDIGETACTIVE stores the maximised state through lParam when a BOOL pointer is given; with
  // the default null nothing is stored.
  HWND Active(BOOL* maximised = nullptr) {
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximised)));
  }

  static RECT WindowRectangle(HWND window) {
    RECT rectangle;
    GetWindowRect(window, &rectangle);
    return rectangle;
  }

  HWND frame = nullptr;
};

TEST_F(MdiTest, TheClientFillsTheFrameAtItsDefaultPlace) {
  RECT frameRect = WindowRectangle(frame);
  EXPECT_EQ(frameRect.right - frameRect.left, 640);
  EXPECT_EQ(frameRect.bottom - frameRect.top, 480);
  RECT frameClient, clientRect;
  GetClientRect(frame, &frameClient);
  GetClientRect(client, &clientRect);
  // Both client rectangles start at 0,0, so only their right and bottom edges need comparing.
  EXPECT_EQ(clientRect.right, frameClient.right);
  EXPECT_EQ(clientRect.bottom, frameClient.bottom);
  EXPECT_EQ(GetParent(client), frame);
  // Its scroll bars stay hidden, so the whole client area is the documents'.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(client, GWL_STYLE)) & 0x52300000, 0x52000000u);
  // The client's background is the application-workspace colour.
  kwtesting::PumpMessages();
  uint32_t pixel = 0;
  ASSERT_TRUE(kwtesting::ReadWindowPixel(client, 5, 5, &pixel));
  COLORREF workspace = GetSysColor(COLOR_APPWORKSPACE);
  // GetSysColor gives 0x00BBGGRR while the pixel is read as 0xRRGGBB: R=0x40, G=0x80, B=0xFF
  // becomes 0x4080FF.
  EXPECT_EQ(pixel, (GetRValue(workspace) << 16) | (GetGValue(workspace) << 8) | GetBValue(workspace));
}

TEST_F(MdiTest, DocumentsActivateAsTheyAppearAndTheNextTakesOverWhenOneGoes) {
  HWND first = Document("First", WS_VISIBLE);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetParent(first), client);
  EXPECT_EQ(GetWindowLongA(first, GWL_ID), 3000);
  EXPECT_TRUE(GetWindowLongA(first, GWL_EXSTYLE) & WS_EX_MDICHILD);
  EXPECT_EQ(Active(), first);
  EXPECT_EQ(GetFocus(), first);

  Received().clear();
  HWND second = Document("Second", WS_VISIBLE);
  EXPECT_EQ(Active(), second);
  EXPECT_EQ(GetWindow(client, GW_CHILD), second);  // in front
  EXPECT_EQ(GetWindowLongA(second, GWL_ID), 3001);
  // Default places cascade by a caption and a sizing frame.
  EXPECT_EQ(WindowRectangle(second).left - WindowRectangle(first).left, 23);
  // The document losing activation is told itself in wParam and its successor in lParam.
  const windowtest::ReceivedMessage* leaving = windowtest::FirstReceived(first, WM_MDIACTIVATE);
  ASSERT_NE(leaving, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(leaving->wParam), first);
  EXPECT_EQ(reinterpret_cast<HWND>(leaving->lParam), second);

  // A hidden document becomes active when it is shown.
  HWND third = Document("Third", 0);
  // Created with style 0, the third document stays hidden and is not activated.
  EXPECT_EQ(Active(), second);
  ShowWindow(third, SW_SHOW);
  EXPECT_EQ(Active(), third);

  // Sending WM_MDIACTIVATE to the client both activates the document and brings it to the front of
  // the z-order.
  SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first), 0);
  EXPECT_EQ(Active(), first);
  EXPECT_EQ(GetWindow(client, GW_CHILD), first);

  // Control+F4 closes the active document; the one in front of the rest takes over.
  kwtesting::PressKeyDown(VK_CONTROL);
  // Lets the injected Control press be processed, so TranslateMDISysAccel sees the key held.
  kwtesting::PumpMessages();
  // A hand-made MSG, never posted; TranslateMDISysAccel acts on it directly and returns TRUE only
  // when it treated it as an MDI accelerator.
  MSG key = {first, WM_KEYDOWN, static_cast<WPARAM>(VK_F4), 0, 0, {0, 0}};
  EXPECT_TRUE(TranslateMDISysAccel(client, &key));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(Active(), third);
  // Control+F6 brings the next one forward.
  key.hwnd = third;
  key.wParam = VK_F6;
  EXPECT_TRUE(TranslateMDISysAccel(client, &key));
  EXPECT_EQ(Active(), second);
  // Control with a letter is not one of the client's accelerators.
  key.wParam = 'A';
  EXPECT_FALSE(TranslateMDISysAccel(client, &key));
  kwtesting::ReleaseKey(VK_CONTROL);
  kwtesting::PumpMessages();
  // Once Control is released, a plain F4 no longer closes anything.
  key.wParam = VK_F4;
  EXPECT_FALSE(TranslateMDISysAccel(client, &key));

  // Closing a document through its default procedure destroys it through the client.
  SendMessageA(second, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(Active(), third);
  // Destroying the last document leaves none active, so WM_MDIGETACTIVE returns null.
  SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(third), 0);
  EXPECT_FALSE(IsWindow(third));
  EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, AMaximisedDocumentFillsTheClientAndFollowsItsSize) {
  HWND document = Document("Full", WS_VISIBLE | WS_MAXIMIZE);
  ASSERT_NE(document, nullptr);
  BOOL maximised = FALSE;
  EXPECT_EQ(Active(&maximised), document);
  EXPECT_TRUE(maximised);
  EXPECT_TRUE(IsZoomed(document));
  EXPECT_FALSE(IsIconic(document));
  // The document's client area is mapped into the client's coordinates; a maximised document's
  // borders lie outside the client, so its client area must match the client's exactly.
  auto expectFilling = [&] {
    RECT area, inside;
    GetClientRect(client, &area);
    GetClientRect(document, &inside);
    // MapWindowPoints with a count of 2 treats the RECT as its two corner POINTs.
    MapWindowPoints(document, client, reinterpret_cast<POINT*>(&inside), 2);
    EXPECT_EQ(inside.left, 0);
    EXPECT_EQ(inside.top, 0);
    EXPECT_EQ(inside.right, area.right);
    EXPECT_EQ(inside.bottom, area.bottom);
  };
  expectFilling();
  // Resizing the frame resizes the client through the default frame handling, and the maximised
  // document must follow; the second check covers that chain.
  MoveWindow(frame, 10, 10, 700, 500, TRUE);
  expectFilling();
}

// The items of a menu as "text", "text*" when checked, "-" for a separator.
std::vector<std::string> Shown(HMENU menu) {
  std::vector<std::string> shown;
  for (const kwtesting::MenuItemState& item : kwtesting::ListMenuItems(menu))
    shown.push_back(item.separator ? "-" : item.text + (item.checked ? "*" : ""));
  return shown;
}

TEST_F(MdiTest, TheWindowMenuListsTheDocumentsAndActivatesTheOneChosen) {
  HMENU bar = CreateMenu();
  HMENU windows = CreatePopupMenu();
  AppendMenuA(windows, MF_STRING, 100, "&Cascade");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windows), "&Window");
  // WM_MDISETMENU makes wParam the frame's bar and lParam the menu the client lists documents in;
  // it returns the frame's previous menu.
  EXPECT_EQ(SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(windows)), 0)
      << "the frame had no bar before";
  EXPECT_EQ(GetMenu(frame), bar);
  HWND first = Document("First", WS_VISIBLE);
  HWND second = Document("Second", WS_VISIBLE);
  // The client adds a separator, then one "&n title" entry per document, checking the active one.
  EXPECT_EQ(Shown(windows), (std::vector<std::string>{"&Cascade", "-", "&1 First", "&2 Second*"}));
  // Index 2 is the first document's entry, whose identifier is the document's own window
  // identifier.
  EXPECT_EQ(kwtesting::ListMenuItems(windows)[2].id, 3000u) << "each document under its own identifier";

  // The path names entries without their ampersands; the chosen command is only handled once
  // PumpMessages runs, which is what activates First.
  ASSERT_EQ(kwtesting::ChooseMenuItem(frame, {"Window", "1 First"}), kwtesting::MenuChoice::Chosen);
  kwtesting::PumpMessages();
  EXPECT_EQ(Active(), first);
  EXPECT_EQ(Shown(windows), (std::vector<std::string>{"&Cascade", "-", "&1 First*", "&2 Second"}));

  // Renaming a document renames its entry in the window menu.
  SetWindowTextA(second, "Renamed");
  EXPECT_EQ(Shown(windows), (std::vector<std::string>{"&Cascade", "-", "&1 First*", "&2 Renamed"}));
  // When one goes, the documents after it move up, identifiers included.
  SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(first), 0);
  EXPECT_EQ(GetWindowLongA(second, GWL_ID), 3000);
  EXPECT_EQ(Shown(windows), (std::vector<std::string>{"&Cascade", "-", "&1 Renamed*"}));
  SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(second), 0);
  // With no documents left, the separator goes as well.
  EXPECT_EQ(Shown(windows), std::vector<std::string>{"&Cascade"});
}

TEST_F(MdiTest, AltMinusOpensTheDocumentsOwnSystemMenu) {
  HWND first = Document("First", WS_VISIBLE);
  HWND second = Document("Second", WS_VISIBLE);
  ASSERT_EQ(GetFocus(), second);
  // With FALSE, GetSystemMenu returns the document's own system menu, whose last item is Next.
  HMENU system = GetSystemMenu(second, FALSE);
  EXPECT_EQ(Shown(system).back(), "Nex&t\tCtrl+F6");
  kwtesting::MenuLoopDescription during;
  bool acted = false;
  // The flag makes the handler act only on its first call: it records the open loop, then presses
  // T, the Next item's access letter.
  kwtesting::SetIdleHandler([&] {
    if (acted) return false;
    acted = true;
    during = kwtesting::DescribeMenuLoop();
    kwtesting::PressKey('T');  // Next
    return true;
  });
  Received().clear();
  kwtesting::PressKey(0xBD, kwtesting::AltKey);  // '-'
  kwtesting::PumpMessages();
  kwtesting::SetIdleHandler(nullptr);
  // The loop belongs to the focused document, not to the frame.
  EXPECT_EQ(during.owner, second);
  ASSERT_EQ(during.popups.size(), 1u);
  EXPECT_EQ(during.popups[0].menu, system);
  EXPECT_EQ(Active(), first) << "Next brought the other document forward";
  // Next must reach the document as a WM_SYSCOMMAND carrying SC_NEXTWINDOW, which the default
  // child procedure turns into the activation checked above.
  bool next = false;
  for (const windowtest::ReceivedMessage& received : Received())
    next |= received.window == second && received.message == WM_SYSCOMMAND && received.wParam == SC_NEXTWINDOW;
  EXPECT_TRUE(next);
}

}  // namespace
