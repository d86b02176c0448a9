// The destination's lock: held by one at a time, its holder named to the
// one that waits, its file gone with it, and never a link followed.
#include "results/destination_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

class DestinationLock : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temporaire.chemin().empty()); }
  const test::DossierTemporaire temporaire{"brumex-verrou-"};
  const std::string dossier = temporaire.chemin().string();
  const std::string verrou = dossier + "/.brumex.lock";
};

TEST_F(DestinationLock, HeldByOneAtATimeWithItsPidAndGoneOnceReleased) {
  VerrouDestination premier;
  ASSERT_TRUE(premier.prends(dossier, 0));
  EXPECT_EQ(test::litFichier(verrou), std::to_string(getpid()) + "\n");
  VerrouDestination second;
  const Statut refus = second.prends(dossier, 0);
  EXPECT_FALSE(refus);
  EXPECT_EQ(refus.message(), "Un autre traitement (pid " + std::to_string(getpid()) + ") ecrit dans " + dossier +
                                 " : abandon apres 0 s d'attente (traitement.attente)\n");
  EXPECT_FALSE(second.isPris());
  premier.rends();
  EXPECT_FALSE(fs::exists(verrou));
  ASSERT_TRUE(second.prends(dossier, 0));
  second.rends();
  EXPECT_TRUE(fs::is_empty(dossier));
}

// The waiting one gets the lock as soon as it is released, and on the file
// that is there then, not on the one its holder removed.
TEST_F(DestinationLock, WaitingOneGoesOnWhenTheHolderLeaves) {
  VerrouDestination premier;
  ASSERT_TRUE(premier.prends(dossier, 0));
  std::thread fin([&premier] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    premier.rends();
  });
  VerrouDestination second;
  const Statut pris = second.prends(dossier, 10);
  fin.join();
  ASSERT_TRUE(pris) << pris.message();
  EXPECT_EQ(test::litFichier(verrou), std::to_string(getpid()) + "\n");
  VerrouDestination troisieme;
  EXPECT_FALSE(troisieme.prends(dossier, 0));
}

TEST_F(DestinationLock, LinkOrFifoUnderTheNameIsRefusedWithoutWaiting) {
  const fs::path ailleurs = temporaire.chemin() / "precieux.txt";
  std::ofstream(ailleurs) << "a garder\n";
  fs::create_symlink(ailleurs, verrou);
  VerrouDestination lien;
  const Statut s = lien.prends(dossier, 0);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find(verrou + ": c'est un lien symbolique"), std::string::npos) << s.message();
  EXPECT_EQ(test::litFichier(ailleurs), "a garder\n");
  EXPECT_TRUE(fs::is_symlink(verrou));
  fs::remove(verrou);
  ASSERT_EQ(mkfifo(verrou.c_str(), 0644), 0);
  VerrouDestination tube;
  const Statut t = tube.prends(dossier, 0);
  EXPECT_FALSE(t);
  EXPECT_NE(t.message().find(verrou + ": ce n'est pas un fichier ordinaire"), std::string::npos) << t.message();
}

}  // namespace
}  // namespace brumex
