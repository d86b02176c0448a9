// The progress line of a run of several months on a terminal.
#include "run/progress.h"

#include <gtest/gtest.h>

namespace brumex {
namespace {

// Compares the complete progress line, control codes included, for four stages of a run.
TEST(ProgressLine, ClearsTheLineThenCountsMonthsRecordsAndTenthsOfSeconds) {
  using std::chrono::milliseconds;
  struct Cas {
    std::size_t faits, total, enregistrements;
    milliseconds ecoule;
    const char* attendu;
  };
  // Tenths are cut, not rounded: 99 ms shows as 0.0 s and 61234 ms as 61.2 s. The noun stays
  // singular for 0 and 1, as French has it.
  const Cas cas[] = {
      {0, 12, 0, milliseconds(0), "\r\x1b[KConversion : 0/12 mois, 0 enregistrement, 0.0 s"},
      {1, 12, 1, milliseconds(99), "\r\x1b[KConversion : 1/12 mois, 1 enregistrement, 0.0 s"},
      {3, 12, 133920, milliseconds(1450), "\r\x1b[KConversion : 3/12 mois, 133920 enregistrements, 1.4 s"},
      {58, 58, 2589120, milliseconds(61234), "\r\x1b[KConversion : 58/58 mois, 2589120 enregistrements, 61.2 s"},
  };
  for (const Cas& c : cas) EXPECT_EQ(ligneProgression(c.faits, c.total, c.enregistrements, c.ecoule), c.attendu);
}

}  // namespace
}  // namespace brumex
