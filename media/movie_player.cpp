/*
 * Registers the built-in MoviePlayer class, a subclass of RectControl, and provides the entries
 * that its properties, methods and events use. Registering a second time does nothing. Window
 * classes and the Movie class are registered first, because the definition below looks them up by
 * name. Most properties use generic field getters and setters at MoviePlayerObject offsets. The
 * Movie property stores its object in the movie field, and the finaliser releases it. Play, Stop
 * and the controller size entries do nothing, or return 0.
 */
#include "media/movie_player.h"

#include "binding/binding_classes.h"
#include "binding/control_participants.h"
#include "core/class_registry.h"
#include "core/field_accessors.h"
#include "core/intrinsic_types.h"
#include "core/object_model.h"
#include "media/movie.h"
#include "ui/window_classes.h"

namespace {

MoviePlayerObject* AsMoviePlayer(RuntimeObject* object) { return reinterpret_cast<MoviePlayerObject*>(object); }

// The field is cleared before the unlock, so the player never points at a Movie that has been
// released.
void FinaliseMoviePlayer(RuntimeObject* object, ClassRecord*) {
  RuntimeObject* movie = AsMoviePlayer(object)->movie;
  AsMoviePlayer(object)->movie = nullptr;
  RuntimeUnlockObject(movie);
}

// Turns a function of any signature into the untyped pointer that property and method rows take.
template <typename Function>
void* Entry(Function* function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace

void RegisterMoviePlayerClass() {
  if (FindClassByName("MoviePlayer")) return;
  // Both registrations must come first: FindClassByName("RectControl") and
  // FindClassByName("Movie") below depend on them.
  RegisterWindowClasses();
  RegisterMovieClass();
  ClassRecord* player = DefineBuiltInClass("MoviePlayer", FindClassByName("RectControl"), sizeof(MoviePlayerObject),
                                           nullptr, FinaliseMoviePlayer);
  AddBindingInterfaces(player, {"bindingPartInterface"});
  const TypeDescriptor* boolean = BooleanType();
  const TypeDescriptor* integer = IntegerType();
  // Narrows an offsetof result to the 32-bit offset column of a property row.
  auto field = [](size_t offset) { return static_cast<uint32_t>(offset); };
  const PropertyRow properties[] = {
      {"Controller", integer, Entry(IntFieldGetter), Entry(IntFieldSetter),
       field(offsetof(MoviePlayerObject, controller))},
      {"Border", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(MoviePlayerObject, border))},
      {"HasStep", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(MoviePlayerObject, hasStep))},
      {"Speaker", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(MoviePlayerObject, speaker))},
      {"AutoResize", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter),
       field(offsetof(MoviePlayerObject, autoResize))},
      {"Looping", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter), field(offsetof(MoviePlayerObject, looping))},
      {"Palindrome", boolean, Entry(ByteFieldGetter), Entry(ByteFieldSetter),
       field(offsetof(MoviePlayerObject, palindrome))},
      {"Movie", reinterpret_cast<const TypeDescriptor*>(FindClassByName("Movie")), Entry(objGetter),
       Entry(mediaMovieSetter), field(offsetof(MoviePlayerObject, movie))},
      {"ControllerWidth", integer, Entry(mediaControllerWidthGetter), nullptr, 0},
      {"ControllerHeight", integer, Entry(mediaControllerHeightGetter), nullptr, 0},
  };
  AddProperties(player, properties);
  AddMethod(player, "Play", Entry(RuntimeMediaPlay));
  AddMethod(player, "Stop", Entry(RuntimeMediaStop));
  AddMethod(player, "getBoundPart", Entry(mediaGetBoundPart));
  // Each event row is a name followed by two empty strings.
  const char* const events[][3] = {{"Play", "", ""}, {"Stop", "", ""}, {"ControllerSizeChanged", "", ""}};
  AddEventDeclarations(player, events);
}

extern "C" {

// Showing the new Movie needs the client library's controller; without it the player only
// keeps the Movie, so that reading the property gives it back.
void mediaMovieSetter(RuntimeObject* player, int32_t, RuntimeObject* movie) {
  // The value goes to the movie field through objSetter, the same field that objGetter reads for
  // the Movie property.
  objSetter(player, offsetof(MoviePlayerObject, movie), movie);
}

// No controller without the library: its bounds are empty.
int32_t mediaControllerWidthGetter(RuntimeObject*, int32_t) { return 0; }
int32_t mediaControllerHeightGetter(RuntimeObject*, int32_t) { return 0; }

// Without a controller there is nothing to start or stop and no player event is queued.
void RuntimeMediaPlay(RuntimeObject*) {}
void RuntimeMediaStop(RuntimeObject*) {}

}  // extern "C"
