/*
 * Turns kwlink's argument list into a Request, then reads every plug-in, object and resource file,
 * links the objects and writes one of the two output forms. Parse only checks the shape of the
 * command line and touches no file. Run does all reading, and writing comes last, after every
 * input has been read and linked. RunKwlink catches any std::exception from either step and
 * reports it on errors with exit code 1.
 */
#include "tools/kwlink/command_line.h"

#include <filesystem>

#include "tools/kwlink/elf_object.h"
#include "tools/kwlink/files.h"
#include "tools/kwlink/image_link.h"
#include "tools/kwlink/link_error.h"
#include "tools/kwlink/output_forms.h"

namespace kwlink {
namespace {

constexpr const char* Usage =
    "usage: kwlink [--entry SYMBOL] [--project SYMBOL] [--resource FILE]... [--plugin FILE]...\n"
    "              (--engine ENGINE --output FILE | --development DIRECTORY) OBJECT...\n"
    "  --entry SYMBOL        the entry routine (default kw_main)\n"
    "  --project SYMBOL      the project table (default kw_project; none when undefined)\n"
    "  --resource FILE       a project resource, numbered from 1 in the order given\n"
    "  --plugin FILE         a plug-in library the image carries, written out under its file name\n"
    "                        at start-up; the entry routine hands kw_plugins to Win32InstallPlugins\n"
    "  --engine, --output    production form: a copy of ENGINE carrying the application\n"
    "  --development DIR     development form: code1.dat, data1.dat, code2.dat, data2.dat, data3.dat\n";

// What Parse gathers; engine, output and development stay empty strings when not given, which is
// how Parse and Run tell the two forms apart.
struct Request {
  LinkOptions options;
  std::vector<std::string> resources;
  std::vector<std::string> plugins;
  std::string engine;
  std::string output;
  std::string development;
  std::vector<std::string> objects;
};

Request Parse(const std::vector<std::string>& arguments) {
  Request request;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    // Consumes the following argument by advancing i, so the loop skips it: "--entry start a.o"
    // sets entrySymbol to "start" and goes on at "a.o". An option given as the last argument
    // throws rather than reading past the end.
    auto value = [&]() -> const std::string& {
      if (i + 1 == arguments.size()) throw LinkError(argument + " needs a value");
      return arguments[++i];
    };
    if (argument == "--entry")
      request.options.entrySymbol = value();
    else if (argument == "--project")
      request.options.projectSymbol = value();
    else if (argument == "--resource")
      request.resources.push_back(value());
    else if (argument == "--plugin")
      request.plugins.push_back(value());
    else if (argument == "--engine")
      request.engine = value();
    else if (argument == "--output")
      request.output = value();
    else if (argument == "--development")
      request.development = value();
    else if (argument.starts_with("-"))
      throw LinkError("unknown option " + argument);
    else
      request.objects.push_back(argument);
  }
  // Either production option alone selects the production form, so the next check can demand the
  // other.
  const bool production = !request.engine.empty() || !request.output.empty();
  if (production && (request.engine.empty() || request.output.empty()))
    throw LinkError("the production form needs both --engine and --output");
  // The two sides are equal exactly when both forms or neither were given; for example only
  // --development gives false == false, which passes.
  if (production == !request.development.empty()) throw LinkError("give either --engine and --output or --development");
  if (request.objects.empty()) throw LinkError("no objects to link");
  return request;
}

void Run(Request request) {
  // Only the file name is kept, so "libs/x.dll" is written out at start-up as "x.dll".
  for (const std::string& path : request.plugins)
    request.options.plugins.push_back({std::filesystem::path(path).filename().string(), ReadWholeFile(path)});
  std::vector<ElfObject> objects;
  for (const std::string& path : request.objects) objects.push_back(ReadElfObject(path, ReadWholeFile(path)));
  // Objects are linked before any resource is read, so a link error is reported before resource
  // files are opened.
  const ImageBlocks blocks = EncodeImage(LinkObjects(objects, request.options));
  std::vector<std::vector<uint8_t>> resources;
  for (const std::string& path : request.resources) resources.push_back(ReadWholeFile(path));
  const std::vector<uint8_t> resourceBlock = BuildResourceBlock(resources);
  if (request.development.empty())
    WriteProductionForm(request.engine, request.output, resourceBlock, blocks);
  else
    WriteDevelopmentForm(request.development, resourceBlock, blocks);
}

}  // namespace

int RunKwlink(const std::vector<std::string>& arguments, std::ostream& errors) {
  // Help is recognised only as the sole argument; anywhere else "--help" reaches Parse, which
  // rejects it as an unknown option. The usage text goes to the errors stream with exit code 0.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    errors << Usage;
    return 0;
  }
  try {
    Run(Parse(arguments));
    return 0;
  } catch (const std::exception& error) {  // LinkError, and failures such as running out of memory
    errors << "kwlink: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace kwlink
