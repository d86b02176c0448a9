// Output files: whole final files with and without station through their
// writers, the resume123 lines joined with short parts, the SQL statement
// closing, and the failures that must leave no half-written result.
#include "conversion/output_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>

#include "writers/headers.h"
#include "run/run_settings.h"
#include "station/catalogue.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

using test::litFichier;

// Each test runs in a scratch working directory holding tmp/ and dest/.
class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the ASSERT below: when SetUp() fails there, the test body is skipped but
    // TearDown() still runs and needs a directory to go back to.
    ancien_ = fs::current_path();
    ASSERT_FALSE(temporaire_.chemin().empty());
    dossier_ = temporaire_.chemin();
    // From here on paths are relative to the scratch directory, which keeps the names in expected
    // messages short and stable, such as dest/2017-10_resume1.csv.
    fs::current_path(dossier_);
    fs::create_directory("tmp");
    fs::create_directory("dest");
  }
  void TearDown() override {
    // Dropped while the scratch directory is still the current one: the results are named relative
    // to it through "dest", so the working directory must change back only afterwards. This runs
    // after every test, including those that already called termine() or never opened anything.
    sorties.abandonne();
    fs::current_path(ancien_);
  }

  // TabriMax (with its time) in resume1, SoleilMax (with its time) in
  // resume2, Pluie_0606 in resume3.
  void prepare(FormatExport format, TypeExport type, bool station) {
    // Tests call this first, then override single settings, then call ouvre(), which builds the
    // conversion settings from cfg again. An override made before this call could be overwritten,
    // as id_station would be.
    cfg.format_export = format;
    cfg.type_export = type;
    cfg.id_station = "st";
    cfg.avec_id_station = station;
    periode.annee = "2017";
    periode.mois = "10";
    periode.texte_periode = "Octobre 2017";
    cfg.repertoire_destination = "dest";
    // The four column lists are filled whatever the export type, so the same setup serves a single
    // result, the joined resume123 and all of them.
    cfg.parametres_resume1 = "/hiOutTemp/";
    cfg.parametres_resume2 = "/hiSolar/";
    cfg.parametres_resume3 = "/RR_0606/";
    cfg.parametres_wdata = "/outsideTemp/";
    // Has to come last, since it reads the lists just set. A list changed after prepare() would
    // not reach the catalogue's selection.
    selectionneColonnes(cat, reglagesCatalogue(cfg));
  }

  // Opens the results and writes their heads, as the driver does.
  bool ouvre() {
    // Only a refusal by sorties.ouvre() is copied to erreur; a failure of sorties.prepare()
    // further down shows as a false return alone. A test that expects a message from here is
    // therefore also checking that the refusal comes at the opening.
    if (const Statut ouvertes = sorties.ouvre(reglagesConversion(cfg), periode); !ouvertes) {
      erreur << ouvertes.message();
      return false;
    }
    const Statut s = sorties.prepare(cat, reglagesConversion(cfg), "H");
    // 120 minutes is the "UTC + 2" expected in the HTML title, and it is set before any row is
    // handed over.
    sorties.decalage_utc_minutes = 120;
    return static_cast<bool>(s);
  }

  // Starts a daily row with its key cells: the station if asked for, then the date. `suite` marks
  // a part that follows another one on a resume123 line. The callers then add their cells in
  // column order.
  void debutDaily(LigneTypee& ligne, SorteDonnees sorte, int jour, bool suite) {
    ligne.vide(sorte);
    // On a joined line the key cells come from the resume1 part alone. Without this return, the
    // station and date would appear again in the middle of the line. In the other export types
    // each result is a file of its own and keeps its key.
    if (suite && cfg.type_export == TypeExport::resume123) return;
    if (cfg.avec_id_station) ligne.ajoute(Champ::deTexte("st"));
    // The timestamp is local midnight at UTC+2, moved on by 86400 seconds a day: day 2 gives
    // 1506808800 + 86400 = 1506895200, the tstamp of the second SQL tuple. CSV shows only the
    // date, while SQL makes two columns of this one field, jour and tstamp.
    ligne.ajoute(Champ::date(2017, 10, jour, 1506808800 + (jour - 1) * 86400));
  }

  // `present` false stands for a day whose row exists but has no measurement, which is different
  // from a day for which no row is sent at all.
  void ligneResume1(int jour, bool present) {
    LigneTypee ligne;
    debutDaily(ligne, SorteDonnees::resume1, jour, false);
    if (present) {
      ligne.ajoute(Champ::nombre(12.3f, 1));
      // Times are minutes since midnight: 425 = 7 * 60 + 5, written 07:05 in CSV and 07:05:00 in
      // SQL.
      ligne.ajoute(Champ::heure(425));
    } else {
      // The value and its time are separate columns, so a missing measurement needs two missing
      // cells to keep the row at full width. They come out as -999 in CSV, as a dash in HTML and
      // as an unquoted NULL in SQL.
      ligne.ajoute(Champ::manquant());
      ligne.ajoute(Champ::manquant());
    }
    sorties.recoit(ligne);
  }
  void ligneResume2(int jour) {
    LigneTypee ligne;
    debutDaily(ligne, SorteDonnees::resume2, jour, true);
    // The second argument is the number of decimals: 0 gives 512 here, where 1 gives 12.3 in
    // resume1. The 780 minutes below are 13:00.
    ligne.ajoute(Champ::nombre(512.0f, 0));
    ligne.ajoute(Champ::heure(780));
    sorties.recoit(ligne);
  }
  void ligneResume3(int jour) {
    LigneTypee ligne;
    debutDaily(ligne, SorteDonnees::resume3, jour, true);
    ligne.ajoute(Champ::nombre(2.4f, 1));
    sorties.recoit(ligne);
  }

  // Closes the results and shows their announcements and failure as the
  // run does.
  bool termine() {
    // Announcements and the failure message go to separate streams, so a test can check that a
    // failed run announced nothing. On success the message is empty, which is why erreur can be
    // compared with an empty string.
    const BilanSorties bilan = sorties.termine();
    for (const std::string& annonce : bilan.annonces) sortie << annonce;
    erreur << bilan.statut.message();
    return static_cast<bool>(bilan.statut);
  }

  // termine() with files limited to `octets` bytes, as on a full disk: a
  // write past it fails (SIGXFSZ ignored) instead of stopping the test.
  bool termineDisquePlein(rlim_t octets) {
    rlimit ancienne{};
    if (getrlimit(RLIMIT_FSIZE, &ancienne) != 0) {
      ADD_FAILURE() << "getrlimit";
      // The callers expect a failed write and check for false, so returning true when the limit
      // could not be set makes their own check fail as well, instead of passing without having
      // tested anything.
      return true;
    }
    // The default action of SIGXFSZ ends the process, so it has to be ignored before the limit is
    // lowered. The write then returns an error, whose text is the "File too large" the tests look
    // for.
    const auto ancien_signal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = ancienne;
    // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process
    // can raise the soft one again afterwards.
    limite.rlim_cur = octets;
    if (setrlimit(RLIMIT_FSIZE, &limite) != 0) {
      std::signal(SIGXFSZ, ancien_signal);
      ADD_FAILURE() << "setrlimit";
      return true;
    }
    const bool ok = termine();
    // The limit applies to the whole process, so it is lifted before anything else gets written,
    // and the signal's handler comes back only once the limit no longer applies.
    setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, ancien_signal);
    return ok;
  }

  // Declared first and so destroyed last: the scratch directory outlives sorties and the other
  // members.
  const test::DossierTemporaire temporaire_{"brumex-sortie-"};
  fs::path ancien_, dossier_;
  ConfigTraitement cfg;
  PeriodeMois periode;
  Catalogue cat = creeCatalogue();
  SortiesExport sorties;
  std::ostringstream sortie, erreur;
};

