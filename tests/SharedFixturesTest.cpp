// Linked into every test binary that reads the shared fixtures: when the
// folder is missing this is the one failure (the fixture tests skip).
#include <gtest/gtest.h>

#include "TestSupport.h"

TEST(SharedFixtures, FolderIsPresent) {
  if (!mk::test::SharedFixturesPresent())
    FAIL() << "the shared fixtures folder " << mk::test::SharedFixtures().string()
           << " is missing; set MAKEOVER_SHARED_DIR to the folder that holds fixtures/";
}
