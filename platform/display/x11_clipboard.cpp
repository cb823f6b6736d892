// The X11 display's clipboard: the layer's clipboard and the desktop's CLIPBOARD selection.
// What the process puts on the clipboard is offered to other programs (text as UTF-8 and
// Latin-1 strings, pictures as PNG and BMP) for as long as the engine runs and nothing else
// takes the selection; when another program holds it, its text and picture come over onto the
// layer's clipboard (CF_TEXT in the ANSI code page, CF_DIB) before the clipboard is read.
#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/display/x11_state.h"
#include "platform/display/x11_text.h"
#include "platform/display/x11_transfers.h"
#include "platform/kernel/time.h"
#include "platform/user/clipboard.h"

#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace kwplatform {

namespace {

X11Display& x = TheX11Display();

// Another program's data is fetched again only when the selection changed hands or a while
// has passed: menus ask whether the clipboard has text at every opening.
::Window fetchedFrom = None;
uint64_t fetchedAt = 0;
constexpr uint64_t FetchReuseMilliseconds = 500;
constexpr int ReplyMilliseconds = 2000;

// Text: line ends become X's line feeds going out and the layer's CR LF coming in.
std::string ToUnixLines(const std::string& text) {
  std::string out;
  for (size_t index = 0; index < text.size(); index++)
    if (!(text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n')) out.push_back(text[index]);
  return out;
}

std::string ToWindowsLines(const std::string& text) {
  std::string out;
  for (size_t index = 0; index < text.size(); index++) {
    if (text[index] == '\n' && (index == 0 || text[index - 1] != '\r')) out.push_back('\r');
    out.push_back(text[index]);
  }
  return out;
}

// Pixels (0xAARRGGBB or 0x00RRGGBB) as a packed 24-bit bottom-up DIB.
std::vector<unsigned char> PackedDib(int width, int height, const uint32_t* pixels) {
  size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  std::vector<unsigned char> dib(sizeof(BITMAPINFOHEADER) + stride * height);
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(stride * height);
  memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < height; y++) {
    unsigned char* row = dib.data() + sizeof header + stride * (height - 1 - y);
    for (int column = 0; column < width; column++) {
      uint32_t pixel = pixels[static_cast<size_t>(y) * width + column];
      row[column * 3] = static_cast<unsigned char>(pixel);
      row[column * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
      row[column * 3 + 2] = static_cast<unsigned char>(pixel >> 16);
    }
  }
  return dib;
}

std::vector<unsigned char> PngOf(int width, int height, const std::vector<uint32_t>& pixels) {
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels.size() * 3);
  for (uint32_t pixel : pixels) {
    rgb.push_back(static_cast<unsigned char>(pixel >> 16));
    rgb.push_back(static_cast<unsigned char>(pixel >> 8));
    rgb.push_back(static_cast<unsigned char>(pixel));
  }
  std::vector<unsigned char> png;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
      },
      &png, width, height, 3, rgb.data(), width * 3);
  return png;
}

std::vector<unsigned char> Find(const ClipboardItems& items, UINT format, bool* found) {
  for (const auto& [held, bytes] : items)
    if (held == format) {
      *found = true;
      return bytes;
    }
  *found = false;
  return {};
}

