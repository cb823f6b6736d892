/* Runs as a Windows executable (kwrun app\app.exe ...): sees its own path as the module's,
   its quoted path and its arguments on the command line, and reads a document that lies next
   to it, whatever the current folder. */
#include "image_services.h"

/* Routines taken from kernel32 by name at run time. */
KW_LIBRARY_ROUTINE(uint32_t, GetModuleFileNameA, "kernel32", "GetModuleFileNameA",
                   (void* module, char* path, uint32_t size));
KW_LIBRARY_ROUTINE(char*, GetCommandLineA, "kernel32", "GetCommandLineA", (void));
/* Mode 0 opens for reading. On failure the handle is -1, which the code below tests. */
KW_LIBRARY_ROUTINE(int, OpenFile16, "kernel32", "_lopen", (const char* path, int mode));
KW_LIBRARY_ROUTINE(uint32_t, ReadFile16, "kernel32", "_lread", (int file, void* buffer, uint32_t size));
KW_LIBRARY_ROUTINE(int, CloseFile16, "kernel32", "_lclose", (int file));

KW_PROJECT(KW_LIST(), KW_LIST());

/* Builds a string in place: buffer[0] holds the length, the label is cut at 119 characters and the
   whole at 249, and a NUL follows. For example "arguments:" plus " a b" gives length 14 and
   buffer[0] = 14. */
static void TraceText(const char* label, const char* text, int textLength) {
  char buffer[260];
  int length = 1;
  while (*label && length < 120) buffer[length++] = *label++;
  for (int index = 0; index < textLength && length < 250; index++) buffer[length++] = text[index];
  buffer[0] = (char)(length - 1);
  buffer[length] = 0;
  RuntimeString line = {2, buffer, length + 1, length - 1};
  lineTrace(&line);
}

static int Length(const char* text) {
  int length = 0;
  while (text[length]) length++;
  return length;
}

/* Compares the last characters and folds ASCII lower case to upper, so "\APP\APP.EXE" matches too. */
static int EndsWith(const char* text, int length, const char* end) {
  int endLength = Length(end);
  if (endLength > length) return 0;
  for (int index = 0; index < endLength; index++) {
    char a = text[length - endLength + index], b = end[index];
    if (a >= 'a' && a <= 'z') a = (char)(a - 32);
    if (b >= 'a' && b <= 'z') b = (char)(b - 32);
    if (a != b) return 0;
  }
  return 1;
}

void kw_main(void) {
  RuntimeInit(kw_project);
  char module[512];
  int length = (int)GetModuleFileNameA(0, module, sizeof module);
  int onDriveZ = length > 3 && module[0] == 'Z' && module[1] == ':' && module[2] == '\\';
  TraceText(onDriveZ && EndsWith(module, length, "\\app\\app.exe") ? "module: Z:\\...\\app\\app.exe" : "module: ", "",
            0);

  /* The command line: the module's path in quotes, then the arguments as typed. */
  const char* line = GetCommandLineA();
  int quoted = line[0] == '"';
  /* Checks the characters after the opening quote against the module path, one by one, for the
     path's full length. */
  for (int index = 0; quoted && index < length; index++) quoted = line[1 + index] == module[index];
  quoted = quoted && line[1 + length] == '"';
  TraceText(quoted ? "command line starts with the quoted module path" : "command line: ", quoted ? "" : line,
            quoted ? 0 : Length(line));
  /* The arguments begin after the path and its two quotes. */
  if (quoted) TraceText("arguments:", line + length + 2, Length(line + length + 2));

  /* The document beside the executable. */
  int folder = length;
  while (folder > 0 && module[folder - 1] != '\\') folder--;
  const char* name = "document.txt";
  /* Writes the name over what follows the last backslash, its NUL included, which is why the loop
     runs to <= Length. */
  for (int index = 0; index <= Length(name); index++) module[folder + index] = name[index];
  int file = OpenFile16(module, 0);
  char text[128];
  /* At most 128 bytes are read, and trailing CR and LF are dropped below. */
  int read = file == -1 ? 0 : (int)ReadFile16(file, text, sizeof text);
  if (file != -1) CloseFile16(file);
  while (read > 0 && (text[read - 1] == '\n' || text[read - 1] == '\r')) read--;
  TraceText(file == -1 ? "document: not found" : "document: ", text, read);
  RuntimeRun();
}
