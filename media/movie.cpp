#include "media/movie.h"

#include "core/class_registry.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "media/quicktime_client.h"

namespace {

MovieObject* AsMovie(RuntimeObject* object) { return reinterpret_cast<MovieObject*>(object); }

void FinaliseMovie(RuntimeObject* object, ClassRecord*) {
  RuntimeObject* file = AsMovie(object)->file;
  AsMovie(object)->file = nullptr;
  RuntimeUnlockObject(file);
}

// Opening and measuring movies goes through the library's movie calls, which this engine does
// not drive yet: with or without the library no movie opens, and a Movie with no open movie
// measures 0 by 0 (also when it holds only a folder item, which could not be opened).
int32_t MeasuredSize(RuntimeObject*) { return 0; }

}  // namespace

void RegisterMovieClass() {
  if (FindClassByName("Movie")) return;
  ClassRecord* movie = DefineBuiltInClass("Movie", nullptr, sizeof(MovieObject), nullptr, FinaliseMovie);
  const TypeDescriptor* integer = IntegerType();
  const PropertyRow properties[] = {
      {"MovieWidth", integer, reinterpret_cast<void*>(&movieWidthGetter), nullptr, 0},
      {"MovieHeight", integer, reinterpret_cast<void*>(&movieHeightGetter), nullptr, 0},
      {"BaseMovieWidth", integer, reinterpret_cast<void*>(&movieBaseWidthGetter), nullptr, 0},
      {"BaseMovieHeight", integer, reinterpret_cast<void*>(&movieBaseHeightGetter), nullptr, 0},
  };
  AddProperties(movie, properties);
}

extern "C" {

RuntimeObject* FolderItemOpenMovie(RuntimeObject* item) {
  if (item == nullptr || !QuickTimeAvailable()) return nullptr;
  return nullptr;  // see MeasuredSize: the library's movie calls are not driven
}

RuntimeObject* openURLMovie(RuntimeString* address) {
  if (address == nullptr || !QuickTimeAvailable()) return nullptr;
  return nullptr;
}

int32_t movieWidthGetter(RuntimeObject* movie, int32_t) { return MeasuredSize(movie); }
int32_t movieHeightGetter(RuntimeObject* movie, int32_t) { return MeasuredSize(movie); }
int32_t movieBaseWidthGetter(RuntimeObject* movie, int32_t) { return MeasuredSize(movie); }
int32_t movieBaseHeightGetter(RuntimeObject* movie, int32_t) { return MeasuredSize(movie); }

}  // extern "C"
