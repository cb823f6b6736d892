// The "Graphics" class: creation over a port, the port's end with the object, and the
// properties that read and set the port's colour, font, pen and the print dialog's answers.
#include "graphics/graphics_object.h"

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "graphics/color16.h"
#include "graphics/drawing_port.h"
#include "graphics/graphics_services.h"

namespace {

// Bits of the port's textStyle behind the Bold, Italic and Underline properties; each property
// reads and writes only its own bit.
enum StyleBit : int32_t { BoldBit = 1, ItalicBit = 2, UnderlineBit = 4 };

// The port's destruction retires it, releases its font and, for a printed page, ends the job.
void FinaliseGraphics(RuntimeObject* object, ClassRecord*) {
  GraphicsObject* graphics = AsGraphics(object);
  DrawingPort* port = graphics->port;
  // The object's port is cleared before the port is destroyed, so GraphicsPort on this object
  // yields null from here on and every accessor below reads its default.
  graphics->port = nullptr;
  DestroyDrawingPort(port);
}

void AddGraphicsProperty(ClassRecord* graphics, const char* name, void* getter, void* setter) {
  // Every Graphics property is registered with the same null and zero extra arguments; only the
  // name, getter and setter differ.
  AddProperty(graphics, name, nullptr, getter, setter, 0);
}

// False without a port, so a Graphics whose port has gone reads every style as off.
bool StyleBitSet(RuntimeObject* g, int32_t bit) {
  DrawingPort* port = GraphicsPort(g);
  return port && (port->textStyle & bit) != 0;
}

void SetStyleBit(RuntimeObject* g, int32_t bit, bool value) {
  // The whole style is passed on with one bit changed: style 3 (bold, italic) with Underline set
  // becomes 7, and clearing Italic then gives 5.
  if (DrawingPort* port = GraphicsPort(g))
    PortSetTextStyle(port, value ? port->textStyle | bit : port->textStyle & ~bit);
}

}  // namespace

ClassRecord* GraphicsClass() {
  // An existing class is returned, so repeated calls, RegisterGraphicsClass included, define
  // Graphics only once.
  if (ClassRecord* existing = FindClassByName("Graphics")) return existing;
  // Instances are sized for GraphicsObject, and FinaliseGraphics runs when one is destroyed.
  ClassRecord* graphics = DefineBuiltInClass("Graphics", nullptr, sizeof(GraphicsObject), nullptr, FinaliseGraphics);
  AddGraphicsProperty(graphics, "ForeColor", CodeAddress(&graphicsForeColorGetter),
                      CodeAddress(&graphicsForeColorSetter));
  AddGraphicsProperty(graphics, "Width", CodeAddress(&graphicsWidthGetter), nullptr);
  AddGraphicsProperty(graphics, "Height", CodeAddress(&graphicsHeightGetter), nullptr);
  AddGraphicsProperty(graphics, "TextFont", CodeAddress(&graphicsTextFontGetter), CodeAddress(&graphicsTextFontSetter));
  AddGraphicsProperty(graphics, "TextSize", CodeAddress(&graphicsTextSizeGetter), CodeAddress(&graphicsTextSizeSetter));
  AddGraphicsProperty(graphics, "Bold", CodeAddress(&graphicsBoldGetter), CodeAddress(&graphicsBoldSetter));
  AddGraphicsProperty(graphics, "Italic", CodeAddress(&graphicsItalicGetter), CodeAddress(&graphicsItalicSetter));
  AddGraphicsProperty(graphics, "Underline", CodeAddress(&graphicsUnderlineGetter),
                      CodeAddress(&graphicsUnderlineSetter));
  AddGraphicsProperty(graphics, "PenWidth", CodeAddress(&graphicsPenWidthGetter), CodeAddress(&graphicsPenWidthSetter));
  AddGraphicsProperty(graphics, "PenHeight", CodeAddress(&graphicsPenHeightGetter),
                      CodeAddress(&graphicsPenHeightSetter));
  // Copies, FirstPage and LastPage have no setter and are read from the object itself, not its
  // port, so they still answer after the port has gone.
  AddGraphicsProperty(graphics, "Copies", CodeAddress(&graphicsCopiesGetter), nullptr);
  AddGraphicsProperty(graphics, "FirstPage", CodeAddress(&graphicsFirstPageGetter), nullptr);
  AddGraphicsProperty(graphics, "LastPage", CodeAddress(&graphicsLastPageGetter), nullptr);
  return graphics;
}

void RegisterGraphicsClass() { GraphicsClass(); }