std::string TextOf(const ClipboardItems& items, bool* found) {
  std::vector<unsigned char> bytes = Find(items, CF_TEXT, found);
  if (bytes.empty()) return std::string();
  return std::string(reinterpret_cast<const char*>(bytes.data()),
                     strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Answers a request for the selection we own: the data in the asked form on the asked
// property, or a refusal (property None).
void Answer(const XSelectionRequestEvent& request) {
  XSelectionEvent reply = {};
  reply.type = SelectionNotify;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  Atom property = request.property != None ? request.property : request.target;
  const X11Atoms& atoms = x.atoms;
  ClipboardItems items = ClipboardContents();
  bool hasText = false;
  bool hasPicture = false;
  std::string text = ToUnixLines(TextOf(items, &hasText));
  std::vector<unsigned char> dib = Find(items, CF_DIB, &hasPicture);
  auto put = [&](Atom type, const void* data, size_t size) {
    // Larger than a request can carry: refused rather than sent in parts.
    if (size > static_cast<size_t>(XExtendedMaxRequestSize(x.display) > 0 ? XExtendedMaxRequestSize(x.display)
                                                                          : XMaxRequestSize(x.display)) *
                       4 -
                   1024)
      return;
    XChangeProperty(x.display, request.requestor, property, type, 8, PropModeReplace,
                    static_cast<const unsigned char*>(data), static_cast<int>(size));
    reply.property = property;
  };
  if (request.target == atoms.targets) {
    std::vector<Atom> targets = {atoms.targets, atoms.timestamp};
    if (hasText)
      for (Atom atom :
           {atoms.utf8String, atoms.textPlainUtf8, static_cast<Atom>(XA_STRING), atoms.text, atoms.textPlain})
        targets.push_back(atom);
    if (hasPicture) {
      targets.push_back(atoms.imagePng);
      targets.push_back(atoms.imageBmp);
    }
    XChangeProperty(x.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets.data()), static_cast<int>(targets.size()));
    reply.property = property;
  } else if (hasText && (request.target == atoms.utf8String || request.target == atoms.textPlainUtf8)) {
    std::string utf8 = AnsiToUtf8(text);
    put(request.target, utf8.data(), utf8.size());
  } else if (hasText &&
             (request.target == XA_STRING || request.target == atoms.text || request.target == atoms.textPlain)) {
    // STRING is Latin-1: through Unicode, characters it lacks become "?".
    std::string utf8 = AnsiToUtf8(text);
    std::string latin1;
    for (size_t index = 0; index < utf8.size();) {
      unsigned char lead = static_cast<unsigned char>(utf8[index]);
      unsigned code = lead;
      size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (length == 2 && index + 1 < utf8.size()) code = ((lead & 0x1F) << 6) | (utf8[index + 1] & 0x3F);
      latin1.push_back(length <= 2 && code <= 0xFF ? static_cast<char>(code) : '?');
      index += length;
    }
    put(XA_STRING, latin1.data(), latin1.size());
  } else if (hasPicture && (request.target == atoms.imagePng || request.target == atoms.imageBmp)) {
    if (request.target == atoms.imageBmp) {
      std::vector<unsigned char> bmp = BmpOf(dib);
      put(atoms.imageBmp, bmp.data(), bmp.size());
    } else {
      int width = 0, height = 0;
      std::vector<uint32_t> pixels;
      if (DibPixels(dib, &width, &height, &pixels)) {
        std::vector<unsigned char> png = PngOf(width, height, pixels);
        put(atoms.imagePng, png.data(), png.size());
      }
    }
  } else if (request.target == atoms.timestamp) {
    long time = static_cast<long>(x.lastEventTime);
    XChangeProperty(x.display, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&time), 1);
    reply.property = property;
  }
  XSendEvent(x.display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(x.display);
}

struct Awaited {
  Atom target;
};

bool IsConversionReply(const XEvent& event, void* context) {
  return event.type == SelectionNotify && event.xselection.requestor == x.helper &&
         event.xselection.target == static_cast<Awaited*>(context)->target;
}

bool IsNewPropertyValue(const XEvent& event, void*) {
  return event.type == PropertyNotify && event.xproperty.window == x.helper &&
         event.xproperty.atom == x.atoms.selectionProperty && event.xproperty.state == PropertyNewValue;
}

// Reads and deletes a property of our helper window, in parts, with the large-data protocol
// (INCR) when the owner uses it.
bool ReadProperty(Atom* type, std::vector<unsigned char>* data) {
  auto readOnce = [&](std::vector<unsigned char>* out, Atom* gotType) {
    int format;
    unsigned long count, remaining;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(x.display, x.helper, x.atoms.selectionProperty, 0, 0x1FFFFFFF, True, AnyPropertyType,
                           gotType, &format, &count, &remaining, &value) != Success)
      return false;
    size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    if (value) out->insert(out->end(), value, value + count * unit);
    if (value) XFree(value);
    return true;
  };
  data->clear();
  if (!readOnce(data, type)) return false;
  if (*type != x.atoms.incr) return true;
  data->clear();
  for (;;) {
    XEvent event;
    if (!X11WaitForEvent(&event, ReplyMilliseconds, IsNewPropertyValue, nullptr)) return false;
    std::vector<unsigned char> part;
    Atom partType;
    if (!readOnce(&part, &partType)) return false;
    if (part.empty()) return true;
    *type = partType;
    data->insert(data->end(), part.begin(), part.end());
  }
}

bool Convert(Atom target, Atom* type, std::vector<unsigned char>* data) {
  XDeleteProperty(x.display, x.helper, x.atoms.selectionProperty);
  XConvertSelection(x.display, x.atoms.clipboard, target, x.atoms.selectionProperty, x.helper, CurrentTime);
  Awaited awaited = {target};
  XEvent reply;
  if (!X11WaitForEvent(&reply, ReplyMilliseconds, IsConversionReply, &awaited)) return false;
  if (reply.xselection.property == None) return false;
  return ReadProperty(type, data);
}

}  // namespace

