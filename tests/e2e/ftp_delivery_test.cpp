// End-to-end FTP delivery in scratch working directories against real
// servers on 127.0.0.1: brumex with brumex-ftp as its client (pyftpdlib),
// and brumex sending by itself over FTP, FTPS and SFTP.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/time_base.h"
#include "support/e2e_support.h"
#include "support/ftp_server.h"
#include "support/month_writer.h"
// The server helper is compiled into this test (see tests/support).

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;
using test::ServeurFtp;

// Exit status expected of a run that stops on a failed send or on incomplete FTP settings. A
// process status keeps only eight bits, so 255 is the largest value a test can see in
// Resultat::statut.
constexpr int kStatutErreur = 255;

std::string configurationFtp(const ServeurFtp& serveur, int port, const std::string& motdepasse,
                             const std::string& repertoire) {
  std::string texte = "export.traceAll=non\n";
  texte += "ftp.commande=" + executable("brumex-ftp") + "\n";
  texte += "ftp.serveur.nom=127.0.0.1 " + std::to_string(port) + "\n";
  texte += "ftp.utilisateur.nom=" + serveur.utilisateur() + "\n";
  texte += "ftp.utilisateur.motdepasse=" + motdepasse + "\n";
  // An empty directory leaves the whole line out instead of writing an empty value; the login
  // directory test depends on that.
  if (!repertoire.empty()) texte += "ftp.serveur.repertoire=" + repertoire + "\n";
  return texte;
}

// "put <file>" lines the client reported, in order.
std::vector<std::string> envoisDuJournal(const std::string& journal) {
  std::vector<std::string> envois;
  // rfind with position 0 is a prefix test. For "put a.csv -> b" the arrow is found at 9, and 9 -
  // 4 gives the five characters of "a.csv". On a line without an arrow the length becomes huge and
  // substr keeps everything after "put ".
  for (const std::string& l : lignes(journal))
    if (l.rfind("put ", 0) == 0) envois.push_back(l.substr(4, l.find(" -> ") - 4));
  return envois;
}

// Fixture for sends that go through brumex-ftp as ftp.commande. It prepares a server with a
// "meteo" directory, a configuration pointing to it and the single input month 2017-10; a test
// then runs an export and compares the server, the journal and the console with the local results.
class FtpDelivery : public ::testing::Test {
 protected:
  // The server must be known to run before its port and password go into the configuration. A
  // failed ASSERT here makes googletest skip the test body, so a server that did not start is
  // reported with its diagnostic and not as a failed send.
  void SetUp() override {
    ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
    serveur.creeRepertoire("meteo");
    configure(serveur.port(), serveur.motdepasse(), "meteo");
    ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  }
  // Writes a whole configuration, version line included, so a test can call it again to replace
  // the settings that SetUp wrote.
  void configure(int port, const std::string& motdepasse, const std::string& repertoire) {
    dossier.ecritFichier("conf/Brumex.conf",
                         "brumex.version=1.2\n" + configurationFtp(serveur, port, motdepasse, repertoire));
  }
  // Exports the month 2017-10. The -ftp choice is given on the command line in each run, which
  // lets a test set "non" against a configuration that says "oui".
  Resultat exporte(const char* type, const char* ftp = "oui") const {
    return dossier.lance({"-export", type, "-d1", "201710", "-confirm", "non", "-ftp", ftp});
  }
  // The password is in conf/Brumex.conf, where the user put it, and nowhere
  // else: not on the console, not in a log, not in a file left behind.
  void attendMotDePasseNullePart(const Resultat& r, const std::string& motdepasse) const {
    EXPECT_EQ(r.sortie.find(motdepasse), std::string::npos);
    EXPECT_EQ(r.erreur.find(motdepasse), std::string::npos);
    // Walks the whole working directory, logs and tmp included, after the run has ended; a script
    // that was not removed would be found here too.
    for (const auto& e : fs::recursive_directory_iterator(dossier.racine())) {
      // Path comparison is by text, not by file identity, so the exclusion holds because both
      // paths start from the same root. The configuration must be skipped: it legitimately
      // contains the password.
      if (!e.is_regular_file() || e.path() == dossier.chemin("conf/Brumex.conf")) continue;
      const std::string relatif = fs::relative(e.path(), dossier.racine()).string();
      EXPECT_EQ(dossier.litFichier(relatif).find(motdepasse), std::string::npos) << relatif;
    }
  }
  // Client scripts are named tmp/tmp_<pid>.tmp. Only that prefix is refused, so other files in tmp
  // do not fail this check.
  void attendAucunScript() const {
    for (const std::string& f : dossier.fichiers("tmp")) EXPECT_NE(f.rfind("tmp_", 0), 0u) << f;
  }
  // Takes every file beside the input month as a result. Tests compare this list directly with
  // serveur.fichiers, so both listings must use the same order. The lastForecast tests add another
  // .wlk file, which would be counted as a result, and so do not call it.
  std::vector<std::string> resultatsLocaux() const {
    std::vector<std::string> noms;
    for (const std::string& f : dossier.fichiers("."))
      if (f != "2017-10.wlk") noms.push_back(f);
    return noms;
  }

