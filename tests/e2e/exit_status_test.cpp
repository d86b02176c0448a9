// End-to-end exit statuses as a scheduler sees them: every refused command
// line or setting ends with status 255 and one message on standard error
// that names the culprit, before any file is touched; the immediate options
// work without a working directory; the warnings of runs that go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

// Runs the real program in a working directory of its own and compares the exit status, both
// output streams and the files left behind with literal expectations. The refused command lines
// are rows of one table, each run by a parameterized fixture that has first made a good export, so
// there is a result that could be damaged. The other tests write their month file and settings
// themselves, then launch one or more runs. Where files must stay untouched, a snapshot is taken
// just before the run and compared after it, so any setup write has to come before the snapshot.
constexpr int kStatutErreur = 255;
// Turns the confirmation question off, so runs do not wait for an answer. The
// QuestionWithNothingToRead row turns it back on with -confirm oui.
constexpr const char* kConfiguration = "export.confirmer=non\n";
constexpr const char* kLectureConf = "\nLecture du fichier de configuration 'conf/Brumex.conf' ...\n";
// A std::string rather than a char pointer, so that a literal can be joined to it with + in the
// table below.
const std::string kFormatDate = " (format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm).\nArret du programme!\n";

std::string aide() { return test::litFichier(std::string(BRUMEX_SOURCE_DIR) + "/tests/e2e/expected/help.txt"); }

// Every regular file under the root with its bytes, apart from the runner's
// own standard-stream files.
std::map<std::string, std::string> contenus(const fs::path& racine) {
  // Keyed by relative path and sorted, so two snapshots compare equal whatever order the directory
  // iterator returns. A file added, removed or changed by one byte makes them differ.
  std::map<std::string, std::string> fichiers;
  for (const auto& e : fs::recursive_directory_iterator(racine)) {
    if (!e.is_regular_file()) continue;
    const std::string relatif = fs::relative(e.path(), racine).string();
    // These three change with each run and would make every comparison fail. The test is on the
    // whole relative path, so a file of the same name in a subdirectory is still recorded.
    if (relatif == ".entree" || relatif == ".sortie" || relatif == ".erreur") continue;
    fichiers[relatif] = test::litFichier(e.path());
  }
  return fichiers;
}

