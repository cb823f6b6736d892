// Resources of the engine's module. When the engine runs as itself, its one resource is the
// locator record "PICKLE"/101, kept in the executable where the image tool patches it. When it
// runs a program (kwrun PROGRAM), the module's resources are that program's: every resource of
// a Windows executable, or the locator record of another engine file.
#include <strings.h>

#include <map>

#include "platform/kernel/embedded_resource.h"
#include "platform/kernel/module.h"
#include "platform/kernel/pe_resources.h"
#include "platform/kernel/program_module.h"
#include "platform/win32.h"

namespace {

constexpr WORD LocatorResourceId = 101;

// Writable data, so that no compiler folds the unpatched bytes into the code that reads them.
__attribute__((used)) kwplatform::EmbeddedResourceRecord locatorRecord = {
    {'K', 'W', 'R', 'E', 'S', ':', 'P', 'I', 'C', 'K', 'L', 'E', '/', '1', '0', '1'},
    {'P', 'I', 'C', 'K', 0, 0, 0, 0}};

static_assert(sizeof(kwplatform::LocatorResourceMarker) == sizeof(locatorRecord.marker));

// A resource found in the program: where its bytes are. Kept for the process's life, one per
// resource, so that a handle stays valid as Win32's do.
struct FoundResource {
  const uint8_t* data;
  DWORD size;
};

std::map<const uint8_t*, FoundResource>& FoundResources() {
  static std::map<const uint8_t*, FoundResource> found;
  return found;
}

bool IsEngineModule(HMODULE module) { return module == nullptr || module == kwplatform::EngineModuleHandle(); }

bool IsLocator(LPCSTR name, LPCSTR type) {
  return !IS_INTRESOURCE(type) && IS_INTRESOURCE(name) && strcasecmp(type, "PICKLE") == 0 &&
         reinterpret_cast<ULONG_PTR>(name) == LocatorResourceId;
}

kwplatform::PeResourceKey KeyOf(LPCSTR key) {
  if (IS_INTRESOURCE(key))
    return kwplatform::PeResourceKey::Id(static_cast<uint16_t>(reinterpret_cast<ULONG_PTR>(key)));
  // "#123" names the integer id, as in Win32.
  if (key[0] == '#') return kwplatform::PeResourceKey::Id(static_cast<uint16_t>(strtoul(key + 1, nullptr, 10)));
  return kwplatform::PeResourceKey::Name(key);
}

HRSRC Remember(const uint8_t* data, DWORD size) {
  auto [entry, added] = FoundResources().try_emplace(data, FoundResource{data, size});
  return reinterpret_cast<HRSRC>(&entry->second);
}

HRSRC FindProgramResource(const kwplatform::ProgramModule& program, LPCSTR name, LPCSTR type) {
  using kwplatform::ProgramFileKind;
  if (program.file.kind == ProgramFileKind::Engine) {
    if (!IsLocator(name, type)) return nullptr;
    return Remember(program.bytes.data() + program.file.locatorOffset, kwplatform::LocatorSize);
  }
  kwplatform::PeResource resource;
  if (kwplatform::FindPeResource(program.bytes, program.file.pe, KeyOf(type), KeyOf(name), resource) !=
      kwplatform::PeResourceLookup::Found)
    return nullptr;
  return Remember(program.bytes.data() + resource.fileOffset, resource.size);
}

const FoundResource* ResourceOf(HMODULE module, HRSRC handle) {
  if (!IsEngineModule(module) || handle == nullptr) return nullptr;
  for (auto& [data, resource] : FoundResources())
    if (handle == reinterpret_cast<HRSRC>(&resource)) return &resource;
  return nullptr;
}

}  // namespace

const char (&kwplatform::EngineLocatorMarker())[16] { return locatorRecord.marker; }

extern "C" {

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (!IsEngineModule(hModule) || lpType == nullptr || lpName == nullptr) return nullptr;
  if (const kwplatform::ProgramModule* program = kwplatform::CurrentProgram())
    return FindProgramResource(*program, lpName, lpType);
  if (!IsLocator(lpName, lpType)) return nullptr;
  return Remember(locatorRecord.data, sizeof locatorRecord.data);
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const FoundResource* resource = ResourceOf(hModule, hResInfo);
  return resource ? const_cast<uint8_t*>(resource->data) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const FoundResource* resource = ResourceOf(hModule, hResInfo);
  return resource ? resource->size : 0;
}

}  // extern "C"
