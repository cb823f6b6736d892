#include "controls/shape_pane.h"
#include "controls_test_support.h"
#include "core/field_accessors.h"
#include "ui/mirrored_properties.h"
#include "ui/property_text.h"

namespace {

using namespace controlstest;

constexpr uint32_t Red = 0xFF0000, Green = 0x00C000, Blue = 0x0000FF, White = 0xFFFFFF;
constexpr uint32_t Face = 0xC0C0C0;  // the window's button-face background

class DrawnControlsTest : public ControlsTest {
 protected:
  // How many pixels of a window rectangle have a colour.
  int Count(uint32_t colour, int left, int top, int right, int bottom) {
    kwtesting::PumpMessages();
    int count = 0;
    for (int y = top; y < bottom; y++)
      for (int x = left; x < right; x++) {
        uint32_t pixel = 0;
        kwtesting::ReadWindowPixel(View()->handle, x, y, &pixel);
        count += pixel == colour;
      }
    return count;
  }
  static const PropertyNode* Property(RuntimeObject* control, const char* name) {
    RuntimeString* text = StringFromCString(name);
    const PropertyNode* property = FindPropertyOnChain(control->classRecord, text);
    StringRelease(text);
    return property;
  }
  static void SetText(RuntimeObject* label, const char* text) {
    RuntimeString* value = StringFromCString(text);
    staticCaptionSetter(label, offsetof(StaticTextObject, text), value);
    StringRelease(value);
  }
};

// The text is drawn in its colour, placed by its alignment, and redrawn when it changes.
TEST_F(DrawnControlsTest, StaticTextDrawsAlignedInItsColour) {
  Open({{StaticText, Place("Left", 10, 10, 200, 20, {{"Text", "Hello"}, {"TextColor", "16711680"}})},
        {StaticText, Place("Right", 10, 40, 200, 20, {{"Text", "Hello"}, {"TextColor", "255"}, {"TextAlign", "2"}})},
        {StaticText, Place("Lines", 10, 70, 200, 60,
                           {{"Text", "One\rTwo\r\nThree"}, {"TextColor", "49152"}, {"TextSize", "12"}})}});
  EXPECT_GT(Count(Red, 10, 10, 60, 30), 10);
  EXPECT_EQ(Count(Red, 110, 10, 210, 30), 0);
  EXPECT_GT(Count(Blue, 160, 40, 210, 60), 10);
  EXPECT_EQ(Count(Blue, 10, 40, 110, 60), 0);
  // Three lines, one line height apart: ink in three separate bands of rows.
  int bands = 0;
  bool inked = false;
  for (int y = 70; y < 130; y++) {
    bool row = Count(Green, 10, y, 210, y + 1) > 0;
    bands += row && !inked;
    inked = row;
  }
  EXPECT_EQ(bands, 3);

  RuntimeObject* left = Control("Left");
  SetText(left, "");
  EXPECT_EQ(Count(Red, 10, 10, 210, 30), 0);
  staticTextColorSetter(left, offsetof(StaticTextObject, textColor), Blue);
  SetText(left, "Now blue");
  EXPECT_GT(Count(Blue, 10, 10, 110, 30), 10);
}

// A multi-line text wraps its words within the pane's width.
TEST_F(DrawnControlsTest, MultiLineTextWraps) {
  Open({{StaticText, Place("Wrapped", 10, 10, 60, 100,
                           {{"Text", "several words that wrap"}, {"TextColor", "16711680"}, {"MultiLine", "True"}})}});
  EXPECT_EQ(Count(Red, 70, 10, 200, 110), 0);
  EXPECT_GT(Count(Red, 10, 40, 70, 110), 10);  // the later words went to lower lines
}

// A rectangle's inside is its fill; its border is a bevel: top and left in one colour, bottom
// and right in the other, the corners shared as the bevel's lines say.
TEST_F(DrawnControlsTest, RectangleFillAndBevel) {
  Open({{Rectangle, Place("Box", 20, 20, 40, 30,
                          {{"FillColor", "65280"},
                           {"BorderWidth", "2"},
                           {"TopLeftColor", "16711680"},
                           {"BottomRightColor", "255"}})}});
  const struct {
    int x, y;
    uint32_t colour;
  } pixels[] = {{20, 20, Red}, {21, 21, Red},  {59, 20, Red},      {20, 49, Red},      {59, 21, Blue}, {59, 49, Blue},
                {21, 48, Red}, {22, 48, Blue}, {22, 22, 0x00FF00}, {57, 47, 0x00FF00}, {19, 19, Face}, {60, 50, Face}};
  for (const auto& p : pixels) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  // The mirrored properties read from the pane, and a change repaints it.
  RuntimeObject* box = Control("Box");
  const PropertyNode* fill = Property(box, "FillColor");
  ASSERT_NE(fill, nullptr);
  paneIntSetter(box, fill->parameter, static_cast<int32_t>(White));
  EXPECT_EQ(static_cast<ShapePane*>(AsControl(box)->pane)->style.fillColor, static_cast<int32_t>(White));
  EXPECT_EQ(paneIntGetter(box, fill->parameter), static_cast<int32_t>(White));
  EXPECT_EQ(Pixel(40, 35), White);
}

// Ovals and round rectangles: filled inside, ringed in the border colour as wide as the border.
TEST_F(DrawnControlsTest, OvalAndRoundRectangleRings) {
  Open({{Oval, Place("Oval", 20, 20, 60, 40, {{"FillColor", "65280"}, {"BorderWidth", "3"}, {"BorderColor", "255"}})},
        {RoundRectangle,
         Place("Round", 100, 20, 60, 40,
               {{"FillColor", "16711680"}, {"BorderWidth", "0"}, {"OvalWidth", "20"}, {"OvalHeight", "20"}})}});
  EXPECT_EQ(Pixel(50, 40), 0x00FF00u);                               // the oval's middle
  EXPECT_EQ(Pixel(21, 21), Face);                                    // outside its curve
  for (int x = 20; x < 23; x++) EXPECT_EQ(Pixel(x, 40), Blue) << x;  // the ring on the left
  EXPECT_EQ(Pixel(24, 40), 0x00FF00u);
  EXPECT_EQ(Pixel(130, 40), Red);
  EXPECT_EQ(Pixel(100, 20), Face);  // a rounded corner
  EXPECT_EQ(Pixel(100, 40), Red);
}

// A line's bounds follow its end points and width; the pixels between them take its colour.
TEST_F(DrawnControlsTest, LineBoundsFollowTheEndPoints) {
  Open({{Line,
         {{"Name", "Line"},
          {"X1", "10"},
          {"Y1", "10"},
          {"X2", "50"},
          {"Y2", "10"},
          {"BorderWidth", "3"},
          {"LineColor", "16711680"}}}});
  RuntimeObject* line = Control("Line");
  Pane* pane = AsControl(line)->pane;
  EXPECT_EQ(pane->bounds, (PortRect{9, 9, 12, 52}));
  // Three rows of ink, within the bounds.
  EXPECT_EQ(Count(Red, 0, 0, 100, 9), 0);
  for (int y = 9; y < 12; y++) EXPECT_GT(Count(Red, 9, y, 52, y + 1), 35) << y;
  EXPECT_EQ(Count(Red, 0, 12, 100, 30), 0);
  linePosSetter(line, offsetof(LineObject, y2), 30);
  EXPECT_EQ(pane->bounds, (PortRect{9, 9, 32, 52}));
  EXPECT_EQ(AsControl(line)->bounds, pane->bounds);
  EXPECT_EQ(IntFieldGetter(line, offsetof(LineObject, y2)), 30);
  // A wider line widens its bounds.
  const PropertyNode* width = Property(line, "BorderWidth");
  reinterpret_cast<void (*)(RuntimeObject*, int32_t, int32_t)>(width->setter)(line, width->parameter, 6);
  EXPECT_EQ(pane->bounds, (PortRect{7, 7, 33, 53}));
  EXPECT_EQ(paneShortGetter(line, width->parameter), 6);
  // Moving the pane moves both end points.
  pane->SetBounds({17, 27, 43, 73}, true);
  EXPECT_EQ(IntFieldGetter(line, offsetof(LineObject, x1)), 30);
  EXPECT_EQ(IntFieldGetter(line, offsetof(LineObject, y2)), 40);
}

}  // namespace