TEST_F(OutputFiles, Resume1CsvWholeFileWithoutStation) {
  prepare(FormatExport::csv, TypeExport::resume1, false);
  ASSERT_TRUE(ouvre());
  ligneResume1(1, true);
  ligneResume1(2, false);
  ASSERT_TRUE(termine());
  EXPECT_EQ(litFichier("dest/2017-10_resume1.csv"),
            "Date;TabriMax;Heure;\njj/mm/aaaa;deg.C;hh:mm;\n01/10/2017;12.3;07:05;\n02/10/2017;-999;-999;\n");
  EXPECT_EQ(sortie.str(), "\nLes Donnees quotidiennes Resume 1 sont enregistrees dans le fichier dest/2017-10_resume1.csv !!\n");
  EXPECT_EQ(erreur.str(), "");
  // One entry in dest means that the final file stands alone, with no temporary file left beside
  // it.
  EXPECT_EQ(std::distance(fs::directory_iterator("dest"), fs::directory_iterator()), 1);
}

TEST_F(OutputFiles, Resume1CsvWholeFileWithStation) {
  prepare(FormatExport::csv, TypeExport::resume1, true);
  ASSERT_TRUE(ouvre());
  // The name of a result can be asked for even when the export type does not produce it: only
  // resume1 is written here, yet the wdata name is complete, station prefix included.
  EXPECT_EQ(sorties.nomFinal(SorteDonnees::wdata), "dest/st_2017-10_wdata.csv");
  ligneResume1(1, true);
  ASSERT_TRUE(termine());
  EXPECT_EQ(litFichier("dest/st_2017-10_resume1.csv"),
            "Station;Date;TabriMax;Heure;\nid;jj/mm/aaaa;deg.C;hh:mm;\nst;01/10/2017;12.3;07:05;\n");
}

