/* System services: text converted between encodings and an encoding guessed; text, named data
 * and a picture passed through the clipboard; and a thread that counts under a critical section
 * beside the main thread and reports with a semaphore. */
#include "image_services.h"

/* Exercises three groups of engine services in turn from kw_main, tracing each result as a line.
   TextEncodings converts fixed strings through Convert, which builds and releases two encodings
   and a converter, and traces the result bytes in hexadecimal. It also checks whether a converter
   between two encodings comes back null and guesses the encoding of two strings. Clipboard writes
   text, named data and a 2 by 1 picture with one object, closes it, and reads them back with a
   second. Threads runs Count on a Worker thread and on the main thread under one critical section,
   waits on a semaphore and traces the total. */
void* getTextEncoding(int32_t base, int32_t variant, int32_t format);
int32_t textEncodingBaseGetter(void* encoding, int32_t parameter);
void* getTextConverter(void* source, void* destination);
RuntimeString* textConverterConvert(void* converter, RuntimeString* text);
void* guessJapaneseEncoding(RuntimeString* text);
void clipboardSetText(void* clipboard, RuntimeString* text);
void clipboardClose(void* clipboard);
RuntimeString* clipboardTextGetter(void* clipboard, int32_t parameter);
_Bool clipboardTextAvailable(void* clipboard);
RuntimeString* clipboardMacData(void* clipboard, RuntimeString* macType);
void clipboardAddMacData(void* clipboard, RuntimeString* data, RuntimeString* macType);
_Bool clipboardPictureAvailable(void* clipboard);
void* clipboardPictureGetter(void* clipboard, int32_t parameter);
void clipboardPictureSetter(void* clipboard, int32_t parameter, void* picture);
void threadRun(void* thread);
void semaphore_signal(void* semaphore);
void semaphore_release(void* semaphore);
void criticalsection_enter(void* section);
void criticalsection_leave(void* section);
void* newPicture(int32_t width, int32_t height, int32_t depth);
int32_t pictureWidthGetter(void* picture, int32_t parameter);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
int32_t rgbSurfaceGetPixel(void* surface, int32_t x, int32_t y);
void rgbSurfaceSetPixel(void* surface, int32_t x, int32_t y, int32_t color);
void RuntimeGraphicsDrawPicture(void* graphics, void* picture, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight);

/* Passed to RuntimeGraphicsDrawPicture in Clipboard for the size arguments that are not given. */
#define OMITTED (-10000)

KW_STRING(thread_name, "Thread");
KW_STRING(worker_name, "Worker");
KW_STRING(run_name, "Run");
KW_STRING(clipboard_name, "Clipboard");
KW_STRING(semaphore_name, "Semaphore");
KW_STRING(section_name, "CriticalSection");
KW_STRING(cafe, "caf\xE9");
KW_STRING(half_width_ga, "\xB6\xDE");
KW_STRING(jis_text, "\x1B$B$\"\x1B(B");
KW_STRING(plain_text, "plain");
KW_STRING(copied, "copied text");
KW_STRING(custom, "custom data");
KW_STRING(custom_type, "KWdt");

/* Indices into the class list in the order KW_PROJECT gives them. RuntimeNewObject takes these
   indices, and Worker names ThreadClass as its parent. */
enum { ThreadClass, WorkerClass, ClipboardClass, SemaphoreClass, SectionClass };

/* Shared with the worker thread: the main thread takes it before starting the worker, and the
   worker releases it after counting. */
static void* done;
static void* section;
static int32_t counter; /* changed only inside the critical section */

/* Each step enters the section twice before leaving twice, so the holding thread must be able to
   enter again. One call adds 1000, and with the worker's call the traced total is 2000. */
static void Count(void) {
  for (int step = 0; step < 1000; step++) {
    criticalsection_enter(section);
    criticalsection_enter(section);
    counter = counter + 1;
    criticalsection_leave(section);
    criticalsection_leave(section);
  }
}

/* The Worker's Run event, on a thread of its own. */
static void WorkerRun(void* self) {
  (void)self;
  /* Counting comes before the release, so the main thread's wait on done ends only after all 1000
     of these increments. */
  Count();
  semaphore_release(done);
}