struct CasRefuse {
  const char* nom;
  std::vector<std::string> arguments;
  // When empty, the configuration written by the fixture's constructor stays in place.
  std::string configuration;  // added to the configuration file
  std::string erreur;         // the whole standard error
  // True asks for an exact match of standard output; false just checks that the banner and the
  // "saved" message are absent.
  bool avec_aide;             // the help text follows on standard output
  // Has a default so that rows can leave it out; the run then gets an empty standard input, which
  // is what QuestionWithNothingToRead depends on.
  std::string entree = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasRefuse. Failures then show the case name instead of a dump of the structure.
void PrintTo(const CasRefuse& c, std::ostream* os) { *os << c.nom; }

// Must stay defined above kCasRefuses: run() copies it while that table is being initialized, and
// globals of one source file are initialized in order of definition.
const std::vector<std::string> kRun = {"-to", "csv", "-export", "resume1", "-d1", "201710"};

// Appends to a copy of kRun, which stays unchanged: run({"-bogus"}) gives seven arguments, the
// last one -bogus.
std::vector<std::string> run(std::vector<std::string> en_plus) {
  std::vector<std::string> a = kRun;
  a.insert(a.end(), en_plus.begin(), en_plus.end());
  return a;
}

// Rows that alter -to, -export or -d1 spell out the whole command, because run() can only append
// and would give the option twice. Messages are compared whole, line ends included. In
// IdentifierNotUtf8 the argument holds the single byte E7, while the expected message holds the
// four printable characters \xE7, written with a doubled backslash.
const std::vector<CasRefuse> kCasRefuses = {
    {"UnknownFormat", {"-to", "pdf", "-export", "resume1", "-d1", "201710"}, "",
     "Erreur : valeur 'pdf' inconnue pour l'option -to\n", true},
    {"UnknownKind", {"-to", "csv", "-export", "resume4", "-d1", "201710"}, "",
     "Erreur : valeur 'resume4' inconnue pour l'option -export\n", true},
    {"DateOptionLastOnTheLine", {"-to", "csv", "-export", "resume1", "-d1"}, "",
     "Erreur : l'option -d1 attend une valeur\n", true},
    {"UnknownArgument", run({"-bogus"}), "", "\nWarning: argument inconnu '-bogus'.\n\n", true},
    {"UnknownDecimalMark", run({"-decimale", "virgul"}), "",
     "Erreur : valeur 'virgul' inconnue pour l'option -decimale\n", true},
    {"TemperatureUnitName", run({"-Tunit", "celsius"}), "",
     "Erreur : unite 'celsius' inconnue pour -Tunit (unites possibles : C, F, K, C10, F10, K10)\n", false},
    {"TemperatureUnitLetter", run({"-Tunit", "X"}), "",
     "Erreur : unite 'X' inconnue pour -Tunit (unites possibles : C, F, K, C10, F10, K10)\n", false},
    {"PressureUnit", run({"-Punit", "mbar"}), "",
     "Erreur : unite 'mbar' inconnue pour -Punit (unites possibles : hpa, mmHg, inHg, hpa10, mmHg10, inHg1000)\n",
     false},
    {"UnitInTheConfiguration", kRun, "unite.vent.force=noeuds\n",
     "Erreur : unite 'noeuds' inconnue pour unite.vent.force du fichier de configuration 'conf/Brumex.conf' "
     "(unites possibles : kmph, mps, Kt, Mph, Bft, kmph10, mps10, Kt10, Mph10)\n",
     false},
    {"DayPastTheMonthEnd", {"-to", "csv", "-export", "resume1", "-d1", "20171032"}, "",
     "Erreur sur la date de debut : 20171032" + kFormatDate, false},
    {"ThirtiethOfFebruary", {"-to", "csv", "-export", "resume1", "-d1", "20170230"}, "",
     "Erreur sur la date de debut : 20170230" + kFormatDate, false},
    {"MonthThirteen", {"-to", "csv", "-export", "resume1", "-d1", "201713"}, "",
     "Erreur sur la date de debut : 201713" + kFormatDate, false},
    {"MinutesAfterTwentyFour", run({"-d2", "201710312401"}), "",
     "Erreur sur la date de fin : 201710312401" + kFormatDate, false},
    {"EndBeforeStart", {"-to", "csv", "-export", "resume1", "-d1", "20171015", "-d2", "20171010"}, "",
     "La date de fin 20171010 precede la date de debut 20171015.\nArret du programme!\n", false},
    {"CommaSeparatorWithDecimalComma", run({"-decimale", "virgule"}), "csv.separateur=,\n",
     "Erreur : le separateur csv ',' ne peut pas accompagner la virgule decimale (csv.virgule_decimale=oui ou "
     "-decimale virgule) : choisissez par exemple csv.separateur=;\n",
     false},
    {"IdentifierNotUtf8", run({"-id", "Besan\xe7on"}), "",
     "Identifiant de station 'Besan\\xE7on' refuse : ce n'est pas un texte UTF-8 valide.\nArret du programme!\n", false},
    {"IdentifierHoldingTheCsvSeparator", run({"-id", "st;1"}), "",
     "Identifiant de station 'st;1' refuse : il contient le separateur csv ';' (csv.separateur), qui decalerait "
     "tous les champs du fichier.\nArret du programme!\n",
     false},
    {"QuestionWithNothingToRead", run({"-confirm", "oui"}), "",
     "Pas de reponse a la question : rien n'est fait (ajoutez -confirm non pour un traitement automatique)\n",
     false},
};

class RefusedRun : public ::testing::TestWithParam<CasRefuse> {
 protected:
  RefusedRun() : dossier(kConfiguration) {}
  void SetUp() override {
    // Assertions that stop a test return from the function, which a constructor cannot do, so this
    // lives in SetUp. If one fails, GoogleTest does not run the test body.
    ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
    // Shows that the directory, month file and base command work, so a later refusal comes from
    // the case itself and not from a broken setup.
    const Resultat bon = dossier.lance(kRun);
    ASSERT_EQ(bon.statut, 0) << bon.erreur;
    ASSERT_TRUE(dossier.existe("2017-10_resume1.csv"));
  }
  DossierTravail dossier;
};

// A refused run leaves every file, the earlier month result first, byte for
// byte as it was, and adds none.
TEST_P(RefusedRun, EndsWith255TheMessageAndNothingTouched) {
  const CasRefuse& c = GetParam();
  // The file is written again with its version line and base settings, then the case's own lines.
  // This happens before the snapshot, so it does not count as a change made by the run.
  if (!c.configuration.empty())
    dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration + c.configuration);
  // Taken after the good run, so it already holds that run's files. The refused run may not add
  // even a log.
  const auto avant = contenus(dossier.racine());
  const Resultat r = dossier.lance(c.arguments, c.entree);
  EXPECT_EQ(r.statut, kStatutErreur);
  EXPECT_EQ(r.erreur, c.erreur);
  if (c.avec_aide) {
    // The configuration line comes first even for a bad argument: the file is read before the
    // refusal is printed.
    EXPECT_EQ(r.sortie, kLectureConf + aide());
  } else {
    EXPECT_EQ(r.sortie.find("| Brumex 1.2 |"), std::string::npos) << r.sortie;
    EXPECT_EQ(r.sortie.find("sont enregistrees"), std::string::npos) << r.sortie;
  }
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print the contents of the files on
  // failure.
  EXPECT_TRUE(contenus(dossier.racine()) == avant) << "a refused run changed the files";
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Statuts, RefusedRun, ::testing::ValuesIn(kCasRefuses),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// The help, version and licence texts need no configuration file, wherever
// the option stands.
TEST(ImmediateOption, WorksWithoutAWorkingDirectory) {
  DossierTravail dossier;
  // With the directory gone, an immediate option that tried to read the configuration would fail
  // here, as the ordinary run at the end does.
  fs::remove_all(dossier.chemin("conf"));
  struct Cas {
    std::vector<std::string> arguments;
    std::string attendu;
  };
  const std::string licence =
      test::litFichier(std::string(BRUMEX_SOURCE_DIR) + "/tests/e2e/expected/licence.txt");
  // The second row pairs -h with the value pdf, which is refused when it stands without -h: the
  // option wins over an earlier bad value. Keep the immediate option last in each row, since the
  // failure messages name arguments.back().
  const Cas cas[] = {
      {{"-h"}, aide()},
      {{"-to", "pdf", "-export", "resume1", "-h"}, aide()},
      {{"-licence"}, licence},
      {{"-export", "wdata", "-v"}, "Brumex, Version 1.2 du 25/10/2017"},
      {{"-version"}, "Brumex, Version 1.2 du 25/10/2017"},
      {{"-mf"}, "@rem | Brumex 1.2 |"},
  };
  const auto avant = contenus(dossier.racine());
  for (const Cas& c : cas) {
    const Resultat r = dossier.lance(c.arguments);
    EXPECT_EQ(r.statut, 0) << c.arguments.back();
    EXPECT_EQ(r.erreur, "") << c.arguments.back();
    EXPECT_NE(r.sortie.find(c.attendu), std::string::npos) << r.sortie;
  }
  EXPECT_TRUE(contenus(dossier.racine()) == avant);
  // An ordinary run still needs its configuration file.
  const Resultat sans_conf = dossier.lance(kRun);
  EXPECT_EQ(sans_conf.statut, kStatutErreur);
  // rfind with position 0 tests for a prefix; the text that follows the first line is not
  // compared.
  EXPECT_EQ(sans_conf.erreur.rfind("Echec de lecture du fichier de configuration 'conf/Brumex.conf'\n", 0), 0u);
}

// Unlike RefusedRun, prepares no month file: each test writes the one it needs before its first
// run.
class RunWithWarning : public ::testing::Test {
 protected:
  RunWithWarning() : dossier(kConfiguration) {}
  DossierTravail dossier;
};

// Warnings do not fail the run: status 0, the result, the warning alone on
// standard error.
TEST_F(RunWithWarning, LongIdentifierIsCutAndSaysSo) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  // Fifteen characters; the first ten are STATION-DE, which then also starts the result's file
  // name.
  const Resultat r = dossier.lance(run({"-id", "STATION-DE-LYON"}));
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreur,
            "Attention : identifiant de station 'STATION-DE-LYON' trop long (10 caracteres au plus), coupe en "
            "'STATION-DE'\n");
  EXPECT_TRUE(dossier.existe("STATION-DE_2017-10_resume1.csv"));
}

