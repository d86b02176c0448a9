// The installed program: `cmake --install` into a DESTDIR lays out every
// file a user needs, brumex-init makes a working directory there, and the
// installed brumex converts the installed sample month into the same files
// as the build's own program; the cron and systemd examples name the
// installed program and pass systemd-analyze verify; the .deb holds the same
// files, runs once unpacked, and lintian finds no error in it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e_support.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kBuild = BRUMEX_BINARY_DIR;

// A scratch folder removed with the test.
class Scratch {
 public:
  explicit Scratch(const std::string& nom)
      : chemin_(fs::temp_directory_path() / ("brumex-" + nom + "-" + std::to_string(::getpid()))) {
    fs::remove_all(chemin_);
    fs::create_directories(chemin_);
  }
  ~Scratch() { fs::remove_all(chemin_); }
  const fs::path& chemin() const { return chemin_; }

 private:
  fs::path chemin_;
};

// The result files of a folder, with their bytes.
std::vector<std::pair<std::string, std::string>> fichiersDe(const fs::path& dossier) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const auto& entree : fs::directory_iterator(dossier))
    if (entree.is_regular_file()) r.emplace_back(entree.path().filename().string(), test::litFichier(entree.path()));
  std::sort(r.begin(), r.end());
  return r;
}

const std::vector<std::string> kRun = {"-q", "-to", "csv", "-export", "all", "-d1", "201710", "-confirm", "non"};

