// End-to-end fault runs of brumex: broken month files, odd configuration
// files, missing or closed directories, a full disk and a read-only result.
// Each case checks the whole outcome: the messages on both streams, the exit
// status, every file left in the working and destination directories, and
// that nothing appeared beside the working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"
#include "support/sqlite_reader.h"
#include "support/unit_support.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kStatutErreur = 255;  // exit(-1) as the shell sees it
constexpr const char* kLectureConf = "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n";
constexpr const char* kLectureMois = "Lecture du fichier de donnees Weatherlink './/2017-10.wlk' ...\n";
constexpr const char* kConfiguration = "export.confirmer=non\nrepertoire.destination=resultats\n";

using Arborescence = std::map<std::string, std::string>;  // relative path -> content

using test::litFichier;

// Every regular file under the root, apart from the runner's own
// standard-stream files; run logs are named after the time of the run, so
// they are listed under one name.
Arborescence arborescence(const fs::path& racine) {
  static const std::regex journal(R"(log/brumex_[0-9-]+\.[0-9]+\.log)");
  Arborescence fichiers;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(racine, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string relatif = fs::relative(it->path(), racine).string();
    if (relatif == ".entree" || relatif == ".sortie" || relatif == ".erreur") continue;
    fichiers[std::regex_replace(relatif, journal, "log/brumex_*.log")] = litFichier(it->path());
  }
  return fichiers;
}

std::set<std::string> noms(const Arborescence& a) {
  std::set<std::string> n;
  for (const auto& [nom, contenu] : a) n.insert(nom);
  return n;
}

// Regular files directly in the system's temporary directory, which holds
// the working directory: a path that escaped it would land there.
std::set<std::string> fichiersTemporairesSysteme() {
  std::set<std::string> n;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path(), ec))
    if (e.is_regular_file(ec)) n.insert(e.path().filename().string());
  return n;
}

bool estRoot() { return geteuid() == 0; }

class Faults : public ::testing::Test {
 protected:
  Faults() : dossier(kConfiguration) {}
  void SetUp() override {
    fs::create_directory(dossier.chemin("resultats"));
    ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), moisComplet(31, 60)));
  }

  // Runs, checking on the way that no file appeared outside the working
  // directory; `avant` keeps the files as they were.
  Resultat lance(const std::vector<std::string>& arguments, long limite_octets = -1) {
    avant = arborescence(dossier.racine());
    const std::set<std::string> systeme_avant = fichiersTemporairesSysteme();
    const Resultat r = limite_octets < 0 ? dossier.lance(arguments)
                                         : dossier.lanceAvecLimiteFichiers(arguments, limite_octets);
    for (const std::string& nom : fichiersTemporairesSysteme()) {
      const bool de_brumex = nom.find("resume") != std::string::npos || nom.find("wdata") != std::string::npos ||
                             nom.find("climatIC") != std::string::npos ||
                             nom.find("lastForecast") != std::string::npos || nom.find("brumex") != std::string::npos ||
                             nom.find(".part") != std::string::npos || nom.find("tmp_") == 0;
      EXPECT_FALSE(de_brumex && systeme_avant.count(nom) == 0) << "file outside the working directory: " << nom;
    }
    return r;
  }

  // The files the run added, and a check that it changed none of those
  // that were there.
  std::set<std::string> fichiersAjoutes() const {
    const Arborescence apres = arborescence(dossier.racine());
    for (const auto& [nom, contenu] : avant) {
      const auto it = apres.find(nom);
      if (it == apres.end()) {
        ADD_FAILURE() << "removed: " << nom;
      } else {
        EXPECT_TRUE(it->second == contenu) << "changed: " << nom;
      }
    }
    std::set<std::string> ajoutes;
    for (const std::string& nom : noms(apres))
      if (avant.count(nom) == 0) ajoutes.insert(nom);
    return ajoutes;
  }

  DossierTravail dossier;
  Arborescence avant;
};

// ------------------------------------------------------------ month files

