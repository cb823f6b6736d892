/* An embedded plug-in list whose node names a file outside the system directory: the start
 * stops with a message and nothing is written. */
#include "image_services.h"

static const struct {
  const void* next;
  uint32_t byteCount;
  uint32_t unused;
  unsigned char nameLength;
  char name[11];
  char library[4];
} node = {0, 4 + 1 + 11 + 4, 0, 11, "..\\evil.dll", "MZ\0\0"};

KW_PROJECT(KW_LIST(), KW_LIST());

void kw_main(void) {
  Win32InstallPlugins(&node);
  RuntimeInit(kw_project);
  RuntimeRun();
}