// Ten characters, the last one of two bytes kept whole: the file name
// holds no lone byte.
TEST_F(RunWithWarning, LongUtf8IdentifierIsCutBetweenCharacters) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  // The accented letter takes two bytes, so the ten characters kept are eleven bytes. A cut
  // counted in bytes would stop one letter earlier, at the "a".
  const Resultat r = dossier.lance(run({"-id", "Montb\xc3\xa9liard-Ville"}));
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur,
            "Attention : identifiant de station 'Montb\xc3\xa9liard-Ville' trop long (10 caracteres au plus), coupe en "
            "'Montb\xc3\xa9liar'\n");
  EXPECT_TRUE(dossier.existe("Montb\xc3\xa9liar_2017-10_resume1.csv"));
  // The leading line end ties the match to the start of a row: the shortened identifier is the
  // first field, right before the date.
  EXPECT_NE(dossier.litFichier("Montb\xc3\xa9liar_2017-10_resume1.csv").find("\nMontb\xc3\xa9liar;01/10/2017;"),
            std::string::npos);
}

// A column name holding the separator or a quote is quoted in the header,
// which keeps as many fields as the rows.
TEST_F(RunWithWarning, ColumnNameHoldingTheSeparatorIsQuoted) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration +
                                               "export.mes_noms_de_parametres=oui\n");
  // One name holds the separator, the other holds quotes, so both reasons for quoting are covered.
  dossier.ecritFichier("conf/nom_des_parametres.conf", "name.hiOutTemp=Tmax;abri\nname.lowOutTemp=Tmin \"abri\"\n");
  const Resultat r = dossier.lance(kRun);
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::vector<std::string> l = lignes(dossier.litFichier("2017-10_resume1.csv"));
  ASSERT_GT(l.size(), 2u);
  // Each such name is wrapped in quotes and inner quotes are doubled: Tmin "abri" becomes "Tmin
  // ""abri""".
  EXPECT_EQ(l[0].rfind("Date;\"Tmax;abri\";Heure;\"Tmin \"\"abri\"\"\";Heure;", 0), 0u) << l[0];
  EXPECT_EQ(test::champsCsv(l[0], ';').size(), test::champs(l[2], ';').size());
}