TEST_F(OutputFiles, StationWithSlashStaysInTheDestination) {
  prepare(FormatExport::csv, TypeExport::resume1, true);
  // Set after prepare(), which would put "st" back. The slash becomes an underscore, so "../x"
  // gives the plain file name prefix ".._x" and the path cannot climb out of dest.
  cfg.id_station = "../x";
  EXPECT_EQ(nomFichierFinal(reglagesConversion(cfg), periode, SorteDonnees::resume1), "dest/.._x_2017-10_resume1.csv");
}

// The INSERT statement is closed after the last tuple.
TEST_F(OutputFiles, SqlStatementClosedAfterTheLastTuple) {
  {
    prepare(FormatExport::sql, TypeExport::resume1, true);
    // Changes only the verb of the statement, from INSERT INTO to REPLACE INTO; the resume123 test
    // further down shows the default.
    cfg.sql_insertion = InsertionSql::replace;
    ASSERT_TRUE(ouvre());
    ligneResume1(1, true);
    ligneResume1(2, false);
    ASSERT_TRUE(termine());
    // A tuple ends with a comma when another one follows and with a semicolon when it is the last,
    // so the closing depends on knowing that no row is left. Present values are quoted, numbers
    // included, while NULL is not.
    EXPECT_EQ(litFichier("dest/st_2017-10_resume1.sql"),
              "-- Brumex - export SQL du H\n-- Version 1.2 du 25/10/2017\n-- voir le README.md du depot du projet Brumex\n"
              "\n--\n-- Structure de la table 'RESUME1'\n--\n\n"
              "CREATE TABLE IF NOT EXISTS `RESUME1` (\n"
              "  `station` char(10),\n  `jour` date NOT NULL,\n  `tstamp` int(11) DEFAULT NULL,\n"
              "  `TabriMax` float DEFAULT NULL,\n  `T_TabriMax` time DEFAULT NULL,\n"
              "  UNIQUE KEY (`station`, `jour`)\n"
              ") ENGINE=MyISAM DEFAULT CHARSET=utf8;\n"
              "\n--\n-- Contenu de la table 'RESUME1'\n--\n\n"
              "REPLACE INTO `RESUME1` (`station`, `jour`, `tstamp`, `TabriMax`, `T_TabriMax`) VALUES\n"
              "('st', '2017-10-01', '1506808800', '12.3', '07:05:00'),\n"
              "('st', '2017-10-02', '1506895200', NULL, NULL);\n");
  }
}