struct MoisDefectueux {
  const char* nom;
  std::vector<unsigned char> (*octets)();
};

std::vector<unsigned char> coupeDansEntete() {
  std::vector<unsigned char> o = encodeMois(moisComplet(3, 60));
  o.resize(100);
  return o;
}

std::vector<unsigned char> coupeDansUnEnregistrement() {
  std::vector<unsigned char> o = encodeMois(moisComplet(3, 60));
  // Day 1 holds 26 records: the file ends 40 bytes into the 10th record of day 2.
  o.resize(kTailleEntete + kTailleEnregistrement * (26 + 9) + 40);
  return o;
}

std::vector<unsigned char> jourPlusLongQueLeFichier() {
  MoisFixture mois = moisComplet(3, 60);
  mois.jours[2].nb_force = 10000;  // 880,000 bytes announced
  return encodeMois(mois);
}

std::vector<unsigned char> nombreDuJourNegatif() {
  MoisFixture mois = moisComplet(3, 60);
  mois.jours[2].nb_force = -1;
  return encodeMois(mois);
}

std::vector<unsigned char> nombreDuJourMaximal() {
  MoisFixture mois = moisComplet(3, 60);
  mois.jours[2].nb_force = 32767;
  return encodeMois(mois);
}

// One day's count one more than its records, the header's total kept: the
// day would take the next day's first summary as a record.
std::vector<unsigned char> nombreDuJourPlusUn() {
  MoisFixture mois = moisComplet(3, 60);
  mois.jours[2].nb_force = 27;
  mois.nb_declare = 3 * 26;
  return encodeMois(mois);
}

// Every count 0 over the records of a month: it would read as a month
// without data.
std::vector<unsigned char> nombresDesJoursNuls() {
  std::vector<unsigned char> o = encodeMois(moisComplet(3, 60));
  for (int d = 1; d <= 3; ++d) std::fill_n(o.begin() + 20 + 6 * d, 6, 0);
  return o;
}

void PrintTo(const MoisDefectueux& m, std::ostream* os) { *os << m.nom; }

constexpr MoisDefectueux kMoisDefectueux[] = {
    {"CutInTheHeader", coupeDansEntete},
    {"CutInTheMiddleOfARecord", coupeDansUnEnregistrement},
    {"DayCountLargerThanTheFile", jourPlusLongQueLeFichier},
    {"DayCountOfMinusOne", nombreDuJourNegatif},
    {"DayCountOf32767", nombreDuJourMaximal},
    {"DayCountOneMoreThanItsRecords", nombreDuJourPlusUn},
    {"EveryDayCountZero", nombresDesJoursNuls},
};

struct TypeDeRun {
  const char* nom;
  std::vector<std::string> arguments;
};

void PrintTo(const TypeDeRun& t, std::ostream* os) { *os << t.nom; }

const std::vector<TypeDeRun> kTypesDeRun = {
    {"Resume1Csv", {"-to", "csv", "-export", "resume1", "-d1", "201710"}},
    {"AllSql", {"-to", "sql", "-export", "all", "-d1", "201710"}},
    {"Resume123Html", {"-to", "html", "-export", "resume123", "-d1", "201710"}},
    {"Climatic", {"-export", "climatic", "-d1", "201710"}},
};

class BrokenMonthFile : public Faults,
                            public ::testing::WithParamInterface<std::tuple<MoisDefectueux, TypeDeRun>> {};

// The month file is checked against its header and day index when it is
// opened: every reader refuses it before any scratch, log or result file.
TEST_P(BrokenMonthFile, IsRefusedBeforeAnyFileIsWritten) {
  const auto& [defaut, type] = GetParam();
  ASSERT_TRUE(ecritOctets(dossier.chemin("2017-10.wlk").string(), defaut.octets()));
  const Resultat r = lance(type.arguments);
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Erreur de lecture du fichier .//2017-10.wlk (fichier tronque ou corrompu).\nArret du programme!\n");
  EXPECT_EQ(r.sortie, kLectureConf);
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenMonthFile,
                         ::testing::Combine(::testing::ValuesIn(kMoisDefectueux), ::testing::ValuesIn(kTypesDeRun)),
                         [](const auto& cas) {
                           return std::string(std::get<0>(cas.param).nom) + "_" + std::get<1>(cas.param).nom;
                         });

