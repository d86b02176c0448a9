// Results in memory: the bytes written kept under the final name once
// closed, nothing for a result given up or whose write failed, and the same
// name opened twice at once refused.
#include "results/memory_results.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace brumex {
namespace {

TEST(ResultatsEnMemoire, ClosedResultsKeepTheirBytesOthersNothing) {
  ResultatsEnMemoire memoire;
  FichierResultat fait, abandonne, echoue;
  ASSERT_TRUE(memoire.ouvre(fait, "dest/2017-10_wdata.csv"));
  ASSERT_TRUE(memoire.ouvre(abandonne, "dest/2017-10_resume1.csv"));
  ASSERT_TRUE(memoire.ouvre(echoue, "dest/2017-10_resume2.csv"));
  EXPECT_FALSE(memoire.ouvre(fait, "dest/2017-10_wdata.csv")) << "the same name twice at once";
  const std::string grand(200000, 'x');  // past any stream buffer
  ecritResultat(fait, "Date;Heure;\n");
  ecritResultat(fait, grand);
  ecritResultat(abandonne, "perdu");
  ecritResultat(echoue, "perdu aussi");
  echoue.erreur = ENOSPC;

  EXPECT_TRUE(memoire.termine(fait));
  memoire.abandonne(abandonne);
  const Statut refus = memoire.termine(echoue);
  EXPECT_FALSE(refus);
  EXPECT_EQ(refus.message(), texteErreurEcriture("dest/2017-10_resume2.csv", ENOSPC));
  EXPECT_EQ(fait.fichier, nullptr);
  EXPECT_EQ(abandonne.fichier, nullptr);

  ASSERT_EQ(memoire.resultats().size(), 1u);
  EXPECT_TRUE(memoire.resultats().at("dest/2017-10_wdata.csv") == "Date;Heure;\n" + grand);

  // Made again, a result replaces its earlier bytes.
  FichierResultat encore;
  ASSERT_TRUE(memoire.ouvre(encore, "dest/2017-10_wdata.csv"));
  ecritResultat(encore, "neuf");
  EXPECT_TRUE(memoire.termine(encore));
  EXPECT_EQ(memoire.resultats().at("dest/2017-10_wdata.csv"), "neuf");
}

}  // namespace
}  // namespace brumex
