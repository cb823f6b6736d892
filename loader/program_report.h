// kwrun --info: what a program file carries, without running any of it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

// The names an image's code fixup stream links, with the number of call sites of each.
struct ImageCallNames {
  struct Name {
    std::string text;  // as in the stream: services bare, "!X..." library routines, "!..." plug-in members
    uint32_t sites;
  };
  std::vector<Name> names;
  uint32_t dataReferences = 0;
  std::string problem;  // a damaged stream or chain, else empty
};

ImageCallNames ReadImageCallNames(std::span<const uint8_t> code, std::span<const uint8_t> codeFixups);

struct FoundPlugin {
  std::string fileName;
  uint32_t size;
};

// The plug-in libraries an image's data block carries. The list's head is known only to the
// application's entry routine, so the block is searched for nodes whose bytes are a whole node
// around a PE DLL: a name of printable characters and a library that reads as a DLL.
std::vector<FoundPlugin> FindEmbeddedPlugins(std::span<const uint8_t> data);

// Writes the report for the program (a host path) to out. Returns the exit status: 0, or the
// load failure status after a one-line message on standard error when the program carries no
// application.
int WriteProgramReport(const std::string& program, FILE* out);
