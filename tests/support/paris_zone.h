// The Europe/Paris zone as a GoogleTest global environment: a test file that
// registers it (::testing::AddGlobalTestEnvironment) runs in that zone
// whatever the caller's TZ.
#pragma once

#include <gtest/gtest.h>

#include "support/unit_support.h"

namespace brumex::test {

class EnvironnementParis : public ::testing::Environment {
 public:
  void SetUp() override { fixeFuseauParis(); }
};

}  // namespace brumex::test