// An INSERT head with no tuple after it would be invalid SQL, so the head has to wait for the
// first row. The table's structure is still written, and without a station the unique key is the
// date and time alone.
TEST_F(OutputFiles, SqlWithoutRowsHasNoInsertHead) {
  prepare(FormatExport::sql, TypeExport::wdata, false);
  ASSERT_TRUE(ouvre());
  ASSERT_TRUE(termine());
  EXPECT_EQ(litFichier("dest/2017-10_wdata.sql"),
            "-- Brumex - export SQL du H\n-- Version 1.2 du 25/10/2017\n-- voir le README.md du depot du projet Brumex\n"
            "\n--\n-- Structure de la table 'WEATHERDATA'\n--\n\n"
            "CREATE TABLE IF NOT EXISTS `WEATHERDATA` (\n"
            "  `jourHeure` datetime NOT NULL,\n  `tstamp` int(11) DEFAULT NULL,\n  `Tabri` float DEFAULT NULL,\n"
            "  UNIQUE KEY (`jourHeure`)\n"
            ") ENGINE=MyISAM DEFAULT CHARSET=utf8;\n"
            "\n--\n-- Contenu de la table 'WEATHERDATA'\n--\n\n");
}

TEST_F(OutputFiles, AllInHtmlGivesFourClosedDocumentsInOrder) {
  prepare(FormatExport::html, TypeExport::all, false);
  // Removes the station and period headings and the note on local time, so all four documents open
  // with the same `debut` text.
  cfg.html_titre = false;
  ASSERT_TRUE(ouvre());
  // The only row sent. The other three results receive none and must still come out as complete
  // documents, with an empty table that is properly closed.
  ligneResume1(1, true);
  ASSERT_TRUE(termine());
  const std::string debut =
      "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
      "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
      "<link rel='stylesheet' type='text/css' href='Brumex.css'>\n"
      "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n";
  EXPECT_EQ(litFichier("dest/2017-10_resume1.html"),
            debut +
                "<tr><th>Date</th><th><span title=\"Temperature maximale sous abri\">TabriMax</span></th><th>Heure</th></tr>\n"
                "<tr><th><small>jj/mm/aaaa</small></th><th><span title=\"degre Celsius\">deg.C</span></th><th>hh:mm</th></tr>\n"
                "<tr><td>01/10/2017</td><td>12.3</td><td>07:05</td></tr>\n"
                "</table>\n</div>\n</body>\n</html>\n");
  EXPECT_EQ(litFichier("dest/2017-10_wdata.html"),
            debut +
                "<tr><th>Date</th><th>Heure</th><th><span title=\"Temperature sous abri\">Tabri</span></th></tr>\n"
                "<tr><th><small>jj/mm/aaaa</small></th><th><small>hh:mm</small></th><th>deg.C</th></tr>\n"
                "</table>\n</div>\n</body>\n</html>\n");
  EXPECT_EQ(sortie.str(),
            "\nLes Donnees quotidiennes Resume 1 sont enregistrees dans le fichier dest/2017-10_resume1.html !!\n"
            "\nLes Donnees quotidiennes Resume 2 sont enregistrees dans le fichier dest/2017-10_resume2.html !!\n"
            "\nLes Donnees quotidiennes Resume 3 sont enregistrees dans le fichier dest/2017-10_resume3.html !!\n"
            "\nLes Donnees mesurees sont enregistrees dans le fichier dest/2017-10_wdata.html !!\n");
  // The `all` type writes the three summaries separately; the joined file belongs to resume123
  // only.
  EXPECT_FALSE(fs::exists("dest/2017-10_resume123.html"));
}

