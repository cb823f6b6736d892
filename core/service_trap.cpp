#include "core/service_trap.h"

#include <cstdio>

#include "platform/kernel/exit_status.h"
#include "platform/win32.h"

void ServiceUnavailable(const char* name) {
  char text[300];
  snprintf(text, sizeof text, "The service %s is not available in this engine.", name);
  MessageBoxA(nullptr, text, "KW App", MB_OK);
  // The application cannot go on without the service: it is reported as a link failure that
  // came late.
  ExitProcess(kwplatform::ExitLoadFailure);
}
