// Result files appear under their final name only once complete.
#include "results/result_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/unit_support.h"

namespace brumex {
namespace {
namespace fs = std::filesystem;
using test::litFichier;

// Tries the writing of a result on a real folder: ouvreResultat creates a temporary file beside
// the final name, ecritResultat fills it, then termineResultat renames it or abandonneResultat
// drops it. The tests look at the folder around these calls, listing its entries and rereading its
// files, so a temporary file left behind shows at once. A second folder holds a file that planted
// links lead to and that must keep its bytes. Other tests read the pid back out of temporary names
// and clear away the files whose process has ended.
class ResultFile : public ::testing::Test {
 protected:
  // A fatal failure here keeps gtest from running the test body, so no test works with an empty
  // path.
  void SetUp() override {
    ASSERT_FALSE(temporaire.chemin().empty());
    dossier = temporaire.chemin();
  }

  const test::DossierTemporaire temporaire{"brumex-resultat-"};
  fs::path dossier;
};

TEST_F(ResultFile, NothingStandsUnderTheFinalNameUntilTheFileIsComplete) {
  const std::string nom = (dossier / "r.csv").string();
  FichierResultat f;
  ASSERT_TRUE(ouvreResultat(f, nom));
  ecritResultat(f, "a;b;\n");
  // The bytes are at most in the temporary file at this point; a reader looking for the final name
  // finds nothing rather than half a result.
  EXPECT_FALSE(fs::exists(nom));
  ASSERT_TRUE(termineResultat(f));
  EXPECT_EQ(litFichier(nom), "a;b;\n");
  // One entry is r.csv alone: the temporary file became the result by a rename and no copy stays
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 1);
}

TEST_F(ResultFile, CompleteFileReplacesThePreviousResultWhileAReaderKeepsTheOldOne) {
  const std::string nom = (dossier / "r.csv").string();
  std::ofstream(nom) << "ancien\n";
  // Opened before the replacement but read only after it. The rename gives the name to a new file
  // while this stream keeps the old one; had the file been rewritten in place, the getline below
  // would see "nouveau".
  std::ifstream lecteur(nom);
  FichierResultat f;
  ASSERT_TRUE(ouvreResultat(f, nom));
  ecritResultat(f, "nouveau\n");
  ASSERT_TRUE(termineResultat(f));
  EXPECT_EQ(litFichier(nom), "nouveau\n");
  std::string vu;
  std::getline(lecteur, vu);
  EXPECT_EQ(vu, "ancien");
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 1);
}

TEST_F(ResultFile, AbandonedFileLeavesThePreviousResultAndNoTemporaryFile) {
  const std::string nom = (dossier / "r.csv").string();
  std::ofstream(nom) << "ancien\n";
  FichierResultat f;
  ASSERT_TRUE(ouvreResultat(f, nom));
  ecritResultat(f, "nouveau\n");
  abandonneResultat(f);
  EXPECT_EQ(litFichier(nom), "ancien\n");
  // The one entry is the earlier r.csv, so giving up has also removed the temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier), fs::directory_iterator()), 1);
}

// What may stand under a result's name in a folder others can write in:
// none of it is followed, replaced or written, and the message names it.
TEST_F(ResultFile, AnythingButARegularFileUnderTheNameIsRefusedAndLeftAsItWas) {
  // plante puts the obstacle under the name, and nature is the wording the message must use for
  // it. The lambdas capture nothing, which lets them convert to plain function pointers.
  struct Cas {
    const char* nom;
    void (*plante)(const fs::path& nom, const fs::path& ailleurs);
    const char* nature;
  };
  // The dangling link matters because a test of existence follows links and would report nothing
  // there. The FIFO matters because opening one for writing waits until a reader comes.
  const Cas cas[] = {
      {"link to a file", [](const fs::path& n, const fs::path& a) { fs::create_symlink(a, n); }, "un lien symbolique"},
      {"dangling link", [](const fs::path& n, const fs::path& a) { fs::create_symlink(a.string() + ".absent", n); },
       "un lien symbolique"},
      {"directory", [](const fs::path& n, const fs::path&) { fs::create_directory(n); }, "un repertoire"},
      {"fifo", [](const fs::path& n, const fs::path&) { ASSERT_EQ(mkfifo(n.c_str(), 0644), 0); },
       "un tube nomme (FIFO)"},
  };
  // Kept apart from the result folder, so that the list of that folder's entries can be compared
  // exactly at the end of each case.
  const test::DossierTemporaire dehors{"brumex-dehors-"};
  const fs::path ailleurs = dehors.chemin() / "precieux.txt";
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each case starts from an empty folder. remove_all deletes a link itself and not its target,
    // so the outside file survives the previous case.
    fs::remove_all(dossier);
    fs::create_directory(dossier);
    std::ofstream(ailleurs) << "a garder\n";
    const fs::path nom = dossier / "r.csv";
    c.plante(nom, ailleurs);
    // symlink_status describes the link and not what it leads to; with status, a link replaced by
    // a regular file could pass unnoticed.
    const fs::file_type avant = fs::symlink_status(nom).type();
    FichierResultat f;
    const Statut s = ouvreResultat(f, nom.string());
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), "Erreur d'ecriture sur fichier " + nom.string() + ".\nArret du programme!\n" +
                               nom.string() + ": c'est " + c.nature +
                               ", pas un fichier ordinaire : il n'est ni suivi ni remplace\n");
    EXPECT_EQ(f.fichier, nullptr);
    EXPECT_EQ(fs::symlink_status(nom).type(), avant);
    EXPECT_EQ(litFichier(ailleurs), "a garder\n");
    // The refusal comes without a temporary file left beside the obstacle.
    EXPECT_EQ(test::contenuDossier(dossier.string()), std::vector<std::string>{"r.csv"});
  }
}