KW_CLASS_RECORD(thread_class, KW_EXISTING_CLASS(&thread_name));
/* Derived from ThreadClass, with WorkerRun bound to its Run event. */
KW_CLASS_RECORD(worker_class, KW_DEFINED_CLASS(28, &worker_name, ThreadClass), KW_NO_CONSTRUCTOR, KW_N(0), KW_LIST(),
                KW_PAIRS(), KW_TRIPLES(&run_name, WorkerRun, KW_N(0)), KW_PAIRS(), KW_LIST());
KW_CLASS_RECORD(clipboard_class, KW_EXISTING_CLASS(&clipboard_name));
KW_CLASS_RECORD(semaphore_class, KW_EXISTING_CLASS(&semaphore_name));
KW_CLASS_RECORD(section_class, KW_EXISTING_CLASS(&section_name));
KW_PROJECT(KW_LIST(thread_class, worker_class, clipboard_class, semaphore_class, section_class), KW_LIST());

/* Traces the length characters after buffer[0], which the buffer has room to end with a zero. */
static void Trace(char* buffer, int length) {
  /* Slot 0 holds the length, and the byte after the last character holds a zero. For length 5 that
     is buffer[0] = 5, text in buffer[1] to buffer[5] and buffer[6] = 0, so callers need length + 2
     bytes. */
  buffer[0] = (char)length;
  buffer[1 + length] = 0;
  RuntimeString text = {2, buffer, length + 2, length}; /* borrowed by lineTrace */
  lineTrace(&text);
}

/* Writes a label and the bytes of a string in hexadecimal, then releases the string. */
static void TraceBytes(const char* label, RuntimeString* bytes) {
  static const char digits[] = "0123456789ABCDEF";
  char buffer[128];
  /* Index 0 is left for Trace's length byte, so length is the next free slot and ends one above
     the character count. */
  int length = 1;
  while (*label && length < 60) buffer[length++] = *label++;
  /* The label stops at 59 characters and the bytes stop once 120 is reached. At three characters
     per byte, the last slot used is at most 122, within the 128 of the buffer. */
  for (int32_t index = 0; bytes && index < bytes->length && length < 120; index++) {
    unsigned char byte = (unsigned char)bytes->buffer[1 + index];
    buffer[length++] = digits[byte >> 4];
    buffer[length++] = digits[byte & 15];
    buffer[length++] = ' ';
  }
  if (bytes) length--; /* the space after the last byte */
  /* With the label "A: " and one byte 0x3C, length reaches 7 and dropping the trailing space makes
     it 6. Trace then gets 5 characters, "A: 3C". */
  Trace(buffer, length - 1);
  /* The string is released after tracing, so callers pass engine results straight in. */
  RuntimeUnlockString(bytes);
}

/* Writes a label and a string, then releases the string. */
static void TraceString(const char* label, RuntimeString* string) {
  char buffer[128];
  /* Same layout as TraceBytes: up to 59 label characters, then the string's characters while
     length is below 120. Trace gets length - 1 characters. */
  int length = 1;
  while (*label && length < 60) buffer[length++] = *label++;
  for (int32_t index = 0; string && index < string->length && length < 120; index++)
    buffer[length++] = string->buffer[1 + index];
  Trace(buffer, length - 1);
  RuntimeUnlockString(string);
}

static RuntimeString* Convert(int32_t fromBase, int32_t fromFormat, int32_t toBase, int32_t toFormat,
                              RuntimeString* text) {
  /* Variant is always 0. The encodings and the converter are released before returning, and the
     caller releases the converted string. */
  void* from = getTextEncoding(fromBase, 0, fromFormat);
  void* to = getTextEncoding(toBase, 0, toFormat);
  void* converter = getTextConverter(from, to);
  RuntimeString* converted = textConverterConvert(converter, text);
  RuntimeUnlockObject(converter);
  RuntimeUnlockObject(to);
  RuntimeUnlockObject(from);
  return converted;
}

