// The "RichEdit" control: its library, the event mask and its notifications, character ranges,
// character formats over mixed selections, the background colour, and streaming.
#include <cstring>

#include "tests/platform/edit_test_support.h"

namespace {

using namespace edittest;

// Loads the rich edit library before each test so the "RichEdit" class exists; if the load fails,
// the ASSERT stops the test there.
class RichEditTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    ASSERT_NE(LoadLibraryA("RICHED32.DLL"), nullptr);
  }

  // Turns on change and selection notifications, then clears what was recorded, so the test sees
  // nothing that creation produced.
  HWND CreateRich(const char* text = "", DWORD style = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL) {
    HWND rich = CreateControl("RichEdit", style, text, 10, 10, 300, 120);
    if (rich != nullptr) SendMessageA(rich, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
    Notifications().clear();
    return rich;
  }

  // dwMask says which fields of the structure count, and dwEffects holds the on and off bits for
  // the effects named in that mask.
  static CHARFORMATA Format(DWORD mask, DWORD effects = 0) {
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    format.dwMask = mask;
    format.dwEffects = effects;
    return format;
  }

  static void Select(HWND rich, LONG start, LONG end) {
    CHARRANGE range = {start, end};
    SendMessageA(rich, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  }

  // With a mask of 0 on entry, the control fills dwMask with the attributes that are the same
  // across the whole selection; the cases at 317–318 check this.
  static CHARFORMATA SelectionFormat(HWND rich, LONG start, LONG end) {
    Select(rich, start, end);
    CHARFORMATA format = Format(0);
    SendMessageA(rich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
  }
};

// Without an event mask, only the focus is reported. With ENM_CHANGE | ENM_SELCHANGE, selection
// changes arrive as WM_NOTIFY carrying a range, and text changes arrive as WM_COMMAND EN_CHANGE.
TEST_F(RichEditTest, TheEventMaskDecidesWhichChangesAreTold) {
  HWND rich = CreateControl("RichEdit", ES_MULTILINE, "", 10, 10, 300, 120);
  ASSERT_NE(rich, nullptr);
  SetFocus(rich);
  Run({Type("ab")});
  SendMessageA(rich, EM_SETSEL, 0, 1);
  SendMessageA(rich, EM_SETSEL, 2, 2);
  EXPECT_EQ(Codes(rich), std::vector<UINT>{EN_SETFOCUS}) << "no mask: only the focus is told";

  EXPECT_EQ(SendMessageA(rich, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE), 0);
  Notifications().clear();
  Run({Type("c")});
  Select(rich, 0, -1);
  SendMessageA(rich, EM_SETSEL, 0, 0);
  SendMessageA(rich, EM_SETSEL, 0, 0);  // the same selection again: nothing new
  std::vector<UINT> codes = Codes(rich);
  // Typing "c" at caret 2 moves the caret to 3 (3..3), then reports the change; select-all gives
  // 0..3; the first EM_SETSEL 0,0 gives one more, and the repeated one gives nothing, so there are
  // four in all.
  std::vector<UINT> expected = {EN_SELCHANGE, EN_CHANGE, EN_SELCHANGE, EN_SELCHANGE};
  EXPECT_EQ(codes, expected);
  ASSERT_EQ(Notifications().size(), 4u);
  EXPECT_EQ(Notifications()[0].message, UINT{WM_NOTIFY});
  EXPECT_EQ(Notifications()[0].range.cpMin, 3);
  EXPECT_EQ(Notifications()[0].range.cpMax, 3);
  EXPECT_EQ(Notifications()[2].range.cpMin, 0);
  EXPECT_EQ(Notifications()[2].range.cpMax, 3) << "everything selected";
  EXPECT_EQ(Notifications()[1].message, UINT{WM_COMMAND});
  EXPECT_EQ(Text(rich), "abc");

  CHARRANGE range = {};
  SendMessageA(rich, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.cpMin, 0);
  EXPECT_EQ(range.cpMax, 0);
}

// Builds three overlapping runs: "abc" in bold, all six characters at 12 points, and "ef" in red
// Times New Roman.
TEST_F(RichEditTest, FormatsAgreeOnlyWhereTheWholeSelectionDoes) {
  HWND rich = CreateRich("abcdef");
  Select(rich, 0, 3);
  CHARFORMATA bold = Format(CFM_BOLD, CFE_BOLD);
  ASSERT_TRUE(SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold)));
  Select(rich, 0, 6);
  CHARFORMATA size = Format(CFM_SIZE);
  // The height is in twips: 12 points × 20 = 240.
  size.yHeight = 12 * 20;
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&size));
  Select(rich, 4, 6);
  CHARFORMATA red = Format(CFM_COLOR | CFM_FACE);
  red.crTextColor = RGB(255, 0, 0);
  strcpy(red.szFaceName, "Times New Roman");
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&red));

  struct Case {
    LONG start, end;
    DWORD agreed;     // mask bits set
    DWORD disagreed;  // mask bits clear
    bool bold;
  };
  // In 2–5, bold "c" meets plain "d" and red "e", so bold, colour and face disagree, while italic
  // and underline are off throughout and agree. In 3–6 nothing is bold, but only "ef" is red.
  const Case cases[] = {
      {0, 3, CFM_BOLD | CFM_SIZE | CFM_FACE | CFM_COLOR, 0, true},
      {2, 5, CFM_SIZE | CFM_ITALIC | CFM_UNDERLINE, CFM_BOLD | CFM_FACE | CFM_COLOR, false},
      {3, 6, CFM_BOLD | CFM_SIZE, CFM_COLOR | CFM_FACE, false},
      {4, 6, CFM_BOLD | CFM_COLOR | CFM_FACE, 0, false},
  };
  for (const Case& c : cases) {
    CHARFORMATA read = SelectionFormat(rich, c.start, c.end);
    EXPECT_EQ(read.dwMask & c.agreed, c.agreed) << c.start << "-" << c.end;
    EXPECT_EQ(read.dwMask & c.disagreed, 0u) << c.start << "-" << c.end;
    // The bold bit is checked only where the mask says the whole selection agrees on it.
    if (read.dwMask & CFM_BOLD) {
      EXPECT_EQ((read.dwEffects & CFE_BOLD) != 0, c.bold) << c.start << "-" << c.end;
    }
    // Every case lies inside the 12-point run that covers all six characters.
    EXPECT_EQ(read.yHeight, 240) << "the height comes back as given";
  }
  CHARFORMATA tail = SelectionFormat(rich, 4, 6);
  EXPECT_EQ(tail.crTextColor, RGB(255, 0, 0));
  EXPECT_STREQ(tail.szFaceName, "Times New Roman");

  // Typed text takes the format before the caret; the formats persist around it.
  SetFocus(rich);
  Select(rich, 1, 1);
  // The caret sits after bold "a", so the X is bold, and the red run shifts from 4..6 to 5..7.
  Run({Type("X")});
  EXPECT_EQ(Text(rich), "aXbcdef");
  CHARFORMATA typed = SelectionFormat(rich, 1, 2);
  EXPECT_TRUE(typed.dwMask & CFM_BOLD);
  EXPECT_TRUE(typed.dwEffects & CFE_BOLD);
  EXPECT_TRUE(SelectionFormat(rich, 5, 7).dwMask & CFM_COLOR) << "the red run moved along";
}

