// The main of every test binary: the temporary root is made first and every
// place a test could write by default (the temporary folder, the data
// folder) points into it, so a run touches nothing outside.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "TestSupport.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const std::filesystem::path& root = mk::test::ProcessTempRoot();
  ::setenv("TMPDIR", root.c_str(), 1);
  ::setenv("TEST_TMPDIR", root.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  int result = RUN_ALL_TESTS();
  mk::test::RemoveProcessTempRoot();
  return result;
}
