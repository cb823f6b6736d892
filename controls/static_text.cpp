/*
 * Registers StaticText, a RectControl subclass whose pane draws the text, font, colour and
 * alignment held in its control object. Each property reads or writes a field at a fixed offset.
 * The setters here compare the new value with the stored one, store it, and invalidate the pane
 * only on a change, so the next paint reads the updated field. The create-pane hook makes the pane
 * with a plain pointer back to its object, and the finaliser releases the text string and the
 * font.
 */
#include "controls/static_text.h"

#include <cstring>

#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/runtime_string.h"
#include "graphics/drawing_port.h"
#include "ui/window_classes.h"
#include "ui/window_view.h"

namespace {

constexpr DWORD TransparentExtendedStyle = 0x20;  // WS_EX_TRANSPARENT
// The largest int16_t, used as the text box's bottom so that wrapped MultiLine text is not cut at
// the pane's height.
constexpr int16_t UnboundedBottom = 32767;

// A plain reinterpret, valid only for objects of the StaticText class, whose layout starts with
// ControlObject.
StaticTextObject* AsStaticText(RuntimeObject* object) { return reinterpret_cast<StaticTextObject*>(object); }

// The pane draws what its control object holds, so every value set reaches it.
class StaticTextPane : public Pane {
 public:
  // The pane takes the control's view as parent and the control's bounds, with the
  // WS_EX_TRANSPARENT extended style.
  explicit StaticTextPane(RuntimeObject* control)
      : Pane({AsControl(control)->view, AsControl(control)->bounds, "", "KW_Pane", 0, TransparentExtendedStyle}),
        label_(AsStaticText(control)) {}

  void Paint(DrawingPort* port) override { Draw(port); }
  void DrawInto(DrawingPort* port) override { Draw(port); }

 private:
  // The font is set from the object on each draw, so a font change shows at the next paint; the
  // fore colour is restored afterwards, the font is not.
  void Draw(DrawingPort* port) {
    if (!visible) return;
    const ControlFont& font = label_->font;
    PortSetFont(port, font.textFont, font.textSize, FontStyleBits(font));
    RGBColor16 saved = port->foreColor;
    PortSetForeColor(port, Color16FromLanguage(static_cast<uint32_t>(label_->textColor)));
    const char* text = StringCText(label_->text);
    int32_t length = StringLength(label_->text);
    // MultiLine text is wrapped inside the pane's width from its top edge; other text goes to
    // DrawLines.
    if (label_->multiLine)
      PortDrawTextBox(port, text, length, {bounds.top, bounds.left, UnboundedBottom, bounds.right}, label_->textAlign);
    else
      DrawLines(port, text, length);
    PortSetForeColor(port, saved);
  }

  // Lines end at a carriage return, a line feed or the pair; the first line is centred
  // vertically in the pane, the others follow one line height apart.
  void DrawLines(DrawingPort* port, const char* text, int32_t length) {
    int32_t ascent = PortTextAscent(port);
    int32_t lineHeight = PortTextHeight(port) + PortTextLeading(port);
    // Example: pane height 20, text height 13 plus leading 3 gives lineHeight 16, and ascent 10
    // gives baseline = top + (20 - 16) / 2 + 10 = top + 12.
    int32_t baseline = bounds.top + (height - lineHeight) / 2 + ascent;
    // The loop also runs when start equals length, so empty text, or text ending in a line break,
    // still draws an empty last line; the break at end == length ends it.
    for (int32_t start = 0; start <= length; baseline += lineHeight) {
      int32_t end = start;
      while (end < length && text[end] != '\r' && text[end] != '\n') end++;
      int32_t x = bounds.left;
      // Alignment 1 centres: width 100 and text width 40 give x = left + 30. Alignment 2 ends the
      // text at the right edge, and any other value leaves it at the left.
      if (label_->textAlign == 1) x = bounds.left + (width - PortTextWidth(port, text + start, end - start)) / 2;
      if (label_->textAlign == 2) x = bounds.right - PortTextWidth(port, text + start, end - start);
      PortDrawText(port, text + start, end - start, x, baseline);
      if (end == length) break;
      // A CR directly followed by LF is one break: in "a\r\nb" end is 1 and start moves to 3; a
      // lone CR or LF moves it by 1.
      start = end + (text[end] == '\r' && end + 1 < length && text[end + 1] == '\n' ? 2 : 1);
    }
  }

