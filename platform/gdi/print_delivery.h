// What becomes of a finished print job: one PDF document (a page per printed page, at the
// printer's resolution, titled with the job's document name) in the print folder, as
// "<document name>-<job>.pdf", and from there, when KW_PRINTER names a CUPS printer and `lp`
// is on the PATH, to that printer. The engine says on standard error where each went.
//
// The print folder is KW_PRINT_FOLDER, else the user's documents folder ($XDG_DOCUMENTS_DIR, or
// XDG_DOCUMENTS_DIR in the user-dirs.dirs file of the configuration folder), else ~/Documents;
// it is made when missing.
#pragma once

#include <memory>
#include <string>

#include "platform/display/surface.h"
#include "platform/gdi/pdf_document.h"
#include "platform/gdi/virtual_printer.h"

namespace kwplatform {

std::string PrintFolder();

// A host file name made from a document name in the ANSI code page: UTF-8, without the
// characters file systems refuse or treat specially (/ \ : * ? " < > | and control bytes), no
// leading dots or blanks, at most 100 bytes; "Document" when nothing is left.
std::string SafeDocumentFileName(const std::string& documentName);

// The PDF of one job, written page by page to a hidden part file that takes its name only
// when the job ends, so nobody sees half a document, and never the name of one already there.
class PrintedDocument {
 public:
  PrintedDocument(std::string documentName, int jobId, const PrinterGeometry& geometry);
  ~PrintedDocument();

  void AddPage(const Surface& page);
  // Finishes the file and delivers it (to the printer when one is named); reports on standard
  // error.
  void Finish();
  // Removes what was written: the job was abandoned.
  void Abandon();

 private:
  std::string documentName_;
  int jobId_;
  PdfPagePlacement placement_;
  std::string stem_;      // the folder and "<document name>-<job>"
  std::string partPath_;  // written while the job runs
  std::string finalPath_;
  PdfDocument pdf_;
  bool open_ = false;
};

}  // namespace kwplatform