TEST_F(OutputFiles, Resume123CsvPadsShortResume3Part) {
  prepare(FormatExport::csv, TypeExport::resume123, false);
  ASSERT_TRUE(ouvre());
  for (int jour = 1; jour <= 3; ++jour) {
    ligneResume1(jour, true);
    ligneResume2(jour);
    // Day 3 has no resume3 row at all, so the joined line has to be filled up to the width of the
    // heading: its last cell becomes -999.
    if (jour < 3) ligneResume3(jour);
  }
  ASSERT_TRUE(termine());
  EXPECT_EQ(litFichier("dest/2017-10_resume123.csv"),
            "Date;TabriMax;Heure;SoleilMax;Heure;Pluie_0606;\n"
            "jj/mm/aaaa;deg.C;hh:mm;W/m2;hh:mm;mm;\n"
            "01/10/2017;12.3;07:05;512;13:00;2.4;\n"
            "02/10/2017;12.3;07:05;512;13:00;2.4;\n"
            "03/10/2017;12.3;07:05;512;13:00;-999;\n");
  EXPECT_EQ(sortie.str(),
            "\nLes Donnees quotidiennes Resumes 1,2,3 sont enregistrees dans le fichier dest/2017-10_resume123.csv !!\n");
}

TEST_F(OutputFiles, Resume123HtmlPadsShortResume2Part) {
  prepare(FormatExport::html, TypeExport::resume123, true);
  ASSERT_TRUE(ouvre());
  for (int jour = 1; jour <= 2; ++jour) {
    ligneResume1(jour, jour == 1);
    // Here the middle part is the short one. Day 2 has a resume1 row with two missing cells, no
    // resume2 row, and a resume3 row. The two absent resume2 cells must be filled with dashes
    // before the 2.4, otherwise the rain value would slide under SoleilMax.
    if (jour < 2) ligneResume2(jour);
    ligneResume3(jour);
  }
  ASSERT_TRUE(termine());
  EXPECT_EQ(litFichier("dest/st_2017-10_resume123.html"),
            "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
            "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
            "<link rel='stylesheet' type='text/css' href='Brumex.css'>\n"
            "<H1 class='brumex'>Station : st</H1>\n"
            "<H2 class='brumex' title='Propuls&eacute; par Brumex version 1.2'>Donnees quotidiennes Resumes 1,2,3, Octobre 2017</H2>\n"
            "<div class='brumex'>Les colonnes 'Heure' sont indiqu&eacute;es en Heure locale avec: Heure locale = UTC + 2</div>\n"
            "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n"
            "<tr><th>Date</th><th><span title=\"Temperature maximale sous abri\">TabriMax</span></th><th>Heure</th>"
            "<th><span title=\"Rayonnement solaire maximal\">SoleilMax</span></th><th>Heure</th>"
            "<th><span title=\"Pluie (06-06 UTC)\">Pluie_0606</span></th></tr>\n"
            "<tr><th><small>jj/mm/aaaa</small></th><th><span title=\"degre Celsius\">deg.C</span></th><th>hh:mm</th>"
            "<th>W/m2</th><th>hh:mm</th><th>mm</th></tr>\n"
            "<tr><td>01/10/2017</td><td>12.3</td><td>07:05</td><td>512</td><td>13:00</td><td>2.4</td></tr>\n"
            "<tr><td>02/10/2017</td><td>-</td><td>-</td><td>-</td><td>-</td><td>2.4</td></tr>\n"
            "</table>\n</div>\n</body>\n</html>\n");
}