TEST(Install, DestdirHoldsEveryFileAndTheInstalledProgramRunsLikeTheBuild) {
  const Scratch racine("destdir");
  DossierTravail appel;
  const fs::path destdir = racine.chemin() / "racine";
  const Resultat installe = appel.lanceProgramme(
      "/usr/bin/env", {"DESTDIR=" + destdir.string(), BRUMEX_CMAKE, "--install", kBuild, "--prefix", "/usr/local"});
  ASSERT_EQ(installe.statut, 0) << installe.sortie << installe.erreur;
  const fs::path prefixe = destdir / "usr/local";
  for (const char* fichier :
       {"bin/brumex", "bin/brumex-ftp", "bin/brumex-init", "share/man/man1/brumex.1.gz",
        "share/man/man1/brumex-ftp.1.gz", "share/man/man1/brumex-init.1.gz",
        "share/bash-completion/completions/brumex", "share/brumex/examples/Brumex.conf",
        "share/brumex/examples/2017-10.wlk", "share/brumex/examples/cron/crontab",
        "share/brumex/examples/cron/brumex.service", "share/brumex/examples/cron/brumex.timer",
        "share/doc/brumex/README.md", "share/doc/brumex/copyright", "share/doc/brumex/changelog.gz",
        "share/doc/brumex/doc/manual.md"})
    EXPECT_TRUE(fs::is_regular_file(prefixe / fichier)) << fichier;
  for (const char* programme : {"bin/brumex", "bin/brumex-ftp", "bin/brumex-init"})
    EXPECT_EQ(::access((prefixe / programme).c_str(), X_OK), 0) << programme;

  // brumex-init makes the working directory; the configuration is the
  // sample, readable by its owner alone.
  const fs::path station = racine.chemin() / "station";
  const Resultat init = appel.lanceProgramme((prefixe / "bin/brumex-init").string(), {station.string()});
  ASSERT_EQ(init.statut, 0) << init.erreur;
  EXPECT_NE(init.sortie.find("repertoire.wlk="), std::string::npos) << init.sortie;
  const fs::path conf = station / "conf/Brumex.conf";
  EXPECT_EQ(test::litFichier(conf), test::litFichier(prefixe / "share/brumex/examples/Brumex.conf"));
  EXPECT_EQ(fs::status(conf).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_directory(station / "log"));
  EXPECT_TRUE(fs::is_directory(station / "tmp"));

  // An existing configuration is kept, whatever is run again.
  const std::string reglages = "\nrepertoire.wlk=" + (prefixe / "share/brumex/examples").string() +
                               "\nrepertoire.destination=resultats\n";
  { std::ofstream(conf, std::ios::app) << reglages; }
  const std::string modifiee = test::litFichier(conf);
  const Resultat encore = appel.lanceProgramme((prefixe / "bin/brumex-init").string(), {station.string()});
  EXPECT_EQ(encore.statut, 0);
  EXPECT_NE(encore.sortie.find("existe deja"), std::string::npos) << encore.sortie;
  EXPECT_EQ(test::litFichier(conf), modifiee);

  // The installed program on the installed sample, against the build's.
  fs::create_directories(station / "resultats");
  std::string commande = "cd '" + station.string() + "' && exec '" + (prefixe / "bin/brumex").string() + "'";
  for (const std::string& argument : kRun) commande += " " + argument;
  const Resultat run = appel.lanceProgramme("/bin/sh", {"-c", commande});
  ASSERT_EQ(run.statut, 0) << run.erreur;
  EXPECT_EQ(run.sortie, "");
  DossierTravail build(reglages);
  fs::create_directories(build.chemin("resultats"));
  ASSERT_EQ(build.lance(kRun).statut, 0);
  const auto attendus = fichiersDe(build.chemin("resultats"));
  EXPECT_EQ(attendus.size(), 4u);  // wdata and the three summaries
  EXPECT_EQ(fichiersDe(station / "resultats"), attendus);

  // The examples name the installed program; systemd-analyze checks the
  // units with that program put where the DESTDIR install has it.
  const fs::path exemples = prefixe / "share/brumex/examples/cron";
  EXPECT_NE(test::litFichier(exemples / "crontab").find("/usr/local/bin/brumex -q -confirm non"), std::string::npos);
  if (!fs::exists("/usr/bin/systemd-analyze")) GTEST_SKIP() << "systemd-analyze absent (paquet systemd)";
  std::vector<std::string> unites = {"verify", "--man=no"};
  for (const char* unite : {"brumex.service", "brumex.timer", "brumex-mois-precedent.service", "brumex-mois-precedent.timer"}) {
    const std::string texte = test::litFichier(exemples / unite);
    if (std::string_view(unite).ends_with(".service")) {
      EXPECT_NE(texte.find("/usr/local/bin/brumex -q -confirm non"), std::string::npos) << unite;
    }
    std::ofstream(racine.chemin() / unite)
        << std::regex_replace(texte, std::regex("/usr/local/bin/brumex"), (prefixe / "bin/brumex").string());
    unites.push_back((racine.chemin() / unite).string());
  }
  const Resultat verifie = appel.lanceProgramme("/usr/bin/systemd-analyze", unites);
  EXPECT_EQ(verifie.statut, 0) << verifie.sortie << verifie.erreur;
  EXPECT_EQ(verifie.erreur, "");
}

// A word that starts with '-' is never a folder to make: -h is the usage,
// anything else is refused in French before mkdir could read it as one of
// its own options, and nothing is created.
TEST(Install, BrumexInitTakesAnOptionForAnOptionNotAFolder) {
  const std::string init = std::string(BRUMEX_SOURCE_DIR) + "/tools/brumex-init.sh";
  DossierTravail appel;
  struct Cas {
    std::string argument;
    int statut;
    std::string sortie, erreur;
  };
  const std::string usage = "usage : brumex-init REPERTOIRE\n";
  for (const Cas& cas : std::vector<Cas>{
           {"-h", 0, usage, ""},
           {"--help", 0, usage, ""},
           {"-x", 1, "", "brumex-init : option inconnue '-x' (un repertoire qui commence par - s'ecrit ./-x)\n" + usage},
           {"--conf", 1, "",
            "brumex-init : option inconnue '--conf' (un repertoire qui commence par - s'ecrit ./--conf)\n" + usage}}) {
    const Resultat r = appel.lanceProgramme(init, {cas.argument});
    EXPECT_EQ(r.statut, cas.statut) << cas.argument;
    EXPECT_EQ(r.sortie, cas.sortie) << cas.argument;
    EXPECT_EQ(r.erreur, cas.erreur) << cas.argument;
    EXPECT_FALSE(fs::exists(appel.chemin(cas.argument))) << cas.argument;
  }
  // ./-x is the way to name such a folder.
  const Resultat r = appel.lanceProgramme(init, {"./-x"});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_TRUE(fs::is_regular_file(appel.chemin("-x/conf/Brumex.conf")));
}

