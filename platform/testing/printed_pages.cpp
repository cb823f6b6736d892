// The test interface's view of the virtual printer's jobs and pages.
#include "platform/display/surface_png.h"
#include "platform/gdi/print_jobs.h"
#include "platform/testing/testing.h"

namespace kwtesting {

namespace {

// The page's surface while it keeps its pixels, or null.
std::shared_ptr<kwplatform::Surface> Page(int jobId, int page) {
  // The job is found by id; an unknown id or a page outside 0 to pages-1 gives null, and a page
  // that no longer keeps its pixels is null as well.
  for (const auto& job : kwplatform::PrintJobSnapshot())
    if (job->id == jobId) return page >= 0 && page < static_cast<int>(job->pages.size()) ? job->pages[page] : nullptr;
  return nullptr;
}

}  // namespace

// One record per job in the snapshot's order; the page size is the printable area of the job's
// geometry.
std::vector<PrintJobRecord> PrintJobs() {
  std::vector<PrintJobRecord> records;
  for (const auto& job : kwplatform::PrintJobSnapshot())
    records.push_back({job->id, job->documentName, static_cast<int>(job->pages.size()), job->complete, job->aborted,
                       job->geometry.PrintableWidth(), job->geometry.PrintableHeight()});
  return records;
}

// The mask clears the top byte, leaving 0x00RRGGBB; coordinates outside the page, a missing page
// or a null pixel give false.
bool ReadPrintedPixel(int jobId, int page, int x, int y, uint32_t* pixel) {
  std::shared_ptr<kwplatform::Surface> surface = Page(jobId, page);
  if (!surface || pixel == nullptr || x < 0 || y < 0 || x >= surface->width || y >= surface->height) return false;
  *pixel = surface->Row(y)[x] & 0x00FFFFFF;
  return true;
}

// The whole page; false when the page has no pixels or the PNG cannot be written.
bool SavePrintedPagePng(int jobId, int page, const std::string& path) {
  std::shared_ptr<kwplatform::Surface> surface = Page(jobId, page);
  return surface && kwplatform::WriteSurfacePng(*surface, RECT{0, 0, surface->width, surface->height}, path);
}

// Forgets every job the layer keeps.
void ClearPrintJobs() { kwplatform::ForgetPrintJobs(); }

}  // namespace kwtesting
