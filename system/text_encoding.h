// TextEncoding and TextConverter objects: encodings described by the three numbers of the
// classic text-encoding model (base, variant, format), and converters of text between two of
// them over Windows code pages.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Fields after the object header, in this order.
struct TextEncodingObject {
  RuntimeObject header;
  int32_t base;
  int32_t variant;
  int32_t format;
};

struct TextConverterObject {
  RuntimeObject header;
  int32_t sourcePage;
  int32_t destinationPage;
};

#if defined(__i386__)
static_assert(sizeof(TextEncodingObject) == 36);
static_assert(sizeof(TextConverterObject) == 32);
#endif

// Defines "TextEncoding" and "TextConverter" with their members.
void RegisterTextEncodingClasses();

extern "C" {
RuntimeObject* getTextEncoding(int32_t base, int32_t variant, int32_t format);
int32_t textEncodingBaseGetter(RuntimeObject* encoding, int32_t parameter);
int32_t textEncodingVariantGetter(RuntimeObject* encoding, int32_t parameter);
int32_t textEncodingFormatGetter(RuntimeObject* encoding, int32_t parameter);
RuntimeString* textEncodingInternetName(RuntimeObject* encoding, int32_t parameter);
RuntimeObject* getInternetTextEncoding(RuntimeString* name);
RuntimeObject* getFontTextEncoding(RuntimeString* fontName);
RuntimeObject* getTextConverter(RuntimeObject* source, RuntimeObject* destination);
RuntimeString* textConverterConvert(RuntimeObject* converter, RuntimeString* text);
RuntimeObject* guessJapaneseEncoding(RuntimeString* text);
}