  StaticTextObject* label_;  // not counted: the control outlives its pane
};

// The hook stores the new pane in the control and returns 0.
int32_t CreateStaticTextPane(RuntimeObject* control) {
  AsControl(control)->pane = new StaticTextPane(control);
  return 0;
}

// The text field is nulled after its release, so the object never keeps a pointer to a released
// string; the font's resources are then released.
void FinaliseStaticText(RuntimeObject* object, ClassRecord*) {
  StaticTextObject* label = AsStaticText(object);
  StringRelease(label->text);
  label->text = nullptr;
  ReleaseControlFont(&label->font);
}

// The offset is the property's parameter word, a byte offset from the start of the object.
template <typename Field>
Field* FieldAt(RuntimeObject* label, int32_t offset) {
  return reinterpret_cast<Field*>(reinterpret_cast<char*>(label) + offset);
}

// Stores a plain value and repaints the text when it changed.
template <typename Field>
void StoreAndRepaint(RuntimeObject* label, int32_t offset, Field value) {
  if (label == nullptr) return;
  Field* field = FieldAt<Field>(label, offset);
  // An equal value is neither stored nor repainted.
  if (*field == value) return;
  *field = value;
  if (Pane* pane = AsControl(label)->pane) pane->Invalidate();
}

// The comparison runs before StringAssign because the assignment replaces the field's string;
// equal text is still assigned but does not repaint.
void StoreStringAndRepaint(RuntimeObject* label, int32_t offset, RuntimeString* value) {
  if (label == nullptr) return;
  RuntimeString** field = FieldAt<RuntimeString*>(label, offset);
  bool same = StringLength(*field) == StringLength(value) &&
              memcmp(StringCText(*field), StringCText(value), static_cast<size_t>(StringLength(value))) == 0;
  StringAssign(field, &value);
  if (!same)
    if (Pane* pane = AsControl(label)->pane) pane->Invalidate();
}

uint32_t Offset(size_t offset) { return static_cast<uint32_t>(offset); }

}  // namespace

// Text and Caption share one field, so either name reads and sets the same string. Bold, Italic,
// Underline and MultiLine all go through the attribute setter, which stores 0 or 1.
void RegisterStaticTextClass() {
  if (FindClassByName("StaticText")) return;
  RegisterWindowClasses();
  ClassRecord* label = DefineBuiltInClass("StaticText", FindClassByName("RectControl"), sizeof(StaticTextObject),
                                          nullptr, FinaliseStaticText);
  void* byteGetter = CodeAddress(ByteFieldGetter);
  void* attributeSetter = CodeAddress(staticAttributeSetter);
  const PropertyRow properties[] = {
      {"Text", StringType(), CodeAddress(stringGetter), CodeAddress(staticCaptionSetter),
       Offset(offsetof(StaticTextObject, text))},
      {"Caption", StringType(), CodeAddress(stringGetter), CodeAddress(staticCaptionSetter),
       Offset(offsetof(StaticTextObject, text))},
      {"TextAlign", IntegerType(), CodeAddress(ShortFieldGetter), CodeAddress(staticTextAlignSetter),
       Offset(offsetof(StaticTextObject, textAlign))},
      {"TextColor", ColorType(), CodeAddress(IntFieldGetter), CodeAddress(staticTextColorSetter),
       Offset(offsetof(StaticTextObject, textColor))},
      {"TextFont", StringType(), CodeAddress(stringGetter), CodeAddress(staticTextFontSetter),
       Offset(offsetof(StaticTextObject, font.textFont))},
      {"TextSize", IntegerType(), CodeAddress(ShortFieldGetter), CodeAddress(staticTextSizeSetter),
       Offset(offsetof(StaticTextObject, font.textSize))},
      {"Bold", BooleanType(), byteGetter, attributeSetter, Offset(offsetof(StaticTextObject, font.bold))},
      {"Italic", BooleanType(), byteGetter, attributeSetter, Offset(offsetof(StaticTextObject, font.italic))},
      {"Underline", BooleanType(), byteGetter, attributeSetter, Offset(offsetof(StaticTextObject, font.underline))},
      // Set through the attribute setter too, so that a change made while the text shows is drawn.
      {"MultiLine", BooleanType(), byteGetter, attributeSetter, Offset(offsetof(StaticTextObject, multiLine))},
  };
  AddProperties(label, properties);
  // The pane is made only through this hook, when the control gets its pane.
  AddCreatePaneHook(label, CreateStaticTextPane);
}

extern "C" {

void staticCaptionSetter(RuntimeObject* label, int32_t offset, RuntimeString* text) {
  StoreStringAndRepaint(label, offset, text);
}

void staticTextAlignSetter(RuntimeObject* label, int32_t offset, int32_t align) {
  // The alignment keeps only its low 16 bits, so 70000 is stored as 4464.
  StoreAndRepaint<int16_t>(label, offset, static_cast<int16_t>(align));
}

void staticTextColorSetter(RuntimeObject* label, int32_t offset, int32_t colour) {
  StoreAndRepaint<int32_t>(label, offset, colour);
}

void staticTextFontSetter(RuntimeObject* label, int32_t offset, RuntimeString* name) {
  StoreStringAndRepaint(label, offset, name);
}

void staticTextSizeSetter(RuntimeObject* label, int32_t offset, int32_t size) {
  // Like the alignment, the size is cut to 16 bits before the comparison and the store.
  StoreAndRepaint<int16_t>(label, offset, static_cast<int16_t>(size));
}

void staticAttributeSetter(RuntimeObject* label, int32_t offset, bool on) {
  // Any true is stored as 1, so setting true over a stored 1 does not repaint.
  StoreAndRepaint<uint8_t>(label, offset, on ? 1 : 0);
}

}  // extern "C"