// The last forecast reads the month file of the station's current month.
TEST_F(Faults, LastForecastRefusesAMonthFileCutInARecord) {
  const std::string mois = moisCourantDesRuns();
  ASSERT_TRUE(ecritOctets(dossier.chemin(mois + ".wlk").string(), coupeDansUnEnregistrement()));
  const Resultat r = lance({"-to", "csv", "-export", "lastForecast"});
  ASSERT_EQ(mois, moisCourantDesRuns()) << "the month changed during the run";
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur de lecture du fichier .//" + mois +
                          ".wlk (fichier tronque ou corrompu).\nArret du programme!\n");
  EXPECT_EQ(r.sortie, kLectureConf);
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});
}

// The start of a day in the index is not read: a wrong one is told and the
// month converts as with the right one.
TEST_F(Faults, DayStartOutOfStepIsToldAndTheMonthConverts) {
  const std::vector<std::string> arguments = {"-to", "csv", "-export", "resume123", "-d1", "201710"};
  ASSERT_EQ(lance(arguments).statut, 0);
  const std::string attendu = dossier.litFichier("resultats/2017-10_resume123.csv");
  fs::remove(dossier.chemin("resultats/2017-10_resume123.csv"));
  MoisFixture mois = moisComplet(31, 60);
  mois.jours[12].champ_apres_nb = 0;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), mois));
  const Resultat r = lance(arguments);
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreur,
            "Attention : l'index des jours du fichier .//2017-10.wlk donne au jour 12 une position qui n'est pas "
            "la somme des nombres d'enregistrements des jours precedents ; les jours sont lus d'apres ces "
            "nombres.\n");
  EXPECT_EQ(dossier.litFichier("resultats/2017-10_resume123.csv"), attendu);
}

