/* Engine services and library routines the test applications call. */
#ifndef IMAGE_SERVICES_H
#define IMAGE_SERVICES_H

#include "kwapp.h"

void lineTrace(RuntimeString* text);
RuntimeString* StringStr(double value);
void* RuntimeNewObject(int32_t classIndex);
void RuntimeLockObject(void* object);
void RuntimeUnlockObject(void* object);
_Bool RuntimeObjectIsa(void* object, int32_t classIndex);
void* FindVTableCode(void* object, int32_t slot);
void* FindInterfaceVTableCode(void* object, int32_t method, int32_t interfaceIndex);
void* RuntimeFindHookCode(void* object, uint32_t hook);
void* RuntimeProjectObject(int32_t position);
void timerModeSetter(void* timer, int32_t parameter, int32_t mode);
void timerPeriodSetter(void* timer, int32_t parameter, int32_t period);
void RuntimeRaiseException(void* exception);

RuntimeString* stringGetter(void* object, int32_t offset);

/* Writes a control's name (its first field after the object header), a suffix and a text;
 * the suffix and the text may be nil. */
static inline void TraceControlEvent(void* control, RuntimeString* suffix, RuntimeString* text) {
  RuntimeString* name = stringGetter(control, 24);
  RuntimeString* labelled = RuntimeAddString(name, suffix);
  RuntimeString* line = RuntimeAddString(labelled, text);
  lineTrace(line);
  RuntimeUnlockString(line);
  RuntimeUnlockString(labelled);
  RuntimeUnlockString(name);
}

/* Writes a label and a number. */
static inline void TraceNumber(const char* label, int32_t value) {
  RuntimeString* number = StringStr(value);
  char line[128];
  int length = 0;
  while (label[length] && length < 100) {
    line[length] = label[length];
    length++;
  }
  for (int32_t index = 0; number && index < number->length && length < 126; index++) line[length++] = number->buffer[1 + index];
  RuntimeUnlockString(number);
  RuntimeString text = {1, 0, length, length};
  char buffer[130];
  buffer[0] = (char)(length > 255 ? 255 : length);
  for (int index = 0; index < length; index++) buffer[1 + index] = line[index];
  buffer[1 + length] = 0;
  text.buffer = buffer;
  text.count = 2; /* a temporary the engine only borrows */
  lineTrace(length ? &text : 0);
}

/* Appends the decimal digits of 0 <= value < 1000. */
static inline int AppendSmallNumber(char* text, int length, int32_t value) {
  if (value >= 100) text[length++] = (char)('0' + value / 100);
  if (value >= 10) text[length++] = (char)('0' + value / 10 % 10);
  text[length++] = (char)('0' + value % 10);
  return length;
}

/* Writes a label and a colour 0x00RRGGBB as its red, green and blue. */
static inline void TraceColour(const char* label, int32_t pixel) {
  char buffer[80];
  int length = 1;
  while (*label && length < 60) buffer[length++] = *label++;
  for (int shift = 16; shift >= 0; shift -= 8) {
    length = AppendSmallNumber(buffer, length, (pixel >> shift) & 0xFF);
    buffer[length++] = shift ? ' ' : 0;
  }
  length -= 2; /* the text, without its terminating zero */
  buffer[0] = (char)length;
  RuntimeString text = {2, buffer, length + 2, length}; /* borrowed by lineTrace */
  lineTrace(&text);
}

#endif