// A link put under the name while the result was being written: the
// rename would replace the link, and a reader following it would have
// been sent elsewhere; the result is given up instead.
TEST_F(ResultFile, LinkPlantedWhileWritingIsRefusedAtTheRename) {
  const test::DossierTemporaire dehors{"brumex-dehors-"};
  const fs::path ailleurs = dehors.chemin() / "precieux.txt";
  std::ofstream(ailleurs) << "a garder\n";
  const std::string nom = (dossier / "r.csv").string();
  FichierResultat f;
  ASSERT_TRUE(ouvreResultat(f, nom));
  ecritResultat(f, "a;b;\n");
  // Planted after ouvreResultat has succeeded, so only a check made in termineResultat can notice
  // it.
  fs::create_symlink(ailleurs, nom);
  const Statut s = termineResultat(f);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find(nom + ": c'est un lien symbolique"), std::string::npos) << s.message();
  EXPECT_TRUE(fs::is_symlink(nom));
  EXPECT_EQ(litFichier(ailleurs), "a garder\n");
  // The refused result takes its temporary file with it, and only the planted link remains.
  EXPECT_EQ(test::contenuDossier(dossier.string()), std::vector<std::string>{"r.csv"});
}

// The temporary name is new each time and created, never opened: links
// planted on the names a run could take (the pid is easy to guess) lead
// nowhere, and the file has the mode of a result.
TEST_F(ResultFile, TemporaryFileIsCreatedAfreshUnderAnUnguessableName) {
  const test::DossierTemporaire dehors{"brumex-dehors-"};
  const fs::path ailleurs = dehors.chemin() / "precieux.txt";
  std::ofstream(ailleurs) << "a garder\n";
  const std::string nom = (dossier / "r.csv").string();
  const std::string pid = std::to_string(getpid());
  // Occupies the shorter temporary name, the one with a pid and no hexadecimal part.
  fs::create_symlink(ailleurs, nom + "." + pid + ".part");
  // umask can only be read by setting it, so the mask is changed and put back at once; it belongs
  // to the whole process.
  const mode_t masque = umask(022);
  umask(masque);
  std::set<std::string> vus;
  for (int i = 0; i < 3; ++i) {
    FichierResultat f;
    ASSERT_TRUE(ouvreResultat(f, nom));
    // For pid 1234 a matching name is r.csv.1234.0badf00d.part: eight lowercase hexadecimal digits
    // after the pid.
    EXPECT_TRUE(std::regex_match(fs::path(f.nom_temporaire).filename().string(),
                                 std::regex(R"(r\.csv\.)" + pid + R"(\.[0-9a-f]{8}\.part)")))
        << f.nom_temporaire;
    // lstat does not follow links, so a link under the temporary name would fail the regular file
    // check.
    struct stat etat {};
    ASSERT_EQ(lstat(f.nom_temporaire.c_str(), &etat), 0);
    EXPECT_TRUE(S_ISREG(etat.st_mode));
    // The mode follows the umask: 0644 stays 0644 under 022 and becomes 0600 under 077.
    EXPECT_EQ(etat.st_mode & 0777, 0644u & ~masque);
    vus.insert(f.nom_temporaire);
    ecritResultat(f, "nouveau\n");
    ASSERT_TRUE(termineResultat(f));
  }
  // Same pid and same result name three times, so the hexadecimal part alone makes the names
  // differ.
  EXPECT_EQ(vus.size(), 3u);
  EXPECT_EQ(litFichier(nom), "nouveau\n");
  EXPECT_FALSE(fs::is_symlink(nom));
  EXPECT_EQ(litFichier(ailleurs), "a garder\n");
}