TEST_F(OutputFiles, Resume123SqlTuplesCompleteAndStatementClosed) {
  prepare(FormatExport::sql, TypeExport::resume123, true);
  ASSERT_TRUE(ouvre());
  for (int jour = 1; jour <= 3; ++jour) {
    ligneResume1(jour, true);
    ligneResume2(jour);
    if (jour < 3) ligneResume3(jour);
  }
  ASSERT_TRUE(termine());
  // Each tuple must have as many values as the head has columns, eight here: station, jour, tstamp
  // and five measurements. The missing resume3 part of day 3 thus becomes NULL, and the statement
  // still closes after it. The parts are joined by a comma without a space, unlike the values
  // inside a part.
  EXPECT_EQ(litFichier("dest/st_2017-10_resume123.sql"),
            "-- Brumex - export SQL du H\n-- Version 1.2 du 25/10/2017\n-- voir le README.md du depot du projet Brumex\n"
            "\n--\n-- Structure de la table 'RESUME123'\n--\n\n"
            "CREATE TABLE IF NOT EXISTS `RESUME123` (\n"
            "  `station` char(10),\n  `jour` date NOT NULL,\n  `tstamp` int(11) DEFAULT NULL,\n"
            "  `TabriMax` float DEFAULT NULL,\n  `T_TabriMax` time DEFAULT NULL,\n"
            "  `SoleilMax` float DEFAULT NULL,\n  `T_SoleilMax` time DEFAULT NULL,\n"
            "  `Pluie_0606` float DEFAULT NULL,\n"
            "  UNIQUE KEY (`station`, `jour`)\n"
            ") ENGINE=MyISAM DEFAULT CHARSET=utf8;\n"
            "\n--\n-- Contenu de la table 'RESUME123'\n--\n\n"
            "INSERT INTO `RESUME123` (`station`, `jour`, `tstamp`, `TabriMax`, `T_TabriMax`,\n"
            "`SoleilMax`, `T_SoleilMax`,\n"
            "`Pluie_0606`) VALUES\n"
            "('st', '2017-10-01', '1506808800', '12.3', '07:05:00','512', '13:00:00','2.4'),\n"
            "('st', '2017-10-02', '1506895200', '12.3', '07:05:00','512', '13:00:00','2.4'),\n"
            "('st', '2017-10-03', '1506981600', '12.3', '07:05:00','512', '13:00:00',NULL);\n");
}

// The documents name the run's period and zone (UTC for files in UTC).
class OutputDocuments : public OutputFiles {
 protected:
  // Runs a one-row resume2 export in the given format, checks its announcement and returns the
  // file's text. The period is set after prepare() and before ouvre().
  std::string document(FormatExport format) {
    prepare(format, TypeExport::resume2, true);
    periode.date_debut = "201710010000";
    // Hour 24 of the 31st is midnight of the next day, so the documents must give the end as
    // 2017-11-01T00:00.
    periode.date_fin = "201710312400";
    // The period's bounds then carry +00:00 and the zone reads UTC, even though ouvre() sets an
    // offset of 120 minutes.
    cfg.wlk_en_utc = true;
    // EXPECT instead of ASSERT, because GoogleTest's fatal assertions return without a value and
    // cannot be used in a function that returns a string.
    EXPECT_TRUE(ouvre());
    ligneResume2(1);
    EXPECT_TRUE(termine());
    const std::string nom = std::string("dest/st_2017-10_resume2.") + (format == FormatExport::json ? "json" : "xml");
    EXPECT_EQ(sortie.str(), "\nLes Donnees quotidiennes Resume 2 sont enregistrees dans le fichier " + nom + " !!\n");
    return litFichier(nom);
  }
};

