// The configuration reader: line rules, keys from the part before '=', value
// readings, the warnings, the 500 taken lines, the version check and the
// refused values and paths.
#include "run/config_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so a test starts with a default cfg and
// empty streams. Within one test nothing is reset: a test that calls lit several times from a
// table has to renew cfg and clear erreur itself, or settings and messages of the previous row
// would carry over.
class ConfigFile : public ::testing::Test {
 protected:
  // The folder is held by scratch_, and dossier_ is just its path, kept as an fs::path so that the
  // tests can append file names with '/'.
  void SetUp() override {
    dossier_ = scratch_.chemin();
  }

  // Writes the text as the configuration file and reads it into cfg.
  BilanEtape lit(const std::string& contenu, bool avec_message = false) {
    // Always the same name, so a second call in one test replaces the previous file instead of
    // adding to it.
    const fs::path chemin = dossier_ / "Brumex.conf";
    // Binary mode keeps "\r\n" and a zero byte exactly as the test wrote them. The stream is a
    // temporary: it is flushed and closed at the end of this statement, before the mode is set and
    // the file is read.
    std::ofstream(chemin, std::ios::binary) << contenu;
    // Applied on each call, after the writing, so the reader sees the mode that the test chose and
    // not the one left by the umask.
    fs::permissions(chemin, droits);
    // Set again on each call because the tables replace cfg by a new ConfigTraitement between two
    // rows. Expected messages that hold the path must therefore be built after lit has returned.
    cfg.fichier_conf = chemin.string();
    // Returns the outcome unchecked. A refused file is a normal result here: the calling test
    // compares suite, statut, the two streams and cfg.
    return litFichierConfiguration(cfg, avec_message, console);
  }

  // A parameterized test's name holds a '/': a folder named after it would
  // leave its parent behind.
  test::DossierTemporaire scratch_{"brumex-config-"};
  // Base of the paths that tests build by hand, for a missing file or for a directory given in
  // place of a file.
  fs::path dossier_;
  // The file's mode: its owner's alone unless a test opens it up.
  fs::perms droits = fs::perms::owner_read | fs::perms::owner_write;
  // The reader fills this object in place, so after a refusal it shows which lines had already
  // taken effect.
  ConfigTraitement cfg;
  // Declared before console, which is built from them: members are initialised in the order of
  // their declaration.
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
};

// Gathers settings in a tuple of references so that two configurations can be compared with one
// ==. Nothing is copied: the configuration must outlive the tuple, and a temporary lasts long
// enough just within the same expression. A field missing from this list is not compared, as is
// the case for fuseau, parallele, weewx_unites or the qc_ fields. A new setting has to be added
// here for the tests on defaults to notice it.
auto reglages(const ConfigTraitement& c) {
  return std::tie(c.repertoire_wlk, c.repertoire_destination, c.avec_noms_parametres, c.fichier_noms_parametres,
                  c.intervalle_wdata, c.locale, c.heure_extremes, c.mode_automatique, c.wlk_en_utc,
                  c.decalage_ete_hiver, c.unite_temperature, c.unite_humidite, c.unite_pression,
                  c.unite_vent_force, c.unite_vent_distance, c.unite_vent_direction, c.unite_precipitation,
                  c.unite_intensite_pluie, c.parametres_resume1, c.parametres_resume2, c.parametres_resume3,
                  c.parametres_wdata, c.exclus_resume1, c.exclus_resume2, c.exclus_resume3, c.exclus_wdata,
                  c.capteur_present, c.entete_noms, c.entete_unites, c.csv_separateur, c.csv_valeur_manquante,
                  c.html_style, c.html_titre, c.html_valeur_manquante, c.sql_valeur_manquante,
                  c.sql_table_resume1, c.sql_table_resume2, c.sql_table_resume3, c.sql_table_resume123,
                  c.sql_table_wdata, c.sql_insertion, c.trace_all, c.ftp, c.ftp_serveur, c.ftp_repertoire,
                  c.ftp_utilisateur, c.ftp_motdepasse, c.ftp_commande, c.ftp_protocole, c.ftp_port,
                  c.ftp_certificat_ca, c.ftp_known_hosts, c.csv_virgule_decimale);
}

// The commented lines hold real keys with readable values, so taking one of them would show either
// in the settings or as output. The empty line checks that a blank line brings no warning.
TEST_F(ConfigFile, CommentsOnlyKeepEveryDefault) {
  const auto issue = lit("# Brumex\n#export.ftp=oui\n\n# unite.temperature=f\n");
  EXPECT_EQ(issue.suite, Suite::continuer);
  const ConfigTraitement defaut;
  EXPECT_TRUE(reglages(cfg) == reglages(defaut));
  EXPECT_TRUE(sortie.str().empty());
  EXPECT_TRUE(erreur.str().empty());
}

// The message goes to the standard output, starts with an empty line and names the path as given.
// Many other tests leave avec_message false and can then require that sortie stays empty.
TEST_F(ConfigFile, ReadingMessageOnlyWhenAsked) {
  EXPECT_EQ(lit("brumex.version=1.2\n", true).suite, Suite::continuer);
  EXPECT_EQ(sortie.str(), "\nLecture du fichier de configuration '" + cfg.fichier_conf + "' ...\n");
}

// One accepted file and the check of its effect. The text is a std::string and not a char pointer
// because one case holds a zero byte. The name becomes the end of the test's name, so it must be
// unique in the table and made of letters, digits or underscores.
struct CasLigne {
  const char* nom;
  std::string contenu;
  std::function<bool(const ConfigTraitement&)> verifie;
};

// ConfigFile brings the test base and lit, WithParamInterface brings GetParam. The same pairing
// serves the other parameterized suites below.
class ConfigLine : public ConfigFile, public ::testing::WithParamInterface<CasLigne> {};

// Besides the check of the case, erreur must be empty. A line that is skipped in these cases, such
// as a comment or one without '=', is therefore skipped silently, unlike one with an unknown key.
TEST_P(ConfigLine, SetsWhatItsKeyAndReadingSay) {
  const auto issue = lit(GetParam().contenu);
  EXPECT_EQ(issue.suite, Suite::continuer) << erreur.str() << sortie.str();
  EXPECT_TRUE(GetParam().verifie(cfg));
  EXPECT_TRUE(erreur.str().empty()) << erreur.str();
}

// Longer than the 207 characters kept for parametres.resume3 and html.style: both cases expect the
// first 207 and drop the last 23, without a warning.
const std::string k230(230, 'x');

