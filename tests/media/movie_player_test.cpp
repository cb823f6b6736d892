// Without the QuickTime client library a player keeps its Movie but shows nothing.
#include "media/movie_player.h"

#include <gtest/gtest.h>

#include "core/class_registry.h"
#include "core/object_model.h"

namespace {

TEST(MoviePlayerTest, KeepsItsMovieWithAReferenceAndHasNoController) {
  RegisterMoviePlayerClass();
  RuntimeObject* player = NewInstance(FindClassByName("MoviePlayer"));
  RuntimeObject* first = NewInstance(FindClassByName("Movie"));
  RuntimeObject* second = NewInstance(FindClassByName("Movie"));
  RuntimeLockObject(second);  // observed after the player lets it go

  mediaMovieSetter(player, 0, first);
  EXPECT_EQ(reinterpret_cast<MoviePlayerObject*>(player)->movie, first);
  EXPECT_EQ(first->count, 2);
  mediaMovieSetter(player, 0, second);  // the first Movie's reference goes
  EXPECT_EQ(first->count, 1);
  EXPECT_EQ(reinterpret_cast<MoviePlayerObject*>(player)->movie, second);

  RuntimeMediaPlay(player);
  RuntimeMediaStop(player);
  EXPECT_EQ(mediaControllerWidthGetter(player, 0), 0);
  EXPECT_EQ(mediaControllerHeightGetter(player, 0), 0);

  EXPECT_EQ(second->count, 3);
  RuntimeUnlockObject(player);  // tearing the player down releases its Movie
  EXPECT_EQ(second->count, 2);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
  RuntimeUnlockObject(second);
}

}  // namespace
