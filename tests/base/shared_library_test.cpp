// Shared libraries opened at run time: the functions found, and the reasons
// given for a library or a function that is not there.
#include "base/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brumex {
namespace {

TEST(SharedLibrary, FunctionOfTheLibraryIsTheOneCalled) {
  BibliothequePartagee c("libc.so.6");
  ASSERT_TRUE(c.ouverte()) << c.raison();
  std::size_t (*longueur)(const char*) = nullptr;
  ASSERT_TRUE(c.resous("strlen", longueur));
  EXPECT_EQ(longueur("brumex"), 6u);
  EXPECT_EQ(c.raison(), "");
}

TEST(SharedLibrary, MissingLibraryOrFunctionIsNamedAndTheFirstReasonKept) {
  BibliothequePartagee absente("libbrumex-absente.so.9");
  EXPECT_FALSE(absente.ouverte());
  void (*f)() = nullptr;
  EXPECT_FALSE(absente.resous("strlen", f));
  EXPECT_EQ(absente.raison().rfind("bibliotheque 'libbrumex-absente.so.9' introuvable : ", 0), 0u)
      << absente.raison();

  BibliothequePartagee c("libc.so.6");
  EXPECT_FALSE(c.resous("brumex_fonction_absente", f));
  EXPECT_FALSE(c.resous("brumex_autre_absente", f));
  EXPECT_EQ(c.raison(), "fonction 'brumex_fonction_absente' absente de 'libc.so.6'");
  EXPECT_EQ(f, nullptr);
}

}  // namespace
}  // namespace brumex