// A process that has ended: a child that exits at once, waited for.
long pidTermine() {
  const pid_t enfant = fork();
  // _exit skips the exit handlers and the buffers inherited from the test program, which would
  // otherwise be flushed twice.
  if (enfant == 0) _exit(0);
  int etat = 0;
  // Until it is waited for, an ended child stays a zombie and its pid still counts as existing.
  waitpid(enfant, &etat, 0);
  return enfant;
}

TEST(TemporaryResultName, IsRecognisedOnlyInTheProgramsOwnNaming) {
  struct Cas {
    const char* nom;
    bool reconnu;
    long pid;
  };
  // Each refused name breaks one part of the pattern: uppercase or seven digits, a letter in the
  // pid or no pid, an ending after .part, or a beginning that is no result name.
  const Cas cas[] = {
      {"2017-10_wdata.csv.1234.0badf00d.part", true, 1234},
      {"st_2017-10_resume1.html.77.89abcdef.part", true, 77},
      {"lastForecast.json.5.00000000.part", true, 5},
      {"2017-10_wdata.csv.1234.part", true, 1234},  // earlier versions
      {"2017-10_wdata.csv.1234.0BADF00D.part", false, 0},
      {"2017-10_wdata.csv.1234.0badf00.part", false, 0},
      {"2017-10_wdata.csv.12a4.0badf00d.part", false, 0},
      {"2017-10_wdata.csv..0badf00d.part", false, 0},
      {"notes.txt.1234.0badf00d.part", false, 0},
      {"brumex.sqlite.1234.0badf00d.part", false, 0},
      {"station.weewx.1234.0badf00d.part", false, 0},
      {"2017-10_wdata.csv.1234.0badf00d.part.bak", false, 0},
      {"1234.0badf00d.part", false, 0},
      {".part", false, 0},
      {"film.mkv.part", false, 0},
  };
  for (const Cas& c : cas) {
    const std::optional<long> pid = pidDuNomTemporaire(c.nom);
    ASSERT_EQ(pid.has_value(), c.reconnu) << c.nom;
    if (pid) {
      EXPECT_EQ(*pid, c.pid) << c.nom;
    }
  }
}

// What a killed run left goes; what a running one writes, or anything of
// another naming or kind, stays.
TEST_F(ResultFile, TemporaryFilesOfEndedRunsAreRemovedAndNothingElse) {
  const std::string mort = std::to_string(pidTermine());
  const std::string vivant = std::to_string(getpid());
  const auto cree = [this](const std::string& nom) { std::ofstream(dossier / nom) << "x\n"; };
  cree("2017-10_wdata.csv." + mort + ".0badf00d.part");
  cree("2017-10_resume1.html." + mort + ".part");
  // Well formed in every part; only its living pid protects it.
  cree("2017-10_wdata.csv." + vivant + ".12345678.part");
  cree("2017-10_wdata.csv");
  cree("notes.txt." + mort + ".0badf00d.part");
  cree("2017-10_wdata.csv." + mort + ".0badf00d.part.bak");
  cree("film.mkv.part");
  // This directory and the link after it bear names that would be removed if they were regular
  // files, so their kind alone keeps them.
  fs::create_directory(dossier / ("2017-11_wdata.csv." + mort + ".0badf00d.part"));
  fs::create_symlink(dossier / "2017-10_wdata.csv", dossier / ("2017-12_wdata.csv." + mort + ".0badf00d.part"));
  const std::vector<std::string> supprimes = nettoieTemporairesAbandonnes(dossier.string());
  // Compared as sets because a directory is listed in no promised order. The names come back
  // without the folder.
  EXPECT_EQ(std::set<std::string>(supprimes.begin(), supprimes.end()),
            (std::set<std::string>{"2017-10_wdata.csv." + mort + ".0badf00d.part",
                                   "2017-10_resume1.html." + mort + ".part"}));
  const std::vector<std::string> restent = test::contenuDossier(dossier.string());
  EXPECT_EQ(std::set<std::string>(restent.begin(), restent.end()),
            (std::set<std::string>{"2017-10_wdata.csv." + vivant + ".12345678.part", "2017-10_wdata.csv",
                                   "notes.txt." + mort + ".0badf00d.part",
                                   "2017-10_wdata.csv." + mort + ".0badf00d.part.bak", "film.mkv.part",
                                   "2017-11_wdata.csv." + mort + ".0badf00d.part",
                                   "2017-12_wdata.csv." + mort + ".0badf00d.part"}));
  EXPECT_EQ(litFichier(dossier / "2017-10_wdata.csv"), "x\n");
}

TEST_F(ResultFile, MissingDestinationDirectoryIsReported) {
  const std::string nom = (dossier / "absent" / "r.csv").string();
  FichierResultat f;
  const Statut s = ouvreResultat(f, nom);
  EXPECT_FALSE(s);
  EXPECT_NE(s.message().find("Erreur d'ecriture sur fichier " + nom), std::string::npos);
}

}  // namespace
}  // namespace brumex