// Two columns of one table under one name: JSON objects would lose keys and
// a database would refuse the table. Refused in every format, naming both,
// before any result; compared as SQL compares names, whatever the case.
TEST_F(RunWithWarning, DuplicateColumnNamesAreRefusedInEveryFormat) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  // Needed by the case that exports two months, 201710 to 201711.
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-11.wlk").string(), genereMoisExemple()));
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration +
                                               "export.mes_noms_de_parametres=oui\n");
  struct Cas {
    std::string noms;
    std::vector<std::string> arguments;
    std::string erreur;
  };
  const std::string fin = " (fichier des noms de parametres 'conf/nom_des_parametres.conf') dans les donnees ";
  const std::string suite = " : chaque colonne doit avoir son propre nom.\nArret du programme!\n";
  // The names differ in case, Temp and temp, and the message quotes the spelling of the second
  // column.
  const std::string temp = "Erreur : le parametre 'outsideTemp' et le parametre 'insideTemp' portent le meme nom de colonne 'temp'" +
                           fin + "wdata" + suite;
  std::vector<Cas> cas;
  for (const char* format : {"csv", "sql", "html", "json", "xml", "sqlite", "svg"})
    cas.push_back({"name.outsideTemp=Temp\nname.insideTemp=temp\n", {"-to", format, "-export", "wdata", "-d1", "201710"}, temp});
  cas.push_back({"name.outsideTemp=Temp\nname.insideTemp=temp\n",
                 {"-to", "json", "-export", "all", "-d1", "201710", "-d2", "201711"}, temp});
  // Here the clash is with a column that the export adds itself, not with another parameter.
  cas.push_back({"name.outsideTemp=jourHeure\n", {"-to", "sql", "-export", "wdata", "-d1", "201710"},
                 "Erreur : la colonne 'jourHeure' et le parametre 'outsideTemp' portent le meme nom de colonne 'jourHeure'" +
                     fin + "wdata" + suite});
  // The time column of a parameter is named T_ plus the parameter's name, so Chal brings T_Chal,
  // which lowHeat also claims.
  cas.push_back({"name.hiHeat=Chal\nname.lowHeat=T_Chal\n", {"-to", "sql", "-export", "resume2", "-d1", "201710"},
                 "Erreur : l'heure du parametre 'Chal' et le parametre 'lowHeat' portent le meme nom de colonne 'T_Chal'" +
                     fin + "resume2" + suite});
  for (const Cas& c : cas) {
    // Relies on each case starting with -to, a format, -export and a type, in that order.
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments[3] + " " + c.noms);
    dossier.ecritFichier("conf/nom_des_parametres.conf", c.noms);
    // Taken inside the loop, after the names file is written, so each case is compared with its
    // own starting state.
    const auto avant = contenus(dossier.racine());
    const Resultat r = dossier.lance(c.arguments);
    EXPECT_EQ(r.statut, kStatutErreur);
    EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(r.sortie.find("sont enregistrees"), std::string::npos);
    // Looks for added files and lets new ones under log/ pass, unlike the comparison in
    // RefusedRun.
    for (const auto& [nom, contenu] : contenus(dossier.racine()))
      EXPECT_TRUE(avant.count(nom) == 1 || nom.rfind("log/", 0) == 0) << "written: " << nom;
  }
}

