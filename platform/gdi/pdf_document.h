// A raster PDF document written page by page: each page is one RGB image, compressed with
// zlib's deflate (FlateDecode), placed on a page of the paper's size. Only the objects such a
// document needs are written (catalog, page tree, information, and per page an image, a content
// stream and the page), so no PDF library is needed beside the zlib the engine links already.
// Pages go to the file as they come; nothing but their offsets stays in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/surface.h"

namespace kwplatform {

struct PdfPagePlacement {
  double paperWidth = 612;  // points (1/72 inch)
  double paperHeight = 792;
  double imageLeft = 0;  // where the image goes, from the paper's top left, in points
  double imageTop = 0;
  double imageWidth = 612;
  double imageHeight = 792;
};

class PdfDocument {
 public:
  PdfDocument() = default;
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Starts a document in a new file at path; false when it cannot be made.
  bool Open(const std::string& path);
  // Adds a page showing the whole surface where the placement says; false on a write error.
  bool AddPage(const Surface& page, const PdfPagePlacement& placement);
  // Writes the page tree, the information (title in the ANSI code page's text) and the cross-
  // reference table, and closes the file; false on a write error.
  bool Finish(const std::string& title);
  // Closes the file without finishing it.
  void Abandon();

  int PageCount() const { return static_cast<int>(pageObjects_.size()); }

 private:
  int BeginObject(int number);
  bool Write(const std::string& text);
  bool WriteBytes(const void* bytes, size_t length);
  bool WriteImageStream(int number, const Surface& page);

  FILE* file_ = nullptr;
  uint64_t offset_ = 0;
  bool failed_ = false;
  std::vector<uint64_t> objectOffsets_;  // by object number, 0 for object 0
  std::vector<int> pageObjects_;
};

// A PDF text string: parentheses and backslashes escaped, bytes outside printable ASCII as
// octal escapes (they read as PDFDocEncoding, which matches Windows-1252 for letters).
std::string PdfTextString(const std::string& text);

}  // namespace kwplatform