// Drawn by GDI, so that every depth and compression GDI reads is understood.
bool DibPixels(const std::vector<unsigned char>& dib, int* width, int* height, std::vector<uint32_t>* pixels) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  memcpy(&header, dib.data(), sizeof header);
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biWidth > 16384 || std::abs(header.biHeight) > 16384)
    return false;
  size_t colors = header.biClrUsed != 0 ? header.biClrUsed : header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
  if (header.biCompression == BI_BITFIELDS) colors = 3;
  size_t bitsOffset = header.biSize + colors * 4;
  if (bitsOffset >= dib.size()) return false;
  // StretchDIBits reads every row the header describes: a block that lacks some (another
  // program's, cut short) is not drawn. Compressed rows have no size to check them by.
  if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return false;
  const uint64_t stride = (static_cast<uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
  if (stride * static_cast<uint64_t>(std::abs(header.biHeight)) > dib.size() - bitsOffset) return false;
  *width = header.biWidth;
  *height = std::abs(header.biHeight);
  BITMAPINFO target = {};
  target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  target.bmiHeader.biWidth = *width;
  target.bmiHeader.biHeight = -*height;
  target.bmiHeader.biPlanes = 1;
  target.bmiHeader.biBitCount = 32;
  target.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool drawn = false;
  if (bitmap != nullptr && bits != nullptr) {
    HGDIOBJ previous = SelectObject(dc, bitmap);
    drawn = StretchDIBits(dc, 0, 0, *width, *height, 0, 0, *width, *height, dib.data() + bitsOffset,
                          reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY) != 0;
    const auto* source = static_cast<const uint32_t*>(bits);
    pixels->assign(source, source + static_cast<size_t>(*width) * *height);
    SelectObject(dc, previous);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(dc);
  return drawn;
}

std::vector<unsigned char> BmpOf(const std::vector<unsigned char>& dib) {
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return {};
  BITMAPINFOHEADER header;
  memcpy(&header, dib.data(), sizeof header);
  size_t colors = header.biClrUsed != 0 ? header.biClrUsed : header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
  if (header.biCompression == BI_BITFIELDS) colors = 3;
  uint32_t fileSize = static_cast<uint32_t>(14 + dib.size());
  uint32_t bitsOffset = static_cast<uint32_t>(14 + header.biSize + colors * 4);
  std::vector<unsigned char> file = {'B', 'M'};
  for (uint32_t value : {fileSize, 0u, bitsOffset})
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<unsigned char>(value >> shift));
  // The zero word between the size and the offset is the header's two 16-bit reserved words.
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

std::vector<unsigned char> ClipboardTextFromSelection(const std::vector<unsigned char>& data, bool latin1) {
  std::string text(data.begin(), data.end());
  if (latin1) {
    std::string utf8;
    for (unsigned char character : text) {
      if (character < 0x80) {
        utf8.push_back(static_cast<char>(character));
      } else {
        utf8.push_back(static_cast<char>(0xC0 | (character >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (character & 0x3F)));
      }
    }
    text = utf8;
  }
  std::string ansi = ToWindowsLines(Utf8ToAnsi(text));
  std::vector<unsigned char> bytes(ansi.begin(), ansi.end());
  bytes.push_back(0);
  return bytes;
}

namespace {

// The largest picture another program's PNG may bring: as GDI draws it, and 64 million pixels.
constexpr uint32_t MaximumPngSide = 16384;
constexpr uint64_t MaximumPngPixels = uint64_t{1} << 26;

uint32_t Big32(const std::vector<unsigned char>& data, size_t at) {
  return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 | data[at + 3];
}

// The PNG for the decoder, when its chunks lie within its bytes and its header names a picture
// of a size taken here: the decoder sizes its buffers by what chunks and header claim, so a few
// bytes claiming more would have it ask for gigabytes. Empty IDAT chunks are left out (they hold
// no data; the decoder would copy nothing from a null buffer). False for any other bytes.
bool PngForDecoder(const std::vector<unsigned char>& data, std::vector<unsigned char>* png) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data.size() < 8 || memcmp(data.data(), signature, 8) != 0) return false;
  png->assign(data.begin(), data.begin() + 8);
  bool header = false;
  for (size_t at = 8; at + 12 <= data.size();) {
    const uint32_t length = Big32(data, at);
    if (length > data.size() - at - 12) return false;
    const char* type = reinterpret_cast<const char*>(data.data() + at + 4);
    if (!header) {
      if (memcmp(type, "IHDR", 4) != 0 || length < 13) return false;
      const uint32_t width = Big32(data, at + 8), height = Big32(data, at + 12);
      if (width == 0 || height == 0 || width > MaximumPngSide || height > MaximumPngSide ||
          uint64_t{width} * height > MaximumPngPixels)
        return false;
      header = true;
    }
    const size_t next = at + 12 + size_t{length};
    if (length != 0 || memcmp(type, "IDAT", 4) != 0) png->insert(png->end(), data.begin() + at, data.begin() + next);
    if (memcmp(type, "IEND", 4) == 0) break;
    at = next;
  }
  return header;
}

}  // namespace