// Bytes of a month overwritten as a failing logger or a bad sector leaves
// them: the fields of the 10th that no longer hold a possible measurement
// read as missing in every format, never as a number (before, -10000.0 hPa
// and %, -1591.0 km/h, -1128.9 deg.C, and "24:59" stamps); the two records
// whose stamp is no time of their day are skipped, told once, and the run
// ends with 0.
TEST_F(Faults, OverwrittenBytesGiveMissingValuesInEveryFormat) {
  std::vector<unsigned char> o = encodeMois(moisComplet(31, 60));
  // Every day holds 26 records: its two summaries, then 01:00 to 24:00.
  const std::size_t jour10 = kTailleEntete + kTailleEnregistrement * 26 * 9;
  const auto ecrit = [&o](std::size_t position, std::int16_t valeur) {
    o[position] = static_cast<unsigned char>(valeur & 0xFF);
    o[position + 1] = static_cast<unsigned char>((valeur >> 8) & 0xFF);
  };
  const auto enregistrement = [jour10](int heure) { return jour10 + kTailleEnregistrement * (1 + heure); };
  ecrit(jour10 + 38, -1);                 // resume1 hiBar
  ecrit(jour10 + 28, 1200);               // hiOutHum, 120 %
  ecrit(jour10 + 44, -1591);              // hiSpeed
  ecrit(jour10 + 4, -20000);              // hiOutTemp
  ecrit(jour10 + 54, -300);               // dailyRainTotal
  ecrit(jour10 + kTailleEnregistrement + 6, -5);      // resume2 hiSolar
  ecrit(jour10 + kTailleEnregistrement + 14, 30000);  // hiHeat
  for (int heure : {9, 15}) {
    ecrit(enregistrement(heure) + 14, -2);      // barometer
    ecrit(enregistrement(heure) + 16, -40);     // outsideHum
    ecrit(enregistrement(heure) + 24, -1591);   // windSpeed
    ecrit(enregistrement(heure) + 26, -1591);   // hiWindSpeed
    ecrit(enregistrement(heure) + 6, -20000);   // outsideTemp
    ecrit(enregistrement(heure) + 8, 20000);    // hiOutsideTemp
    ecrit(enregistrement(heure) + 10, -20000);  // lowOutsideTemp
  }
  ecrit(enregistrement(11) + 4, -61);   // packedTime
  ecrit(enregistrement(12) + 4, 1499);  // 24:59
  ASSERT_TRUE(ecritOctets(dossier.chemin("2017-10.wlk").string(), o));

  // A number below zero other than the missing-value text: the month's
  // possible values are all above it. A chart's axes may reach a little
  // below zero; an error value would take them below -100.
  static const std::regex negatif(R"((^|[^0-9A-Za-z_.-])(-[0-9]+(\.[0-9]+)?))");
  const auto verifie = [](const std::string& nom, const std::string& texte) {
    const bool graphique = nom.size() > 4 && nom.substr(nom.size() - 4) == ".svg";
    for (auto it = std::sregex_iterator(texte.begin(), texte.end(), negatif); it != std::sregex_iterator(); ++it) {
      const std::string nombre = (*it)[2];
      if (nombre != "-999" && (!graphique || std::stod(nombre) < -100.0)) ADD_FAILURE() << nom << ": " << nombre;
    }
    EXPECT_EQ(texte.find("24:59"), std::string::npos) << nom;
    EXPECT_EQ(texte.find("-:"), std::string::npos) << nom;
  };
  for (const char* format : {"csv", "html", "sql", "json", "xml", "svg", "sqlite"}) {
    for (const char* type : {"all", "resume123", "climatic"}) {
      if (std::string(type) == "climatic" && std::string(format) != "csv") continue;
      SCOPED_TRACE(std::string(format) + " " + type);
      const Resultat r = lance({"-to", format, "-export", type, "-d1", "201710"});
      EXPECT_EQ(r.statut, 0) << r.erreur;
      EXPECT_EQ(r.erreur, "Attention : 2 enregistrements illisibles ignores dans .//2017-10.wlk\n");
      for (const std::string& nom : dossier.fichiers("resultats")) {
        const std::string chemin = dossier.chemin("resultats/" + nom).string();
        if (std::string(format) == "sqlite") {
          for (const auto& table : test::litSqlite(chemin, "SELECT name FROM sqlite_master WHERE type = 'table'")) {
            std::string valeurs;
            for (const auto& ligne : test::litSqlite(chemin, "SELECT * FROM " + table.at(0).substr(5)))
              for (const std::string& v : ligne) valeurs += v.substr(v.find(':') + 1) + " ";
            verifie(nom + " " + table.at(0), valeurs);
          }
        } else {
          verifie(nom, dossier.litFichier("resultats/" + nom));
        }
      }
      if (std::string(format) == "csv" && std::string(type) == "all") {
        // One row per hour but the two unreadable ones, after the two header rows.
        EXPECT_EQ(lignes(dossier.litFichier("resultats/2017-10_wdata.csv")).size(), 2u + 31 * 24 - 2);
      }
      fs::remove_all(dossier.chemin("resultats"));
      fs::create_directory(dossier.chemin("resultats"));
    }
  }
}

// ------------------------------------------------------------ not a file

struct EntreeSpeciale {
  const char* nom;
  std::string chemin;              // made a FIFO
  std::string configuration;       // lines added to the configuration
  std::vector<std::string> arguments;
  std::string erreur;
  std::string sortie;
};

void PrintTo(const EntreeSpeciale& e, std::ostream* os) { *os << e.nom; }

