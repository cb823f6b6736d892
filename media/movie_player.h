// MoviePlayer: a control that shows its Movie with a movie controller of the QuickTime client
// library. Without the library (this platform) no movie opens, so a player shows nothing, has
// no controller (its size is 0 by 0) and Play and Stop raise no events. In data binding its
// parts are action receivers that play or stop it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/control_object.h"

// Fields after the common control fields; compiled code reads them at fixed offsets.
struct MoviePlayerObject {
  ControlObject control;
  int32_t controller;  // 0, 1 or 2: the controller's look
  uint8_t border;
  uint8_t hasStep;
  uint8_t speaker;
  uint8_t autoResize;
  uint8_t looping;
  uint8_t palindrome;
  RuntimeObject* movie;  // a Movie, held with a reference
};

#if defined(__i386__)
static_assert(offsetof(MoviePlayerObject, controller) == 88);
static_assert(offsetof(MoviePlayerObject, movie) == 100);
#endif

void RegisterMoviePlayerClass();

extern "C" {
void mediaMovieSetter(RuntimeObject* player, int32_t parameter, RuntimeObject* movie);
int32_t mediaControllerWidthGetter(RuntimeObject* player, int32_t parameter);
int32_t mediaControllerHeightGetter(RuntimeObject* player, int32_t parameter);
void RuntimeMediaPlay(RuntimeObject* player);
void RuntimeMediaStop(RuntimeObject* player);
}