std::vector<unsigned char> ClipboardDibFromSelection(const std::vector<unsigned char>& data, bool png) {
  if (!png) {
    if (data.size() <= 14 + sizeof(BITMAPINFOHEADER) || data[0] != 'B' || data[1] != 'M') return {};
    return std::vector<unsigned char>(data.begin() + 14, data.end());
  }
  std::vector<unsigned char> checked;
  if (!PngForDecoder(data, &checked)) return {};
  int width = 0, height = 0, channels = 0;
  unsigned char* rgba =
      stbi_load_from_memory(checked.data(), static_cast<int>(checked.size()), &width, &height, &channels, 4);
  if (rgba == nullptr) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (size_t index = 0; index < pixels.size(); index++)
    pixels[index] = (uint32_t{rgba[index * 4]} << 16) | (uint32_t{rgba[index * 4 + 1]} << 8) | rgba[index * 4 + 2];
  stbi_image_free(rgba);
  return PackedDib(width, height, pixels.data());
}

namespace {

bool IsTimeStamp(const XEvent& event, void*) {
  return event.type == PropertyNotify && event.xproperty.window == x.helper &&
         event.xproperty.atom == x.atoms.timestamp;
}

// The server's time now: a property change of ours comes back stamped with it. Taking the
// selection at an older time (the last input event's) would be refused when another program
// took it since.
Time ServerTime() {
  unsigned char nothing = 0;
  XChangeProperty(x.display, x.helper, x.atoms.timestamp, XA_INTEGER, 8, PropModeAppend, &nothing, 0);
  XEvent event;
  return X11WaitForEvent(&event, ReplyMilliseconds, IsTimeStamp, nullptr) ? event.xproperty.time : CurrentTime;
}

}  // namespace

void X11ClipboardChanged() {
  XSetSelectionOwner(x.display, x.atoms.clipboard, x.helper, ServerTime());
  fetchedFrom = None;
  XFlush(x.display);
}

bool X11FetchClipboard() {
  if (std::this_thread::get_id() != x.owner) return false;
  ::Window owner = XGetSelectionOwner(x.display, x.atoms.clipboard);
  // Ours, or nobody's: the layer's clipboard stands.
  if (owner == None || owner == x.helper) return false;
  uint64_t now = MonotonicMilliseconds();
  if (owner == fetchedFrom && now - fetchedAt < FetchReuseMilliseconds) return false;
  fetchedFrom = owner;
  fetchedAt = now;
  Atom type;
  std::vector<unsigned char> data;
  if (!Convert(x.atoms.targets, &type, &data)) return false;
  std::vector<Atom> offered(data.size() / sizeof(long));
  for (size_t index = 0; index < offered.size(); index++) {
    long value;
    memcpy(&value, data.data() + index * sizeof(long), sizeof value);
    offered[index] = static_cast<Atom>(value);
  }
  auto offers = [&](Atom target) { return std::find(offered.begin(), offered.end(), target) != offered.end(); };
  ClipboardItems items;
  for (Atom target : {x.atoms.utf8String, x.atoms.textPlainUtf8, static_cast<Atom>(XA_STRING)}) {
    if (!offers(target) || !Convert(target, &type, &data)) continue;
    items.emplace_back(CF_TEXT, ClipboardTextFromSelection(data, target == XA_STRING));
    break;
  }
  for (Atom target : {x.atoms.imagePng, x.atoms.imageBmp}) {
    if (!offers(target) || !Convert(target, &type, &data)) continue;
    std::vector<unsigned char> dib = ClipboardDibFromSelection(data, target == x.atoms.imagePng);
    if (!dib.empty()) items.emplace_back(CF_DIB, std::move(dib));
    break;
  }
  if (items.empty()) return false;
  return ReplaceClipboardContents(items);
}

bool X11HandleSelectionEvent(const XEvent& event) {
  if (event.type == SelectionRequest && event.xselectionrequest.owner == x.helper) {
    Answer(event.xselectionrequest);
    return true;
  }
  // Another program took the selection: its data is fetched when the clipboard is next read.
  if (event.type == SelectionClear && event.xselectionclear.window == x.helper) {
    fetchedFrom = None;
    return true;
  }
  return false;
}

}  // namespace kwplatform
