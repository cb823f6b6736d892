// The plug-ins an application image carries: a list in its data block, each node {next node;
// byte count of the rest; 4 unused bytes; file name length n; n bytes of file name; the library}.
// Start-up writes each library to the system directory (else the Windows directory) under its
// name and loads it from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image_reader.h"
#include "core/runtime_layout.h"

struct EmbeddedPlugin {
  std::string fileName;
  const uint8_t* bytes;
  uint32_t size;
};

// Reads the list at listAddress (0 for none). False with the problem when a node lies outside
// the data block, is shorter than its name, names no plain file, or the list does not end.
bool ReadEmbeddedPlugins(const ImageMemory& image, uint32_t listAddress, std::vector<EmbeddedPlugin>* plugins,
                         std::string* problem);

// Writes one library into the system directory, or into the Windows directory when it can't be
// created there; an existing file is overwritten. Returns the path to load it from, which is
// the Windows directory's when neither could be written.
std::string WriteEmbeddedPlugin(const EmbeddedPlugin& plugin);

// Writes and loads every plug-in of the list, in order. False with the message for the user
// (one reference) when the list is damaged; nothing is written then.
bool InstallEmbeddedPlugins(const ImageMemory& image, uint32_t listAddress, RuntimeString** message);