TEST_F(RichEditTest, AFormatSetOnAnEmptySelectionIsWhatTypingTakes) {
  HWND rich = CreateRich("plain");
  SetFocus(rich);
  Select(rich, 5, 5);
  // With an empty selection at the end, the format applies only to what is typed there next.
  CHARFORMATA italic = Format(CFM_ITALIC, CFE_ITALIC);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&italic));
  Run({Type("ic")});
  CHARFORMATA read = SelectionFormat(rich, 5, 7);
  EXPECT_TRUE(read.dwEffects & CFE_ITALIC);
  EXPECT_FALSE(SelectionFormat(rich, 0, 5).dwEffects & CFE_ITALIC);
  // The face name keeps at most 31 characters.
  CHARFORMATA face = Format(CFM_FACE);
  // Fills all the bytes with no terminator; the control keeps 31 characters and its own
  // terminator.
  memset(face.szFaceName, 'F', sizeof face.szFaceName);
  Select(rich, 0, 2);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&face));
  EXPECT_EQ(strlen(SelectionFormat(rich, 0, 2).szFaceName), 31u);
  CHARFORMATA tooSmall = Format(CFM_BOLD, CFE_BOLD);
  // A cbSize of 20 is smaller than CHARFORMATA, and the control answers 0.
  tooSmall.cbSize = 20;
  EXPECT_EQ(SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&tooSmall)), 0);
}

TEST_F(RichEditTest, FormatsAndTheBackgroundAreDrawn) {
  HWND rich = CreateRich("red text");
  Select(rich, 0, 3);
  CHARFORMATA red = Format(CFM_COLOR);
  red.crTextColor = RGB(255, 0, 0);
  SendMessageA(rich, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&red));
  SendMessageA(rich, EM_SETBKGNDCOLOR, 0, RGB(255, 255, 200));
  kwtesting::PumpMessages();
  // The pixel values here are written 0xRRGGBB, unlike COLORREF's byte order; PixelOf converts the
  // system colour into that form.
  EXPECT_GT(CountPixels(rich, 0xFF0000), 10);
  EXPECT_GT(CountPixels(rich, PixelOf(GetSysColor(COLOR_WINDOWTEXT))), 10) << "the rest in the text colour";
  EXPECT_GT(CountPixels(rich, 0xFFFFC8), 1000);
  // A nonzero wParam returns the control to the system window colour, and the answer is the colour
  // set before.
  EXPECT_EQ(SendMessageA(rich, EM_SETBKGNDCOLOR, 1, 0), RGB(255, 255, 200)) << "the previous colour";
  kwtesting::PumpMessages();
  EXPECT_EQ(CountPixels(rich, 0xFFFFC8), 0);
}