const std::vector<EntreeSpeciale> kEntreesSpeciales = {
    {"MonthFile", "2017-10.wlk", "", {"-to", "csv", "-export", "resume1", "-d1", "201710"},
     "Erreur de lecture du fichier .//2017-10.wlk.\nArret du programme!\n.//2017-10.wlk: Invalid argument\n",
     kLectureConf},
    {"Configuration", "conf/Brumex.conf", "", {"-to", "csv", "-export", "resume1", "-d1", "201710"},
     "Echec de lecture du fichier de configuration 'conf/Brumex.conf'\nArret du programme!\n"
     "conf/Brumex.conf: Invalid argument\n",
     ""},
    {"ConfigurationNamedByConf", "conf/autre.conf", "", {"-conf", "autre.conf", "-to", "csv", "-d1", "201710"},
     "Echec de lecture du fichier de configuration defini en argument -conf conf/autre.conf\n"
     "Arret du programme!\nconf/autre.conf: Invalid argument\n",
     ""},
    {"ParameterNames", "conf/noms.conf",
     "export.mes_noms_de_parametres=oui\nexport.mes_noms_de_parametres.fichier=noms.conf\n",
     {"-to", "csv", "-export", "resume1", "-d1", "201710"},
     "Echec de lecture du fichier des noms de parametres 'conf/noms.conf'\nArret du programme!\n"
     "conf/noms.conf: Invalid argument\n",
     kLectureConf},
};

class SpecialInput : public Faults, public ::testing::WithParamInterface<EntreeSpeciale> {};

// A FIFO where a file is read would hold the run in open() until a writer
// came: cron runs would pile up. It is refused at once.
TEST_P(SpecialInput, FifoIsRefusedAtOnce) {
  const EntreeSpeciale& cas = GetParam();
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration + cas.configuration);
  fs::remove(dossier.chemin(cas.chemin));
  test::FifoGardee fifo(dossier.chemin(cas.chemin));
  const Resultat r = lance(cas.arguments);
  EXPECT_FALSE(fifo.lecteurLibere()) << "the run waited in open() until the guard let it go";
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, cas.erreur);
  EXPECT_EQ(r.sortie, cas.sortie);
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, SpecialInput, ::testing::ValuesIn(kEntreesSpeciales),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// ------------------------------------------------------------ configuration

// A comment is one whatever its length: a setting in the tail of a
// 10,000-character comment sends nothing elsewhere.
TEST_F(Faults, ConfigurationCommentOf10000CharactersIsAComment) {
  dossier.ecritFichier("conf/Brumex.conf", "brumex.version=1.2\nexport.confirmer=non\n#" + std::string(9000, 'x') +
                                               "repertoire.destination=ailleurs\nrepertoire.destination=resultats\n#" +
                                               std::string(9000, 'x') + "repertoire.destination=ailleurs\n");
  fs::create_directory(dossier.chemin("ailleurs"));
  const Resultat r = lance({"-to", "csv", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "");
  EXPECT_NE(r.sortie.find("\nLes Donnees quotidiennes Resume 1 sont enregistrees dans le fichier "
                          "resultats/2017-10_resume1.csv !!\n"),
            std::string::npos)
      << r.sortie;
  EXPECT_EQ(fichiersAjoutes(), (std::set<std::string>{"log/brumex_*.log", "resultats/2017-10_resume1.csv"}));
  EXPECT_EQ(lignes(dossier.litFichier("resultats/2017-10_resume1.csv")).size(), 2u + 31u);
}

// A 3,000-character value is cut to its field: the separator keeps its
// first 15 characters. A line over 4,096 characters is told and ignored
// whole, and the run completes.
TEST_F(Faults, ConfigurationLongValueIsCutAndOverlongLineIgnored) {
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration +
                                               "csv.separateur=" + std::string(3000, '|') + "\n" +
                                               "csv.valeur_manquante=" + std::string(10000, 'x') + "\n");
  const Resultat r = lance({"-to", "csv", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "Attention : ligne 5 du fichier de configuration 'conf/Brumex.conf' ignoree "
                      "(plus de 4096 caracteres)\n");
  EXPECT_EQ(fichiersAjoutes(), (std::set<std::string>{"log/brumex_*.log", "resultats/2017-10_resume1.csv"}));
  const std::vector<std::string> l = lignes(dossier.litFichier("resultats/2017-10_resume1.csv"));
  ASSERT_EQ(l.size(), 2u + 31u);
  EXPECT_EQ(l[2].rfind("01/10/2017" + std::string(15, '|'), 0), 0u) << l[2];
}

// Whoever may change the file could have the run start another program.
TEST_F(Faults, ConfigurationWritableByOthersNamingACommandIsRefused) {
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration +
                                               "ftp.commande=/usr/local/bin/brumex-ftp\n");
  fs::permissions(dossier.chemin("conf/Brumex.conf"), fs::perms::group_write, fs::perm_options::add);
  const Resultat r = lance({"-to", "csv", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur : le fichier de configuration 'conf/Brumex.conf' nomme un programme a lancer "
                      "(ftp.commande) et d'autres utilisateurs que son proprietaire peuvent le modifier (droits "
                      "0620) : retirez-leur ce droit (chmod go-w conf/Brumex.conf).\nArret du programme!\n");
  EXPECT_EQ(r.sortie, kLectureConf);
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});
}