// Lengths are chosen at the limits. The zero-byte line has 23 bytes: 17 up to "/d", the zero,
// "/etc" and the line feed. TailOfALongLineIsNoLine keeps 1 + 300 + 14 = 315 characters, the tail
// "export.ftp=oui" included. LineOf4096CharactersReadWhole adds 20 for the key, '=' and first
// slash, 4061 x and 15 for the end, then keeps 799 of the value. One wind or rain key sets two
// fields: kt gives force 20 and distance 40. A missing-value text of nine characters is taken, one
// of ten leaves the default.
INSTANTIATE_TEST_SUITE_P(
    Lignes, ConfigLine,
    ::testing::Values(
        CasLigne{"VersionOnePointTwoPasses", "brumex.version=1.2\n", [](auto&) { return true; }},
        CasLigne{"Directories", "repertoire.wlk=/data/wlk\nrepertoire.destination=/srv/out\n",
                 [](auto& c) { return c.repertoire_wlk == "/data/wlk" && c.repertoire_destination == "/srv/out"; }},
        CasLigne{"SeparatorTab", "csv.separateur=tab\n", [](auto& c) { return c.csv_separateur == "\t"; }},
        CasLigne{"SeparatorEspaceAnyCase", "csv.separateur=ESPACE\n", [](auto& c) { return c.csv_separateur == " "; }},
        CasLigne{"SeparatorBar", "csv.separateur=|\n", [](auto& c) { return c.csv_separateur == "|"; }},
        CasLigne{"SeparatorLowered", "csv.separateur=X;Y\n", [](auto& c) { return c.csv_separateur == "x;y"; }},
        CasLigne{"LeadingBlankStillTaken", " export.ftp=oui\n", [](auto& c) { return c.ftp; }},
        CasLigne{"HashLineSkipped", "#export.ftp=oui\n", [](auto& c) { return !c.ftp; }},
        CasLigne{"NoEqualsSkipped", "export.ftp oui oui\n", [](auto& c) { return !c.ftp; }},
        CasLigne{"BlanksAroundEqualsStay", "export.ftp = oui\n", [](auto& c) { return !c.ftp; }},
        CasLigne{"BlanksBeforeEqualsAside", "unite.temperature \t=F\n", [](auto& c) { return c.unite_temperature == 1; }},        CasLigne{"OLetterOui", "parametres.wlk_en_UTC=Oui\n", [](auto& c) { return c.wlk_en_utc; }},
        CasLigne{"OLetterYesIsFalse", "parametres.wlk_en_UTC=yes\n", [](auto& c) { return !c.wlk_en_utc; }},
        CasLigne{"OLetterDst", "parametres.decalage_horaire_ete_hiver=o\n", [](auto& c) { return c.decalage_ete_hiver; }},
        CasLigne{"YesWordYes", "export.ftp=YES\n", [](auto& c) { return c.ftp; }},
        CasLigne{"YesWordOther", "export.traceAll=ja\n", [](auto& c) { return !c.trace_all; }},
        CasLigne{"NoWordNonIsAutomatic", "export.confirmer=non\n", [](auto& c) { return c.mode_automatique; }},
        CasLigne{"NoWordOuiAsks", "export.confirmer=oui\n", [](auto& c) { return !c.mode_automatique; }},
        CasLigne{"MissingEmptyKeepsDefault", "csv.valeur_manquante=\n", [](auto& c) { return c.csv_valeur_manquante == "-999"; }},
        CasLigne{"MissingTenCharsKeepsDefault", "csv.valeur_manquante=0123456789\n",
                 [](auto& c) { return c.csv_valeur_manquante == "-999"; }},
        CasLigne{"MissingNineCharsTaken", "html.valeur_manquante=012345678\n",
                 [](auto& c) { return c.html_valeur_manquante == "012345678"; }},
        CasLigne{"SqlMissing", "sql.valeur_manquante=\\N\n", [](auto& c) { return c.sql_valeur_manquante == "\\N"; }},
        CasLigne{"TableOneCharKeepsDefault", "sql.table.resume1=R\n", [](auto& c) { return c.sql_table_resume1 == "RESUME1"; }},
        CasLigne{"LongerTableKeyFirst", "sql.table.resume123=R123\n",
                 [](auto& c) { return c.sql_table_resume123 == "R123" && c.sql_table_resume1 == "RESUME1"; }},
        CasLigne{"TableCutToField", "sql.table.weatherData=" + std::string(60, 't') + "\n",
                 [](auto& c) { return c.sql_table_wdata == std::string(47, 't'); }},
        CasLigne{"ParameterFileUnderConf", "export.mes_noms_de_parametres.fichier=noms.conf\n",
                 [](auto& c) { return c.fichier_noms_parametres == "conf/noms.conf" && !c.avec_noms_parametres; }},
        CasLigne{"ParameterNamesOn", "export.mes_noms_de_parametres=oui\n", [](auto& c) { return c.avec_noms_parametres; }},
        CasLigne{"ExclusionIsNotInclusion", "parametresExclus.resume1=/hiOutTemp/\n",
                 [](auto& c) { return c.exclus_resume1 == "/hiOutTemp/" && c.parametres_resume1.empty(); }},
        CasLigne{"InclusionLists", "parametres.resume2=/a/b/\nparametres.weatherdata=/c/\n",
                 [](auto& c) { return c.parametres_resume2 == "/a/b/" && c.parametres_wdata == "/c/"; }},
        CasLigne{"Resume3ListCutToField", "parametres.resume3=" + k230 + "\n",
                 [](auto& c) { return c.parametres_resume3 == std::string(207, 'x'); }},
        CasLigne{"StyleCutToField", "html.style=" + k230 + "\n",
                 [](auto& c) { return c.html_style == std::string(207, 'x'); }},
        CasLigne{"HtmlTitle", "html.afficheUnTitre=non\n", [](auto& c) { return !c.html_titre; }},
        CasLigne{"TextBeforeKeyAllowed", "mon unite.temperature=F\n", [](auto& c) { return c.unite_temperature == 1; }},
        CasLigne{"DecimalComma", "csv.virgule_decimale=oui\n", [](auto& c) { return c.csv_virgule_decimale; }},
        CasLigne{"DecimalPoint", "csv.virgule_decimale=non\n", [](auto& c) { return !c.csv_virgule_decimale; }},
        CasLigne{"WindUnitThereAndBack", "unite.vent.force=kt\n",
                 [](auto& c) { return c.unite_vent_force == 20 && c.unite_vent_distance == 40; }},
        CasLigne{"WindUnitBackToKm", "unite.vent.force=kt\nunite.vent.force=kmph\n",
                 [](auto& c) { return c.unite_vent_force == 16 && c.unite_vent_distance == 38; }},
        CasLigne{"RainUnitCarriesRate", "unite.precipitation=inch1000\n",
                 [](auto& c) { return c.unite_precipitation == 27 && c.unite_intensite_pluie == 31; }},
        CasLigne{"DirectionUnit", "unite.vent.direction=degre\n", [](auto& c) { return c.unite_vent_direction == 25; }},
        CasLigne{"OtherUnits", "unite.humidite=u10\nunite.temperature=k\n",
                 [](auto& c) { return c.unite_humidite == 6 && c.unite_temperature == 5; }},
        CasLigne{"IntervalDigits", "export.wheatherdata.intervalle=10 minutes\n", [](auto& c) { return c.intervalle_wdata == 10; }},
        CasLigne{"LocaleEnglish", "export.locale=English\n", [](auto& c) { return c.locale == 'e'; }},
        CasLigne{"LocaleDeutschIsFrench", "export.locale=English\nexport.locale=deutsch\n", [](auto& c) { return c.locale == 'f'; }},
        CasLigne{"HeadersAndTimes",
                 "export.entete.nom_parametres=non\nexport.entete.unite_parametres=false\n"
                 "export.resume.heure_des_extremes=no\n",
                 [](auto& c) { return !c.entete_noms && !c.entete_unites && !c.heure_extremes; }},
        CasLigne{"SensorAbsent", "capteur.temperature_int=non\n",
                 [](auto& c) { return !c.capteur_present[1] && c.capteur_present[0]; }},
        CasLigne{"SensorNumbersFollowTheTable", "capteur.pression=non\ncapteur.precipitation=non\n",
                 [](auto& c) { return !c.capteur_present[3] && !c.capteur_present[2] && c.capteur_present[4]; }},
        CasLigne{"ProbesPresent", "sonde.humidite_extra7=oui\nsonde.temperature_feuille1=oui\nsonde.humidite_sol6=yes\n",
                 [](auto& c) { return c.capteur_present[45] && c.capteur_present[12] && c.capteur_present[31] &&
                                      !c.capteur_present[44]; }},
        CasLigne{"FtpAccount",
                 "ftp.serveur.nom=ftp.example.org\nftp.serveur.repertoire=/meteo\nftp.utilisateur.nom=station\n"
                 "ftp.utilisateur.motdepasse=s3cret\nftp.commande=/usr/local/bin/brumex-ftp\n",
                 [](auto& c) { return c.ftp_serveur == "ftp.example.org" && c.ftp_repertoire == "/meteo" &&
                                      c.ftp_utilisateur == "station" && c.ftp_motdepasse == "s3cret" &&
                                      c.ftp_commande == "/usr/local/bin/brumex-ftp"; }},
        CasLigne{"FtpTransport",
                 "ftp.protocole=sftp\nftp.serveur.port=7\nftp.certificat_ca=/etc/ca.pem\n"
                 "ftp.sftp.known_hosts=/home/m/.ssh/k\n",
                 [](auto& c) { return c.ftp_protocole == "sftp" && c.ftp_port == "7" &&
                                      c.ftp_certificat_ca == "/etc/ca.pem" && c.ftp_known_hosts == "/home/m/.ssh/k"; }},
        CasLigne{"FtpOneCharKeeps", "ftp.commande=x\n", [](auto& c) { return c.ftp_commande == "C:\\Windows\\system32\\ftp.exe"; }},
        CasLigne{"CrLfLineEnds", "export.ftp=oui\r\nrepertoire.wlk=/d\r\n",
                 [](auto& c) { return c.ftp && c.repertoire_wlk == "/d"; }},
        CasLigne{"ZeroByteEndsTheLine", std::string("repertoire.wlk=/d\0/etc\n", 23),
                 [](auto& c) { return c.repertoire_wlk == "/d"; }},
        CasLigne{"LastLineWithoutLineEnd", "export.ftp=oui", [](auto& c) { return c.ftp; }},
        // Only the part before the first '=' chooses the key: a value that
        // names a key is that value.
        CasLigne{"ValueNamingAKeyIsAValue", "ftp.commande=/opt/repertoire.wlk/ftp\n",
                 [](auto& c) { return c.repertoire_wlk == "./" && c.ftp_commande == "/opt/repertoire.wlk/ftp"; }},
        CasLigne{"PasswordEndingInAKeyName", "ftp.utilisateur.motdepasse=Pw.repertoire.wlk\n",
                 [](auto& c) { return c.repertoire_wlk == "./" && c.ftp_motdepasse == "Pw.repertoire.wlk"; }},
        CasLigne{"TextBeforeKeyAfterABlank", " my unite.temperature=f\n", [](auto& c) { return c.unite_temperature == 1; }},
        CasLigne{"KeyAfterAnyOtherCharacter", "x!unite.temperature=f\n", [](auto& c) { return c.unite_temperature == 1; }},
        CasLigne{"HashAfterABlankIsNoComment", " #unite.temperature=f\n", [](auto& c) { return c.unite_temperature == 1; }},
        // A comment is one whatever its length; a line is read whole, its
        // tail never read as a line of its own.
        CasLigne{"LongCommentStaysAComment", "#" + std::string(254, 'c') + "export.ftp=oui\n",
                 [](auto& c) { return !c.ftp; }},
        CasLigne{"VeryLongCommentStaysAComment", "#" + std::string(9000, 'c') + "export.ftp=oui\nexport.traceAll=non\n",
                 [](auto& c) { return !c.ftp && !c.trace_all; }},
        CasLigne{"TailOfALongLineIsNoLine", "parametres.resume1=/" + std::string(300, 'x') + "export.ftp=oui\n",
                 [](auto& c) { return !c.ftp && c.parametres_resume1.size() == 315; }},
        CasLigne{"LineOf4096CharactersReadWhole",
                 "parametres.resume2=/" + std::string(4096 - 20 - 15, 'x') + "/export.ftp=oui\n",
                 [](auto& c) { return !c.ftp && c.parametres_resume2 == "/" + std::string(798, 'x'); }},
        CasLigne{"KnownKeysOfOtherFeatures", "ftp.delai=120\nnoaa.titre=Ma station\nstation.altitude=120\n",
                 [](auto&) { return true; }},
        CasLigne{"ProtocolAnyCase", "ftp.protocole=SFTP\n", [](auto& c) { return c.ftp_protocole == "SFTP"; }},
        CasLigne{"WeewxUnitsAnyCase", "weewx.unites=metric\n", [](auto& c) { return c.weewx_unites == "metric"; }},
        CasLigne{"InsertionReplace", "sql.insertion=replace\n", [](auto& c) { return c.sql_insertion == InsertionSql::replace; }},
        CasLigne{"InsertionIgnoreAnyCase", "sql.insertion=IGNORE\n", [](auto& c) { return c.sql_insertion == InsertionSql::ignore; }},
        CasLigne{"InsertionTestedAfterEveryKey", "sql.table.resume1=sql.insertion=replace\n",
                 [](auto& c) { return c.sql_table_resume1 == "sql.insertion=replace" &&
                                      c.sql_insertion == InsertionSql::insert; }}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// Unlike CasLigne, a case here holds the complete text expected on the error stream. The check
// then covers both sides: the line at fault changed nothing, and its neighbours still took effect
// where the case has some.
struct CasAvertissement {
  const char* nom;
  std::string contenu;
  std::string avertissement;  // %s: the file's path
  std::function<bool(const ConfigTraitement&)> verifie;
};

class ConfigWarning : public ConfigFile, public ::testing::WithParamInterface<CasAvertissement> {};

// What is not read is told, with its line, and the run goes on.
TEST_P(ConfigWarning, IsToldWithItsLineAndTheRestIsRead) {
  // The file is read before the expected text is completed, since lit is what sets the path.
  const auto issue = lit(GetParam().contenu);
  EXPECT_EQ(issue.suite, Suite::continuer);
  // A copy, because the parameter is const and the path of the temporary folder is not known when
  // the table is written.
  std::string attendu = GetParam().avertissement;
  // Replaces the first "%s" and no other. Each warning in the table must hold one: without it find
  // would return npos and replace would throw.
  attendu.replace(attendu.find("%s"), 2, cfg.fichier_conf);
  // Compares the whole stream, so a second warning, for instance for the tail of an overlong line,
  // would fail the test.
  EXPECT_EQ(erreur.str(), attendu);
  EXPECT_TRUE(sortie.str().empty());
  EXPECT_TRUE(GetParam().verifie(cfg));
}

// In LineOver4096Characters the key and '=' take 15 characters and the bars 4082, which makes
// 4097, one over the limit. "repertoire.wlk=/x" comes right after them: if the reader took up
// again after the cut, it would change the directory, which must stay "./". The separator must
// stay ";" as well, so nothing of the long line is used. KeyNameGoingOn and KeyNameGlued show that
// a letter right after or right before a known name makes another, unknown key.
INSTANTIATE_TEST_SUITE_P(
    Avertissements, ConfigWarning,
    ::testing::Values(
        CasAvertissement{"UnknownKey", "export.ftp=oui\ncle.inconnue=1\nexport.traceAll=non\n",
                         "Attention : cle inconnue 'cle.inconnue' a la ligne 2 du fichier de configuration '%s', "
                         "ligne ignoree\n",
                         [](auto& c) { return c.ftp && !c.trace_all; }},
        CasAvertissement{"KeyNameGoingOn", "unite.temperaturex=f\n",
                         "Attention : cle inconnue 'unite.temperaturex' a la ligne 1 du fichier de configuration "
                         "'%s', ligne ignoree\n",
                         [](auto& c) { return c.unite_temperature == ConfigTraitement{}.unite_temperature; }},
        CasAvertissement{"KeyNameGlued", "myunite.temperature=f\n",
                         "Attention : cle inconnue 'myunite.temperature' a la ligne 1 du fichier de configuration "
                         "'%s', ligne ignoree\n",
                         [](auto& c) { return c.unite_temperature == ConfigTraitement{}.unite_temperature; }},
        CasAvertissement{"LineOver4096Characters",
                         "export.ftp=oui\ncsv.separateur=" + std::string(4096 - 15 + 1, '|') + "repertoire.wlk=/x\r\n"
                         "export.traceAll=non\n",
                         "Attention : ligne 2 du fichier de configuration '%s' ignoree (plus de 4096 caracteres)\n",
                         [](auto& c) { return c.ftp && !c.trace_all && c.csv_separateur == ";" &&
                                              c.repertoire_wlk == "./"; }}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// A line refused for its value. The text of refus leaves out the part that names the file, which
// the test puts in before the opening parenthesis.
struct CasChoix {
  const char* nom;
  std::string ligne;
  std::string refus;  // after "Erreur : valeur "
};

class ConfigClosedList : public ConfigFile, public ::testing::WithParamInterface<CasChoix> {};

// A key that chooses a mode takes one of its values or stops the run, as a
// unit does: a mode taken by default would run what was not asked for.
TEST_P(ConfigClosedList, ValueOutsideTheListStopsTheRun) {
  // The second line is a valid setting placed after the bad one. It shows whether reading went on.
  const auto issue = lit(GetParam().ligne + "\nrepertoire.wlk=/b\n");
  EXPECT_EQ(issue.suite, Suite::terminer);
  EXPECT_EQ(issue.statut, -1);
  const std::string& refus = GetParam().refus;
  // The message has the file's name between the key and the list of values. For 'ftpes', the part
  // "'ftpes' inconnue pour ftp.protocole" comes first, then the file, then " (valeurs possibles :
  // ...". A refused value holding " (" itself would be split at the wrong place.
  const std::size_t pour = refus.find(" (");
  EXPECT_EQ(erreur.str(), "Erreur : valeur " + refus.substr(0, pour) + " du fichier de configuration '" +
                              cfg.fichier_conf + "'" + refus.substr(pour) + "\n");
  // Still the default: the run stops at the bad line and "/b" is never read.
  EXPECT_EQ(cfg.repertoire_wlk, "./");
}

// Values are compared whole and untrimmed: "replace " with its final blank is refused, and the
// message shows the blank between the quotes. An empty value is refused too, where an empty
// csv.valeur_manquante keeps its default. A single letter is refused as well, while a
// one-character ftp.commande just leaves the default in place.
INSTANTIATE_TEST_SUITE_P(
    Choix, ConfigClosedList,
    ::testing::Values(
        CasChoix{"InsertionMisspelt", "sql.insertion=replce",
                 "'replce' inconnue pour sql.insertion (valeurs possibles : insert, replace, ignore)"},
        CasChoix{"InsertionEmpty", "sql.insertion=", "'' inconnue pour sql.insertion (valeurs possibles : insert, replace, ignore)"},
        CasChoix{"InsertionWithABlank", "sql.insertion=replace ",
                 "'replace ' inconnue pour sql.insertion (valeurs possibles : insert, replace, ignore)"},
        CasChoix{"ProtocolUnknown", "ftp.protocole=ftpes", "'ftpes' inconnue pour ftp.protocole (valeurs possibles : ftp, ftps, sftp)"},
        CasChoix{"WeewxUnitsUnknown", "weewx.unites=SI",
                 "'SI' inconnue pour weewx.unites (valeurs possibles : US, METRIC, METRICWX)"},
        CasChoix{"ProtocolOneLetter", "ftp.protocole=s", "'s' inconnue pour ftp.protocole (valeurs possibles : ftp, ftps, sftp)"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// A file naming a program to run must be writable by its owner alone; a
// password that others may read is told.
TEST_F(ConfigFile, WhoElseMayReadOrWriteTheFile) {
  // A mode, the lines written under that mode, and one letter for the outcome. The full messages
  // are built in the loop, because they hold the path and the mode.
  struct Cas {
    fs::perms droits;
    const char* lignes;
    const char* attendu;  // "": nothing; "A": the warning; "E": refused
  };
  using P = fs::perms;
  // The part common to the rows: the owner keeps reading and writing, so the test can write the
  // file again for the next row.
  const P rw = P::owner_read | P::owner_write;
  // The two checks depend on both the mode and the content. Reading by others matters for a
  // password that is not empty, writing by others for a command that is not empty: the last row
  // has a password and mode 0622, and brings nothing, since others can write but not read and the
  // command is empty. Where both would apply, as in the row with mode 0666, the refusal is
  // expected alone, without the password warning.
  const Cas cas[] = {
      {rw, "ftp.utilisateur.motdepasse=s3cret\nftp.commande=/usr/local/bin/brumex-ftp\n", ""},
      {rw | P::group_read | P::others_read, "ftp.utilisateur.motdepasse=s3cret\n", "A"},
      {rw | P::group_read, "ftp.utilisateur.motdepasse=s3cret\n", "A"},
      {rw | P::group_read | P::others_read, "ftp.utilisateur.motdepasse=\nftp.commande=/usr/local/bin/brumex-ftp\n", ""},
      {rw | P::group_write, "ftp.commande=/usr/local/bin/brumex-ftp\n", "E"},
      {rw | P::others_write, "export.ftp=oui\nftp.commande=/usr/local/bin/brumex-ftp\n", "E"},
      {rw | P::group_read | P::group_write | P::others_read | P::others_write,
       "ftp.utilisateur.motdepasse=s3cret\nftp.commande=/usr/local/bin/brumex-ftp\n", "E"},
      {rw | P::group_write | P::others_write, "ftp.utilisateur.motdepasse=s3cret\nftp.commande=\n", ""},
  };
  // cfg and erreur are renewed for each row, and droits is set before lit, which applies it to the
  // file.
  for (const Cas& c : cas) {
    // The mode appears in decimal in this trace: 0644 is shown as 420.
    SCOPED_TRACE(std::string(c.lignes) + " " + std::to_string(static_cast<int>(c.droits)));
    cfg = ConfigTraitement{};
    erreur.str("");
    droits = c.droits;
    const BilanEtape issue = lit(c.lignes);
    // The messages show the mode as four octal digits, so owner read and write with group write
    // gives "0620". Four digits and the final zero fit in the eight characters of t.
    const std::string mode = [&] {
      char t[8];
      std::snprintf(t, sizeof t, "%04o", static_cast<unsigned>(c.droits));
      return std::string(t);
    }();
    const std::string attendu = c.attendu;
    // The whole text is compared, including the command that would cure the mode, with the path in
    // it. The row ends here because the checks below the block are for runs that go on.
    if (attendu == "E") {
      EXPECT_EQ(issue.suite, Suite::terminer);
      EXPECT_EQ(issue.statut, -1);
      EXPECT_EQ(erreur.str(), "Erreur : le fichier de configuration '" + cfg.fichier_conf +
                                  "' nomme un programme a lancer (ftp.commande) et d'autres utilisateurs que son "
                                  "proprietaire peuvent le modifier (droits " + mode +
                                  ") : retirez-leur ce droit (chmod go-w " + cfg.fichier_conf +
                                  ").\nArret du programme!\n");
      continue;
    }
    // A password that others can read does not stop the run. What is left is "" or "A", so any
    // text that is not empty stands for the warning.
    EXPECT_EQ(issue.suite, Suite::continuer);
    EXPECT_EQ(erreur.str(), attendu.empty() ? std::string()
                                            : "Attention : le fichier de configuration '" + cfg.fichier_conf +
                                                  "' contient un mot de passe (ftp.utilisateur.motdepasse) que "
                                                  "d'autres utilisateurs que son proprietaire peuvent lire (droits " +
                                                  mode + ") : chmod go-r " + cfg.fichier_conf + "\n");
  }
}

TEST_F(ConfigFile, ReadingStopsAfterFiveHundredTakenLines) {
  std::string contenu;
  for (int i = 0; i < 600; ++i) contenu += "cle.inconnue=" + std::to_string(i) + "\n";
  EXPECT_EQ(lit(contenu + "export.ftp=oui\n").suite, Suite::continuer);
  EXPECT_FALSE(cfg.ftp);
}

// The other side of the limit: 499 unknown keys, then export.ftp as the 500th line, which is
// applied, and export.traceAll as the 501st, which is not. The second check relies on trace_all
// being true by default.
TEST_F(ConfigFile, FiveHundredthTakenLineIsStillRead) {
  std::string contenu;
  for (int i = 0; i < 499; ++i) contenu += "cle.inconnue=" + std::to_string(i) + "\n";
  EXPECT_EQ(lit(contenu + "export.ftp=oui\nexport.traceAll=non\n").suite, Suite::continuer);
  EXPECT_TRUE(cfg.ftp);
  EXPECT_TRUE(cfg.trace_all);
}

// Odd turns write a comment, even turns "court=1", whose seven characters are under the ten that a
// line needs to be taken. With 600 such lines ahead, export.ftp would be out of reach if skipped
// lines counted towards the 500.
TEST_F(ConfigFile, SkippedLinesDoNotCount) {
  std::string contenu;
  for (int i = 0; i < 600; ++i) contenu += (i % 2 ? "# commentaire numero\n" : "court=1\n");
  EXPECT_EQ(lit(contenu + "export.ftp=oui\n").suite, Suite::continuer);
  EXPECT_TRUE(cfg.ftp);
}

// Same layout as CasChoix, for the units: the refusal starts with "Erreur : unite" instead of
// "Erreur : valeur".
struct CasUniteConf {
  const char* nom;
  std::string ligne;
  std::string refus;  // the message after "Erreur : unite "
};

// Kept apart from ConfigClosedList because the message starts differently and because the bad line
// comes after a valid unit.
class ConfigUnknownUnit : public ConfigFile, public ::testing::WithParamInterface<CasUniteConf> {};

// Read before the command line, a bad unit stops the run before any file:
// the message names the key and the file.
TEST_P(ConfigUnknownUnit, StopsNamingKeyFileAndFamily) {
  // The valid unit on the first line shows that a good one passes. In the Temperature case the
  // same key comes twice, and the second value is checked like the first.
  const auto issue = lit("unite.temperature=F\n" + GetParam().ligne + "\nrepertoire.wlk=/b\n");
  EXPECT_EQ(issue.suite, Suite::terminer);
  EXPECT_EQ(issue.statut, -1);
  const std::string& refus = GetParam().refus;
  // Splits the text where the file's name goes, as in the test of the closed lists: for "'bar'
  // inconnue pour unite.pression (unites...", the cut falls before the parenthesis.
  const std::size_t pour = refus.find(" (");
  EXPECT_EQ(erreur.str(), "Erreur : unite " + refus.substr(0, pour) + " du fichier de configuration '" +
                              cfg.fichier_conf + "'" + refus.substr(pour) + "\n");
  EXPECT_TRUE(sortie.str().empty());
  // The directory line after the bad unit must have had no effect.
  EXPECT_EQ(cfg.repertoire_wlk, "./");
}

// Each key has its own list: "mm" is a valid unit for unite.precipitation but is refused for
// unite.vent.force. An empty unit is refused and does not fall back on the default. The names in
// the messages follow the writing of the list, while values are accepted in either case: the tests
// above give both "F" and "f".
INSTANTIATE_TEST_SUITE_P(
    Unites, ConfigUnknownUnit,
    ::testing::Values(
        CasUniteConf{"Temperature", "unite.temperature=celsius",
                     "'celsius' inconnue pour unite.temperature (unites possibles : C, F, K, C10, F10, K10)"},
        CasUniteConf{"Humidity", "unite.humidite=%", "'%' inconnue pour unite.humidite (unites possibles : U, U10)"},
        CasUniteConf{"Pressure", "unite.pression=bar",
                     "'bar' inconnue pour unite.pression (unites possibles : hpa, mmHg, inHg, hpa10, mmHg10, "
                     "inHg1000)"},
        CasUniteConf{"WindOfAnotherFamily", "unite.vent.force=mm",
                     "'mm' inconnue pour unite.vent.force (unites possibles : kmph, mps, Kt, Mph, Bft, kmph10, "
                     "mps10, Kt10, Mph10)"},
        CasUniteConf{"Direction", "unite.vent.direction=",
                     "'' inconnue pour unite.vent.direction (unites possibles : secteur, degre, indice)"},
        CasUniteConf{"Rain", "unite.precipitation=l/m2",
                     "'l/m2' inconnue pour unite.precipitation (unites possibles : mm, inch, mm10, inch1000)"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// A value of brumex.version other than 1.2, repeated as written in the expected message.
struct CasVersion {
  const char* nom;
  std::string valeur;
};

// Kept apart from the other refusals because this one speaks on the standard output and leaves
// erreur empty.
class ConfigVersion : public ConfigFile, public ::testing::WithParamInterface<CasVersion> {};

TEST_P(ConfigVersion, OtherVersionStopsWithThreeLines) {
  // The directory is set before and after the version line, so its final value tells how far the
  // reading went.
  const auto issue = lit("repertoire.wlk=/a\nbrumex.version=" + GetParam().valeur + "\nrepertoire.wlk=/b\n");
  EXPECT_EQ(issue.suite, Suite::terminer);
  EXPECT_EQ(issue.statut, -1);
  // The value is shown between quotes, which is what makes a trailing blank or an empty version
  // visible to the user.
  EXPECT_EQ(sortie.str(), "Veuillez mettre a jour votre fichier de configuration '" + cfg.fichier_conf + "'.\n" +
                              "La version detectee est incorrecte (version '" + GetParam().valeur +
                              "' au lieu de '1.2' attendue).\nArret du programme.\n");
  EXPECT_TRUE(erreur.str().empty());
  // "/a" and not "./": lines ahead of the version line have already been applied when the run
  // stops. The version is checked where it stands in the file, not before the rest.
  EXPECT_EQ(cfg.repertoire_wlk, "/a");
}

// The value has to be exactly "1.2". An older version, a newer one, an empty one and even "1.2"
// followed by a blank are refused alike.
INSTANTIATE_TEST_SUITE_P(Versions, ConfigVersion,
                         ::testing::Values(CasVersion{"Newer", "1.3"}, CasVersion{"TrailingBlank", "1.2 "},
                                           CasVersion{"Empty", ""}, CasVersion{"Older", "1.1"}),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// A line whose value is too long for its field, and the key that the message must name between
// quotes.
struct CasTropLong {
  const char* nom;
  std::string ligne;
  std::string cle;
};

// These keys are refused where parametres.resume3, html.style or the table names are cut: a
// shortened title or list still works, a shortened path points elsewhere.
class ConfigValueTooLong : public ConfigFile, public ::testing::WithParamInterface<CasTropLong> {};

// A cut path or FTP text would name another file, directory or server.
TEST_P(ConfigValueTooLong, IsRefusedNotCut) {
  // The file holds one line, so once its value is refused the settings must equal those of a new
  // object, compared at the end.
  const ConfigTraitement defaut;
  const auto issue = lit(GetParam().ligne + "\n");
  EXPECT_EQ(issue.suite, Suite::terminer);
  EXPECT_EQ(issue.statut, -1);
  // Searches for the part with the key and leaves the rest of the message free. The full stream is
  // printed if the search fails.
  EXPECT_NE(erreur.str().find("Valeur trop longue pour la cle '" + GetParam().cle + "'"), std::string::npos)
      << erreur.str();
  EXPECT_NE(erreur.str().find("Arret du programme!\n"), std::string::npos);
  EXPECT_TRUE(reglages(cfg) == reglages(defaut));
}

// Several lengths sit one above the limit: "/" and 271 letters make 272 where a path may have 271,
// and the FTP texts have 48 where 47 is the most. The parameter file is given with 267 characters
// because the reader puts "conf/" in front of it: 5 + 267 = 272. A change to that prefix would
// move this limit.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, ConfigValueTooLong,
    ::testing::Values(
        CasTropLong{"ArchiveDirectoryOverField", "repertoire.wlk=/" + std::string(300, 'd'), "repertoire.wlk"},
        CasTropLong{"DestinationOverField", "repertoire.destination=/" + std::string(271, 'd'), "repertoire.destination"},
        CasTropLong{"FtpCommandOverField", "ftp.commande=/" + std::string(271, 'c'), "ftp.commande"},
        CasTropLong{"ParameterFileOverField", "export.mes_noms_de_parametres.fichier=" + std::string(267, 'n'),
                    "export.mes_noms_de_parametres.fichier"},
        CasTropLong{"ServerOverField", "ftp.serveur.nom=" + std::string(48, 's'), "ftp.serveur.nom"},
        CasTropLong{"RemoteDirectoryOverField", "ftp.serveur.repertoire=/" + std::string(47, 'r'), "ftp.serveur.repertoire"},
        CasTropLong{"UserOverField", "ftp.utilisateur.nom=" + std::string(48, 'u'), "ftp.utilisateur.nom"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// The accepted side of the limit tested above: a slash and 270 letters make 271 characters, which
// must come back unchanged. One more would be refused.
TEST_F(ConfigFile, PathFillingItsFieldExactlyIsKept) {
  const std::string dossier = "/" + std::string(270, 'd');  // 271 characters
  const auto issue = lit("repertoire.wlk=" + dossier + "\n");
  EXPECT_EQ(issue.suite, Suite::continuer) << erreur.str();
  EXPECT_EQ(cfg.repertoire_wlk, dossier);
}

// The value has 52 characters. The message must name the key, so that the user finds the line, but
// must not hold even the first four characters of the password. "Pwzz" is looked for because a
// shortened value would still contain it.
TEST_F(ConfigFile, TooLongPasswordIsRefusedWithoutShowingIt) {
  const std::string motdepasse = "Pw" + std::string(50, 'z');
  const auto issue = lit("ftp.utilisateur.motdepasse=" + motdepasse + "\n");
  EXPECT_EQ(issue.statut, -1);
  EXPECT_NE(erreur.str().find("ftp.utilisateur.motdepasse"), std::string::npos);
  EXPECT_EQ(erreur.str().find("Pwzz"), std::string::npos) << erreur.str();
  EXPECT_TRUE(cfg.ftp_motdepasse.empty());
}

// lit is not used here, since it would create the file. rfind with position 0 tests that the
// message begins with this text. What comes after the last colon is not compared, so the reason
// given there is free to differ between systems.
TEST_F(ConfigFile, FileThatCannotBeOpenedIsNamed) {
  cfg.fichier_conf = (dossier_ / "absent.conf").string();
  const auto issue = litFichierConfiguration(cfg, false, console);
  EXPECT_EQ(issue.statut, -1);
  EXPECT_EQ(erreur.str().rfind("Echec de lecture du fichier de configuration '" + cfg.fichier_conf +
                                   "'\nArret du programme!\n" + cfg.fichier_conf + ": ",
                               0),
            0u)
      << erreur.str();
}

// Kept apart from the missing file: on Linux a directory can be opened for reading and fail at the
// first read, so testing the opening alone may not be enough to refuse it.
TEST_F(ConfigFile, DirectoryIsRefusedAndNamed) {
  cfg.fichier_conf = dossier_.string();
  const auto issue = litFichierConfiguration(cfg, false, console);
  EXPECT_EQ(issue.statut, -1);
  EXPECT_NE(erreur.str().find("'" + dossier_.string() + "'"), std::string::npos);
}

// The wording depends on where the path came from. debut runs up to the first character of the
// path: the text for the option has no quote there, the text for the default file ends with one.
struct CasVerification {
  const char* nom;
  bool donne_en_argument;
  std::string debut;
};

class ConfigCheck : public ConfigFile, public ::testing::WithParamInterface<CasVerification> {};

// verifieFichierConfiguration takes the path directly and not cfg, so it can be called before any
// setting is read. It is tried with a missing file and with a directory, which must give the same
// message.
TEST_P(ConfigCheck, UnreadableFileStopsWithItsMessage) {
  for (const fs::path& chemin : {dossier_ / "absent.conf", dossier_}) {
    // The second path must not find the first one's message at the start of the stream.
    erreur.str("");
    const auto issue = verifieFichierConfiguration(chemin.string(), GetParam().donne_en_argument, console);
    EXPECT_EQ(issue.suite, Suite::terminer);
    EXPECT_EQ(issue.statut, -1);
    // The stream has to begin with the expected wording followed at once by the path.
    EXPECT_EQ(erreur.str().rfind(GetParam().debut + chemin.string(), 0), 0u) << erreur.str();
    // The path is named a second time after the stop line, followed by a colon. The text after the
    // colon is printed on failure but not compared.
    EXPECT_NE(erreur.str().find("\nArret du programme!\n" + chemin.string() + ": "), std::string::npos)
        << erreur.str();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ConfigCheck,
    ::testing::Values(CasVerification{"FromConfOption", true,
                                      "Echec de lecture du fichier de configuration defini en argument -conf "},
                      CasVerification{"Default", false, "Echec de lecture du fichier de configuration '"}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// lit serves here to create the file and set its path. It also shows that an empty file is a valid
// configuration, with every setting left at its default.
TEST_F(ConfigFile, VerificationAcceptsReadableFile) {
  EXPECT_EQ(lit("").suite, Suite::continuer);
  EXPECT_EQ(verifieFichierConfiguration(cfg.fichier_conf, true, console).suite, Suite::continuer);
  EXPECT_TRUE(erreur.str().empty());
}

// Made of 5 + 267 = 272 characters. The message must repeat the path whole, not shortened to what
// a field can hold.
TEST_F(ConfigFile, VerificationRefusesPathLongerThanField) {
  const std::string chemin = "conf/" + std::string(267, 'a');  // 272 characters
  const auto issue = verifieFichierConfiguration(chemin, true, console);
  EXPECT_EQ(issue.statut, -1);
  EXPECT_NE(erreur.str().find(chemin), std::string::npos);
  EXPECT_NE(erreur.str().find("Arret du programme!"), std::string::npos);
}

// The sample a new user copies: it must keep the defaults, and each of its
// lines must count for the key it names (no value naming an earlier key).
TEST(SampleConfiguration, NamesEveryKeyOnceAndKeepsTheDefaults) {
  // The sample is first read line by line, to look at its keys, then given to the real reader, to
  // look at its effect. It is found from the source directory set at build time, not from the
  // current directory.
  const std::string chemin = std::string(BRUMEX_SOURCE_DIR) + "/examples/conf/Brumex.conf";
  std::ifstream flux(chemin);
  // Without the file the loop below would have no line to check, so the test ends here with the
  // path.
  ASSERT_TRUE(flux) << chemin;
  std::set<std::string> cles;
  int prises = 0;
  for (std::string ligne; std::getline(flux, ligne);) {
    EXPECT_LE(ligne.size(), 255u) << ligne;
    // Repeats the reader's own rule for a line that counts: at least ten characters, no '#' at the
    // start, and an '='. If that rule changes, this condition has to follow, or prises would no
    // longer match what the reader counts.
    if (ligne.size() < 10 || ligne[0] == '#' || ligne.find('=') == std::string::npos) continue;
    ++prises;
    const std::string nom = ligne.substr(0, ligne.find('='));
    // Some names hold another: sql.table.resume123 starts with sql.table.resume1, and
    // ftp.delai_lent with ftp.delai. Comparing the key found with the whole text before '=' shows
    // a line that would be taken for the shorter one.
    EXPECT_EQ(cleDeLaLigne(ligne), nom) << ligne;
    // insert returns false in second when the name is already in the set, which is how a key given
    // twice is noticed.
    EXPECT_TRUE(cles.insert(nom).second) << "twice: " << nom;
  }
  // An exact count: adding a key to the sample, or removing one, means changing this number.
  EXPECT_EQ(cles.size(), 105u);
  // Room for the lines that a user (or the demo) appends after the sample.
  EXPECT_LT(prises, kMaxLignesPrises - 100);

  // A plain TEST has no fixture, so it makes its own configuration and streams.
  ConfigTraitement cfg;
  cfg.fichier_conf = chemin;
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  EXPECT_EQ(litFichierConfiguration(cfg, false, console).suite, Suite::continuer) << erreur.str();
  // An empty error stream also means that the reader knows each key of the sample, since an
  // unknown one would give a warning.
  EXPECT_EQ(erreur.str(), "");
  EXPECT_TRUE(reglages(cfg) == reglages(ConfigTraitement{}));
  // The zone is not among the fields that reglages compares, so it is checked on its own.
  EXPECT_TRUE(cfg.fuseau.isMachine());
}

// The zone is looked up when the file is read; files kept in UTC take UTC
// once a zone is named, and nothing changes without one.
TEST_F(ConfigFile, StationTimeZone) {
  struct Cas {
    const char* lignes;
    const char* nom;  // empty: the machine's zone
  };
  // The UTC rows come in both orders, so the choice cannot depend on which key is read first. An
  // empty value cancels a zone named earlier in the file. Blanks and a tab around the name are
  // dropped, and so is the carriage return. The last row shows that wlk_en_UTC alone leaves the
  // machine's zone. These names must be in the time zone database of the machine that runs the
  // tests.
  const Cas cas[] = {
      {"station.fuseau_horaire=Indian/Reunion\n", "Indian/Reunion"},
      {"station.fuseau_horaire= Pacific/Noumea \t\r\n", "Pacific/Noumea"},
      {"station.fuseau_horaire=\n", ""},
      {"station.fuseau_horaire=Europe/Paris\nstation.fuseau_horaire=\n", ""},
      {"parametres.wlk_en_UTC=oui\nstation.fuseau_horaire=Europe/Paris\n", "UTC"},
      {"station.fuseau_horaire=Europe/Paris\nparametres.wlk_en_UTC=oui\n", "UTC"},
      {"parametres.wlk_en_UTC=oui\n", ""},
  };
  // erreur is not cleared between rows, so the single check after the loop covers them together.
  for (const Cas& c : cas) {
    cfg = ConfigTraitement{};
    // Stops at the first row that fails, since the checks on the zone would mean nothing after a
    // refused file.
    ASSERT_EQ(lit(c.lignes).suite, Suite::continuer) << c.lignes << erreur.str();
    EXPECT_EQ(cfg.fuseau.nom(), c.nom) << c.lignes;
    // isMachine and an empty name must agree: the name is empty exactly when no zone has been
    // chosen.
    EXPECT_EQ(cfg.fuseau.isMachine(), std::string(c.nom).empty()) << c.lignes;
  }
  EXPECT_EQ(erreur.str(), "");
}

// An unknown zone stops the run like an unknown unit. Going on with the machine's zone would place
// the records at other hours than those asked for.
TEST_F(ConfigFile, UnknownStationTimeZoneStopsTheRun) {
  const BilanEtape issue = lit("station.fuseau_horaire=Mars/Olympus\nrepertoire.wlk=ailleurs\n");
  EXPECT_EQ(issue.suite, Suite::terminer);
  EXPECT_EQ(issue.statut, -1);
  EXPECT_EQ(erreur.str(), "Fuseau horaire inconnu pour la cle 'station.fuseau_horaire' du fichier de configuration '" +
                              cfg.fichier_conf +
                              "' : 'Mars/Olympus' (nom de la base des fuseaux horaires du systeme attendu, par "
                              "exemple Europe/Paris).\nArret du programme!\n");
  EXPECT_EQ(cfg.repertoire_wlk, "./");  // the lines after it are not read
}

// The months converted at once: blanks around the number ignored, an empty
// value keeps the default, anything else but 0 to 256 stops the run.
TEST_F(ConfigFile, MonthsAtOnce) {
  struct Cas {
    const char* valeur;
    int attendu;  // -1: refused
  };
  // 256 and 257 stand on each side of the upper limit, 0 and -1 on each side of the lower one.
  // "4x" must be refused whole and not read as 4. The refused values have no blanks around them,
  // so the expected message can repeat them as they are.
  for (const Cas c : {Cas{" 4 ", 4}, Cas{"1", 1}, Cas{"0", 0}, Cas{"256", 256}, Cas{"", 0}, Cas{"257", -1},
                      Cas{"-1", -1}, Cas{"quatre", -1}, Cas{"4x", -1}}) {
    SCOPED_TRACE(c.valeur);
    erreur.str("");
    cfg = ConfigTraitement{};
    const BilanEtape issue = lit(std::string("traitement.parallele=") + c.valeur + "\n");
    // A count of zero or more is the expected setting; -1 can mark a refusal because it is never a
    // valid count.
    if (c.attendu >= 0) {
      EXPECT_EQ(issue.suite, Suite::continuer);
      EXPECT_EQ(cfg.parallele, c.attendu);
      EXPECT_EQ(erreur.str(), "");
      continue;
    }
    EXPECT_EQ(issue.suite, Suite::terminer);
    EXPECT_EQ(issue.statut, -1);
    EXPECT_EQ(erreur.str(), "Valeur incorrecte pour la cle 'traitement.parallele' du fichier de configuration '" +
                                cfg.fichier_conf + "' : '" + c.valeur +
                                "' (nombre de mois convertis a la fois attendu, de 0 a 256, 0 pour un par coeur).\n"
                                "Arret du programme!\n");
  }
}

// The bounds of the uploads: each key its own field (ftp.delai is part of
// ftp.delai_lent's name), blanks ignored, an empty value keeps the default,
// anything outside the range stops the run.
TEST_F(ConfigFile, UploadBounds) {
  // One row may set the three keys at once. In a refused row the numbers after delai are not
  // looked at.
  struct Cas {
    const char* ligne;
    int delai, vitesse_min, delai_lent;  // delai -1: refused
    const char* refus;                   // the key, value and range of the refusal
  };
  // The first row gives the defaults that the others rely on: 120, 1024 and 20. The third sets
  // ftp.delai_lent to 7 and leaves ftp.delai empty: 120 and 7 show that neither line reached the
  // other's field. The fourth takes both upper limits. 99999999999 does not fit in a 32-bit
  // integer and must be refused, not wrapped to some other number.
  const Cas cas[] = {
      {"", 120, 1024, 20, ""},
      {"ftp.delai= 30 \nftp.vitesse_min=0\nftp.delai_lent=5", 30, 0, 5, ""},
      {"ftp.delai_lent=7\nftp.delai=", 120, 1024, 7, ""},
      {"ftp.delai=86400\nftp.vitesse_min=1000000000", 86400, 1000000000, 20, ""},
      {"ftp.delai=0", -1, 0, 0, "ftp.delai' du fichier de configuration '@' : '0' (nombre de secondes attendu, de 1 a 86400"},
      {"ftp.delai_lent=2m", -1, 0, 0,
       "ftp.delai_lent' du fichier de configuration '@' : '2m' (nombre de secondes attendu, de 1 a 86400"},
      {"ftp.vitesse_min=-1", -1, 0, 0,
       "ftp.vitesse_min' du fichier de configuration '@' : '-1' (nombre d'octets par seconde attendu, de 0 a "
       "1000000000"},
      {"ftp.vitesse_min=99999999999", -1, 0, 0,
       "ftp.vitesse_min' du fichier de configuration '@' : '99999999999' (nombre d'octets par seconde attendu, de 0 "
       "a 1000000000"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    erreur.str("");
    cfg = ConfigTraitement{};
    const BilanEtape issue = lit(std::string(c.ligne) + "\n");
    // The sign of delai chooses the branch. Even with an accepted row the stream must be empty, so
    // an empty value is not warned about.
    if (c.delai >= 0) {
      EXPECT_EQ(issue.suite, Suite::continuer);
      EXPECT_EQ(erreur.str(), "");
      EXPECT_EQ(cfg.ftp_delai, c.delai);
      EXPECT_EQ(cfg.ftp_vitesse_min, c.vitesse_min);
      EXPECT_EQ(cfg.ftp_delai_lent, c.delai_lent);
      continue;
    }
    std::string refus = c.refus;
    // '@' holds the place of the path, known once lit has run. The closing parenthesis and the
    // stop line are common to the refusals and are added below.
    refus.replace(refus.find('@'), 1, cfg.fichier_conf);
    EXPECT_EQ(issue.suite, Suite::terminer);
    EXPECT_EQ(issue.statut, -1);
    EXPECT_EQ(erreur.str(), "Valeur incorrecte pour la cle '" + refus + ").\nArret du programme!\n");
  }
}

// The climatological tables' keys: the degree-day base as a decimal number
// with a point or a comma, anything else refused; the two table names kept
// apart although one name holds the other.
TEST_F(ConfigFile, ClimatologicalTableKeys) {
  // refuse is a field of its own here because a negative base such as -2.5 is valid, so no number
  // is free to mark a refusal.
  struct Cas {
    const char* valeur;
    double attendu;
    bool refuse;
  };
  // "15,5" gives 15.5 like a point would. "18C" is refused although it starts with a number, and
  // 150 although it is one, because it is out of range. The empty value gives the default, 18.
  for (const Cas c : {Cas{"18", 18.0, false}, Cas{" 15,5 ", 15.5, false}, Cas{"-2.5", -2.5, false},
                      Cas{"", 18.0, false}, Cas{"dix-huit", 0, true}, Cas{"18C", 0, true}, Cas{"150", 0, true}}) {
    SCOPED_TRACE(c.valeur);
    erreur.str("");
    cfg = ConfigTraitement{};
    const BilanEtape issue = lit(std::string("climato.base_dju=") + c.valeur + "\n");
    // Accepted rows compare the number with a tolerance of a few units in the last place, as suits
    // a value parsed from text.
    if (!c.refuse) {
      EXPECT_EQ(issue.suite, Suite::continuer);
      EXPECT_DOUBLE_EQ(cfg.climato_base_dju, c.attendu);
      EXPECT_EQ(erreur.str(), "");
      continue;
    }
    EXPECT_EQ(issue.suite, Suite::terminer);
    EXPECT_EQ(issue.statut, -1);
    // Just the beginning of the message is looked for, so the range that it quotes can change
    // without touching this test.
    EXPECT_NE(erreur.str().find("Valeur incorrecte pour la cle 'climato.base_dju'"), std::string::npos);
  }
  // The longer key comes first, then the shorter one that its name contains. If the first line
  // were taken for sql.table.climato, sql_table_climato_annuel would not receive "AN".
  cfg = ConfigTraitement{};
  EXPECT_EQ(lit("sql.table.climato_annuel=AN\nsql.table.climato=MOIS\n").suite, Suite::continuer);
  EXPECT_EQ(cfg.sql_table_climato_annuel, "AN");
  EXPECT_EQ(cfg.sql_table_climato, "MOIS");
}

// The wait for a busy destination and the days of logs kept: a whole
// number, 0 allowed, blanks ignored, an empty value keeps the default; a
// word or a negative number stops the run instead of reading as 0 (no wait,
// every log kept) or as its leading digits ("1 min": one second).
TEST_F(ConfigFile, WaitAndLogDaysAreWholeNumbers) {
  // Both keys are checked in each accepted row, so a key that is absent is seen to keep its
  // default while the other is set.
  struct Cas {
    const char* ligne;
    int attente, conserver;  // attente -1: refused
    const char* refus;       // the key, value and range of the refusal
  };
  // The defaults are 60 seconds and 0 days. 0 is accepted for both and is not taken for a missing
  // value. The fourth row holds the two upper limits, 86400 and 36500.
  const Cas cas[] = {
      {"", 60, 0, ""},
      {"traitement.attente=0\njournal.conserver= 30 ", 0, 30, ""},
      {"traitement.attente=\njournal.conserver=", 60, 0, ""},
      {"traitement.attente=86400\njournal.conserver=36500", 86400, 36500, ""},
      {"traitement.attente=abc", -1, 0,
       "traitement.attente' du fichier de configuration '@' : 'abc' (nombre de secondes attendu, de 0 a 86400"},
      {"traitement.attente=1 min", -1, 0,
       "traitement.attente' du fichier de configuration '@' : '1 min' (nombre de secondes attendu, de 0 a 86400"},
      {"journal.conserver=-3", -1, 0,
       "journal.conserver' du fichier de configuration '@' : '-3' (nombre de jours attendu, de 0 a 36500"},
      {"journal.conserver=trente", -1, 0,
       "journal.conserver' du fichier de configuration '@' : 'trente' (nombre de jours attendu, de 0 a 36500"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.ligne);
    erreur.str("");
    cfg = ConfigTraitement{};
    const BilanEtape issue = lit(std::string(c.ligne) + "\n");
    // As for the uploads, a negative first number marks a refused row, which ends in a comparison
    // of the whole message.
    if (c.attente >= 0) {
      EXPECT_EQ(issue.suite, Suite::continuer);
      EXPECT_EQ(erreur.str(), "");
      EXPECT_EQ(cfg.attente_verrou, c.attente);
      EXPECT_EQ(cfg.journal_conserver, c.conserver);
      continue;
    }
    std::string refus = c.refus;
    // Puts in the path of the file that lit has just written.
    refus.replace(refus.find('@'), 1, cfg.fichier_conf);
    EXPECT_EQ(issue.suite, Suite::terminer);
    EXPECT_EQ(issue.statut, -1);
    EXPECT_EQ(erreur.str(), "Valeur incorrecte pour la cle '" + refus + ").\nArret du programme!\n");
  }
}

// The plausibility checks: limits and steps by quantity in fixed units, the
// hours of a stuck sensor, the action; a value that would not run as
// written stops the run, naming the key and its line.
TEST_F(ConfigFile, PlausibilityChecksAreReadOrRefusedWithTheirLine) {
  // Accepted rows just have to pass without a message; the values of the first one are checked
  // after the loop.
  struct Cas {
    const char* lignes;
    const char* refus;  // "" when accepted; '@' stands for the file
  };
  // Limits are written min:max and take a decimal comma. The action is read in either case,
  // "Manquant" like "signaler". An empty limit is accepted.
  const Cas acceptes[] = {
      {"qc.limite.temperature_ext=-30:45,5\nqc.saut.pression= 2,5 \nqc.bloque.heures=8\nqc.action=Manquant", ""},
      {"qc.limite.uv=\nqc.action=signaler", ""},
  };
  for (const Cas& c : acceptes) {
    SCOPED_TRACE(c.lignes);
    erreur.str("");
    cfg = ConfigTraitement{};
    EXPECT_EQ(lit(std::string(c.lignes) + "\n").suite, Suite::continuer);
    EXPECT_EQ(erreur.str(), "");
  }
  (void)lit(std::string(acceptes[0].lignes) + "\n");
  // The first row has just been read again, over the settings left by the second, so qc.action
  // must have gone from signaler to manquant. Index 0 is temperature_ext and index 3 pression. The
  // steps use the same numbering as the limits, although their own list of quantities is shorter.
  // Index 1, temperature_int, was not given and stays without a limit.
  EXPECT_EQ(cfg.qc_limites[0], (std::pair{-30.0, 45.5}));
  EXPECT_EQ(cfg.qc_sauts[3], 2.5);
  EXPECT_EQ(cfg.qc_bloque_heures, 8.0);
  EXPECT_TRUE(cfg.qc_manquant);
  EXPECT_FALSE(cfg.qc_limites[1].has_value());
  // Limits and steps do not accept the same quantities: vent can have a limit but no step. A step
  // may be 0, which turns that check off, while the hours of a stuck sensor must be more than 0.
  // Limits given in the wrong order are refused, not swapped.
  const Cas refuses[] = {
      {"qc.limite.temperature_ext=65:-40",
       "qc.limite.temperature_ext' a la ligne 2 du fichier de configuration '@' : '65:-40' (min:max en degres Celsius "
       "attendu, min plus petit que max, par exemple -40:65"},
      {"qc.limite.pression=880", "qc.limite.pression' a la ligne 2 du fichier de configuration '@' : '880' (min:max en "
                                 "hectopascals (niveau de la mer) attendu, min plus petit que max, par exemple 0:100"},
      {"qc.limite.neige=0:10", "qc.limite.neige' a la ligne 2 du fichier de configuration '@' : '0:10' (grandeur "
                               "inconnue, grandeurs possibles : temperature_ext, temperature_int, humidite, pression, "
                               "vent, pluie_intensite, rayonnement, uv"},
      {"qc.saut.vent=5", "qc.saut.vent' a la ligne 2 du fichier de configuration '@' : '5' (grandeur inconnue, "
                         "grandeurs possibles : temperature_ext, humidite, pression"},
      {"qc.saut.humidite=-3", "qc.saut.humidite' a la ligne 2 du fichier de configuration '@' : '-3' (ecart en pourcent "
                              "attendu, 0 ou plus (0 : pas de controle des sauts)"},
      {"qc.bloque.heures=0", "qc.bloque.heures' a la ligne 2 du fichier de configuration '@' : '0' (nombre d'heures "
                             "attendu, plus de 0 et 720 au plus, par exemple 6"},
      {"qc.action=supprimer", "qc.action' a la ligne 2 du fichier de configuration '@' : 'supprimer' (signaler ou "
                              "manquant attendu"},
  };
  for (const Cas& c : refuses) {
    SCOPED_TRACE(c.lignes);
    erreur.str("");
    cfg = ConfigTraitement{};
    const BilanEtape issue = lit("# checks\n" + std::string(c.lignes) + "\n");
    std::string refus = c.refus;
    refus.replace(refus.find('@'), 1, cfg.fichier_conf);
    EXPECT_EQ(issue.statut, -1);
    EXPECT_EQ(erreur.str(), "Valeur incorrecte pour la cle '" + refus + ").\nArret du programme!\n");
  }
}

// The cut is made at the line feed first, then at a carriage return in what is left: "a=b\rc\nd"
// becomes "a=b\rc", then "a=b". getPosSeparateur gives the place after the first '=', where the
// value starts: in "cle=val=ue" the sign is at index 3 and the result is 4, so the value keeps its
// own '='. Without a sign it returns npos, which a caller has to test before using it as an index.
TEST(LineHelpers, FinalizeCutsAtLineFeedThenCarriageReturn) {
  EXPECT_EQ(coupeFinDeLigne("a=b\r\n"), "a=b");
  EXPECT_EQ(coupeFinDeLigne("a=b\rc\nd"), "a=b");
  EXPECT_EQ(coupeFinDeLigne("a=b"), "a=b");
  EXPECT_EQ(getPosSeparateur("cle=val=ue"), 4u);
  EXPECT_EQ(getPosSeparateur("cle"), std::string_view::npos);
}

}  // namespace
}  // namespace brumex
