// Which names open a communication port, and which host device stands behind each port.
#pragma once

#include <string>

namespace kwplatform {

// The port number n of "COMn" (1 to 255, any letter case, optionally behind "\\.\" and before a
// trailing ":"); 0 for any other name.
int CommPortNumber(const char* name);

// The host device of port n: the entry "COMn=path" of the mapping (entries separated by ";",
// as in the layer's environment variable KW_SERIAL_PORTS), else the host's serial line
// /dev/ttyS(n-1).
std::string CommPortHostDevice(int number, const char* mapping);

// The mapping the layer uses: KW_SERIAL_PORTS, read at each open so that it can change.
const char* CommPortMapping();

}  // namespace kwplatform
