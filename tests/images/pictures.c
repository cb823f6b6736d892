/* Pictures: a ".bmp" file opened through a folder item, copied into a memory picture through
 * that picture's Graphics, drawn from there scaled and with white transparent into another
 * picture, and a picture stored in the image drawn the same way; pixels are read back through an
 * RGB surface and traced one character each ('.' white, '#' black, R, G, B). */
#include "image_services.h"

void* RuntimeGetFolderItem(RuntimeString* path);
void* FolderItemFromPath(const char* path);
void* FolderItemOpenImage(void* item);
void* newPicture(int32_t width, int32_t height, int32_t depth);
int32_t pictureWidthGetter(void* picture, int32_t parameter);
int32_t pictureHeightGetter(void* picture, int32_t parameter);
int32_t pictureImageCountGetter(void* picture, int32_t parameter);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
void pictureTransparentSetter(void* picture, int32_t parameter, int32_t transparent);
int32_t rgbSurfaceGetPixel(void* surface, int32_t x, int32_t y);
void graphicsForeColorSetter(void* graphics, int32_t parameter, int32_t color);
void RuntimeGraphicsFillRect(void* graphics, int32_t x, int32_t y, int32_t width, int32_t height);
void RuntimeGraphicsDrawPicture(void* graphics, void* picture, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight);

#define OMITTED (-10000)

KW_STRING(missing_name, "missing.bmp");

/* Stored picture, transparent: 2 x 2 at 16 bits, white and blue over red and white. */
static const void* const stored_item[] = {KW_N(1), KW_N(1),          KW_N(16),         KW_N(2),
                                          KW_N(2), KW_N(8),          KW_N(0x001F7FFF), KW_N(0x7FFF7C00)};
KW_PROJECT(KW_LIST(), KW_LIST(stored_item));

static void TraceText(const char* characters, int length) {
  char buffer[64];
  buffer[0] = (char)length;
  for (int index = 0; index < length; index++) buffer[1 + index] = characters[index];
  buffer[1 + length] = 0;
  RuntimeString text = {2, buffer, length + 2, length};
  lineTrace(&text);
}

static char Character(int32_t color) {
  switch (color) {
    case 0xFFFFFF: return '.';
    case 0x000000: return '#';
    case 0xFF0000: return 'R';
    case 0x00FF00: return 'G';
    case 0x0000FF: return 'B';
  }
  return '?';
}

static void TracePixels(void* picture) {
  void* surface = pictureRGBSurfaceGetter(picture, 0);
  int32_t width = pictureWidthGetter(picture, 0), height = pictureHeightGetter(picture, 0);
  for (int32_t y = 0; y < height; y++) {
    char row[32];
    for (int32_t x = 0; x < width && x < 32; x++) row[x] = Character(rgbSurfaceGetPixel(surface, x, y));
    TraceText(row, width);
  }
  RuntimeUnlockObject(surface);
}

/* A new 32-bit picture filled black, and its Graphics. */
static void* BlackPicture(int32_t width, int32_t height, void** graphics) {
  void* picture = newPicture(width, height, 32);
  *graphics = pictureGraphicsGetter(picture, 0);
  graphicsForeColorSetter(*graphics, 0, 0);
  RuntimeGraphicsFillRect(*graphics, 0, 0, width, height);
  return picture;
}

void kw_main(void) {
  RuntimeInit(kw_project);
  void* missingItem = RuntimeGetFolderItem(&missing_name);
  TraceNumber("missing file gives nil: ", FolderItemOpenImage(missingItem) == 0);
  RuntimeUnlockObject(missingItem);

  /* The file lies in the current folder, beside trace.log. */
  void* item = FolderItemFromPath("pictures.bmp");
  void* loaded = FolderItemOpenImage(item);
  RuntimeUnlockObject(item);
  TraceNumber("width ", pictureWidthGetter(loaded, 0));
  TraceNumber("height ", pictureHeightGetter(loaded, 0));
  TraceNumber("image count ", pictureImageCountGetter(loaded, 0));
  TraceNumber("file picture has no graphics: ", pictureGraphicsGetter(loaded, 0) == 0);
  TraceNumber("file picture has no surface: ", pictureRGBSurfaceGetter(loaded, 0) == 0);

  /* The file's pixels copied into a memory picture, which can be transparent. */
  void* copy = newPicture(3, 2, 32);
  void* copyGraphics = pictureGraphicsGetter(copy, 0);
  RuntimeGraphicsDrawPicture(copyGraphics, loaded, 0, 0, OMITTED, OMITTED, 0, 0, OMITTED, OMITTED);
  pictureTransparentSetter(copy, 0, 1);

  void* targetGraphics;
  void* target = BlackPicture(6, 4, &targetGraphics);
  RuntimeGraphicsDrawPicture(targetGraphics, copy, 0, 0, 6, 4, 0, 0, 3, 2);
  TracePixels(target);

  void* stored = RuntimeProjectObject(1);
  void* second;
  void* other = BlackPicture(4, 2, &second);
  RuntimeGraphicsDrawPicture(second, stored, 0, 0, OMITTED, OMITTED, 0, 0, OMITTED, OMITTED);
  RuntimeGraphicsDrawPicture(second, stored, 2, 0, 2, 1, 0, 1, 2, 1);
  TracePixels(other);

  RuntimeUnlockObject(second);
  RuntimeUnlockObject(other);
  RuntimeUnlockObject(stored);
  RuntimeUnlockObject(targetGraphics);
  RuntimeUnlockObject(target);
  RuntimeUnlockObject(copyGraphics);
  RuntimeUnlockObject(copy);
  RuntimeUnlockObject(loaded);
  RuntimeRun();
}
