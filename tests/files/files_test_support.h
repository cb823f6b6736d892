// A fresh host folder per test, helpers over its files, and the engine objects a test keeps.
#pragma once

#include <string>
#include <vector>

#include "core/object_model.h"
#include "core/runtime_string.h"
#include "tests/platform/host_folder_fixture.h"

// A host folder with the objects a test keeps from the engine, released at its end.
class FolderFixture : public HostFolderFixture {
 protected:
  void TearDown() override {
    for (RuntimeObject* object : kept_) RuntimeUnlockObject(object);
    HostFolderFixture::TearDown();
  }

  // An object a service returned, released at the end of the test.
  RuntimeObject* Keep(RuntimeObject* object) {
    if (object) kept_.push_back(object);
    return object;
  }

  std::vector<RuntimeObject*> kept_;
};

// The bytes of a string the engine returned, released.
inline std::string Take(RuntimeString* s) {
  std::string text(StringCText(s), static_cast<size_t>(StringLength(s)));
  StringRelease(s);
  return text;
}
