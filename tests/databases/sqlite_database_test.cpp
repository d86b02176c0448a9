// The SQLite owner: identifiers that survive any text, a file that is not a
// database refused before anything is written, read-only connections, the
// transaction and the wait for a second writer.
#include "databases/sqlite_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/sqlite_reader.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

using test::DossierTemporaire;
using test::litFichier;
using test::valeurSqlite;

// The folder belongs to one test and `chemin` names a file in it that does not exist yet, so the
// test itself decides what stands there first. `dossier` must stay declared before `chemin`:
// members are initialized in that order and the path is built from the folder.
class SqliteDatabase : public ::testing::Test {
 protected:
  DossierTemporaire dossier{"brumex-sqlite-"};
  std::string chemin = (dossier.chemin() / "base.sqlite").string();
};

TEST_F(SqliteDatabase, IdentifiersAndBoundTextsComeBackIntact) {
  // The names try what breaks careless quoting: a double quote inside, nothing but double quotes,
  // UTF-8 bytes with an apostrophe, and a semicolon followed by a statement.
  const std::string noms[] = {"wdata", "we\"ird", "\"\"", "T\xC3\xA9mp <&> 'x'", "a b;DROP TABLE t;--"};
  BaseSqlite base;
  ASSERT_TRUE(base.ouvre(chemin, AccesSqlite::ecriture, 1000));
  for (const std::string& nom : noms) {
    SCOPED_TRACE(nom);
    const std::string id = identifiantSqlite(nom);
    ASSERT_TRUE(base.execute("CREATE TABLE " + id + " (" + id + " TEXT)")) << nom;
    RequeteSqlite insertion;
    ASSERT_TRUE(base.prepare("INSERT INTO " + id + " VALUES (?1)", insertion));
    insertion.lieTexte(1, nom);
    EXPECT_EQ(insertion.execute(), EtapeSqlite::terminee);
    RequeteSqlite lecture;
    ASSERT_TRUE(base.prepare("SELECT name FROM pragma_table_info(?1)", lecture));
    lecture.lieTexte(1, nom);
    ASSERT_EQ(lecture.execute(), EtapeSqlite::ligne);
    EXPECT_EQ(lecture.colonneTexte(0), nom);
  }
  base.ferme();
  EXPECT_EQ(valeurSqlite(chemin, "SELECT * FROM " + identifiantSqlite("we\"ird")), "we\"ird");
  // Five names give five tables and no other schema entry: the DROP TABLE text was taken as part
  // of a name, not run as a statement.
  EXPECT_EQ(valeurSqlite(chemin, "SELECT count(*) FROM sqlite_schema"), "5");
}

TEST_F(SqliteDatabase, AFileThatIsNotADatabaseIsRefusedUnchanged) {
  const std::string contenu = "Date;Heure;Tabri\n01/10/2017;00:00;12.5\n" + std::string(600, 'x');
  std::ofstream(chemin, std::ios::binary) << contenu;
  // SQLite reads nothing from a file when it opens it, so ouvre() has to force a read to refuse it
  // here, under both kinds of access.
  for (const AccesSqlite acces : {AccesSqlite::lecture, AccesSqlite::ecriture}) {
    BaseSqlite base;
    const Statut s = base.ouvre(chemin, acces, 1000);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.message(), "Erreur : le fichier '" + chemin + "' n'est pas une base SQLite ; il n'est pas modifie.\n");
    EXPECT_FALSE(base.ouverte());
  }
  EXPECT_EQ(litFichier(chemin), contenu);
  // A single entry in the folder means that no journal or WAL file was left beside the refused
  // file.
  EXPECT_EQ(test::contenuDossier(dossier.chemin().string()).size(), 1u);
}

TEST_F(SqliteDatabase, MissingFilesAndReadOnlyConnections) {
  BaseSqlite lecture;
  EXPECT_FALSE(lecture.ouvre(chemin, AccesSqlite::lecture, 1000));
  // A failed read access must not leave an empty database behind, as SQLite's default open flags
  // would.
  EXPECT_TRUE(estFichierAbsentOuVide(chemin));
  {
    BaseSqlite base;
    ASSERT_TRUE(base.ouvre(chemin, AccesSqlite::ecriture, 1000));
    ASSERT_TRUE(base.execute("CREATE TABLE t (v INTEGER)"));
  }
  EXPECT_FALSE(estFichierAbsentOuVide(chemin));
  const std::string avant = litFichier(chemin);
  ASSERT_TRUE(lecture.ouvre(chemin, AccesSqlite::lecture, 1000));
  const Statut s = lecture.execute("INSERT INTO t VALUES (1)");
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("Erreur : base SQLite '" + chemin + "'"), std::string::npos) << s.message();
  // The first newline is also the last character, so the message is exactly one line.
  EXPECT_EQ(s.message().find('\n'), s.message().size() - 1);
  lecture.ferme();
  EXPECT_EQ(litFichier(chemin), avant);
}

