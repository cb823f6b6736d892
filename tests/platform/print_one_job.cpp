// A print job of the virtual printer, for the CUPS test: one page with a black box, under the
// document name given, ended with EndDoc so that it is delivered (KW_PRINTER, KW_PRINT_FOLDER).
#include <cstdio>

#include "platform/win32.h"

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "CUPS test";
  HDC dc = CreateDCA("winspool", "KW Virtual Printer", "FILE:", nullptr);
  DOCINFOA document = {sizeof(DOCINFOA), name, nullptr, nullptr, 0};
  if (dc == nullptr || StartDocA(dc, &document) <= 0 || StartPage(dc) <= 0) return 1;
  RECT box = {150, 150, 450, 300};
  FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EndPage(dc);
  int ended = EndDoc(dc);
  DeleteDC(dc);
  return ended > 0 ? 0 : 1;
}
