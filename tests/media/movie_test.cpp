// Without the QuickTime client library no movie opens and non-bitmap pictures do not load.
#include "media/movie.h"

#include <gtest/gtest.h>

#include "core/class_registry.h"
#include "core/object_model.h"
#include "core/runtime_string.h"
#include "files/folder_item.h"
#include "graphics/picture.h"
#include "media/quicktime_client.h"
#include "tests/files/files_test_support.h"

namespace {

// Registers the Movie class after the folder fixture sets up its files.
class MovieTest : public FolderFixture {
 protected:
  void SetUp() override {
    FolderFixture::SetUp();
    RegisterMovieClass();
  }
};

// The version stays 0 after both probes, so asking about availability never loads the library.
// Even a minimum version of 0 reports unavailable.
TEST_F(MovieTest, TheClientLibraryIsAbsentAndStaysSo) {
  EXPECT_EQ(QuickTimeVersion(), 0u);
  EXPECT_FALSE(QuickTimeAvailable(QuickTimeMinimumVersion));
  EXPECT_FALSE(QuickTimeAvailable(0));
  EXPECT_EQ(QuickTimeVersion(), 0u);
}

TEST_F(MovieTest, OpeningGivesNilWithoutTheLibrary) {
  Put("clip.mov", std::string(64, 'm'));
  // The file holds only the eight-byte PNG signature.
  Put("image.png", "\x89PNG\r\n\x1a\n");
  RuntimeObject* item = Keep(NewFolderItem(Windows("clip.mov").c_str()));
  EXPECT_EQ(FolderItemOpenMovie(item), nullptr);
  EXPECT_EQ(FolderItemOpenMovie(nullptr), nullptr);
  // StringMakeFromCString writes the new string through this pointer, which starts out null.
  RuntimeString* address = nullptr;
  StringMakeFromCString(&address, "http://localhost/clip.mov");
  EXPECT_EQ(openURLMovie(address), nullptr);
  EXPECT_EQ(openURLMovie(nullptr), nullptr);
  StringRelease(address);
  EXPECT_EQ(LoadPictureFile(Windows("image.png").c_str(), 1), nullptr);
}

TEST_F(MovieTest, AMovieWithNothingOpenMeasuresZero) {
  RuntimeObject* movie = Keep(NewInstance(FindClassByName("Movie")));
  // Each getter returns 0 both for a Movie with nothing open and for a null object.
  for (auto getter : {movieWidthGetter, movieHeightGetter, movieBaseWidthGetter, movieBaseHeightGetter}) {
    EXPECT_EQ(getter(movie, 0), 0);
    EXPECT_EQ(getter(nullptr, 0), 0);
  }
}

}  // namespace