static void TextEncodings(void) {
  TraceBytes("Windows to UTF-8: ", Convert(1280, 0, 256, 2, &cafe));
  TraceBytes("Windows to UTF-16: ", Convert(1280, 0, 256, 0, &cafe));
  TraceBytes("Shift-JIS to JIS: ", Convert(2561, 0, 2080, 0, &half_width_ga));
  TraceBytes("JIS to EUC-JP: ", Convert(2080, 0, 2336, 0, &jis_text));
  void* macJapanese = getTextEncoding(1, 0, 0);
  void* windows = getTextEncoding(1280, 0, 0);
  /* Traces 1 when getTextConverter returns null for this pair. */
  TraceNumber("no converter for a page the system lacks: ", getTextConverter(macJapanese, windows) == 0);
  RuntimeUnlockObject(windows);
  RuntimeUnlockObject(macJapanese);
  void* guessed = guessJapaneseEncoding(&jis_text);
  TraceNumber("JIS text is guessed as base ", textEncodingBaseGetter(guessed, 0));
  RuntimeUnlockObject(guessed);
  guessed = guessJapaneseEncoding(&plain_text);
  TraceNumber("plain text is guessed as base ", textEncodingBaseGetter(guessed, 0));
  RuntimeUnlockObject(guessed);
}

static void Clipboard(void) {
  /* Writing and reading use separate objects, and the writer is closed before the reader is
     created. */
  void* writer = RuntimeNewObject(ClipboardClass);
  clipboardSetText(writer, &copied);
  clipboardAddMacData(writer, &custom, &custom_type);
  void* picture = newPicture(2, 1, 32);
  void* surface = pictureRGBSurfaceGetter(picture, 0);
  /* Only pixel 1 is set, to 0x0000FF. Pixel 0 keeps what a new picture starts with, so the two
     traced pixels differ in origin. */
  rgbSurfaceSetPixel(surface, 1, 0, 0x0000FF);
  clipboardPictureSetter(writer, 0, picture);
  RuntimeUnlockObject(surface);
  RuntimeUnlockObject(picture);
  clipboardClose(writer);
  RuntimeUnlockObject(writer);

  void* reader = RuntimeNewObject(ClipboardClass);
  TraceNumber("text available: ", clipboardTextAvailable(reader));
  TraceString("text: ", clipboardTextGetter(reader, 0));
  TraceString("named data: ", clipboardMacData(reader, &custom_type));
  TraceNumber("picture available: ", clipboardPictureAvailable(reader));
  void* pasted = clipboardPictureGetter(reader, 0);
  TraceNumber("picture width: ", pictureWidthGetter(pasted, 0));
  /* The pasted picture is checked by drawing it at 0,0 into a fresh 2 by 1 picture and reading
     that copy's surface. */
  void* copy = newPicture(2, 1, 32);
  void* graphics = pictureGraphicsGetter(copy, 0);
  RuntimeGraphicsDrawPicture(graphics, pasted, 0, 0, OMITTED, OMITTED, 0, 0, OMITTED, OMITTED);
  surface = pictureRGBSurfaceGetter(copy, 0);
  TraceColour("pixel 0: ", rgbSurfaceGetPixel(surface, 0, 0));
  TraceColour("pixel 1: ", rgbSurfaceGetPixel(surface, 1, 0));
  RuntimeUnlockObject(surface);
  RuntimeUnlockObject(graphics);
  RuntimeUnlockObject(copy);
  RuntimeUnlockObject(pasted);
  clipboardClose(reader);
  RuntimeUnlockObject(reader);
}

static void Threads(void) {
  /* Both objects live in globals so that WorkerRun and Count can reach them from either thread. */
  done = RuntimeNewObject(SemaphoreClass);
  section = RuntimeNewObject(SectionClass);
  semaphore_signal(done); /* taken here; the worker gives it back when it has counted */
  void* worker = RuntimeNewObject(WorkerClass);
  threadRun(worker);
  RuntimeUnlockObject(worker); /* the running thread keeps its object */
  Count();
  /* This second signal waits until the worker releases done, so counter is final before it is
     read. */
  semaphore_signal(done);
  /* counter is read inside the section, the same rule that governs every change to it. */
  criticalsection_enter(section);
  TraceNumber("counted by both threads: ", counter);
  criticalsection_leave(section);
  /* Given back so that the semaphore is free before its object is released. */
  semaphore_release(done);
  RuntimeUnlockObject(section);
  RuntimeUnlockObject(done);
}

void kw_main(void) {
  RuntimeInit(kw_project);
  TextEncodings();
  Clipboard();
  Threads();
  /* The engine loop starts only after all three groups have traced. */
  RuntimeRun();
}