// A mode outside its list is refused before anything is written, and an
// unknown key is told while the run goes on.
TEST_F(Faults, ConfigurationModeOutsideItsListIsRefusedAndUnknownKeyTold) {
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration +
                                               "sql.insertoin=replace\nsql.insertion=replce\n");
  Resultat r = lance({"-to", "sql", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Attention : cle inconnue 'sql.insertoin' a la ligne 4 du fichier de configuration "
                      "'conf/Brumex.conf', ligne ignoree\n"
                      "Erreur : valeur 'replce' inconnue pour sql.insertion du fichier de configuration "
                      "'conf/Brumex.conf' (valeurs possibles : insert, replace, ignore)\n");
  EXPECT_EQ(r.sortie, kLectureConf);
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});

  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration +
                                               "sql.insertoin=replace\n");
  r = lance({"-to", "sql", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreur, "Attention : cle inconnue 'sql.insertoin' a la ligne 4 du fichier de configuration "
                      "'conf/Brumex.conf', ligne ignoree\n");
  EXPECT_EQ(fichiersAjoutes(), (std::set<std::string>{"log/brumex_*.log", "resultats/2017-10_resume1.sql"}));
}

TEST_F(Faults, DefaultConfigurationThatIsADirectoryIsRefused) {
  fs::remove(dossier.chemin("conf/Brumex.conf"));
  fs::create_directory(dossier.chemin("conf/Brumex.conf"));
  const Resultat r = lance({"-to", "csv", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Echec de lecture du fichier de configuration 'conf/Brumex.conf'\nArret du programme!\n"
            "conf/Brumex.conf: Is a directory\n");
  EXPECT_EQ(r.sortie, "");
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});
}

TEST_F(Faults, ConfigurationNamedByConfThatIsADirectoryIsRefused) {
  fs::create_directory(dossier.chemin("conf/autre.conf"));
  const Resultat r = lance({"-conf", "autre.conf", "-to", "csv", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Echec de lecture du fichier de configuration defini en argument -conf conf/autre.conf\n"
            "Arret du programme!\nconf/autre.conf: Is a directory\n");
  EXPECT_EQ(r.sortie, "");
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});
}

// ------------------------------------------------------------ directories

struct RepertoireDefectueux {
  const char* nom;
  const char* repertoire;
  std::string erreur;                // standard error, with %s for the system's text
  std::set<std::string> laisses;     // files the run leaves
};

void PrintTo(const RepertoireDefectueux& r, std::ostream* os) { *os << r.nom; }

// The results are opened, under their temporary names, before the run log:
// a missing destination stops the run before it logs anything.
const std::vector<RepertoireDefectueux> kRepertoires = {
    // The run log is named after the time of the run; its message is checked by pattern below.
    {"Log", "log", "", {}},
    {"Destination", "resultats",
     "Erreur d'ecriture sur fichier resultats/2017-10_resume1.csv.\nArret du programme!\n"
     "resultats/2017-10_resume1.csv: %s\n",
     {}},
};

