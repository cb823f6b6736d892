/* A window with one push button and nothing timed (no timer, no menu bar), so that its main loop
 * waits for messages with no timeout: a script's waits and clicks must go on all the same, and
 * when the script has ended the application is asked to quit. */
#include "image_services.h"

void* RuntimeCreateWindow(const void* block, void** variable);
void RuntimeShowWindow(void* window);

KW_STRING(window_class_name, "Window");
KW_STRING(push_button_class_name, "PushButton");
KW_STRING(action_event, "Action");
KW_STRING(close_event, "Close");
KW_STRING(pressed, "pressed");
KW_STRING(closed, "window closed");

enum { WindowClass, PushButtonClass, QuietWindowClass, PressButtonClass };
enum { WindowSize = 108, PushButtonSize = 116 };

static int32_t PressButtonAction(void* button) {
  (void)button;
  lineTrace(&pressed);
  return 0;
}

static int32_t QuietWindowClose(void* window) {
  (void)window;
  lineTrace(&closed);
  return 0;
}

KW_CLASS_RECORD(window_class, KW_EXISTING_CLASS(&window_class_name));
KW_CLASS_RECORD(push_button_class, KW_EXISTING_CLASS(&push_button_class_name));
KW_CLASS_RECORD(quiet_window_class, KW_DEFINED_CLASS(WindowSize, 0, WindowClass), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&close_event, QuietWindowClose, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(press_button_class, KW_DEFINED_CLASS(PushButtonSize, 0, PushButtonClass), KW_NO_CONSTRUCTOR, KW_N(0),
                KW_LIST(), KW_PAIRS(), KW_TRIPLES(&action_event, PressButtonAction, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_PROJECT(KW_LIST(window_class, push_button_class, quiet_window_class, press_button_class), KW_LIST());

#define QUIET_WINDOW(I, S)                                                                                            \
  I(7)                                                                                                                \
  I(QuietWindowClass) S("Title") S("Quiet") S("Frame") S("0") S("Left") S("40") S("Top") S("40") S("Width") S("240")  \
      S("Height") S("120") S("CloseBox") S("True") I(1) I(PressButtonClass) I(6) S("Name") S("PressButton") S("Left") \
          S("80") S("Top") S("40") S("Width") S("80") S("Height") S("26") S("Caption") S("Press") I(0)
KW_WINDOW_BLOCK(quiet_window_block, QUIET_WINDOW);

void kw_main(void) {
  RuntimeInit(kw_project);
  void* window = RuntimeCreateWindow(&quiet_window_block, 0);
  RuntimeShowWindow(window);
  RuntimeUnlockObject(window);
  RuntimeRun();
}
