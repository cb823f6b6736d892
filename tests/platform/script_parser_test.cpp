// The script reader: every step kind with its operands, and the mistakes it reports with their
// line (a script is checked whole before anything runs).
#include <gtest/gtest.h>

#include "platform/script/script.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

using kwscript::ParseScript;
using kwscript::Script;
using kwscript::StepKind;
using kwscript::Target;

// Returns a default Step when nothing was parsed, so a failing expectation does not go on to index
// an empty vector.
kwscript::Step OnlyStep(const std::string& line) {
  Script script = ParseScript(line + "\n");
  EXPECT_FALSE(script.Failed()) << line << ": " << script.error;
  EXPECT_EQ(script.steps.size(), 1u) << line;
  return script.steps.empty() ? kwscript::Step{} : script.steps[0];
}

TEST(ScriptParser, ReadsEveryStepKind) {
  const struct {
    const char* line;
    StepKind kind;
    const char* text;
    int64_t number;
  } cases[] = {
      {"wait window \"My Window\"", StepKind::WaitWindow, "My Window", 0},
      {"WAIT window Main", StepKind::WaitWindow, "Main", 0},
      {"wait 250", StepKind::WaitTime, "", 250},
      {"wait idle", StepKind::WaitIdle, "", 0},
      {"timeout 5000", StepKind::Timeout, "", 5000},
      {"type \"say \\\"hi\\\"\\tthere\"", StepKind::Type, "say \"hi\"\tthere", 0},
      {"answer OK", StepKind::Answer, "OK", 0},
      {"answer \"Don't Save\"", StepKind::Answer, "Don't Save", 0},
      {"answer file \"/tmp/a b.kwdb\"", StepKind::AnswerFile, "/tmp/a b.kwdb", 0},
      {"screenshot shots/one.png", StepKind::Screenshot, "shots/one.png", 0},
      {"screenshot screen \"all.png\"", StepKind::ScreenshotScreen, "all.png", 0},
  };
  // Keywords are case-insensitive ("WAIT"), and quoted strings take the \" and \t escapes, which
  // show up unescaped in step.text.
  for (const auto& item : cases) {
    kwscript::Step step = OnlyStep(item.line);
    EXPECT_EQ(step.kind, item.kind) << item.line;
    EXPECT_EQ(step.text, item.text) << item.line;
    EXPECT_EQ(step.number, item.number) << item.line;
    // The source keeps the line exactly as written, with its keyword case and its quotes.
    EXPECT_EQ(step.source, item.line);
  }
}

// A bare word is a text target, and a word followed by a number is a class with a 1-based index. A
// quoted string is always text. "at X Y" adds a point, or makes a point target on its own, and
// "window" names the window itself.
TEST(ScriptParser, ReadsTargets) {
  const struct {
    const char* line;
    Target::Kind kind;
    const char* text;
    int index;
    bool hasPoint;
    int x, y;
  } cases[] = {
      {"click Add", Target::Kind::Text, "Add", 0, false, 0, 0},
      {"click \"Save As\"", Target::Kind::Text, "Save As", 0, false, 0, 0},
      {"click \"Edit\" 2", Target::Kind::Text, "Edit", 0, false, 0, 0},  // a quoted text is never a class
      {"click Edit 2", Target::Kind::ClassIndex, "Edit", 2, false, 0, 0},
      {"double-click KW_Pane 1 at 20 30", Target::Kind::ClassIndex, "KW_Pane", 1, true, 20, 30},
      {"click at 120 45", Target::Kind::Point, "", 0, true, 120, 45},
      {"click \"OK\" at 3 4", Target::Kind::Text, "OK", 0, true, 3, 4},
      {"expect text window \"Title\"", Target::Kind::Window, "", 0, false, 0, 0},
  };
  for (const auto& item : cases) {
    Script script = ParseScript(item.line);
    // The quoted "Edit" 2 row is a parse error, so for it only the failure is checked.
    if (std::string(item.line) == "click \"Edit\" 2") {
      EXPECT_TRUE(script.Failed()) << "a number after a quoted text is left over";
      continue;
    }
    ASSERT_FALSE(script.Failed()) << item.line << ": " << script.error;
    const Target& target = script.steps.at(0).target;
    EXPECT_EQ(target.kind, item.kind) << item.line;
    EXPECT_EQ(target.text, item.text) << item.line;
    EXPECT_EQ(target.index, item.index) << item.line;
    EXPECT_EQ(target.hasPoint, item.hasPoint) << item.line;
    EXPECT_EQ(target.x, item.x) << item.line;
    EXPECT_EQ(target.y, item.y) << item.line;
  }
  EXPECT_EQ(OnlyStep("double-click Edit 1").kind, StepKind::DoubleClick);
  // "expect text" takes the target first, then the quoted expected text, which goes into
  // step.text.
  kwscript::Step expect = OnlyStep("expect text Edit 3 \"42\"");
  EXPECT_EQ(expect.kind, StepKind::ExpectText);
  EXPECT_EQ(expect.target.text, "Edit");
  EXPECT_EQ(expect.target.index, 3);
  EXPECT_EQ(expect.text, "42");
}

