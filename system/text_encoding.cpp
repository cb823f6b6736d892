/*
 * Builds TextEncoding objects, which store a base, variant and format triple, and TextConverter
 * objects, which store the two code pages derived from a source and a destination encoding.
 * RegisterTextEncodingClasses defines both classes, and getTextEncoding and getTextConverter call
 * it before allocating, so the class records exist before NewInstance uses them. A converter is
 * made only when conversion between its pages can proceed. textConverterConvert then returns the
 * input retained when the pages match, or else a new string of the converted bytes.
 * guessJapaneseEncoding turns the result of GuessJapaneseEncoding into an encoding base.
 */
#include "system/text_encoding.h"

#include <string>

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "system/japanese_encodings.h"
#include "system/text_conversion.h"

namespace {

// Both class records are null until RegisterTextEncodingClasses first runs.
ClassRecord* textEncodingClass;
ClassRecord* textConverterClass;

// Reinterprets a runtime object with the layout declared in the header; no class check is made, so
// the caller must pass an instance of the matching class.
TextEncodingObject* AsEncoding(RuntimeObject* object) { return reinterpret_cast<TextEncodingObject*>(object); }
TextConverterObject* AsConverter(RuntimeObject* object) { return reinterpret_cast<TextConverterObject*>(object); }

// The page comes from base and format only, so encodings that differ only in variant map to the
// same page.
int32_t PageOf(const TextEncodingObject* encoding) { return CodePageOfEncoding(encoding->base, encoding->format); }

}  // namespace

void RegisterTextEncodingClasses() {
  // Registration runs at most once; later calls find the class by name and return, which lets each
  // constructor here call it freely.
  if (FindClassByName("TextEncoding")) return;
  textEncodingClass = DefineBuiltInClass("TextEncoding", nullptr, sizeof(TextEncodingObject));
  const TypeDescriptor* integer = IntegerType();
  const PropertyRow properties[] = {
      {"Base", integer, CodeAddress(&textEncodingBaseGetter), nullptr, 0},
      {"Variant", integer, CodeAddress(&textEncodingVariantGetter), nullptr, 0},
      {"Format", integer, CodeAddress(&textEncodingFormatGetter), nullptr, 0},
      {"InternetName", StringType(), CodeAddress(&textEncodingInternetName), nullptr, 0},
  };
  AddProperties(textEncodingClass, properties);
  textConverterClass = DefineBuiltInClass("TextConverter", nullptr, sizeof(TextConverterObject));
  AddMethod(textConverterClass, "Convert", CodeAddress(&textConverterConvert));
}

extern "C" {

RuntimeObject* getTextEncoding(int32_t base, int32_t variant, int32_t format) {
  // Registers on demand, so an encoding can be made before any explicit registration.
  RegisterTextEncodingClasses();
  RuntimeObject* object = NewInstance(textEncodingClass);
  AsEncoding(object)->base = base;
  AsEncoding(object)->variant = variant;
  AsEncoding(object)->format = format;
  return object;
}

// A nil encoding reads as 0, and the integer parameter is ignored.
int32_t textEncodingBaseGetter(RuntimeObject* encoding, int32_t) { return encoding ? AsEncoding(encoding)->base : 0; }

int32_t textEncodingVariantGetter(RuntimeObject* encoding, int32_t) {
  return encoding ? AsEncoding(encoding)->variant : 0;
}

int32_t textEncodingFormatGetter(RuntimeObject* encoding, int32_t) {
  return encoding ? AsEncoding(encoding)->format : 0;
}

// Encodings carry no names of their own: the internet name and the lookups by internet name and
// by font are always nil.
RuntimeString* textEncodingInternetName(RuntimeObject*, int32_t) { return nullptr; }

RuntimeObject* getInternetTextEncoding(RuntimeString*) { return nullptr; }

RuntimeObject* getFontTextEncoding(RuntimeString*) { return nullptr; }

RuntimeObject* getTextConverter(RuntimeObject* source, RuntimeObject* destination) {
  // Either end nil gives a nil converter rather than an error.
  if (source == nullptr || destination == nullptr) return nullptr;
  const TextEncodingObject* from = AsEncoding(source);
  const TextEncodingObject* to = AsEncoding(destination);
  const int32_t sourcePage = PageOf(from);
  const int32_t destinationPage = PageOf(to);
  // Conversion among these three pages is allowed even when IsUsableCodePage would reject one of
  // them.
  const bool japanese = (sourcePage == 932 || sourcePage == EucJpCodePage || sourcePage == JisCodePage) &&
                        (destinationPage == 932 || destinationPage == EucJpCodePage || destinationPage == JisCodePage);
  // Two encodings without any page are the same only when they are described alike; two
  // different ones would otherwise pass text through unchanged as if it were converted.
  const bool samePage = sourcePage == destinationPage &&
                        (sourcePage != NoCodePage || (from->base == to->base && from->format == to->format));
  // A converter is refused only when the pages differ, the pair is not Japanese, and either page
  // is unusable; equal pages pass even if unusable.
  if (!samePage && !japanese && !(IsUsableCodePage(sourcePage) && IsUsableCodePage(destinationPage))) return nullptr;
  RegisterTextEncodingClasses();
  RuntimeObject* object = NewInstance(textConverterClass);
  // The converter keeps only the two pages, not the encoding objects.
  AsConverter(object)->sourcePage = sourcePage;
  AsConverter(object)->destinationPage = destinationPage;
  return object;
}

RuntimeString* textConverterConvert(RuntimeObject* converter, RuntimeString* text) {
  // Text of length zero gives nil, not an empty string.
  if (converter == nullptr || StringLength(text) == 0) return nullptr;
  const TextConverterObject* pages = AsConverter(converter);
  // Equal pages return the input with an added retain, so the caller holds one reference either
  // way.
  if (pages->sourcePage == pages->destinationPage) return StringRetain(text);
  std::string converted;
  // A failed conversion yields nil.
  if (!ConvertText(pages->sourcePage, pages->destinationPage, std::string_view(StringCText(text), StringLength(text)),
                   &converted))
    return nullptr;
  return StringFromBytes(converted.data(), static_cast<int32_t>(converted.size()));
}

RuntimeObject* guessJapaneseEncoding(RuntimeString* text) {
  // Plain text keeps this base; only the base varies with the guess, while variant and format are
  // always 0.
  int32_t base = 1536;
  switch (GuessJapaneseEncoding(std::string_view(StringCText(text), StringLength(text)))) {
    case JapaneseEncoding::Jis:
      base = 2080;
      break;
    case JapaneseEncoding::EucJp:
      base = 2336;
      break;
    case JapaneseEncoding::ShiftJis:
      base = 2561;
      break;
    case JapaneseEncoding::Plain:
      break;
  }
  return getTextEncoding(base, 0, 0);
}

}  // extern "C"