class DirectoryFault : public Faults, public ::testing::WithParamInterface<RepertoireDefectueux> {
 protected:
  void verifie(const Resultat& r, const std::string& texte_systeme) {
    const RepertoireDefectueux& cas = GetParam();
    EXPECT_EQ(r.statut, kStatutErreur);
    if (std::string(cas.repertoire) == "log") {
      EXPECT_TRUE(std::regex_match(r.erreur, std::regex(R"(Erreur durant l'ouverture du fichier log/brumex_[0-9-]+\.[0-9]+\.log\n)")))
          << r.erreur;
    } else {
      std::string attendu = cas.erreur;
      attendu.replace(attendu.find("%s"), 2, texte_systeme);
      EXPECT_EQ(r.erreur, attendu);
    }
    EXPECT_EQ(r.sortie.find("sont enregistrees"), std::string::npos) << r.sortie;
    EXPECT_EQ(fichiersAjoutes(), cas.laisses);
  }
};

TEST_P(DirectoryFault, MissingDirectoryStopsTheRunWithoutAResult) {
  fs::remove_all(dossier.chemin(GetParam().repertoire));
  const Resultat r = lance({"-to", "csv", "-export", "resume1", "-d1", "201710"});
  verifie(r, "No such file or directory");
  EXPECT_FALSE(dossier.existe(GetParam().repertoire)) << "directories are never created";
}

TEST_P(DirectoryFault, UnreadableDirectoryStopsTheRunWithoutAResult) {
  if (estRoot()) GTEST_SKIP() << "permission bits do not stop root";
  fs::permissions(dossier.chemin(GetParam().repertoire), fs::perms::none);
  const Resultat r = lance({"-to", "csv", "-export", "resume1", "-d1", "201710"});
  fs::permissions(dossier.chemin(GetParam().repertoire), fs::perms::owner_all);
  verifie(r, "Permission denied");
}

INSTANTIATE_TEST_SUITE_P(Faults, DirectoryFault, ::testing::ValuesIn(kRepertoires),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// Rows go straight to their result: an export needs no tmp directory.
TEST_F(Faults, ExportNeedsNoTmpDirectory) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  fs::remove_all(dossier.chemin("tmp"));
  const Resultat r = lance({"-to", "csv", "-export", "resume1", "-d1", "201710"});
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(fichiersAjoutes(), (std::set<std::string>{"log/brumex_*.log", "resultats/2017-10_resume1.csv"}));
}

// ------------------------------------------------------------ full disk

// Sizes of a run's final file and standard output without any limit, so
// that the limits below fall where each case needs them.
struct Tailles {
  long final_ = 0;
  long sortie = 0;
};

Tailles taillesDeReference(const std::vector<std::string>& arguments, const std::string& final_) {
  DossierTravail reference(kConfiguration);
  fs::create_directory(reference.chemin("resultats"));
  if (!ecritMois(reference.chemin("2017-10.wlk").string(), genereMoisExemple())) return {};
  const Resultat r = reference.lance(arguments);
  if (r.statut != 0) return {};
  return {static_cast<long>(fs::file_size(reference.chemin(final_))), static_cast<long>(r.sortie.size())};
}

// The combined file is larger than each of its scratch files: a limit one
// byte short of it lets the day loop through and fails the final file.
TEST_F(Faults, FullDiskWhileWritingTheResultLeavesNoResult) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  const std::vector<std::string> arguments = {"-to", "csv", "-export", "resume123", "-d1", "201710"};
  const Tailles t = taillesDeReference(arguments, "resultats/2017-10_resume123.csv");
  ASSERT_GT(t.final_, t.sortie);
  const Resultat r = lance(arguments, t.final_ - 1);
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Erreur d'ecriture sur fichier resultats/2017-10_resume123.csv.\nArret du programme!\n"
            "resultats/2017-10_resume123.csv: File too large\n");
  EXPECT_EQ(r.sortie.find("sont enregistrees"), std::string::npos) << r.sortie;
  EXPECT_EQ(fichiersAjoutes(), (std::set<std::string>{"log/brumex_*.log"}));
}