  // googletest builds a new fixture object for each test, so no test sees files or settings left
  // by another.
  ServeurFtp serveur;
  DossierTravail dossier;
};

TEST_F(FtpDelivery, AllRunSendsItsFourFilesByteForByteInOrder) {
  const Resultat r = exporte("all");
  ASSERT_EQ(r.statut, 0) << r.erreur;
  // The text ends with a newline and the searched string goes on with another, so a blank line is
  // required between the announcement and the start of the transmission.
  const std::string annonce = "Envoi par ftp vers le serveur '127.0.0.1 " + std::to_string(serveur.port()) + "' ...\n";
  EXPECT_NE(r.sortie.find(annonce + "\nDebut de la transmission ...\nFin de la transmission ftp ok !\n"
                                    "Vos fichiers ont ete transmis avec succes.\n"),
            std::string::npos)
      << r.sortie;
  const std::vector<std::string> locaux = resultatsLocaux();
  ASSERT_EQ(locaux.size(), 4u);
  // Equality of the two lists also excludes extra files on the server, such as one left under a
  // temporary name.
  EXPECT_EQ(serveur.fichiers("meteo"), locaux);
  // Comparing inside EXPECT_TRUE makes a mismatch print the file name alone, not the contents of
  // both files.
  for (const std::string& f : locaux) EXPECT_TRUE(serveur.litFichier("meteo/" + f) == dossier.litFichier(f)) << f;
  const std::vector<std::string> envois = envoisDuJournal(dossier.litFichier("log/ftp.log"));
  ASSERT_EQ(envois.size(), 4u) << dossier.litFichier("log/ftp.log");
  // The server listing cannot show the sending order, so it is read from the client's journal: the
  // data file first, then the three summaries. Sorted by name, wdata would come last.
  const char* ordre[] = {"wdata", "resume1", "resume2", "resume3"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(envois[i].find(ordre[i]), std::string::npos) << envois[i];
  const std::string journal = dossier.litFichier("log/brumex.log");
  EXPECT_NE(journal.find("Vos fichiers ont ete transmis avec succes."), std::string::npos) << journal;
  attendAucunScript();
  attendMotDePasseNullePart(r, serveur.motdepasse());
}

// With -to svg the run still yields four results, and each must be a chart: a CSV left beside them
// would break both the count and the suffix check.
TEST_F(FtpDelivery, SvgChartsAreSentLikeAnyResult) {
  const Resultat r = dossier.lance({"-to", "svg", "-export", "all", "-d1", "201710", "-confirm", "non", "-ftp", "oui"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::vector<std::string> locaux = resultatsLocaux();
  ASSERT_EQ(locaux.size(), 4u);
  for (const std::string& f : locaux) EXPECT_EQ(f.substr(f.size() - 4), ".svg") << f;
  EXPECT_EQ(serveur.fichiers("meteo"), locaux);
  for (const std::string& f : locaux) EXPECT_TRUE(serveur.litFichier("meteo/" + f) == dossier.litFichier(f)) << f;
}

TEST_F(FtpDelivery, Resume123RunSendsItsOneFile) {
  const Resultat r = exporte("resume123");
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::vector<std::string> locaux = resultatsLocaux();
  // Fatal, because the lines below index locaux[0].
  ASSERT_EQ(locaux.size(), 1u);
  EXPECT_EQ(serveur.fichiers("meteo"), locaux);
  EXPECT_TRUE(serveur.litFichier("meteo/" + locaux[0]) == dossier.litFichier(locaux[0]));
  EXPECT_EQ(envoisDuJournal(dossier.litFichier("log/ftp.log")).size(), 1u);
}

TEST_F(FtpDelivery, LastForecastWithFtpSendsItsFileAndRemovesStatistics) {
  // The branch reads the month file of the station's current month.
  ASSERT_TRUE(ecritMois(dossier.chemin(moisCourantDesRuns() + ".wlk").string(), genereMoisExemple()));
  // Planted so that its removal can be observed; without it the check that the file is gone would
  // pass whatever the run did.
  dossier.ecritFichier("log/statistiques.txt", "x");
  // No month is passed: this export picks the current month itself, hence the extra month file
  // written above.
  const Resultat r = dossier.lance({"-export", "lastForecast", "-ftp", "oui"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(serveur.fichiers("meteo"), std::vector<std::string>{"lastForecast.csv"});
  EXPECT_EQ(serveur.litFichier("meteo/lastForecast.csv"), dossier.litFichier("lastForecast.csv"));
  EXPECT_NE(r.sortie.find("Fin de la transmission ftp ok !\n"), std::string::npos) << r.sortie;
  // The general success sentence belongs to the other exports; here only the line ending the
  // transmission is expected.
  EXPECT_EQ(r.sortie.find("Vos fichiers ont ete transmis"), std::string::npos);
  EXPECT_FALSE(dossier.existe("log/statistiques.txt"));
  attendAucunScript();
  attendMotDePasseNullePart(r, serveur.motdepasse());
}

TEST_F(FtpDelivery, WrongPasswordReportsBothFailuresAndStopsWithTheFailureOnStandardError) {
  // Replaces the configuration from SetUp; server, user and directory stay right, so the login is
  // the only thing that can fail.
  configure(serveur.port(), "Mauvais-Secret-3", "meteo");
  const Resultat r = exporte("resume1");
  EXPECT_EQ(r.statut, kStatutErreur) << r.erreur;
  // Through an external client the line gives the error code and the files not sent, without a
  // reason. In-process sends insert the libcurl reason between the two.
  const std::string echec = "Echec de la transmission ftp (erreur=1) : fichier(s) non envoye(s) : .//2017-10_resume1.csv\n";
  // Exact equality: standard error holds this one line and nothing more. Standard output carries
  // it as well, next to the shorter message with "!!".
  EXPECT_EQ(r.erreur, echec);
  EXPECT_NE(r.sortie.find("Echec de la transmission ftp !! (erreur=1)\n"), std::string::npos) << r.sortie;
  EXPECT_NE(r.sortie.find(echec), std::string::npos) << r.sortie;
  EXPECT_TRUE(serveur.fichiers("meteo").empty());
  EXPECT_EQ(resultatsLocaux().size(), 1u);  // the result stays in the destination
  const std::string journal = dossier.litFichier("log/brumex.log");
  EXPECT_NE(journal.find("Echec de la transmission ftp (erreur=1)"), std::string::npos) << journal;
  // A failed send does not cut the log short: the closing line of the run is still written.
  EXPECT_NE(journal.find("Fin du traitement."), std::string::npos);
  attendAucunScript();
  // The password to look for is the wrong one, since that is the one this run was given.
  attendMotDePasseNullePart(r, "Mauvais-Secret-3");
}

// Same failure on the lastForecast path, which has its own branch. The forecast must survive in
// the working directory although it never reached the server.
TEST_F(FtpDelivery, LastForecastWhoseSendFailsKeepsItsFileAndFails) {
  ASSERT_TRUE(ecritMois(dossier.chemin(moisCourantDesRuns() + ".wlk").string(), genereMoisExemple()));
  configure(serveur.port(), "Mauvais-Secret-3", "meteo");
  const Resultat r = dossier.lance({"-export", "lastForecast", "-ftp", "oui"});
  EXPECT_EQ(r.statut, kStatutErreur);
  // Only the start is compared, and the next check limits standard error to one line; the file
  // named at its end is left open.
  EXPECT_EQ(r.erreur.rfind("Echec de la transmission ftp (erreur=1)", 0), 0u) << r.erreur;
  EXPECT_EQ(lignes(r.erreur).size(), 1u) << r.erreur;
  EXPECT_NE(r.sortie.find("Echec de la transmission ftp !! (erreur=1)\n"), std::string::npos) << r.sortie;
  EXPECT_TRUE(dossier.existe("lastForecast.csv"));
  EXPECT_TRUE(serveur.fichiers("meteo").empty());
}

TEST_F(FtpDelivery, ServerThatIsNotThereIsAFailedSend) {
  // A port with no server behind it makes the connection fail, while every other setting is valid.
  configure(test::portSansServeur(), serveur.motdepasse(), "meteo");
  const Resultat r = exporte("resume2");
  EXPECT_EQ(r.statut, kStatutErreur) << r.erreur;
  // The number after "erreur=" is not fixed, unlike in the wrong password test, so whatever code
  // the client ends with is accepted.
  EXPECT_NE(r.sortie.find("Echec de la transmission ftp (erreur="), std::string::npos) << r.sortie;
  EXPECT_NE(r.erreur.find("Echec de la transmission ftp (erreur="), std::string::npos) << r.erreur;
  attendAucunScript();
  attendMotDePasseNullePart(r, serveur.motdepasse());
}

TEST_F(FtpDelivery, EmptyRemoteDirectorySendsToTheLoginDirectory) {
  configure(serveur.port(), serveur.motdepasse(), "");
  const Resultat r = exporte("resume1");
  ASSERT_EQ(r.statut, 0) << r.erreur;
  // SetUp also created "meteo" in the login directory, so this equality relies on a listing that
  // leaves directories out.
  EXPECT_EQ(serveur.fichiers("."), resultatsLocaux());
  EXPECT_TRUE(serveur.fichiers("meteo").empty());
}

TEST_F(FtpDelivery, FtpNonWithCompleteSettingsNeitherChecksNorSends) {
  // Written directly because configure has no place for export.ftp. The file asks for a send and
  // the command line refuses it: the command line must win.
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.ftp=oui\n" +
                                               configurationFtp(serveur, serveur.port(), serveur.motdepasse(),
                                                                "meteo"));
  const Resultat r = exporte("resume1", "non");
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("  - Envoi par ftp : non\n"), std::string::npos) << r.sortie;
  EXPECT_EQ(r.sortie.find("Envoi par ftp vers"), std::string::npos);
  // A journal would show that a send had at least been started.
  EXPECT_FALSE(dossier.existe("log/ftp.log"));
  EXPECT_TRUE(serveur.fichiers("meteo").empty());
}

TEST_F(FtpDelivery, MissingSettingsStopTheRunWithTheGatheredMessages) {
  // Three things are wrong at once: the command is not executable, and the server name and the
  // user are missing. The password is present, so no message may mention it.
  dossier.ecritFichier("conf/Brumex.conf",
                       "brumex.version=1.2\nftp.commande=bin/absent ftp\nftp.utilisateur.motdepasse=Neige-5\n");
  // Both types are run because lastForecast takes a separate branch; the settings check must stop
  // either one with the same text.
  for (const char* type : {"resume1", "lastForecast"}) {
    const Resultat r = dossier.lance({"-export", type, "-d1", "201710", "-confirm", "non", "-ftp", "oui"});
    EXPECT_EQ(r.statut, kStatutErreur) << type;
    // Exact equality fixes the order of the messages too: the run gathers all three before it
    // stops, instead of ending at the first.
    EXPECT_EQ(r.erreur,
              "Vous demandez l'envoi du resultat vers un serveur distant par ftp. Mais ...\n"
              "Envoi par ftp: Le programme 'bin/absent ftp' n'est pas executable.\n"
              "Envoi par ftp: Le nom du serveur distant est obligatoire (voir ligne 'ftp.serveur.nom=' du fichier "
              "de configuration conf/Brumex.conf).\n"
              "Envoi par ftp: L'identifiant de connexion est obligatoire (voir ligne 'ftp.utilisateur.nom=' du "
              "fichier de configuration conf/Brumex.conf).\n"
              "\nArret du programme!\n")
        << type;
    // No result exists, so the settings are checked before the export begins and not just before
    // the send.
    EXPECT_TRUE(resultatsLocaux().empty()) << type;
  }
}

// ---------------------------------------------------------------- a run of thirteen months

// December 2016 to December 2017, hourly records.
class FtpDeliveryOfAYear : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
    serveur.creeRepertoire("meteo");
    for (int i = 0; i < 13; ++i) {
      // Index 0 is December 2016 and 1 to 12 are the months of 2017: i = 5 gives 2017-05.
      const int annee = i == 0 ? 2016 : 2017, mois = i == 0 ? 12 : i;
      // Exactly enough for "2017-05": seven characters and the terminating zero.
      char nom[8];
      std::snprintf(nom, sizeof nom, "%04d-%02d", annee, mois);
      // Filled in calendar order; the tests build their expected sending order from this list.
      mois_.push_back(nom);
      ASSERT_TRUE(ecritMois(dossier.chemin(mois_.back() + ".wlk").string(),
                            moisComplet(dernierJourDuMois(annee, mois), 60)));
    }
  }
  // Sends by itself when `commande` is empty, else through that client; to
  // `autre` when given, else to `serveur`.
  void configure(const std::string& commande, const std::string& lignes = "",
                 const ServeurFtp* autre = nullptr) const {
    // Port, user and password are all taken from the same chosen server, so they cannot be mixed
    // between two.
    const ServeurFtp& s = autre != nullptr ? *autre : serveur;
    std::string texte = "brumex.version=1.2\nexport.traceAll=non\n" + lignes;
    // The presence of ftp.commande is what selects the external client; leaving the line out makes
    // the program send by itself.
    if (!commande.empty()) texte += "ftp.commande=" + commande + "\n";
    // Here the port has its own setting instead of following the host name; the test below uses
    // this form both with brumex-ftp and in-process.
    texte += "ftp.serveur.nom=127.0.0.1\nftp.serveur.port=" + std::to_string(s.port()) + "\n";
    texte += "ftp.utilisateur.nom=" + s.utilisateur() + "\n";
    texte += "ftp.utilisateur.motdepasse=" + s.motdepasse() + "\nftp.serveur.repertoire=meteo\n";
    dossier.ecritFichier("conf/Brumex.conf", texte);
  }
  // Covers all thirteen months in one run, so a single send carries the results of every month.
  Resultat exporte(const std::string& type, const std::string& format = "csv") const {
    return dossier.lance({"-export", type, "-to", format, "-d1", "201612", "-d2", "201712", "-confirm", "non",
                          "-ftp", "oui"});
  }
  std::vector<std::string> resultatsLocaux() const {
    std::vector<std::string> noms;
    // Excludes every .wlk file, since there are thirteen inputs. The size test must come first:
    // for a name shorter than four characters, size() - 4 would wrap and substr would throw.
    for (const std::string& f : dossier.fichiers("."))
      if (f.size() < 4 || f.substr(f.size() - 4) != ".wlk") noms.push_back(f);
    return noms;
  }
  // The base names of the files sent, in the order of the journal.
  std::vector<std::string> envoisDansLOrdre() const {
    std::vector<std::string> noms;
    // The journal gives paths such as ".//2017-05_resume1.csv"; only the last part is kept, to
    // match names built from mois_.
    for (const std::string& f : envoisDuJournal(dossier.litFichier("log/ftp.log")))
      noms.push_back(fs::path(f).filename().string());
    return noms;
  }

  ServeurFtp serveur;
  DossierTravail dossier;
  // Month names as "YYYY-MM", oldest first; element 0 is "2016-12".
  std::vector<std::string> mois_;
};

TEST_F(FtpDeliveryOfAYear, EveryResultOfTheRunIsOnTheServerByteForByteInMonthOrder) {
  struct Cas {
    const char* nom;
    std::string commande;  // empty: in-process
    const char* type;
    const char* format;
    std::vector<std::string> sortes;  // each month's files, in their sending order; empty: one database
  };
  const Cas cas[] = {
      {"en interne, resume1", "", "resume1", "csv", {"resume1.csv"}},
      {"par brumex-ftp, all", executable("brumex-ftp"), "all", "csv",
       {"wdata.csv", "resume1.csv", "resume2.csv", "resume3.csv"}},
      {"en interne, base SQLite", "", "all", "sqlite", {}},
  };
  for (const Cas& c : cas) {
    // The cases share one fixture, so results of the previous case are removed from both sides
    // first; otherwise the listings and the single-database count would include them.
    for (const std::string& f : resultatsLocaux()) fs::remove(dossier.chemin(f));
    for (const std::string& f : serveur.fichiers("meteo")) fs::remove(serveur.racine() / "meteo" / f);
    configure(c.commande);
    const Resultat r = exporte(c.type, c.format);
    ASSERT_EQ(r.statut, 0) << c.nom << "\n" << r.erreur;
    EXPECT_EQ(r.erreur, "") << c.nom;
    EXPECT_NE(r.sortie.find("Fin de la transmission ftp ok !\nVos fichiers ont ete transmis avec succes.\n"),
              std::string::npos)
        << c.nom << "\n" << r.sortie;
    std::vector<std::string> attendus;
    // Months outside, kinds inside: all files of a month go before the next month starts. That
    // gives 13 names for resume1 and 13 x 4 = 52 for "all".
    for (const std::string& m : mois_)
      for (const std::string& sorte : c.sortes) attendus.push_back(m + "_" + sorte);
    const std::vector<std::string> locaux = resultatsLocaux();
    // The database name is not known in advance, so it is taken from the directory once it is
    // certain that there is only one result.
    if (c.sortes.empty()) {
      ASSERT_EQ(locaux.size(), 1u) << c.nom;
      attendus = locaux;
    }
    // Checks the sending order, where the next line checks the listing. The journal is not cleared
    // between cases, so exact equality also requires each run to start it afresh.
    EXPECT_EQ(envoisDansLOrdre(), attendus) << c.nom;
    EXPECT_EQ(serveur.fichiers("meteo"), locaux) << c.nom;
    for (const std::string& f : locaux)
      EXPECT_TRUE(serveur.litFichier("meteo/" + f) == dossier.litFichier(f)) << c.nom << " " << f;
    // The closing journal line gives files sent, then files to send; on success both are the same
    // number: 13, 52 or 1 here.
    const std::string n = std::to_string(attendus.size());
    EXPECT_NE(dossier.litFichier("log/ftp.log").find("quit : " + n + " fichier(s) envoye(s) sur " + n + "\n"),
              std::string::npos)
        << c.nom << "\n" << dossier.litFichier("log/ftp.log");
    // Stricter than looking for scripts alone: nothing at all may remain in tmp.
    EXPECT_TRUE(dossier.fichiers("tmp").empty()) << c.nom;
  }
}

// A name the server cannot give one file (a directory holds it): every other
// file still goes, and the run says which one did not.
TEST_F(FtpDeliveryOfAYear, FileThatCannotGoIsNamedAndTheOthersStillGo) {
  // A directory takes the final name of the sixth file of thirteen, so files both before and after
  // the failure are there to be checked.
  serveur.creeRepertoire("meteo/2017-05_resume1.csv");
  configure("");
  const Resultat r = exporte("resume1");
  EXPECT_EQ(r.statut, kStatutErreur) << r.erreur;
  const std::string non_envoye = "fichier(s) non envoye(s) : .//2017-05_resume1.csv";
  EXPECT_NE(r.sortie.find("Echec de la transmission ftp (erreur=1) : " + non_envoye + "\n"), std::string::npos)
      << r.sortie;
  EXPECT_EQ(r.sortie.find("Vos fichiers ont ete transmis"), std::string::npos) << r.sortie;
  const std::vector<std::string> lignes_erreur = lignes(r.erreur);
  ASSERT_EQ(lignes_erreur.size(), 1u) << r.erreur;
  // Standard error is checked at its two ends only. The library's reason stands between them and
  // is not compared; the line on standard output has no reason.
  EXPECT_EQ(lignes_erreur[0].rfind("Echec de la transmission ftp (erreur=1) : ", 0), 0u) << r.erreur;
  EXPECT_EQ(lignes_erreur[0].substr(lignes_erreur[0].size() - non_envoye.size()), non_envoye) << r.erreur;
  // The refused file still counts in the total, hence 12 out of 13.
  EXPECT_NE(dossier.litFichier("log/ftp.log").find("quit : 12 fichier(s) envoye(s) sur 13\n"), std::string::npos)
      << dossier.litFichier("log/ftp.log");
  for (const std::string& f : resultatsLocaux()) {
    if (f == "2017-05_resume1.csv") continue;
    EXPECT_TRUE(serveur.litFichier("meteo/" + f) == dossier.litFichier(f)) << f;
  }
  // Twelve means that neither the blocking directory nor a leftover temporary file is in the
  // listing.
  EXPECT_EQ(serveur.fichiers("meteo").size(), 12u);
}

// A server that hangs on the second file: the upload stops there at the
// file's deadline, and the twelve files not sent are named.
TEST_F(FtpDeliveryOfAYear, StalledServerStopsTheUploadAtItsFirstTimeoutNamingTheFilesNotSent) {
  // A second server beside the fixture's own. The third option is the number of files that pass
  // before the hang: with 1, December 2016 arrives whole and January 2017 stalls.
  ServeurFtp bloque("meteo", "Pluie-42!secret", test::OptionsServeur{false, false, 1, 0});
  ASSERT_TRUE(bloque.enMarche()) << bloque.diagnostic();
  bloque.creeRepertoire("meteo");
  // A three-second limit per file keeps the test short, and the same figure must appear in the
  // reported reason.
  configure("", "ftp.delai=3\n", &bloque);
  const Resultat r = exporte("resume1");
  EXPECT_EQ(r.statut, kStatutErreur) << r.erreur;
  std::string non_envoyes = "fichier(s) non envoye(s) :";
  // Starts at 1 because mois_[0] was sent. The stalled file is in the list as well, giving "
  // .//2017-01_resume1.csv, .//2017-02_resume1.csv" and so on up to 2017-12.
  for (std::size_t i = 1; i < mois_.size(); ++i)
    non_envoyes += std::string(i == 1 ? " " : ", ") + ".//" + mois_[i] + "_resume1.csv";
  EXPECT_NE(r.sortie.find("Echec de la transmission ftp (erreur=1) : " + non_envoyes + "\n"), std::string::npos)
      << r.sortie;
  EXPECT_EQ(r.sortie.find("Vos fichiers ont ete transmis"), std::string::npos);
  const std::vector<std::string> lignes_erreur = lignes(r.erreur);
  ASSERT_EQ(lignes_erreur.size(), 1u) << r.erreur;
  // January appears twice: first in the reason, as the file that timed out, then at the head of
  // the list of files not sent.
  EXPECT_EQ(lignes_erreur[0], "Echec de la transmission ftp (erreur=1) : echec de l'envoi de './/2017-01_resume1.csv' "
                              ": delai de 3 s depasse pour ce fichier (voir ftp.delai) (libcurl : Timeout was "
                              "reached : FTP response timeout) ; " + non_envoyes);
  EXPECT_NE(dossier.litFichier("log/ftp.log").find("quit : 1 fichier(s) envoye(s) sur 13\n"), std::string::npos)
      << dossier.litFichier("log/ftp.log");
  // The interrupted upload stays under a hidden temporary name and never under its final one, so a
  // partial file cannot be taken for a complete result. The dot sorts before the digits.
  EXPECT_EQ(bloque.fichiers("meteo"), (std::vector<std::string>{".2017-01_resume1.csv.part", "2016-12_resume1.csv"}));
  EXPECT_TRUE(bloque.litFichier("meteo/2016-12_resume1.csv") == dossier.litFichier("2016-12_resume1.csv"));
}

// The script of a run killed during its send holds the password: the next
// run removes it, and only the scripts of runs that ended.
TEST(FtpLeftoverScripts, ScriptsOfEndedRunsAreRemovedAtStartAndNothingElse) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  // Returns the id of a process that has ended. waitpid matters: until it is reaped, an ended
  // child still occupies its id and would look alive. _exit leaves the child without running the
  // exit handlers or flushing the buffers copied from the test.
  const auto pidTermine = [] {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int etat = 0;
    waitpid(pid, &etat, 0);
    return std::to_string(pid);
  };
  // Two ids, one for the ordinary leftover script and one for the symbolic link planted below.
  const std::string mort = pidTermine(), autre_mort = pidTermine();
  const std::string abandonne = "tmp/tmp_" + mort + ".tmp";
  // Names close to a leftover script that must survive. The one with a leading zero would read as
  // the same number as the dead id, so comparing the number alone is not enough.
  const std::vector<std::string> gardes = {
      "tmp/tmp_" + std::to_string(getpid()) + ".tmp",  // a process that runs
      "tmp/tmp_0" + mort + ".tmp",                     // not a name the program writes
      "tmp/tmp_" + mort + ".tmp.bak",
      "tmp/tmp_.tmp",
      "tmp/notes.txt",
  };
  dossier.ecritFichier(abandonne, "open serveur\nmeteo\nsecret\n");
  for (const std::string& f : gardes) dossier.ecritFichier(f, "a garder\n");
  dossier.ecritFichier("cible.txt", "a garder\n");
  // The link bears the name of an ended run's script but is not a regular file, so it must stay.
  // Its target is resolved from tmp, which makes it cible.txt in the working directory.
  fs::create_symlink("../cible.txt", dossier.chemin("tmp/tmp_" + autre_mort + ".tmp"));
  // The command line asks for no send: the cleanup belongs to the start of a run and does not
  // depend on FTP.
  const Resultat r = dossier.lance({"-export", "resume1", "-d1", "201710", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_FALSE(dossier.existe(abandonne));
  for (const std::string& f : gardes) EXPECT_EQ(dossier.litFichier(f), "a garder\n") << f;
  // is_symlink examines the link itself; a check that followed it would look at cible.txt instead.
  EXPECT_TRUE(fs::is_symlink(dossier.chemin("tmp/tmp_" + autre_mort + ".tmp")));
  EXPECT_EQ(dossier.litFichier("cible.txt"), "a garder\n");
}

// ---------------------------------------------------------------- in-process sends

// The program sends by itself when ftp.commande is left out: no script, no
// client, the password only in memory.
class FtpInProcessDelivery : public ::testing::TestWithParam<std::string> {
 protected:
  // No server is started here: its kind depends on the test parameter, and the failure test needs
  // a new one with other options for each case.
  void SetUp() override { ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple())); }

  // Takes the protocol from the test parameter and writes no ftp.commande, which is what selects
  // the in-process send.
  void configure(const test::ServeurDeTest& serveur, const std::string& motdepasse, const std::string& repertoire) {
    std::string texte = "brumex.version=1.2\nexport.traceAll=non\n";
    texte += "ftp.protocole=" + GetParam() + "\n";
    texte += "ftp.serveur.nom=127.0.0.1\n";
    texte += "ftp.serveur.port=" + std::to_string(serveur.port()) + "\n";
    texte += "ftp.utilisateur.nom=" + serveur.utilisateur() + "\n";
    texte += "ftp.utilisateur.motdepasse=" + motdepasse + "\n";
    texte += "ftp.serveur.repertoire=" + repertoire + "\n";
    // The client must be able to verify the server: a CA certificate for FTPS, a known_hosts file
    // for SFTP. Both come from the same accessor of the test server; plain FTP has nothing to
    // verify.
    if (GetParam() == "ftps") texte += "ftp.certificat_ca=" + serveur.fichierDeConfiance().string() + "\n";
    if (GetParam() == "sftp") texte += "ftp.sftp.known_hosts=" + serveur.fichierDeConfiance().string() + "\n";
    dossier.ecritFichier("conf/Brumex.conf", texte);
  }
  Resultat exporte(const char* type) const {
    return dossier.lance({"-export", type, "-d1", "201710", "-confirm", "non", "-ftp", "oui"});
  }
  std::vector<std::string> resultatsLocaux() const {
    std::vector<std::string> noms;
    for (const std::string& f : dossier.fichiers("."))
      if (f != "2017-10.wlk") noms.push_back(f);
    return noms;
  }
  void attendMotDePasseNullePart(const Resultat& r, const std::string& motdepasse) const {
    EXPECT_EQ(r.sortie.find(motdepasse), std::string::npos);
    EXPECT_EQ(r.erreur.find(motdepasse), std::string::npos);
    for (const auto& e : fs::recursive_directory_iterator(dossier.racine())) {
      if (!e.is_regular_file() || e.path() == dossier.chemin("conf/Brumex.conf")) continue;
      const std::string relatif = fs::relative(e.path(), dossier.racine()).string();
      EXPECT_EQ(dossier.litFichier(relatif).find(motdepasse), std::string::npos) << relatif;
    }
  }

  DossierTravail dossier;
};

