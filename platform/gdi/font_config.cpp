#include "platform/gdi/font_config.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <map>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define KW_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KW_LEAK_CHECKER 1
#endif
#endif
#if defined(KW_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
#endif

namespace kwplatform::fontconfig {

namespace {

std::mutex lock;

// The configuration, loaded once and kept for the process; null when fontconfig has none on
// this machine. Loading keeps a few blocks that no pointer reaches: the leak checker ignores them.
FcConfig* Configuration() {
  static FcConfig* config = [] {
#if defined(KW_LEAK_CHECKER)
    __lsan::ScopedDisabler keep;
#endif
    return FcInitLoadConfigAndFonts();
  }();
  return config;
}

std::string Text(FcPattern* pattern, const char* property) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, property, 0, &value) == FcResultMatch ? reinterpret_cast<char*>(value) : "";
}

int Integer(FcPattern* pattern, const char* property, int fallback) {
  int value = fallback;
  FcPatternGetInteger(pattern, property, 0, &value);
  return value;
}

// Every font with the properties the layer uses, optionally of one family.
FcFontSet* ListFonts(const char* family) {
  FcPattern* pattern = family ? FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr) : FcPatternCreate();
  FcObjectSet* properties =
      FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_OUTLINE, nullptr);
  FcFontSet* fonts = Configuration() ? FcFontList(Configuration(), pattern, properties) : nullptr;
  FcObjectSetDestroy(properties);
  FcPatternDestroy(pattern);
  return fonts;
}

// The families of a pattern of one family after the configuration's substitutions, in order.
std::vector<std::string> SubstitutedFamilies(const std::string& family) {
  std::vector<std::string> families;
  FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family.c_str(), nullptr);
  FcConfigSubstitute(Configuration(), pattern, FcMatchPattern);
  for (int index = 0;; index++) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, index, &value) != FcResultMatch) break;
    families.push_back(reinterpret_cast<char*>(value));
  }
  FcPatternDestroy(pattern);
  return families;
}

// Where the generic families' preferences begin: the configuration puts them in front of the
// generic family it appends to every name, so the first family of each generic's own list
// marks the place where a name's real substitutes end.
bool StartsGenericFamilies(const std::string& family) {
  static const std::vector<std::string> heads = [] {
    std::vector<std::string> firsts;
    for (const char* generic : {"sans-serif", "serif", "monospace"}) {
      std::vector<std::string> families = SubstitutedFamilies(generic);
      if (!families.empty()) firsts.push_back(families.front());
    }
    return firsts;
  }();
  for (const std::string& head : heads)
    if (strcasecmp(head.c_str(), family.c_str()) == 0) return true;
  return false;
}

}  // namespace

std::string FindFontFile(const std::string& fileName) {
  std::lock_guard<std::mutex> guard(lock);
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> byName;
    if (FcFontSet* fonts = ListFonts(nullptr)) {
      for (int index = 0; index < fonts->nfont; index++) {
        std::string path = Text(fonts->fonts[index], FC_FILE);
        byName.emplace(path.substr(path.rfind('/') + 1), path);
      }
      FcFontSetDestroy(fonts);
    }
    return byName;
  }();
  auto found = files.find(fileName);
  return found == files.end() ? std::string() : found->second;
}

std::vector<FontFile> FamilyFiles(const std::string& family, std::string& familyName) {
  std::lock_guard<std::mutex> guard(lock);
  std::vector<FontFile> files;
  FcFontSet* fonts = ListFonts(family.c_str());
  if (fonts == nullptr) return files;
  for (int index = 0; index < fonts->nfont; index++) {
    FcPattern* font = fonts->fonts[index];
    // A font lists every family name it answers to; the one asked for names the face.
    for (int name = 0;; name++) {
      FcChar8* value = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, name, &value) != FcResultMatch) break;
      if (strcasecmp(reinterpret_cast<char*>(value), family.c_str()) == 0) familyName = reinterpret_cast<char*>(value);
    }
    FcBool outline = FcTrue;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    files.push_back({Text(font, FC_FILE), Integer(font, FC_INDEX, 0),
                     Integer(font, FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_BOLD,
                     Integer(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN,
                     Integer(font, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO, outline != FcFalse});
  }
  FcFontSetDestroy(fonts);
  return files;
}

std::vector<std::string> SubstituteFamilies(const std::string& family) {
  std::lock_guard<std::mutex> guard(lock);
  std::vector<std::string> families;
  if (Configuration() == nullptr) return families;
  for (const std::string& name : SubstitutedFamilies(family)) {
    if (StartsGenericFamilies(name)) break;
    if (strcasecmp(name.c_str(), family.c_str()) != 0) families.push_back(name);
  }
  return families;
}

}  // namespace kwplatform::fontconfig
