/*
 * Writes a PDF in which every page is one deflated RGB image, streaming each page to the file as
 * it is added. Open writes the header and reserves object numbers 1 to 3. Each AddPage writes a
 * page's image, content and page objects, and BeginObject records the byte offset of each in
 * objectOffsets_. Finish fills the reserved numbers with the catalog, page tree and information,
 * then writes the cross-reference table built from those offsets and the trailer, and closes the
 * file. Calls go Open, any number of AddPage, then Finish or Abandon, and once a write error sets
 * failed_, every later write is refused.
 */
#include "platform/gdi/pdf_document.h"

#include <zlib.h>

#include <cinttypes>
#include <ctime>

namespace kwplatform {

namespace {

// Objects 1 to 3 are written last but numbered first; each page adds an image, its content
// stream and the page.
constexpr int CatalogObject = 1;
constexpr int PagesObject = 2;
constexpr int InfoObject = 3;
// Page n, counting from 0, uses objects 4 + 3n to 6 + 3n.
constexpr int FirstPageObject = 4;

// Fixed two decimals keep numbers out of exponent form: 612 becomes "612.00".
std::string Number(double value) {
  char text[32];
  snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string PdfTextString(const std::string& text) {
  std::string out = "(";
  // For example, "a(b" becomes "(a\(b)" and a newline byte becomes \012.
  for (unsigned char byte : text) {
    if (byte == '(' || byte == ')' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte > 0x7E) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out + ")";
}

// Destroying an unfinished document closes its file and leaves the partial file on disk.
PdfDocument::~PdfDocument() { Abandon(); }

bool PdfDocument::Open(const std::string& path) {
  Abandon();
  file_ = fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  offset_ = 0;
  failed_ = false;
  // Slots 0 to 3 exist before any page, so Finish can fill in the reserved objects.
  objectOffsets_.assign(FirstPageObject, 0);
  pageObjects_.clear();
  // The second line's high bytes tell readers the file is binary.
  return Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

void PdfDocument::Abandon() {
  if (file_) fclose(file_);
  file_ = nullptr;
}

bool PdfDocument::WriteBytes(const void* bytes, size_t length) {
  if (file_ == nullptr || failed_) return false;
  // offset_ advances even on a short write. Once failed_ is set nothing more is written, so later
  // offsets are never used.
  if (length > 0 && fwrite(bytes, 1, length, file_) != length) failed_ = true;
  offset_ += length;
  return !failed_;
}

bool PdfDocument::Write(const std::string& text) { return WriteBytes(text.data(), text.size()); }

int PdfDocument::BeginObject(int number) {
  if (static_cast<size_t>(number) >= objectOffsets_.size()) objectOffsets_.resize(static_cast<size_t>(number) + 1, 0);
  // The offset is taken before the "N 0 obj" line because the cross-reference entry must point at
  // that line.
  objectOffsets_[static_cast<size_t>(number)] = offset_;
  Write(std::to_string(number) + " 0 obj\n");
  return number;
}

// The page's pixels as 8-bit RGB rows, deflated a row at a time into memory (a printed page
// is mostly paper and shrinks to a small part of its size), then written with its length.
bool PdfDocument::WriteImageStream(int number, const Surface& page) {
  z_stream stream = {};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  std::vector<unsigned char> compressed;
  std::vector<unsigned char> row(static_cast<size_t>(page.width) * 3);
  unsigned char chunk[16384];
  bool ok = true;
  for (int y = 0; y < page.height && ok; y++) {
    unsigned char* out = row.data();
    for (int x = 0; x < page.width; x++) {
      // Only the low three bytes are used, as red, green and blue.
      uint32_t pixel = page.Read(x, y);
      *out++ = static_cast<unsigned char>(pixel >> 16);
      *out++ = static_cast<unsigned char>(pixel >> 8);
      *out++ = static_cast<unsigned char>(pixel);
    }
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    // Only the last row finishes the stream. AddPage guarantees a positive height, so Z_FINISH is
    // always sent.
    int flush = y + 1 == page.height ? Z_FINISH : Z_NO_FLUSH;
    // Keeps deflating while a chunk comes back full, since more output may be pending, or while
    // the final flush still has input left.
    do {
      stream.next_out = chunk;
      stream.avail_out = sizeof chunk;
      int result = deflate(&stream, flush);
      if (result == Z_STREAM_ERROR) ok = false;
      compressed.insert(compressed.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    } while (ok && (stream.avail_out == 0 || (flush == Z_FINISH && stream.avail_in > 0)));
  }
  deflateEnd(&stream);
  if (!ok) return false;
  // The object is begun only after compression succeeds. A failure therefore leaves no partial
  // object, and the length is known before the header is written.
  BeginObject(number);
  Write("<< /Type /XObject /Subtype /Image /Width " + std::to_string(page.width) + " /Height " +
        std::to_string(page.height) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length " +
        std::to_string(compressed.size()) + " >>\nstream\n");
  WriteBytes(compressed.data(), compressed.size());
  return Write("\nendstream\nendobj\n");
}

bool PdfDocument::AddPage(const Surface& page, const PdfPagePlacement& placement) {
  if (file_ == nullptr || failed_ || page.width <= 0 || page.height <= 0) return false;
  // For example, with two pages already added, the third takes image 10, content 11 and page 12.
  const int image = FirstPageObject + 3 * PageCount();
  const int content = image + 1;
  const int pageObject = image + 2;
  if (!WriteImageStream(image, page)) return false;
  // PDF measures from the paper's bottom left: the image's unit square is scaled and moved.
  double bottom = placement.paperHeight - placement.imageTop - placement.imageHeight;
  // The cm matrix maps the image's unit square to imageWidth by imageHeight points at (imageLeft,
  // bottom). With paper 792 high, imageTop 36 and imageHeight 720, bottom is 36.
  std::string drawing = "q " + Number(placement.imageWidth) + " 0 0 " + Number(placement.imageHeight) + " " +
                        Number(placement.imageLeft) + " " + Number(bottom) + " cm /Im0 Do Q\n";
  BeginObject(content);
  Write("<< /Length " + std::to_string(drawing.size()) + " >>\nstream\n" + drawing + "endstream\nendobj\n");
  BeginObject(pageObject);
  Write("<< /Type /Page /Parent " + std::to_string(PagesObject) + " 0 R /MediaBox [0 0 " +
        Number(placement.paperWidth) + " " + Number(placement.paperHeight) + "] /Resources << /XObject << /Im0 " +
        std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>\nendobj\n");
  // Page object numbers are kept for the page tree that Finish writes.
  pageObjects_.push_back(pageObject);
  return !failed_;
}

bool PdfDocument::Finish(const std::string& title) {
  if (file_ == nullptr) return false;
  // Written after the pages, but into the slots 1 to 3 that Open reserved.
  BeginObject(CatalogObject);
  Write("<< /Type /Catalog /Pages " + std::to_string(PagesObject) + " 0 R >>\nendobj\n");
  BeginObject(PagesObject);
  std::string kids;
  for (int page : pageObjects_) kids += (kids.empty() ? "" : " ") + std::to_string(page) + " 0 R";
  Write("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(PageCount()) + " >>\nendobj\n");
  BeginObject(InfoObject);
  char date[32] = "";
  time_t now = time(nullptr);
  struct tm local;
  // The date is left empty when the local time cannot be obtained.
  if (localtime_r(&now, &local)) strftime(date, sizeof date, "D:%Y%m%d%H%M%S", &local);
  Write("<< /Title " + PdfTextString(title) + " /Producer (kwengine) /CreationDate (" + date + ") >>\nendobj\n");
  // The cross-reference table: every entry exactly 20 bytes.
  uint64_t table = offset_;
  // The table's offset is taken before its first line. The subsection count includes object 0,
  // which is always listed as free.
  Write("xref\n0 " + std::to_string(objectOffsets_.size()) + "\n0000000000 65535 f \n");
  for (size_t number = 1; number < objectOffsets_.size(); number++) {
    char entry[32];
    // Ten digits, a space, five digits, a space, n, a space and the newline make the 20 bytes.
    snprintf(entry, sizeof entry, "%010" PRIu64 " 00000 n \n", objectOffsets_[number]);
    Write(entry);
  }
  Write("trailer\n<< /Size " + std::to_string(objectOffsets_.size()) + " /Root " + std::to_string(CatalogObject) +
        " 0 R /Info " + std::to_string(InfoObject) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
  // Both the flush and the close results count. file_ is cleared either way, so a later Abandon
  // does nothing.
  bool ok = !failed_ && fflush(file_) == 0;
  ok = fclose(file_) == 0 && ok;
  file_ = nullptr;
  return ok;
}

}  // namespace kwplatform