TEST(Install, TheDebHoldsTheFilesRunsUnpackedAndLintianFindsNoError) {
  for (const char* outil : {"/usr/bin/dpkg-deb", "/usr/bin/dpkg-shlibdeps", "/usr/bin/file"})
    if (!fs::exists(outil)) GTEST_SKIP() << outil << " absent (tools/install_deps.sh test l'installe)";
  const Scratch dossier("deb");
  DossierTravail appel;
  const Resultat paquet = appel.lanceProgramme(
      BRUMEX_CPACK, {"-G", "DEB", "--config", kBuild + "/CPackConfig.cmake", "-B", dossier.chemin().string()});
  ASSERT_EQ(paquet.statut, 0) << paquet.sortie << paquet.erreur;
  fs::path deb;
  for (const auto& entree : fs::directory_iterator(dossier.chemin()))
    if (entree.path().extension() == ".deb") deb = entree.path();
  ASSERT_FALSE(deb.empty()) << paquet.sortie;
  EXPECT_TRUE(std::regex_match(deb.filename().string(), std::regex(R"(brumex_1\.2_[a-z0-9]+\.deb)"))) << deb;

  const Resultat contenu = appel.lanceProgramme("/usr/bin/dpkg-deb", {"-c", deb.string()});
  ASSERT_EQ(contenu.statut, 0);
  for (const char* fichier : {"./usr/bin/brumex", "./usr/bin/brumex-ftp", "./usr/bin/brumex-init",
                              "./usr/share/man/man1/brumex.1.gz", "./usr/share/bash-completion/completions/brumex",
                              "./usr/share/brumex/examples/Brumex.conf", "./usr/share/brumex/examples/cron/brumex.timer",
                              "./usr/share/doc/brumex/copyright", "./usr/share/doc/brumex/changelog.gz"})
    EXPECT_NE(contenu.sortie.find(std::string(fichier) + "\n"), std::string::npos) << fichier << "\n" << contenu.sortie;
  EXPECT_EQ(contenu.sortie.find("/usr/local"), std::string::npos);

  // The dependencies are the libraries the programs are linked with.
  const Resultat depend = appel.lanceProgramme("/usr/bin/dpkg-deb", {"-f", deb.string(), "Depends"});
  for (const char* bibliotheque : {"libc6", "libcurl", "libsqlite3"})
    EXPECT_NE(depend.sortie.find(bibliotheque), std::string::npos) << depend.sortie;

  const fs::path deballe = dossier.chemin() / "x";
  ASSERT_EQ(appel.lanceProgramme("/usr/bin/dpkg-deb", {"-x", deb.string(), deballe.string()}).statut, 0);
  const Resultat version = appel.lanceProgramme((deballe / "usr/bin/brumex").string(), {"-v"});
  EXPECT_EQ(version.statut, 0);
  EXPECT_NE(version.sortie.find("Brumex, Version 1.2"), std::string::npos) << version.sortie;
  EXPECT_NE(test::litFichier(deballe / "usr/share/brumex/examples/cron/brumex.service").find("/usr/bin/brumex -q"),
            std::string::npos);

  if (!fs::exists("/usr/bin/lintian")) GTEST_SKIP() << "lintian absent (tools/install_deps.sh test l'installe)";
  const Resultat lintian = appel.lanceProgramme("/usr/bin/lintian", {"--allow-root", deb.string()});
  EXPECT_EQ(lintian.sortie.find("E: "), std::string::npos) << lintian.sortie << lintian.erreur;
  EXPECT_EQ(lintian.statut, 0) << lintian.sortie << lintian.erreur;
}

}  // namespace
}  // namespace brumex::e2e
