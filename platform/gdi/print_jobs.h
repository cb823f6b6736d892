// The virtual printer's jobs: every document started on a printer context, with the pages it
// printed. The most recent pages keep their pixels for the test interface; every finished job
// becomes a PDF document (platform/gdi/print_delivery.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/surface.h"
#include "platform/gdi/print_delivery.h"
#include "platform/gdi/virtual_printer.h"

namespace kwplatform {

struct PrintJob {
  int id = 0;
  std::string documentName;
  std::string output;  // DOCINFOA's output file name, or empty
  PrinterGeometry geometry;
  // One entry per finished page; null once the page's pixels were let go (older pages).
  std::vector<std::shared_ptr<Surface>> pages;
  bool complete = false;  // EndDoc was called
  bool aborted = false;   // AbortDoc, or the context deleted with the document open
  std::shared_ptr<PrintedDocument> document;  // its PDF while the job runs
};

// The pages whose pixels are kept, across all jobs: the most recent ones.
inline constexpr size_t RetainedPageLimit = 16;

void AbortPrintJob(PrintJob& job);

// Every job since the last clear, oldest first.
std::vector<std::shared_ptr<const PrintJob>> PrintJobSnapshot();
void ForgetPrintJobs();

}  // namespace kwplatform
