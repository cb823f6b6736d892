// StartDocA, StartPage, EndPage, EndDoc and AbortDoc on contexts of the virtual printer, and
// the store of the jobs they make. A page is a white surface of the printable area, created by
// StartPage and drawn on until EndPage files it with its job.
#include "platform/gdi/print_jobs.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/gdi/device_context.h"

namespace kwplatform {

namespace {

struct JobStore {
  std::mutex lock;
  std::vector<std::shared_ptr<PrintJob>> jobs;
  std::deque<std::pair<std::shared_ptr<PrintJob>, size_t>> retained;  // pages with pixels, oldest first
  int lastId = 0;
};

JobStore& Store() {
  static JobStore store;
  return store;
}

// Files a finished page with its job, letting the oldest retained page's pixels go beyond the
// limit, and adds it to the job's PDF.
void FilePage(const std::shared_ptr<PrintJob>& job, std::shared_ptr<Surface> page) {
  if (job->document) job->document->AddPage(*page);
  JobStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  job->pages.push_back(std::move(page));
  store.retained.emplace_back(job, job->pages.size() - 1);
  while (store.retained.size() > RetainedPageLimit) {
    auto& [oldJob, index] = store.retained.front();
    oldJob->pages[index].reset();
    store.retained.pop_front();
  }
}

// The printer context of dc, or null for any other context.
std::shared_ptr<DeviceContext> PrinterDC(HDC dc) {
  std::shared_ptr<DeviceContext> context = FindDeviceContext(dc);
  return context && context->kind == DeviceContextKind::Printer && context->printer ? context : nullptr;
}

// Ends the page in progress, if any, and files it.
void EndPageOf(DeviceContext& context) {
  std::shared_ptr<Surface> page = std::move(context.surface);
  context.surface = nullptr;
  context.ClipChanged();
  if (page && context.printer->job) FilePage(context.printer->job, std::move(page));
}

}  // namespace

void AbortPrintJob(PrintJob& job) {
  std::shared_ptr<PrintedDocument> document;
  {
    std::lock_guard<std::mutex> guard(Store().lock);
    if (!job.complete) job.aborted = true;
    document = std::move(job.document);
  }
  if (document) document->Abandon();
}

std::vector<std::shared_ptr<const PrintJob>> PrintJobSnapshot() {
  JobStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  return {store.jobs.begin(), store.jobs.end()};
}

void ForgetPrintJobs() {
  JobStore& store = Store();
  std::lock_guard<std::mutex> guard(store.lock);
  store.jobs.clear();
  store.retained.clear();
}

}  // namespace kwplatform

using namespace kwplatform;

extern "C" {

// The job identifier (above 0), or SP_ERROR for a context that is not a printer's or that has
// a document open already.
int WINAPI StartDocA(HDC dc, const DOCINFOA* document) {
  std::shared_ptr<DeviceContext> context = PrinterDC(dc);
  if (!context || context->printer->job) return SP_ERROR;
  auto job = std::make_shared<PrintJob>();
  if (document && document->lpszDocName) job->documentName = document->lpszDocName;
  if (document && document->lpszOutput) job->output = document->lpszOutput;
  job->geometry = context->printer->geometry;
  JobStore& store = Store();
  {
    std::lock_guard<std::mutex> guard(store.lock);
    job->id = ++store.lastId;
    store.jobs.push_back(job);
  }
  job->document = std::make_shared<PrintedDocument>(job->documentName, job->id, job->geometry);
  context->printer->job = job;
  return job->id;
}

int WINAPI StartPage(HDC dc) {
  std::shared_ptr<DeviceContext> context = PrinterDC(dc);
  if (!context || !context->printer->job || context->surface) return SP_ERROR;
  const PrinterGeometry& geometry = context->printer->geometry;
  context->surface = Surface::Make(geometry.PrintableWidth(), geometry.PrintableHeight(), 0x00FFFFFF);
  context->origin = {0, 0};
  context->ClipChanged();
  return 1;
}

int WINAPI EndPage(HDC dc) {
  std::shared_ptr<DeviceContext> context = PrinterDC(dc);
  if (!context || !context->printer->job || !context->surface) return SP_ERROR;
  EndPageOf(*context);
  return 1;
}

// Ends the document; a page still open is finished first, so nothing drawn is lost.
int WINAPI EndDoc(HDC dc) {
  std::shared_ptr<DeviceContext> context = PrinterDC(dc);
  if (!context || !context->printer->job) return SP_ERROR;
  EndPageOf(*context);
  std::shared_ptr<PrintJob> job = std::move(context->printer->job);
  context->printer->job = nullptr;
  std::shared_ptr<PrintedDocument> document;
  {
    std::lock_guard<std::mutex> guard(Store().lock);
    job->complete = true;
    document = std::move(job->document);
  }
  if (document) document->Finish();
  return 1;
}

// Abandons the document: the page in progress is dropped and the job marked aborted.
int WINAPI AbortDoc(HDC dc) {
  std::shared_ptr<DeviceContext> context = PrinterDC(dc);
  if (!context || !context->printer->job) return SP_ERROR;
  context->surface = nullptr;
  context->ClipChanged();
  std::shared_ptr<PrintJob> job = std::move(context->printer->job);
  context->printer->job = nullptr;
  AbortPrintJob(*job);
  return 1;
}

}  // extern "C"