TEST_F(RunWithWarning, MissingParameterNameFileIsWarnedAbout) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  // The file named here is deliberately never created; the expected warning shows that the bare
  // name is looked up under conf/.
  dossier.ecritFichier("conf/Brumex.conf", std::string("brumex.version=1.2\n") + kConfiguration +
                                               "export.mes_noms_de_parametres=oui\n"
                                               "export.mes_noms_de_parametres.fichier=mes_noms.conf\n");
  const Resultat r = dossier.lance(kRun);
  EXPECT_EQ(r.statut, 0);
  EXPECT_EQ(r.erreur,
            "Attention : fichier des noms de parametres 'conf/mes_noms.conf' introuvable ou illisible, les noms "
            "par defaut sont utilises\n");
  EXPECT_TRUE(dossier.existe("2017-10_resume1.csv"));
}

// The month file always has 31 day entries: February reports only its own
// days without records.
TEST_F(RunWithWarning, FebruaryReportsOnlyItsOwnDays) {
  MoisFixture fevrier = moisComplet(28, 60);
  // The array is indexed by day number, so this empties the 3rd and leaves the other 27 days with
  // their records.
  fevrier.jours[3] = JourFixture{};
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-02.wlk").string(), fevrier));
  const Resultat r = dossier.lance({"-to", "csv", "-export", "resume1", "-d1", "201702"});
  EXPECT_EQ(r.statut, 0) << r.erreur;
  // The line end after the 3 matters: without it the text would also match a report for the 30th
  // or 31st.
  EXPECT_NE(r.sortie.find("Aucun enregistrement trouve le 3\n"), std::string::npos) << r.sortie;
  for (const char* jour : {"29", "30", "31"})
    EXPECT_EQ(r.sortie.find(std::string("Aucun enregistrement trouve le ") + jour), std::string::npos) << jour;
}

// The decimal comma changes the numbers of the rows and nothing else: the
// same run with the point, its points turned into commas, gives the file.
TEST_F(RunWithWarning, DecimalCommaChangesOnlyTheNumbers) {
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  for (const char* type : {"resume1", "wdata"}) {
    const std::vector<std::string> args = {"-to", "csv", "-export", type, "-d1", "201710", "-intervalWdata", "30"};
    ASSERT_EQ(dossier.lance(args).statut, 0);
    const std::string fichier = std::string("2017-10_") + type + ".csv";
    // Read before the second run, which writes to the same file name.
    const auto point = lignes(dossier.litFichier(fichier));
    std::vector<std::string> avec_virgule = args;
    // Works because the separator is ';' here; with ',' the program refuses the decimal comma.
    avec_virgule.insert(avec_virgule.end(), {"-decimale", "virgule"});
    const Resultat r = dossier.lance(avec_virgule);
    ASSERT_EQ(r.statut, 0) << r.erreur;
    const auto virgule = lignes(dossier.litFichier(fichier));
    ASSERT_EQ(virgule.size(), point.size());
    ASSERT_GT(point.size(), 3u);
    EXPECT_EQ(virgule[0], point[0]);  // names
    EXPECT_EQ(virgule[1], point[1]);  // units keep their points: "deg.C"
    bool virgule_vue = false;
    for (std::size_t i = 2; i < point.size(); ++i) {
      std::string attendu = point[i];
      // Replaces each point in the row, which is right because dates are written with slashes:
      // 01/10/2017;12.5 would become 01/10/2017;12,5.
      std::replace(attendu.begin(), attendu.end(), '.', ',');
      EXPECT_EQ(virgule[i], attendu) << type << " line " << i + 1;
      // Guards against an empty proof: rows without a single decimal number would pass the
      // comparison whichever mark was used.
      virgule_vue = virgule_vue || virgule[i].find(',') != std::string::npos;
    }
    EXPECT_TRUE(virgule_vue) << type;
  }
  // From the configuration file, the same.
  dossier.ecritFichier("conf/Brumex.conf",
                       std::string("brumex.version=1.2\n") + kConfiguration + "csv.virgule_decimale=oui\n");
  // kRun carries no -decimale, so a comma in the first data row can only come from the setting. If
  // that row is missing, at(2) throws and the test fails.
  ASSERT_EQ(dossier.lance(kRun).statut, 0);
  EXPECT_NE(lignes(dossier.litFichier("2017-10_resume1.csv")).at(2).find(','), std::string::npos);
}

}  // namespace
}  // namespace brumex::e2e