TEST_P(FtpInProcessDelivery, AllRunSendsItsFourFilesWholeWithoutScriptOrPasswordOnDisk) {
  const auto serveur = test::serveurPour(GetParam());
  ASSERT_TRUE(serveur->enMarche()) << serveur->diagnostic();
  serveur->creeRepertoire("meteo");
  configure(*serveur, serveur->motdepasse(), "meteo");
  const Resultat r = exporte("all");
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "");
  EXPECT_NE(r.sortie.find("\nDebut de la transmission ...\nFin de la transmission ftp ok !\n"
                          "Vos fichiers ont ete transmis avec succes.\n"),
            std::string::npos)
      << r.sortie;
  const std::vector<std::string> locaux = resultatsLocaux();
  ASSERT_EQ(locaux.size(), 4u);
  EXPECT_EQ(serveur->fichiers("meteo"), locaux);  // no temporary name left
  for (const std::string& f : locaux) EXPECT_TRUE(serveur->litFichier("meteo/" + f) == dossier.litFichier(f)) << f;
  const std::string journal = dossier.litFichier("log/ftp.log");
  EXPECT_EQ(journal.rfind("open 127.0.0.1 " + std::to_string(serveur->port()) + " (" + GetParam() + ", ", 0), 0u)
      << journal;
  EXPECT_NE(journal.find("quit : 4 fichier(s) envoye(s) sur 4"), std::string::npos) << journal;
  // An in-process send needs no script, so tmp must be empty and not merely free of tmp_ files.
  EXPECT_TRUE(dossier.fichiers("tmp").empty());
  attendMotDePasseNullePart(r, serveur->motdepasse());
}

