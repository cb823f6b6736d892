// The machine's fonts as fontconfig knows them: the files of installed families and the
// substitutes its configuration names for a family. Without a configuration (or without
// fontconfig's files on the machine) every query answers nothing.
#pragma once

#include <string>
#include <vector>

namespace kwplatform::fontconfig {

struct FontFile {
  std::string path;
  int index = 0;  // the face in a collection file
  bool bold = false;
  bool italic = false;
  bool monospace = false;
  bool outline = true;
};

// The path of a font file of this name (its last component) among the fonts fontconfig knows.
std::string FindFontFile(const std::string& fileName);

// The files of the family of exactly this name (compared without regard to case); the family's
// name as fontconfig spells it goes to familyName.
std::vector<FontFile> FamilyFiles(const std::string& family, std::string& familyName);

// The families fontconfig's configuration puts in the place of a family name, in its order,
// up to the generic families (sans-serif, serif, monospace) that stand for any face.
std::vector<std::string> SubstituteFamilies(const std::string& family);

}  // namespace kwplatform::fontconfig
