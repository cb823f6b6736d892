// The language's colour functions: building colours from RGB, HSV and CMY, reading their
// parts back, the colour picker and the system's interface colours. Colours are 0x00RRGGBB.
#pragma once

#include <cstdint>

extern "C" {
int32_t RuntimeRGB(int32_t red, int32_t green, int32_t blue);
int32_t RuntimeHSV(double hue, double saturation, double value);
int32_t RuntimeCMY(double cyan, double magenta, double yellow);

int32_t readColorRed(int32_t color);
int32_t readColorGreen(int32_t color);
int32_t readColorBlue(int32_t color);
double readColorHue(int32_t color);
double readColorSaturation(int32_t color);
double readColorValue(int32_t color);
double readColorCyan(int32_t color);
double readColorMagenta(int32_t color);
double readColorYellow(int32_t color);

// Shows the colour picker starting from *color; true, with *color replaced, when the user chose.
bool selectColor(int32_t* color);

int32_t getFrameColor();
int32_t getFillColor();
int32_t getTextColor();
int32_t getLightTingeColor();
int32_t getDarkTingeColor();
int32_t getLightBevelColor();
int32_t getDarkBevelColor();
int32_t getHilightColor();
}
