// What the X11 display reads of other programs' bytes, and what it makes of the layer's own for
// them, apart from the X connection that carries them: dropped file lists, selection text and
// pictures in, the clipboard's pictures out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kwplatform {

// The host paths of a text/uri-list: one address a line, "#" lines are comments; file addresses
// (with an empty or "localhost" host) are percent-decoded, others are skipped.
std::vector<std::string> FilesOfUriList(const std::string& list);

// Text another program offers, as CF_TEXT: UTF-8, or Latin-1 for STRING, in the ANSI code page
// with CR LF line ends and a terminating zero.
std::vector<unsigned char> ClipboardTextFromSelection(const std::vector<unsigned char>& data, bool latin1);
// A picture another program offers as a PNG or a BMP file, as a packed DIB; empty when the bytes
// are not one, and for a PNG whose chunks claim more bytes than it holds or whose picture is more
// than 16384 pixels a side or 64 million pixels.
std::vector<unsigned char> ClipboardDibFromSelection(const std::vector<unsigned char>& data, bool png);

// A packed DIB (CF_DIB) as 0x00RRGGBB pixels, top row first; false when GDI cannot draw it or
// the block lacks some of the rows its header describes.
bool DibPixels(const std::vector<unsigned char>& dib, int* width, int* height, std::vector<uint32_t>* pixels);
// A BMP file: the 14-byte file header, then the packed DIB; empty when the block is shorter than
// a header.
std::vector<unsigned char> BmpOf(const std::vector<unsigned char>& dib);

}  // namespace kwplatform