TEST_F(OutputDocuments, JsonGivesItsDocumentAndMessage) {
  // Measurements are JSON numbers, without quotes, while dates and times are strings. The time
  // column is named T_SoleilMax, with "Heure" kept as its label, so that the keys of a row stay
  // distinct.
  EXPECT_EQ(document(FormatExport::json),
       "{\"station\":\"st\",\"type\":\"resume2\",\"periode\":{\"debut\":\"2017-10-01T00:00+00:00\",\"fin\":\"2017-11-01T00:00+00:00\"},"
       "\"fuseau\":\"UTC\",\"colonnes\":[\n"
       "{\"nom\":\"Station\",\"unite\":\"id\"},\n"
       "{\"nom\":\"Date\",\"unite\":\"aaaa-mm-jj\"},\n"
       "{\"nom\":\"SoleilMax\",\"unite\":\"W/m2\",\"libelle\":\"Rayonnement solaire maximal\"},\n"
       "{\"nom\":\"T_SoleilMax\",\"unite\":\"hh:mm\",\"libelle\":\"Heure\"}],\n"
       "\"lignes\":[\n"
       "{\"Station\":\"st\",\"Date\":\"2017-10-01\",\"SoleilMax\":512,\"T_SoleilMax\":\"13:00\"}\n"
       "]}\n");
}

TEST_F(OutputDocuments, XmlGivesItsDocumentAndMessage) {
  EXPECT_EQ(document(FormatExport::xml),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<export type=\"resume2\" station=\"st\" debut=\"2017-10-01T00:00+00:00\" fin=\"2017-11-01T00:00+00:00\" fuseau=\"UTC\">\n"
            "<colonne nom=\"Station\" unite=\"id\"/>\n"
            "<colonne nom=\"Date\" unite=\"aaaa-mm-jj\"/>\n"
            "<colonne nom=\"SoleilMax\" unite=\"W/m2\" libelle=\"Rayonnement solaire maximal\"/>\n"
            "<colonne nom=\"T_SoleilMax\" unite=\"hh:mm\" libelle=\"Heure\"/>\n"
            "<ligne><v nom=\"Station\">st</v><v nom=\"Date\">2017-10-01</v><v nom=\"SoleilMax\">512</v>"
            "<v nom=\"T_SoleilMax\">13:00</v></ligne>\n"
            "</export>\n");
}

TEST_F(OutputFiles, WdataIntervalOutsideTheListStopsTheRun) {
  prepare(FormatExport::csv, TypeExport::wdata, false);
  // Refused at the opening, before any file is created, as the empty dest below confirms.
  cfg.intervalle_wdata = 7;
  EXPECT_FALSE(ouvre());
  EXPECT_EQ(erreur.str(),
            "L'intervalle de temps entre 2 mesures est invalide ('-intervalWdata 7').\n"
            "Les valeurs autorisées en minutes sont 1,2,3,5,10,15,20,30,60,120,180,240,360,720 ou 1440.\n"
            "Arret du programme!\n");
  EXPECT_TRUE(fs::is_empty("dest"));
  // The list decides, not divisibility: 4 and 90 both divide the 1440 minutes of a day and are
  // refused all the same.
  for (const int i : {1, 2, 3, 5, 10, 15, 20, 30, 60, 120, 180, 240, 360, 720, 1440}) EXPECT_TRUE(isIntervalleWdataValide(i));
  for (const int i : {0, 4, 7, 90, 1439, 2880}) EXPECT_FALSE(isIntervalleWdataValide(i));
}

// Rows go straight to their writers: no scratch directory is needed.
TEST_F(OutputFiles, NoScratchDirectoryIsNeeded) {
  prepare(FormatExport::csv, TypeExport::resume1, false);
  // With both heading lines off, the file starts directly with its first row.
  cfg.entete_noms = cfg.entete_unites = false;
  fs::remove("tmp");
  ASSERT_TRUE(ouvre());
  ligneResume1(1, true);
  ASSERT_TRUE(termine());
  EXPECT_EQ(litFichier("dest/2017-10_resume1.csv"), "01/10/2017;12.3;07:05;\n");
  EXPECT_EQ(erreur.str(), "");
}