// Half the size of the wdata file stops its rows during the day loop: the
// rows lost there are reported, not exported.
TEST_F(Faults, FullDiskWhileWritingTheRowsLeavesNoResult) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  const std::vector<std::string> arguments = {"-to", "csv", "-export", "wdata", "-d1", "201710",
                                              "-intervalWdata", "5"};
  const Tailles t = taillesDeReference(arguments, "resultats/2017-10_wdata.csv");
  ASSERT_GT(t.final_ / 2, t.sortie);
  const Resultat r = lance(arguments, t.final_ / 2);
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Erreur d'ecriture sur fichier resultats/2017-10_wdata.csv.\nArret du programme!\n"
            "resultats/2017-10_wdata.csv: File too large\n");
  EXPECT_EQ(r.sortie.find("sont enregistrees"), std::string::npos) << r.sortie;
  EXPECT_EQ(fichiersAjoutes(), (std::set<std::string>{"log/brumex_*.log"}));
}

TEST_F(Faults, FullDiskWhileWritingTheClimaticSheetLeavesNoSheet) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  const std::vector<std::string> arguments = {"-export", "climatic", "-d1", "201710"};
  const Tailles t = taillesDeReference(arguments, "resultats/2017-10_climatIC.csv");
  ASSERT_GT(t.final_, t.sortie);
  const Resultat r = lance(arguments, t.final_ - 1);
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur,
            "Erreur d'ecriture sur fichier resultats/2017-10_climatIC.csv.\nArret du programme!\n"
            "resultats/2017-10_climatIC.csv: File too large\n");
  EXPECT_EQ(r.sortie.find("Le fichier ClimatIC est termine"), std::string::npos) << r.sortie;
  EXPECT_EQ(fichiersAjoutes(), std::set<std::string>{});
}

// ------------------------------------------------------------ read-only result

struct ResultatProtege {
  const char* nom;
  std::vector<std::string> arguments;
  std::string fichier;
};

void PrintTo(const ResultatProtege& r, std::ostream* os) { *os << r.nom; }

const std::vector<ResultatProtege> kResultatsProteges = {
    {"Resume1", {"-to", "csv", "-export", "resume1", "-d1", "201710"}, "resultats/2017-10_resume1.csv"},
    {"Climatic", {"-export", "climatic", "-d1", "201710"}, "resultats/2017-10_climatIC.csv"},
    {"LastForecast", {"-to", "csv", "-export", "lastForecast"}, "resultats/lastForecast.csv"},
};

class ReadOnlyResult : public Faults, public ::testing::WithParamInterface<ResultatProtege> {};

// A result the owner made read-only is neither written through nor
// replaced: the run stops and the old file stays as it was.
TEST_P(ReadOnlyResult, IsRefusedAndKeptAsItWas) {
  if (estRoot()) GTEST_SKIP() << "permission bits do not stop root";
  const ResultatProtege& cas = GetParam();
  ASSERT_TRUE(ecritMois(dossier.chemin(moisCourantDesRuns() + ".wlk").string(), moisComplet(3, 60)));
  dossier.ecritFichier(cas.fichier, "ancien resultat\n");
  fs::permissions(dossier.chemin(cas.fichier), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Resultat r = lance(cas.arguments);
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, "Erreur d'ecriture sur fichier " + cas.fichier + ".\nArret du programme!\n" + cas.fichier +
                          ": Permission denied\n");
  EXPECT_EQ(dossier.litFichier(cas.fichier), "ancien resultat\n");
  for (const std::string& nom : fichiersAjoutes())
    EXPECT_TRUE(nom.rfind("resultats/", 0) != 0) << "left in the destination: " << nom;
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadOnlyResult, ::testing::ValuesIn(kResultatsProteges),
                         [](const auto& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace brumex::e2e
