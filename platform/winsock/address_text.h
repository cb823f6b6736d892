// IPv4 addresses as text, as WinSock reads and writes them.
#pragma once

#include <cstdint>
#include <string>

namespace kwplatform {

// The address of dotted text in host byte order, or false. The forms are those of inet_addr:
// "a.b.c.d", "a.b.c" (c fills 16 bits), "a.b" (b fills 24 bits) and "a" (32 bits); each part is
// decimal, octal with a leading 0, or hexadecimal after "0x"; the text ends at its end or at
// white space.
bool ParseDottedAddress(const char* text, uint32_t* address);

// "a.b.c.d" of an address in host byte order.
std::string DottedAddress(uint32_t address);

}  // namespace kwplatform
