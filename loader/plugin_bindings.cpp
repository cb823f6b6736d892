/*
 * Resolves the plug-in bindings that an application image leaves pending at load time. Each
 * binding's name is split into a kind letter, an optional class name and a member. The member's
 * entry address is then looked up among class methods and properties, or among global plug-in
 * methods, and LinkCallChain writes that address into the binding's call chain.
 * ResolvePluginBindings consumes the image's pending list from its head and stops at the first
 * binding it cannot resolve, leaving a message for the caller.
 */
#include "loader/plugin_bindings.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/memory_manager.h"
#include "core/runtime_string.h"
#include "loader/application_image.h"
#include "loader/code_fixups.h"
#include "plugins/plugin_registry.h"

namespace {

// A method of a class is named by its name, or by its whole declaration when a plug-in gave it
// several of that name.
bool MethodMatches(const MethodNode* method, const RuntimeString* member) {
  // Both comparisons fold case. A method without a pluginDeclaration can match by its name only.
  return StringEqualsFolded(method->name, member) ||
         (method->pluginDeclaration && StringEqualsFolded(method->pluginDeclaration, member));
}

void* FindMemberEntry(const ClassRecord* classRecord, const PluginBindingName& binding) {
  if (classRecord == nullptr) {
    // A method without a class is a global plug-in method, named by its declaration text.
    if (binding.kind != 'M' && binding.kind != 'W') return nullptr;
    const GlobalPluginMethod* method = FindGlobalPluginMethod(binding.member);
    if (method == nullptr) return nullptr;
    // 'M' takes the record's entry and 'W' its second entry, the same split used for class methods
    // below.
    return binding.kind == 'M' ? method->record->entry : method->record->secondEntry;
  }
  if (binding.kind == 'M' || binding.kind == 'W') {
    for (const MethodNode* method = classRecord->methods; method; method = method->next)
      if (MethodMatches(method, binding.member))
        return binding.kind == 'M' ? method->definition.entry : method->secondEntry;
  } else if (binding.kind == 'G' || binding.kind == 'S') {
    // Properties match by name only. 'G' gives the getter and 'S' the setter, and any other kind
    // letter falls through to null.
    for (const PropertyNode* property = classRecord->properties; property; property = property->next)
      if (StringEqualsFolded(property->name, binding.member))
        return binding.kind == 'G' ? property->getter : property->setter;
  }
  return nullptr;
}

}  // namespace

// Example: "GWidget!Size" gives kind 'G', class "Widget" and member "Size", while "Mopen" gives
// member "open" with no class. An empty name leaves kind 0 and both strings null. Only the first
// '!' separates, so any later one stays in the member. The caller releases both strings.
PluginBindingName SplitPluginBindingName(const RuntimeString* name) {
  PluginBindingName split{0, nullptr, nullptr};
  int32_t length = StringLength(name);
  if (length == 0) return split;
  const char* text = StringCText(name);
  split.kind = text[0];
  const char* rest = text + 1;
  int32_t restLength = length - 1;
  const char* separator = static_cast<const char*>(memchr(rest, '!', static_cast<size_t>(restLength)));
  if (separator == nullptr) {
    split.member = StringFromBytes(rest, restLength);
  } else {
    // A "!" right after the kind letter names no class: what follows it is the member.
    if (separator > rest) split.className = StringFromBytes(rest, static_cast<int32_t>(separator - rest));
    split.member = StringFromBytes(separator + 1, static_cast<int32_t>(rest + restLength - separator - 1));
  }
  return split;
}

bool ResolvePluginBindings(RuntimeString** message) {
  ApplicationImage& image = TheApplicationImage();
  *message = nullptr;
  while (PendingPluginBinding* binding = image.pendingBindings) {
    image.pendingBindings = binding->next;
    PluginBindingName split = SplitPluginBindingName(binding->name);
    // The class registry first, then the classes and controls of plug-ins.
    const ClassRecord* classRecord = split.className ? FindAnyClass(split.className) : nullptr;
    // A named class that no registry knows fails outright instead of falling back to the global
    // methods. Only a name without a class reaches the global lookup.
    void* entry = split.className && classRecord == nullptr ? nullptr : FindMemberEntry(classRecord, split);
    if (entry == nullptr)
      *message = StringJoin({"The application could not be loaded because the plug-in member ",
                             StringCText(binding->name), " could not be found."});
    else if (!LinkCallChain(image, binding->chainHead, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry))))
      *message = StringJoin({"The application could not be loaded because its image is damaged (plug-in binding ",
                             StringCText(binding->name), ")."});
    // The node and its strings are freed before the failure check, so a failing binding is
    // released too. Bindings after it stay on the pending list.
    StringRelease(split.className);
    StringRelease(split.member);
    StringRelease(binding->name);
    SmallFree(binding, sizeof(PendingPluginBinding));
    if (*message) return false;
  }
  return true;
}
