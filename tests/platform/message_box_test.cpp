// Message boxes answered by a person's input: clicks, Enter, Esc, access letters, Tab and the
// arrows; the owner disabled while the box is up; the layout; and what the box does when
// nothing can answer it.
#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/dialog_test_support.h"

namespace {

using namespace dialogtest;

// Each test scripts its steps before calling MessageBoxA, which does not return until the box is
// answered.
class MessageBoxTest : public DialogTest {};

// One row of the table: the box type, the input given while it is up, and the identifier
// MessageBoxA must return.
struct AnswerCase {
  const char* name;
  UINT type;
  std::vector<Step> steps;
  int expected;
};

TEST_F(MessageBoxTest, EachTypeIsAnsweredByClicksAndKeys) {
  // Enter picks the default button. Esc gives Cancel where there is one, OK in an OK-only box, and
  // nothing in Yes/No or Abort/Retry/Ignore. For example, in Yes/No/Cancel with DEFBUTTON2, Right
  // moves from No to Cancel. Shift+Tab from Retry reaches Cancel. A fourth default in a two-button
  // box falls back to the first button.
  const AnswerCase cases[] = {
      {"OK by click", MB_OK, {ClickOn("OK")}, IDOK},
      {"OK by Enter", MB_OK, {Press(VK_RETURN)}, IDOK},
      {"OK by Esc", MB_OK, {Press(VK_ESCAPE)}, IDOK},
      {"OK/Cancel by Enter", MB_OKCANCEL, {Press(VK_RETURN)}, IDOK},
      {"OK/Cancel by Esc", MB_OKCANCEL, {Press(VK_ESCAPE)}, IDCANCEL},
      {"OK/Cancel by Tab and Enter", MB_OKCANCEL, {Press(VK_TAB), Press(VK_RETURN)}, IDCANCEL},
      {"OK/Cancel by click on Cancel", MB_OKCANCEL, {ClickOn("Cancel")}, IDCANCEL},
      {"Yes/No: Esc does nothing, then the letter", MB_YESNO, {Press(VK_ESCAPE), Type("n")}, IDNO},
      {"Yes/No by Alt and the letter", MB_YESNO | MB_ICONQUESTION, {Press('Y', kwtesting::AltKey)}, IDYES},
      {"Yes/No by click", MB_YESNO, {ClickOn("No")}, IDNO},
      {"Yes/No/Cancel: second default", MB_YESNOCANCEL | MB_DEFBUTTON2, {Press(VK_RETURN)}, IDNO},
      {"Yes/No/Cancel by Esc", MB_YESNOCANCEL, {Press(VK_ESCAPE)}, IDCANCEL},
      {"Yes/No/Cancel by the arrow", MB_YESNOCANCEL | MB_DEFBUTTON2, {Press(VK_RIGHT), Press(VK_RETURN)}, IDCANCEL},
      {"Abort/Retry/Ignore: third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {Press(VK_RETURN)}, IDIGNORE},
      {"Abort/Retry/Ignore by letter", MB_ABORTRETRYIGNORE, {Type("r")}, IDRETRY},
      {"Abort/Retry/Ignore: Esc does nothing", MB_ABORTRETRYIGNORE, {Press(VK_ESCAPE), Type("a")}, IDABORT},
      {"Retry/Cancel by Shift+Tab", MB_RETRYCANCEL, {Press(VK_TAB, kwtesting::ShiftKey), Press(VK_RETURN)}, IDCANCEL},
      {"Retry/Cancel by click", MB_RETRYCANCEL | MB_ICONEXCLAMATION, {ClickOn("Retry")}, IDRETRY},
      {"Cancel/Try Again/Continue by letters", MB_CANCELTRYCONTINUE, {Type("t")}, IDTRYAGAIN},
      {"Cancel/Try Again/Continue: Esc", MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, {Press(VK_ESCAPE)}, IDCANCEL},
      {"a fourth default that does not exist is the first", MB_YESNO | MB_DEFBUTTON4, {Press(VK_RETURN)}, IDYES},
  };
  // ScriptFinished catches a box that was answered before its last step ran.
  for (const AnswerCase& answerCase : cases) {
    Script(answerCase.steps);
    EXPECT_EQ(MessageBoxA(owner_, "Question?", "Box", answerCase.type), answerCase.expected) << answerCase.name;
    EXPECT_TRUE(ScriptFinished()) << answerCase.name;
  }
}

TEST_F(MessageBoxTest, TheCloseBoxCancelsWhereACancelExistsAndIsAbsentOtherwise) {
  // The close box acts as Cancel, and as OK in an OK-only box. A Yes/No box has no close box, so
  // the click fails and the letter answers instead.
  Script({Act([](HWND box) { EXPECT_TRUE(kwtesting::ClickCloseBox(box)); })});
  EXPECT_EQ(MessageBoxA(owner_, "Close me", "Box", MB_OKCANCEL), IDCANCEL);
  Script({Act([](HWND box) { EXPECT_TRUE(kwtesting::ClickCloseBox(box)); })});
  EXPECT_EQ(MessageBoxA(owner_, "Close me", "Box", MB_OK), IDOK);
  Script({Act([](HWND box) { EXPECT_FALSE(kwtesting::ClickCloseBox(box)); }), Type("y")});
  EXPECT_EQ(MessageBoxA(owner_, "No close box", "Box", MB_YESNO), IDYES);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUpAndActiveAfter) {
  HWND seen = nullptr;
  // seen keeps the box's handle so that, after it returns, the test can show it was destroyed.
  Script({Check([&](HWND box) {
            seen = box;
            kwtesting::WindowDescription description;
            ASSERT_TRUE(kwtesting::DescribeWindow(box, &description));
            EXPECT_EQ(description.owner, owner_);
            EXPECT_EQ(description.className, "#32770");
            EXPECT_EQ(description.text, "Caption");
            EXPECT_TRUE(description.active);
            // The owner stays disabled while the box is up and is enabled again before MessageBoxA
            // returns.
            EXPECT_FALSE(IsWindowEnabled(owner_));
            // Centred over the owner.
            RECT ownerPlace;
            GetWindowRect(owner_, &ownerPlace);
            // The centres may differ by 1 pixel because halving an odd width or height rounds.
            EXPECT_NEAR((description.windowRect.left + description.windowRect.right) / 2,
                        (ownerPlace.left + ownerPlace.right) / 2, 1);
            EXPECT_NEAR((description.windowRect.top + description.windowRect.bottom) / 2,
                        (ownerPlace.top + ownerPlace.bottom) / 2, 1);
            // The default button has the focus.
            EXPECT_EQ(GetFocus(), GetDlgItem(box, IDOK));
          }),
          // A click on the disabled owner does not reach it.
          Act([&](HWND) {
            RECT ownerPlace;
            GetWindowRect(owner_, &ownerPlace);
            // The click lands 20 pixels in from the owner's bottom-left corner. The test expects
            // no WM_LBUTTONDOWN at the owner, and the box stays active.
            kwtesting::Click(ownerPlace.left + 20, ownerPlace.bottom - 20);
          }),
          Check([&](HWND box) { EXPECT_EQ(GetActiveWindow(), box); }), Press(VK_RETURN)});
  // Received is cleared just before the box opens, so the WM_LBUTTONDOWN check covers only the
  // box's lifetime.
  Received().clear();
  EXPECT_EQ(MessageBoxA(owner_, "Text", "Caption", MB_OKCANCEL), IDOK);
  EXPECT_NE(seen, nullptr);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_TRUE(IsWindowEnabled(owner_));
  // Once the box is gone, activation goes back to the owner.
  EXPECT_EQ(GetActiveWindow(), owner_);
  EXPECT_EQ(FirstReceived(owner_, WM_LBUTTONDOWN), nullptr);
}

TEST_F(MessageBoxTest, TimersAndPaintingFlowWhileTheBoxIsUp) {
  int ticks = 0;
  // Timer 5 fires every 10 ms at the owner, and only the box's own loop can deliver it.
  SetTimer(owner_, 5, 10, nullptr);
  // Any handler left in place is dropped before the test installs its own.
  kwtesting::SetIdleHandler(nullptr);
  Received().clear();
  bool invalidated = false;
  bool answered = false;
  // On its first call the handler invalidates the owner so that WM_PAINT must flow. It then
  // declines, letting the loop wait, until three WM_TIMER messages to the owner are recorded, and
  // then presses Enter once. ticks is recounted from Received on every call.
  kwtesting::SetIdleHandler([&] {
    HWND box = kwtesting::FrontDialog();
    // Before the box exists there is nothing to act on.
    if (box == nullptr) return false;
    ticks = 0;
    for (const ReceivedMessage& received : Received())
      if (received.window == owner_ && received.message == WM_TIMER) ticks++;
    if (!invalidated) {
      InvalidateRect(owner_, nullptr, TRUE);
      invalidated = true;
      return true;
    }
    if (ticks < 3 || answered) return false;  // wait for the timer
    kwtesting::PressKey(VK_RETURN);
    answered = true;
    return true;
  });
  EXPECT_EQ(MessageBoxA(owner_, "Wait", "Timers", MB_OK), IDOK);
  KillTimer(owner_, 5);
  EXPECT_GE(ticks, 3);
  EXPECT_NE(FirstReceived(owner_, WM_PAINT), nullptr);
}

// MB_TASKMODAL with no owner disables every top-level window of the thread, here owner_ and other,
// but not the box itself.
TEST_F(MessageBoxTest, TaskModalBoxesWithoutOwnerHoldEveryWindowOfTheThread) {
  HWND other = CreateAt(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 300, 300, 200, 100);
  Script({Check([&](HWND box) {
            EXPECT_FALSE(IsWindowEnabled(owner_));
            EXPECT_FALSE(IsWindowEnabled(other));
            EXPECT_TRUE(IsWindowEnabled(box));
          }),
          Press(VK_RETURN)});
  EXPECT_EQ(MessageBoxA(nullptr, "Task", "Modal", MB_OK | MB_TASKMODAL), IDOK);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_TRUE(IsWindowEnabled(other));
  // An application-modal box without an owner holds nothing.
  Script({Check([&](HWND) { EXPECT_TRUE(IsWindowEnabled(owner_)); }), Press(VK_RETURN)});
  EXPECT_EQ(MessageBoxA(nullptr, "Free", "Modal", MB_OK), IDOK);
}

TEST_F(MessageBoxTest, LongTextWrapsAndTheBoxFitsItsText) {
  std::string text;
  // Eighty copies of "word " make 400 characters, too wide for one line, so the label must wrap.
  for (int word = 0; word < 80; word++) text += "word ";
  RECT shortBox = {}, longBox = {};
  Script({Check([&](HWND box) { GetWindowRect(box, &shortBox); }), Press(VK_RETURN)});
  MessageBoxA(owner_, "Short.", "Size", MB_OK);
  Script({Check([&](HWND box) {
            GetWindowRect(box, &longBox);
            HWND label = kwtesting::FindControl(box, text);
            ASSERT_NE(label, nullptr);
            RECT place;
            GetWindowRect(label, &place);
            EXPECT_LE(place.right, longBox.right);
            EXPECT_GT(place.bottom - place.top, 3 * 13) << "several lines";
            // The buttons lie below the text.
            RECT ok;
            GetWindowRect(GetDlgItem(box, IDOK), &ok);
            EXPECT_GT(ok.top, place.bottom);
          }),
          Press(VK_RETURN)});
  MessageBoxA(owner_, text.c_str(), "Size", MB_OK | MB_ICONASTERISK);
  EXPECT_GT(longBox.right - longBox.left, shortBox.right - shortBox.left);
  // The box grows for long text but never beyond three quarters of the screen's width; on a
  // 1920-pixel screen that is 1440.
  EXPECT_LE(longBox.right - longBox.left, GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
  EXPECT_GT(longBox.bottom - longBox.top, shortBox.bottom - shortBox.top);
}

TEST_F(MessageBoxTest, RecordsWhatItShowedAndTheAnswer) {
  kwtesting::ClearMessageBoxes();
  Script({Press(VK_ESCAPE)});
  testing::internal::CaptureStderr();
  // With a null caption the box uses "Error". It also writes "caption: text" to stderr.
  EXPECT_EQ(MessageBoxA(owner_, "The text.", nullptr, MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: The text.\n") << "Win32's caption when none is given";
  // ClearMessageBoxes at the start leaves only this box on record, with its caption, text, type
  // and answer.
  auto shown = kwtesting::MessageBoxesShown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Error");
  EXPECT_EQ(shown[0].text, "The text.");
  EXPECT_EQ(shown[0].type, static_cast<unsigned>(MB_OKCANCEL));
  EXPECT_EQ(shown[0].answer, IDCANCEL);
}

TEST_F(MessageBoxTest, PresetAnswersAreTakenWithoutShowingTheBox) {
  kwtesting::ClearMessageBoxes();
  // With a preset answer MessageBoxA returns IDNO without showing the box, so the Check step never
  // runs. The box is still recorded.
  kwtesting::PresetMessageBoxAnswer(IDNO);
  Script({Check([](HWND) { ADD_FAILURE() << "a box showed"; })});
  EXPECT_EQ(MessageBoxA(owner_, "first", "c", MB_YESNO), IDNO);
  ASSERT_EQ(kwtesting::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(kwtesting::MessageBoxesShown()[0].answer, IDNO);
}

TEST_F(MessageBoxTest, WithNothingToAnswerItTheBoxGivesItsDefaultButtonAndSaysSo) {
  // With no idle handler nothing can press a button. The box gives its default at once and reports
  // it on stderr: OK, No (through MB_DEFBUTTON2), and Abort as the first button.
  kwtesting::SetIdleHandler(nullptr);
  const struct {
    UINT type;
    int answer;
    const char* note;
  } cases[] = {{MB_OK, IDOK, "it answers OK"},
               {MB_YESNO | MB_DEFBUTTON2, IDNO, "it answers No"},
               {MB_ABORTRETRYIGNORE, IDABORT, "it answers Abort"}};
  for (const auto& unanswered : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(owner_, "Alone", "Nobody", unanswered.type), unanswered.answer);
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Nobody: Alone\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("no input can reach this message box; " + std::string(unanswered.note)), std::string::npos)
        << errors;
  }
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

// A box shown by another thread over a window of this one: the window tree of a thread is its
// own, so the box has no owner there, is centred over the window and still answers.
TEST_F(MessageBoxTest, ABoxOfAnotherThreadOverThisThreadsWindow) {
  int answer = 0;
  // The box is up in another thread, whose loop has no idle handler to answer it. It falls back to
  // its MB_DEFBUTTON2 button, Cancel, and join waits for that.
  std::thread other([&] { answer = MessageBoxA(owner_, "From a thread", "Thread", MB_OKCANCEL | MB_DEFBUTTON2); });
  other.join();
  EXPECT_EQ(answer, IDCANCEL) << "nothing can answer it there: its default button";
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

// A global, because the timer callback has no context argument through which to hand back its
// answer.
int innerAnswer = 0;

void CALLBACK OpenInnerBox(HWND, UINT, UINT_PTR timer, DWORD) {
  // Killing the timer first makes it fire once. Otherwise it would fire again inside the inner
  // box's loop and open more boxes.
  KillTimer(nullptr, timer);
  // The front dialog is the outer box, which becomes the inner box's owner.
  innerAnswer = MessageBoxA(kwtesting::FrontDialog(), "Inner", "Second", MB_YESNO);
}

TEST_F(MessageBoxTest, ABoxOverABoxReturnsToTheFirst) {
  innerAnswer = 0;
  // The first box's loop runs the timer that opens the second; the script goes on in its loop.
  HWND outer = nullptr;
  // The steps record the outer box, start a 1 ms thread timer that opens the inner box from inside
  // the outer loop, and wait until the front dialog changes. They then check the outer box is
  // disabled, answer the inner box with "n", check the outer box is in front again, and cancel it
  // with Esc.
  Script({Act([&](HWND box) {
            outer = box;
            SetTimer(nullptr, 0, 1, OpenInnerBox);
          }),
          WaitUntil([&](HWND box) { return box != outer; }),
          Check([&](HWND) { EXPECT_FALSE(IsWindowEnabled(outer)); }),
          Type("n"), Check([&](HWND box) { EXPECT_EQ(box, outer); }), Press(VK_ESCAPE)});
  EXPECT_EQ(MessageBoxA(owner_, "Outer", "First", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(innerAnswer, IDNO);
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

}  // namespace