TEST_F(SqliteDatabase, TransactionsRollBackAndWalIsKept) {
  BaseSqlite base;
  ASSERT_TRUE(base.ouvre(chemin, AccesSqlite::ecriture, 1000));
  ASSERT_TRUE(base.activeWal());
  ASSERT_TRUE(base.execute("CREATE TABLE t (v INTEGER PRIMARY KEY)"));
  ASSERT_TRUE(base.debutTransaction());
  EXPECT_TRUE(base.enTransaction());
  ASSERT_TRUE(base.execute("INSERT INTO t VALUES (1)"));
  EXPECT_FALSE(base.execute("INSERT INTO t VALUES (1)"));
  EXPECT_TRUE(base.enTransaction());  // a failed statement leaves the transaction open
  base.annuleTransaction();
  EXPECT_FALSE(base.enTransaction());
  ASSERT_TRUE(base.debutTransaction());
  ASSERT_TRUE(base.execute("INSERT INTO t VALUES (2)"));
  ASSERT_TRUE(base.valideTransaction());
  RequeteSqlite doublon;
  ASSERT_TRUE(base.prepare("INSERT INTO t VALUES (2)", doublon));
  EXPECT_EQ(doublon.execute(), EtapeSqlite::erreur);
  // Asked right after the failed insertion, before another statement on this connection can
  // replace its last error.
  EXPECT_TRUE(base.doublonDeCle());
  base.ferme();
  EXPECT_EQ(valeurSqlite(chemin, "SELECT group_concat(v) FROM t"), "2");
  // WAL mode is stored in the database file, so a new connection finds it without asking for it.
  EXPECT_EQ(valeurSqlite(chemin, "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteDatabase, ASecondWriterWaitsForTheFirst) {
  BaseSqlite premiere, seconde;
  ASSERT_TRUE(premiere.ouvre(chemin, AccesSqlite::ecriture, 1000));
  ASSERT_TRUE(premiere.activeWal());
  ASSERT_TRUE(premiere.execute("CREATE TABLE t (v INTEGER)"));
  ASSERT_TRUE(seconde.ouvre(chemin, AccesSqlite::ecriture, 20000));
  ASSERT_TRUE(premiere.debutTransaction());
  ASSERT_TRUE(premiere.execute("INSERT INTO t VALUES (1)"));
  std::thread fin([&premiere] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    (void)premiere.valideTransaction();
  });
  const auto debut = std::chrono::steady_clock::now();
  const Statut s = seconde.debutTransaction();
  const auto attente = std::chrono::steady_clock::now() - debut;
  // The join comes before the assertion: a failed ASSERT returns from the test, and destroying a
  // thread that is still joinable terminates the whole program.
  fin.join();
  ASSERT_TRUE(s) << s.message();
  // The clock starts after the thread does, so the measured wait can fall a little short of the
  // 300 ms sleep; 250 leaves room for that and still tells a real wait from an immediate success.
  EXPECT_GE(attente, std::chrono::milliseconds(250));
  ASSERT_TRUE(seconde.execute("INSERT INTO t VALUES (2)"));
  ASSERT_TRUE(seconde.valideTransaction());
  premiere.ferme();
  seconde.ferme();
  EXPECT_EQ(valeurSqlite(chemin, "SELECT group_concat(v) FROM t"), "1,2");

  // Without a wait the second writer fails at once.
  BaseSqlite troisieme, quatrieme;
  ASSERT_TRUE(troisieme.ouvre(chemin, AccesSqlite::ecriture, 0));
  ASSERT_TRUE(quatrieme.ouvre(chemin, AccesSqlite::ecriture, 0));
  ASSERT_TRUE(troisieme.debutTransaction());
  // The first connection has written nothing yet, so the refusal shows that debutTransaction()
  // takes the write lock itself instead of leaving it to the first insertion.
  EXPECT_FALSE(quatrieme.debutTransaction());
}

}  // namespace
}  // namespace brumex