// A stream over a string, giving or taking at most `piece` bytes per call, failing at call `failAt`.
struct Stream {
  // The text to give on stream-in, or the text gathered on stream-out.
  std::string data;
  // How many bytes of data have been given so far.
  size_t offset = 0;
  // The largest number of bytes moved in one call.
  LONG piece = 3;
  // Counts every call, including the failing one.
  int calls = 0;
  // The index of the call that fails; -1 means no call fails.
  int failAt = -1;
};

// On the failAt call it returns 42 and leaves *done untouched; otherwise it gives the smallest of
// count, piece and what is left, and at the end it gives 0, which ends the stream.
DWORD CALLBACK ReadPieces(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* stream = reinterpret_cast<Stream*>(cookie);
  if (stream->calls++ == stream->failAt) return 42;
  LONG give = std::min<LONG>({count, stream->piece, static_cast<LONG>(stream->data.size() - stream->offset)});
  memcpy(buffer, stream->data.data() + stream->offset, static_cast<size_t>(give));
  stream->offset += static_cast<size_t>(give);
  *done = give;
  return 0;
}

// Takes at most piece bytes per call, so the control has to offer the rest again in later calls;
// on the failAt call it returns 7.
DWORD CALLBACK WritePieces(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* stream = reinterpret_cast<Stream*>(cookie);
  if (stream->calls++ == stream->failAt) return 7;
  LONG take = std::min(count, stream->piece);
  stream->data.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(take));
  *done = take;
  return 0;
}

TEST_F(RichEditTest, TextStreamsInAndOutThroughTheCallbackInPieces) {
  HWND rich = CreateRich("old");
  Stream in;
  in.data = "first line\r\nsecond line\r\n";
  EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&in), 0, ReadPieces};
  // EM_STREAMIN answers with the number of characters read in, here 25.
  EXPECT_EQ(SendMessageA(rich, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream)), 25);
  EXPECT_EQ(stream.dwError, 0u);
  EXPECT_EQ(Text(rich), in.data) << "CR LF kept as it is";
  EXPECT_EQ(in.calls, 10) << "nine pieces and the call that gives nothing";
  EXPECT_EQ(Codes(rich).back(), UINT{EN_CHANGE});

  Stream out;
  stream = {reinterpret_cast<DWORD_PTR>(&out), 0, WritePieces};
  // The answer is the number of bytes written out.
  EXPECT_EQ(SendMessageA(rich, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&stream)), 25);
  EXPECT_EQ(out.data, in.data);

  Select(rich, 0, 5);
  Stream selection;
  stream = {reinterpret_cast<DWORD_PTR>(&selection), 0, WritePieces};
  SendMessageA(rich, EM_STREAMOUT, SF_TEXT | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
  EXPECT_EQ(selection.data, "first");
}

TEST_F(RichEditTest, AFailingCallbackStopsTheStreamAndReportsItsError) {
  HWND rich = CreateRich("kept");
  Stream in;
  in.data = "never shown in full";
  // Calls 0 and 1 each give 3 bytes, and call 2 fails with 42.
  in.failAt = 2;
  EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&in), 0, ReadPieces};
  SendMessageA(rich, EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
  EXPECT_EQ(stream.dwError, 42u);
  EXPECT_EQ(Text(rich), "kept") << "a failed read leaves the text as it was";

  Stream out;
  out.failAt = 1;
  stream = {reinterpret_cast<DWORD_PTR>(&out), 0, WritePieces};
  // Call 0 takes "kep", call 1 fails with 7, so 3 bytes are reported written.
  EXPECT_EQ(SendMessageA(rich, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&stream)), 3);
  EXPECT_EQ(stream.dwError, 7u);
  EXPECT_EQ(out.data, "kep");
  EXPECT_EQ(out.calls, 2) << "no call after the failure";
}

// Behaviour shared with the plain edit: Enter inserts CR LF, lines are counted, the selected text
// can be read, a replacement can be undone, and a read-only control ignores typing.
TEST_F(RichEditTest, DoesWhatThePlainControlDoes) {
  HWND rich = CreateRich("");
  SetFocus(rich);
  Run({Type("one"), Press(VK_RETURN), Type("two")});
  EXPECT_EQ(Text(rich), "one\r\ntwo");
  EXPECT_EQ(SendMessageA(rich, EM_GETLINECOUNT, 0, 0), 2);
  SendMessageA(rich, EM_SETSEL, 0, 3);
  char selected[8] = {};
  EXPECT_EQ(SendMessageA(rich, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(selected)), 3);
  EXPECT_STREQ(selected, "one");
  // A wParam of TRUE makes the replacement undoable, which lets EM_UNDO restore "one".
  SendMessageA(rich, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("1"));
  EXPECT_TRUE(SendMessageA(rich, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(rich), "one\r\ntwo");
  SendMessageA(rich, EM_SETREADONLY, TRUE, 0);
  Run({Type("x")});
  EXPECT_EQ(Text(rich), "one\r\ntwo");
}

}  // namespace