// One way for a send to fail, with the settings that provoke it and a piece of text expected in
// the report.
struct CasEchecInterne {
  const char* nom;
  // Passed on to the server's options, so that the server and not the configuration causes the
  // failure.
  bool coupe_envoi;
  std::string motdepasse;  // empty: the right one
  std::string repertoire;
  const char* indice;      // in the reason on standard error
};

TEST_P(FtpInProcessDelivery, FailedSendStopsWithTheReasonAndLeavesNoFileUnderItsFinalName) {
  // Each case breaks one thing and leaves the rest valid. The cut connection has no fixed wording:
  // its hint is just the separator before the reason, and the "(libcurl : " check shows that a
  // reason follows.
  const CasEchecInterne cas[] = {
      {"mot de passe faux", false, "Mauvais-Secret-3", "meteo", "identifiant ou mot de passe refuse par le serveur"},
      {"serveur qui coupe", true, "", "meteo", "' : "},
      {"repertoire absent", false, "", "absent", "repertoire ou fichier distant absent ou interdit"},
  };
  for (const CasEchecInterne& c : cas) {
    // Each case gets its own server, so the configuration must be written again afterwards with
    // the new port and trust file.
    const auto serveur = test::serveurPour(GetParam(), test::OptionsServeur{false, c.coupe_envoi, -1, 0});
    ASSERT_TRUE(serveur->enMarche()) << serveur->diagnostic();
    serveur->creeRepertoire("meteo");
    configure(*serveur, c.motdepasse.empty() ? serveur->motdepasse() : c.motdepasse, c.repertoire);
    const Resultat r = exporte("resume1");
    EXPECT_EQ(r.statut, kStatutErreur) << c.nom << "\n" << r.erreur;
    // One line: the failure and the library's reason.
    const std::vector<std::string> lignes_erreur = lignes(r.erreur);
    ASSERT_EQ(lignes_erreur.size(), 1u) << c.nom << "\n" << r.erreur;
    const std::string tete = "Echec de la transmission ftp (erreur=1) : ";
    EXPECT_EQ(lignes_erreur[0].rfind(tete + "echec de l'envoi de './/2017-10_resume1.csv' : ", 0), 0u)
        << c.nom << "\n" << r.erreur;
    EXPECT_NE(lignes_erreur[0].find(c.indice), std::string::npos) << c.nom << "\n" << r.erreur;
    EXPECT_NE(lignes_erreur[0].find("(libcurl : "), std::string::npos) << c.nom << "\n" << r.erreur;
    // The journal holds the same reason; the line ends with the file not sent.
    const std::string fin = " ; fichier(s) non envoye(s) : .//2017-10_resume1.csv";
    // Guards the subtractions below: on a line too short for both ends the lengths would wrap
    // around.
    ASSERT_GT(lignes_erreur[0].size(), tete.size() + fin.size()) << c.nom;
    EXPECT_EQ(lignes_erreur[0].substr(lignes_erreur[0].size() - fin.size()), fin) << c.nom;
    // Cuts out the reason between the fixed head and the fixed end. The head has 42 characters and
    // the end 52, so a line of 200 leaves 106 characters starting at position 42.
    const std::string raison = lignes_erreur[0].substr(tete.size(), lignes_erreur[0].size() - tete.size() - fin.size());
    EXPECT_NE(dossier.litFichier("log/ftp.log").find(raison + "\n"), std::string::npos) << c.nom;
    EXPECT_NE(r.sortie.find("Echec de la transmission ftp !! (erreur=1)\n"), std::string::npos) << c.nom;
    EXPECT_EQ(resultatsLocaux().size(), 1u) << c.nom;  // the result stays in the destination
    EXPECT_TRUE(serveur->fichiers("meteo").empty()) << c.nom;
    // Covers the missing directory in particular: the file must not land in the login directory
    // instead.
    EXPECT_TRUE(serveur->fichiers(".").empty()) << c.nom;
    EXPECT_NE(dossier.litFichier("log/brumex.log").find("Echec de la transmission ftp (erreur=1)"), std::string::npos)
        << c.nom;
    attendMotDePasseNullePart(r, serveur->motdepasse());
    // The working directory is shared by the cases; clearing it makes the next count of one result
    // prove that the next run wrote its own file.
    for (const std::string& f : resultatsLocaux()) fs::remove(dossier.chemin(f));
  }
}

// Runs both tests above once per protocol. The parameter itself becomes the end of the test name,
// which works because these values contain only letters.
INSTANTIATE_TEST_SUITE_P(Protocoles, FtpInProcessDelivery, ::testing::Values("ftp", "ftps", "sftp"),
                         [](const auto& cas) { return cas.param; });

}  // namespace
}  // namespace brumex::e2e
