// Movie: a movie opened through the QuickTime client library, or the folder item of a movie
// file that a player opens when it shows it. Without the library (or with one older than 2.5)
// no movie opens: the opening services give nil.
#pragma once

#include <cstdint>

#include "core/runtime_layout.h"

// Fields after the object header: the project item's stored word, then what the movie is.
struct MovieObject {
  RuntimeObject header;
  uint32_t word;
  void* movie;          // the library's movie, or null
  RuntimeObject* file;  // the folder item to open when shown, or nil
  uint32_t reserved;
};

#if defined(__i386__)
static_assert(sizeof(MovieObject) == 40);
#endif

void RegisterMovieClass();

extern "C" {
RuntimeObject* FolderItemOpenMovie(RuntimeObject* item);
RuntimeObject* openURLMovie(RuntimeString* address);
int32_t movieWidthGetter(RuntimeObject* movie, int32_t parameter);
int32_t movieHeightGetter(RuntimeObject* movie, int32_t parameter);
int32_t movieBaseWidthGetter(RuntimeObject* movie, int32_t parameter);
int32_t movieBaseHeightGetter(RuntimeObject* movie, int32_t parameter);
}
