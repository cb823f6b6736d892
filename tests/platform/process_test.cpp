/*
 * Checks parts of the platform's process layer. It checks how an argv array becomes the Win32
 * command line and the text after the program name, how GetEnvironmentVariableA reports a value or
 * the buffer size it needs, and that ExitProcess ends the process with its code.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/process.h"
#include "platform/win32.h"

namespace {

TEST(CommandLineTest, QuotesArgumentsAsWin32SplitsThem) {
  struct Case {
    std::vector<std::string> arguments;
    const char* commandLine;
    const char* afterProgram;
  };
  const Case cases[] = {
      {{"kwrun"}, "kwrun", ""},
      {{"kwrun", "--services"}, "kwrun --services", "--services"},
      {{"/my apps/kwrun", "a b", "c"}, "\"/my apps/kwrun\" \"a b\" c", "\"a b\" c"},
      {{"kwrun", "say \"hi\""}, "kwrun \"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
      {{"kwrun", "dir\\ with\\"}, "kwrun \"dir\\ with\\\\\"", "\"dir\\ with\\\\\""},
      {{"kwrun", ""}, "kwrun \"\"", "\"\""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    for (const std::string& argument : c.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    kwplatform::SetCommandLineFromArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_STREQ(GetCommandLineA(), c.commandLine);
    EXPECT_STREQ(kwplatform::CommandLineArguments(), c.afterProgram);
  }
}

TEST(EnvironmentTest, GetEnvironmentVariableGivesTheValueOrTheSizeItNeeds) {
  setenv("KW_TEST_VARIABLE", "forty", 1);
  char buffer[16] = "untouched";
  // "forty" has 5 chars, and the result counts them without the terminating zero.
  EXPECT_EQ(GetEnvironmentVariableA("KW_TEST_VARIABLE", buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "forty");
  // A 5-byte buffer cannot hold 5 chars plus the zero. The result is 6, the size needed, and the
  // buffer keeps its old contents.
  char small[5] = "xxxx";
  EXPECT_EQ(GetEnvironmentVariableA("KW_TEST_VARIABLE", small, sizeof small), 6u) << "the size with its zero";
  EXPECT_STREQ(small, "xxxx");
  unsetenv("KW_TEST_VARIABLE");
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(GetEnvironmentVariableA("KW_TEST_VARIABLE", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

using ExitProcessDeathTest = ::testing::Test;

TEST_F(ExitProcessDeathTest, EndsAtOnceWithTheGivenCode) {
  // The child writes "buffered" to stderr and then calls ExitProcess(3). The test needs exit code
  // 3 and that text in the child's stderr.
  EXPECT_EXIT(
      {
        fputs("buffered", stderr);
        ExitProcess(3);
      },
      ::testing::ExitedWithCode(3), "buffered");
}

}  // namespace