RuntimeObject* NewGraphicsObject(DrawingPort* port) {
  RuntimeObject* object = NewInstance(GraphicsClass());
  // The object takes the port, which FinaliseGraphics later destroys.
  AsGraphics(object)->port = port;
  return object;
}

// A null object gives a null port, which is why each accessor below checks the port before using
// it.
DrawingPort* GraphicsPort(RuntimeObject* graphics) { return graphics ? AsGraphics(graphics)->port : nullptr; }

extern "C" {

int32_t graphicsForeColorGetter(RuntimeObject* g, int32_t) {
  DrawingPort* port = GraphicsPort(g);
  // The port keeps its colour as a Color16, converted here to the language's layout; no port reads
  // as 0.
  return port ? static_cast<int32_t>(LanguageFromColor16(port->foreColor)) : 0;
}

void graphicsForeColorSetter(RuntimeObject* g, int32_t, int32_t color) {
  if (DrawingPort* port = GraphicsPort(g)) PortSetForeColor(port, Color16FromLanguage(static_cast<uint32_t>(color)));
}

int32_t graphicsWidthGetter(RuntimeObject* g, int32_t) {
  DrawingPort* port = GraphicsPort(g);
  // Width and height come from the port's device, so both the port and its device must exist,
  // otherwise 0.
  return port && port->device ? port->device->DeviceWidth() : 0;
}

int32_t graphicsHeightGetter(RuntimeObject* g, int32_t) {
  DrawingPort* port = GraphicsPort(g);
  return port && port->device ? port->device->DeviceHeight() : 0;
}

RuntimeString* graphicsTextFontGetter(RuntimeObject* g, int32_t) {
  DrawingPort* port = GraphicsPort(g);
  // The port's font name is passed through StringRetain before it is returned; no port gives null.
  return port ? StringRetain(port->fontName) : nullptr;
}

void graphicsTextFontSetter(RuntimeObject* g, int32_t, RuntimeString* name) {
  if (DrawingPort* port = GraphicsPort(g)) PortSetFontName(port, name);
}

int32_t graphicsTextSizeGetter(RuntimeObject* g, int32_t) {
  DrawingPort* port = GraphicsPort(g);
  return port ? port->textSize : 0;
}

void graphicsTextSizeSetter(RuntimeObject* g, int32_t, int32_t size) {
  if (DrawingPort* port = GraphicsPort(g)) PortSetTextSize(port, size);
}

bool graphicsBoldGetter(RuntimeObject* g, int32_t) { return StyleBitSet(g, BoldBit); }
void graphicsBoldSetter(RuntimeObject* g, int32_t, bool value) { SetStyleBit(g, BoldBit, value); }
bool graphicsItalicGetter(RuntimeObject* g, int32_t) { return StyleBitSet(g, ItalicBit); }
void graphicsItalicSetter(RuntimeObject* g, int32_t, bool value) { SetStyleBit(g, ItalicBit, value); }
bool graphicsUnderlineGetter(RuntimeObject* g, int32_t) { return StyleBitSet(g, UnderlineBit); }
void graphicsUnderlineSetter(RuntimeObject* g, int32_t, bool value) { SetStyleBit(g, UnderlineBit, value); }

int32_t graphicsPenWidthGetter(RuntimeObject* g, int32_t) {
  DrawingPort* port = GraphicsPort(g);
  return port ? port->penWidth : 0;
}

void graphicsPenWidthSetter(RuntimeObject* g, int32_t, int32_t width) {
  // Pen width and height are set as a pair, so this setter keeps the current height and the height
  // setter keeps the current width.
  if (DrawingPort* port = GraphicsPort(g)) PortSetPenSize(port, width, port->penHeight);
}

int32_t graphicsPenHeightGetter(RuntimeObject* g, int32_t) {
  DrawingPort* port = GraphicsPort(g);
  return port ? port->penHeight : 0;
}

void graphicsPenHeightSetter(RuntimeObject* g, int32_t, int32_t height) {
  if (DrawingPort* port = GraphicsPort(g)) PortSetPenSize(port, port->penWidth, height);
}

// These read the print dialog's answers stored on the object, and give 0 only for a null object.
int32_t graphicsCopiesGetter(RuntimeObject* g, int32_t) { return g ? AsGraphics(g)->copies : 0; }
int32_t graphicsFirstPageGetter(RuntimeObject* g, int32_t) { return g ? AsGraphics(g)->firstPage : 0; }
int32_t graphicsLastPageGetter(RuntimeObject* g, int32_t) { return g ? AsGraphics(g)->lastPage : 0; }

}  // extern "C"