TEST(ScriptParser, ReadsKeysMenusAndPixels) {
  // Key names and modifiers ignore case and are joined by +; letters come back as upper-case
  // virtual keys, and PageDown is VK_NEXT.
  kwscript::Step keys = OnlyStep("key Enter ctrl+s Shift+Tab Ctrl+Alt+Delete F10 a 7 PageDown");
  ASSERT_EQ(keys.keys.size(), 8u);
  const std::pair<int, unsigned> expected[] = {{VK_RETURN, 0},
                                               {'S', kwtesting::ControlKey},
                                               {VK_TAB, kwtesting::ShiftKey},
                                               {VK_DELETE, kwtesting::ControlKey | kwtesting::AltKey},
                                               {VK_F10, 0},
                                               {'A', 0},
                                               {'7', 0},
                                               {VK_NEXT, 0}};
  for (size_t index = 0; index < 8; index++) {
    EXPECT_EQ(keys.keys[index].virtualKey, expected[index].first) << index;
    EXPECT_EQ(keys.keys[index].modifiers, expected[index].second) << index;
  }
  // The path keeps each word or quoted string in order; the first names the menu.
  kwscript::Step menu = OnlyStep("menu File \"Save As...\" Recent");
  EXPECT_EQ(menu.path, (std::vector<std::string>{"File", "Save As...", "Recent"}));
  // The pixel step keeps X in number and Y in y, and reads the hex colour in either case as
  // 0xRRGGBB.
  kwscript::Step pixel = OnlyStep("expect pixel 10 20 #1A2b3C");
  EXPECT_EQ(pixel.number, 10);
  EXPECT_EQ(pixel.y, 20);
  EXPECT_EQ(pixel.colour, 0x1A2B3Cu);
}

TEST(ScriptParser, SkipsCommentsAndBlankLinesAndCountsLines) {
  Script script = ParseScript("# a tour\r\n\n   \t\nwait idle\r\n  # indented comment\nwait 5");
  ASSERT_FALSE(script.Failed()) << script.error;
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[0].line, 4);
  EXPECT_EQ(script.steps[1].line, 6);
  EXPECT_EQ(script.steps[1].number, 5);
}

// Any mistake fails the whole script and reports its line and a message.
TEST(ScriptParser, ReportsMistakesWithTheirLine) {
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"jump 3", 1, "an unknown step \"jump\""},
      {"wait idle\nwait", 2, "wait takes window TITLE, idle or a number of milliseconds"},
      {"wait window", 1, "missing the window's title"},
      {"type \"open", 1, "a string that is not closed"},
      {"type \"a\\qb\"", 1, "an unknown escape \\q"},
      {"type \"a\"b", 1, "a string must be followed by a blank"},
      {"type a\"b", 1, "a \" inside a word"},
      {"type one two", 1, "unexpected \"two\""},
      {"key", 1, "missing the key"},
      {"key Hyper+A", 1, "an unknown modifier \"Hyper\""},
      {"key F25", 1, "an unknown key \"F25\""},
      {"menu File", 1, "a menu path names the menu and an item"},
      {"click", 1, "missing what to act on"},
      {"click Edit 0", 1, "controls of a class are numbered from 1"},
      {"click at 5", 1, "missing Y"},
      {"click at x 5", 1, "expected X (a number)"},
      {"wait 99999999999", 1, "the milliseconds is too large"},
      {"expect colour 1 2", 1, "expect takes text or pixel"},
      {"expect pixel 1 2 #12345", 1, "a colour is written #RRGGBB"},
      {"expect pixel 1 2 #12345G", 1, "a colour is written #RRGGBB"},
      {"expect text Edit 1", 1, "missing the expected text"},
      {"# fine\nwait idle\nwait idle\nscreenshot", 4, "missing the PNG file's path"},
  };
  for (const auto& item : cases) {
    Script script = ParseScript(item.text);
    ASSERT_TRUE(script.Failed()) << item.text;
    EXPECT_EQ(script.errorLine, item.line) << item.text;
    // A substring match lets the message carry more text around the checked phrase.
    EXPECT_NE(script.error.find(item.message), std::string::npos) << item.text << ": " << script.error;
  }
}

TEST(ScriptParser, RefusesWhatNoScriptHolds) {
  Script longLine = ParseScript("wait idle\ntype \"" + std::string(kwscript::MaximumLineBytes, 'a') + "\"\n");
  EXPECT_EQ(longLine.errorLine, 2);
  EXPECT_NE(longLine.error.find("longer than"), std::string::npos);
  EXPECT_EQ(ParseScript(std::string("wait idle\nwait\0 1\n", 19)).errorLine, 2);
  // Lines of '#' alone would be one comment, so the failure comes from the size, one byte over the
  // limit.
  Script huge = ParseScript(std::string(kwscript::MaximumScriptBytes + 1, '#'));
  EXPECT_TRUE(huge.Failed());
  EXPECT_NE(huge.error.find("larger than"), std::string::npos);
}

}  // namespace
