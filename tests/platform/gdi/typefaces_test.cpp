// Faces through fontconfig: any installed family by its name, fontconfig's substitutes for
// names that are not installed, the classic and metric-compatible faces as the defaults, and
// the packaged faces without fontconfig's configuration.
#include "platform/gdi/typefaces.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/platform/gdi/gdi_test_support.h"

namespace {

using kwplatform::FindTypeface;
using kwplatform::MatchTypeface;
using kwplatform::Typeface;

std::string FaceName(const Typeface* face) { return face ? face->name : "(none)"; }

bool HasFileIn(const Typeface* face, const char* folder) {
  if (face == nullptr) return false;
  for (const kwplatform::TypefaceFile& file : face->files)
    if (file.path.find(folder) != std::string::npos) return true;
  return false;
}

TEST(Typefaces, AnInstalledFamilyIsFoundByItsName) {
  const Typeface* sans = FindTypeface("dejavu sans");
  ASSERT_NE(sans, nullptr) << "fonts-dejavu-core is installed by tools/setup.sh";
  EXPECT_STREQ(sans->name, "DejaVu Sans");
  EXPECT_FALSE(sans->raster);
  EXPECT_TRUE(HasFileIn(sans, "/dejavu/"));
  EXPECT_FALSE(sans->files.front().bold) << "the regular file comes first";
  bool bold = false;
  for (const kwplatform::TypefaceFile& file : sans->files) bold = bold || (file.bold && !file.italic);
  EXPECT_TRUE(bold);
  EXPECT_EQ(FindTypeface("DejaVu Sans"), sans) << "found once, kept";
  const Typeface* mono = FindTypeface("DejaVu Sans Mono");
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->pitchAndFamily & 0x03, FIXED_PITCH);
  EXPECT_EQ(FindTypeface("No Such Face"), nullptr);

  // A font of that face draws with its own file: DejaVu Sans is wider than Arial.
  gditest::Canvas canvas(4, 4);
  SIZE widths[2];
  const char* faces[] = {"DejaVu Sans", "Arial"};
  for (int index = 0; index < 2; index++) {
    HFONT font = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH, faces[index]);
    HGDIOBJ previous = SelectObject(canvas.dc(), font);
    char face[64] = {};
    GetTextFaceA(canvas.dc(), sizeof face, face);
    EXPECT_STREQ(face, faces[index]);
    GetTextExtentPoint32A(canvas.dc(), "Hello, world", 12, &widths[index]);
    SelectObject(canvas.dc(), previous);
    DeleteObject(font);
  }
  EXPECT_GT(widths[0].cx, widths[1].cx);
}

TEST(Typefaces, TheClassicAndMetricCompatibleFacesStayTheDefaults) {
  EXPECT_TRUE(HasFileIn(MatchTypeface("Arial", DEFAULT_PITCH), "Liberation"));
  EXPECT_TRUE(MatchTypeface("MS Sans Serif", DEFAULT_PITCH)->raster);
  // Families fontconfig knows under these names do not replace the layer's own faces.
  EXPECT_EQ(FaceName(MatchTypeface("Liberation Sans", DEFAULT_PITCH)), "Arial");
  EXPECT_EQ(FaceName(MatchTypeface("No Such Face", VARIABLE_PITCH | FF_SWISS)), "Arial");
  EXPECT_EQ(FaceName(MatchTypeface("No Such Face", VARIABLE_PITCH | FF_ROMAN)), "Times New Roman");
  EXPECT_EQ(FaceName(MatchTypeface("No Such Face", FIXED_PITCH | FF_MODERN)), "Courier New");
}

TEST(Typefaces, FontconfigSubstitutesForNamesThatAreNotInstalled) {
  // Its configuration's metric aliases, against the pitch and family asked for.
  const struct {
    const char* asked;
    BYTE pitchAndFamily;
    const char* face;
  } cases[] = {
      {"Thorndale", VARIABLE_PITCH | FF_SWISS, "Times New Roman"},
      {"Albany", VARIABLE_PITCH | FF_ROMAN, "Arial"},
      {"Cumberland", VARIABLE_PITCH | FF_ROMAN, "Courier New"},
  };
  for (const auto& c : cases) EXPECT_EQ(FaceName(MatchTypeface(c.asked, c.pitchAndFamily)), c.face) << c.asked;
}

// Fontconfig reads its configuration once, so the check runs in a fresh process. An empty
// configuration knows no font folders and no substitutes.
int FacesWithoutConfiguration() {
  const std::string empty = ::testing::TempDir() + "/typefaces_test_empty_fonts.conf";
  if (FILE* file = fopen(empty.c_str(), "w")) {
    fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", file);
    fclose(file);
  }
  setenv("FONTCONFIG_FILE", empty.c_str(), 1);
  if (!HasFileIn(FindTypeface("Arial"), "Liberation")) return 1;
  if (FindTypeface("MS Sans Serif") == nullptr || !FindTypeface("MS Sans Serif")->raster) return 2;
  if (FaceName(MatchTypeface("Thorndale", VARIABLE_PITCH | FF_SWISS)) != "Arial") return 3;
  if (FindTypeface("DejaVu Sans") != nullptr) return 4;
  return 0;
}

TEST(Typefaces, ThePackagedFacesAreFoundWithoutFontconfigsConfiguration) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(_exit(FacesWithoutConfiguration()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