// The final name cannot be written (missing destination, a directory in its
// place): the message, failure, and nothing left in the destination.
TEST_F(OutputFiles, FinalFileThatCannotBeWrittenStopsTheRun) {
  // One case per obstacle: the destination removed, so that opening fails for want of a directory,
  // or a directory already standing under the final name. Both share the first two lines of the
  // message and differ in the cause given on the last one.
  struct Cas {
    bool retire_destination;
    const char* attendu;
  };
  const Cas cas[] = {
      {true, "Erreur d'ecriture sur fichier dest/2017-10_resume1.csv.\nArret du programme!\n"
             "dest/2017-10_resume1.csv: No such file or directory\n"},
      {false, "Erreur d'ecriture sur fichier dest/2017-10_resume1.csv.\nArret du programme!\n"
              "dest/2017-10_resume1.csv: c'est un repertoire, pas un fichier ordinaire : il n'est ni suivi ni remplace\n"},
  };
  for (const Cas& c : cas) {
    erreur.str("");
    fs::remove_all("dest");
    if (!c.retire_destination) fs::create_directories("dest/2017-10_resume1.csv");
    prepare(FormatExport::csv, TypeExport::resume1, false);
    // A fresh object for each case, so that nothing carries over from the refusal before it.
    SortiesExport refusees;
    const Statut s = refusees.ouvre(reglagesConversion(cfg), periode);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), c.attendu);
    if (!c.retire_destination) {
      // The single entry is the directory put there as the obstacle. `refusees` is still alive at
      // this point, so the refused opening itself has left nothing behind, without help from a
      // destructor.
      EXPECT_EQ(std::distance(fs::directory_iterator("dest"), fs::directory_iterator()), 1);
      EXPECT_TRUE(fs::is_directory("dest/2017-10_resume1.csv"));
    }
    fs::create_directories("dest");
  }
}

// A full disk while the final file is written: no final file, no leftover
// temporary file, the message and failure.
TEST_F(OutputFiles, WriteFailureLeavesNoHalfWrittenResult) {
  prepare(FormatExport::csv, TypeExport::resume1, false);
  ASSERT_TRUE(ouvre());
  // Each row takes 23 bytes, so 31 rows make 713, well past the limit of 200 set below: the write
  // is bound to fail part of the way through.
  for (int jour = 1; jour <= 31; ++jour) ligneResume1(jour, true);
  const bool ok = termineDisquePlein(200);
  EXPECT_FALSE(ok);
  EXPECT_EQ(erreur.str(),
            "Erreur d'ecriture sur fichier dest/2017-10_resume1.csv.\nArret du programme!\n"
            "dest/2017-10_resume1.csv: File too large\n");
  EXPECT_TRUE(fs::is_empty("dest"));
  EXPECT_EQ(sortie.str(), "");
}

// A result that cannot be completed stops the run: the later results of
// the kind are dropped, and no temporary file stays behind.
TEST_F(OutputFiles, FailedResultDropsTheLaterOnes) {
  prepare(FormatExport::csv, TypeExport::all, false);
  ASSERT_TRUE(ouvre());
  // Only resume1 gets rows. The other three results hold just their headings and would fit within
  // 200 bytes, so their absence from dest comes from the first failure and not from the limit.
  for (int jour = 1; jour <= 31; ++jour) ligneResume1(jour, true);
  const bool ok = termineDisquePlein(200);
  EXPECT_FALSE(ok);
  EXPECT_EQ(erreur.str(),
            "Erreur d'ecriture sur fichier dest/2017-10_resume1.csv.\nArret du programme!\n"
            "dest/2017-10_resume1.csv: File too large\n");
  // Resume1 is the first in the writing order, so its failure comes before any announcement.
  EXPECT_EQ(sortie.str(), "");
  EXPECT_TRUE(fs::is_empty("dest"));
}

}  // namespace
}  // namespace brumex
