// Tests of the last-forecast export, on month files written by the fixture
// writer and on the real archives.
#include "conversion/forecast.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "station/wlk_file.h"
#include "rows/forecast_rows.h"
#include "support/month_writer.h"
#include "support/unit_support.h"
#include "base/time_base.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

// --- The export ----------------------------------------------------------------

using test::contenuDossier;
using test::litFichier;

// getUTCsysteme's code for the machine's local clock.
constexpr int kCodeHeureLocale = 99;

// Days 1 to 5 of January 2018; day 5 stops at 14:30, whose record carries
// `code` (the earlier records carry 23).
MoisFixture moisAvecDernierCode(int code) {
  // 174 records at 5-minute steps end at 174 * 5 = 870 minutes, which is 14:30. The cast keeps
  // codes up to 255, the value the no-forecast test uses.
  MoisFixture m;
  for (int d = 1; d <= 4; ++d) m.jours[d] = jourComplet(5);
  m.jours[5] = jourAvecEnregistrements(174, 5);
  m.jours[5].enregistrements.back().forecast = static_cast<std::uint8_t>(code);
  return m;
}

// Each test gets its own wlk and dest directories, so a listing of dest shows exactly what the
// export left there. lance() writes a month and runs the export, which puts the path of its file
// in resultat; montre() then turns the outcome into text and an exit status the tests can compare.
class LastForecast : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = temporaire.chemin().string();
    ASSERT_FALSE(dossier.empty());
    wlk = dossier + "/wlk";
    dest = dossier + "/dest";
    fs::create_directory(wlk);
    fs::create_directory(dest);
    cfg.type_export = TypeExport::last_forecast;
    cfg.repertoire_wlk = wlk;
    cfg.repertoire_destination = dest;
  }

  // The month always goes to 2018-01.wlk, whatever date_utc says; the date decides which month the
  // export looks for. A test on another month has to write its own file. The write is checked with
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  int lance(const MoisFixture& m, std::string_view date_utc = "20180105-1431.07") {
    EXPECT_TRUE(ecritMois(wlk + "/2018-01.wlk", m));
    return montre(exporteDernierePrevision(reglagesConversion(cfg), date_utc, resultat));
  }

  const test::DossierTemporaire temporaire{"brumex_forecast_"};
  std::string dossier, wlk, dest, resultat;
  ConfigTraitement cfg;
  // Both streams accumulate over the runs of one test: a test that runs the export several times
  // must clear sortie before it can claim that a text is absent.
  std::ostringstream sortie, erreur;
  // Shows a result's lines and failure as the run does; the exit status.
  int montre(const BilanSorties& bilan) {
    // The lines are shown before the status is looked at, so what a failing export announced can
    // be checked as well.
    for (const std::string& annonce : bilan.annonces) sortie << annonce;
    erreur << bilan.statut.message();
    return bilan.statut ? 0 : -1;
  }
};

TEST_F(LastForecast, CsvHoldsDateTimeCodeAndQuotedFrenchMessage) {
  ASSERT_EQ(lance(moisAvecDernierCode(6)), 0);
  EXPECT_EQ(resultat, dest + "/lastForecast.csv");
  EXPECT_EQ(litFichier(resultat),
            "05/01/2018;14:30;6;\"Partiellement nuageux avec léger changement de température\";\n");
  // The day is padded in the file (05/01/2018) but not in the message (5/01/2018).
  EXPECT_EQ(sortie.str(), "Lecture du fichier de donnees Weatherlink '" + wlk +
                              "/2018-01.wlk' ...\n"
                              "Derniere prevision le 5/01/2018 a 14:30 : export au format csv\n- Code=6\n");
  EXPECT_EQ(erreur.str(), "");
  EXPECT_EQ(contenuDossier(dest), std::vector<std::string>{"lastForecast.csv"});
}

TEST_F(LastForecast, CsvTabSeparatorEndsTheLineWithATab) {
  // The mixed case checks that the word for the tab is recognised whatever its capitals. The
  // separator also closes the line, hence the tab before the newline.
  cfg.csv_separateur = "TaB";
  cfg.locale = 'e';
  ASSERT_EQ(lance(moisAvecDernierCode(194)), 0);
  EXPECT_EQ(litFichier(resultat), "05/01/2018\t14:30\t194\t\"Mostly clear and cooler\"\t\n");
}

TEST_F(LastForecast, SqlDoublesTheApostropheOfTheMessage) {
  cfg.format_export = FormatExport::sql;
  ASSERT_EQ(lance(moisAvecDernierCode(70)), 0);
  EXPECT_EQ(resultat, dest + "/lastForecast.sql");
  // Unlike the CSV, the SQL form joins date and time in one text with seconds, and quotes the code
  // as well.
  EXPECT_EQ(litFichier(resultat),
            "('2018-01-05 14:30:00', '70', 'S''éclaircissant et plus frais. "
            "Fin des précipitations dans les 6 heures');\n");
}

// The tuple must load as the values of an INSERT and give back the message.
TEST_F(LastForecast, SqlApostropheMessageLoads) {
  if (std::system("sqlite3 -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "sqlite3 absent";
  cfg.format_export = FormatExport::sql;
  ASSERT_EQ(lance(moisAvecDernierCode(46)), 0);
  const std::string script = dossier + "/charge.sql";
  // The result already ends with ");" and so completes the INSERT. The stream is a temporary,
  // destroyed at the end of this statement, so the script is flushed and closed before the client
  // reads it.
  std::ofstream(script) << "CREATE TABLE p(d, c, m);\nINSERT INTO p VALUES " << litFichier(resultat)
                        << "SELECT m FROM p;\n";
  std::FILE* client = popen(("sqlite3 -batch < '" + script + "'").c_str(), "r");
  ASSERT_NE(client, nullptr);
  std::string lu;
  // A line longer than the buffer simply arrives in several pieces, which the loop joins.
  char tampon[256];
  while (std::fgets(tampon, sizeof tampon, client) != nullptr) lu += tampon;
  // pclose waits for the client and gives its exit status; zero means that the script ran without
  // error.
  EXPECT_EQ(pclose(client), 0);
  // The text read back has its single apostrophe again: the doubling belongs to the SQL literal,
  // not to the stored value. The newline is the one the client prints after a row.
  EXPECT_EQ(lu, std::string(getMessagePrevision(46, 'f')) + "\n");
}

TEST_F(LastForecast, HtmlFrenchFragmentWholeFile) {
  cfg.format_export = FormatExport::html;
  cfg.html_style = "style.css";
  ASSERT_EQ(lance(moisAvecDernierCode(70)), 0);
  EXPECT_EQ(resultat, dest + "/lastForecast.html");
  // The apostrophe of the message becomes &#39; while its accented letters stay in UTF-8, the
  // charset the page declares. The page also adds a full stop, which the SQL export of the same
  // code 70 does not have.
  EXPECT_EQ(litFichier(resultat),
            "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
            "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
            "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\n"
            "<link rel='stylesheet' type='text/css' href='style.css'>\n"
            "<div style='padding-left: 30px;' title='Propuls&eacute; par Brumex version 1.2'>\n"
            "<u>Tendance pour les prochaines heures</u> :: <small>estimation du 05/01/2018</td><td> "
            "&agrave; 14:30</small><br>\n"
            "S&#39;éclaircissant et plus frais. Fin des précipitations dans les 6 heures.\n"
            "</div>\n"
            "</div>\n</body>\n</html>\n");
}

TEST_F(LastForecast, HtmlEnglishUnknownCodeAndQuotedStyle) {
  cfg.format_export = FormatExport::html;
  cfg.locale = 'e';
  cfg.html_style = "a'b.css";
  // Code 200 has no message of its own, yet it is still exported, with the warning text in its
  // place; 255, by contrast, counts as no forecast at all.
  ASSERT_EQ(lance(moisAvecDernierCode(200)), 0);
  // English puts the month first, so January 5th reads 01/05/2018. The href is delimited by
  // apostrophes, so the one in the style name must be escaped or it would end the attribute early.
  EXPECT_EQ(litFichier(resultat),
            "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
            "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n"
            "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\n"
            "<link rel='stylesheet' type='text/css' href='a&#39;b.css'>\n"
            "<div style='padding-left: 30px;' title='Propuls&eacute; par Brumex version 1.2'>\n"
            "<u>Weather trend for the next few hours</u> :: <small>estimation 01/05/2018 at "
            "14:30</small><br>\n"
            "Warning: unknown id.\n"
            "</div>\n"
            "</div>\n</body>\n</html>\n");
}

TEST_F(LastForecast, JsonAndXmlGiveTheirSmallDocument) {
  // A hexadecimal escape swallows every hexadecimal digit after it. Here 'g' and 'r' end it; an
  // accented letter followed by a to f would need the literal split in two.
  const std::string message = "Partiellement nuageux avec l\xC3\xA9ger changement de temp\xC3\xA9rature";
  const struct {
    FormatExport format;
    std::string contenu;
  } cas[] = {
      {FormatExport::json, "{\"type\":\"lastForecast\",\"date\":\"2018-01-05\",\"heure\":\"14:30\",\"code\":6,\"message\":\"" +
                 message + "\"}\n"},
      {FormatExport::xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<export type=\"lastForecast\">\n"
            "<prevision date=\"2018-01-05\" heure=\"14:30\" code=\"6\">" + message + "</prevision>\n</export>\n"},
  };
  for (const auto& c : cas) {
    cfg.format_export = c.format;
    ASSERT_EQ(lance(moisAvecDernierCode(6)), 0);
    // The format's name serves as the extension, so the second run writes beside the first result
    // instead of over it.
    EXPECT_EQ(resultat, dest + "/lastForecast." + std::string(nomFormat(c.format)));
    EXPECT_EQ(litFichier(resultat), c.contenu);
  }
}

TEST_F(LastForecast, NoForecastGivesTheAnomalyAndAnEmptyFile) {
  // Only the last record loses its code; the earlier ones keep 23. The empty result thus shows
  // that the export does not fall back on an older record of the day.
  MoisFixture sans_code = moisAvecDernierCode(255);
  MoisFixture sans_jour;
  for (const MoisFixture* m : {&sans_code, &sans_jour}) {
    // Without this, the second month would pass on the anomaly text left by the first.
    sortie.str("");
    ASSERT_EQ(lance(*m), 0);
    EXPECT_EQ(litFichier(resultat), "");
    EXPECT_NE(sortie.str().find("Anomalie: le fichier " + wlk +
                                "/2018-01.wlk ne contient pas de parametre 'forecast' !!\n"),
              std::string::npos)
        << sortie.str();
    EXPECT_EQ(sortie.str().find("Derniere prevision"), std::string::npos);
  }
}

TEST_F(LastForecast, LastDayWithOnlySummariesIsNamedWithEarlierRecord) {
  MoisFixture m = moisAvecDernierCode(6);
  // Day 6 has summaries but no records. The line then takes its date from day 6, and its time and
  // code from the last record of day 5, at 14:30.
  m.jours[6] = jourAvecEnregistrements(0, 5);
  ASSERT_EQ(lance(m), 0);
  EXPECT_EQ(litFichier(resultat),
            "06/01/2018;14:30;6;\"Partiellement nuageux avec léger changement de température\";\n");
}

TEST_F(LastForecast, RecordStampedAtMidnightShowsAs2400) {
  MoisFixture m = moisAvecDernierCode(6);
  // A full day replaces the one that stopped at 14:30; its last record is stamped at minute 1440,
  // written 24:00 on the same day and not 00:00 on the next.
  m.jours[5] = jourComplet(5);
  m.jours[5].enregistrements.back().forecast = 6;
  ASSERT_EQ(lance(m), 0);
  EXPECT_EQ(litFichier(resultat).substr(0, 20), "05/01/2018;24:00;6;\"");
}

// A database has no hour 24: in SQL the record stamped 24:00 is the next day
// at 00:00, across the month and the year end too; the message keeps 24:00.
TEST_F(LastForecast, SqlRecordStampedAtMidnightIsTheNextDayAtZeroHour) {
  struct Cas {
    const char* fichier;
    const char* date_utc;
    int jour;
    const char* attendu;
  };
  cfg.format_export = FormatExport::sql;
  // The first case only moves to the next day; the second passes from February 28th to March 1st,
  // 2018 not being a leap year; the third changes the year as well.
  for (const Cas& c : {Cas{"2018-01.wlk", "20180105-2330.00", 5, "('2018-01-06 00:00:00', '6', '"},
                       Cas{"2018-02.wlk", "20180228-2330.00", 28, "('2018-03-01 00:00:00', '6', '"},
                       Cas{"2017-12.wlk", "20171231-2330.00", 31, "('2018-01-01 00:00:00', '6', '"}}) {
    MoisFixture m;
    m.jours[c.jour] = jourComplet(60);
    m.jours[c.jour].enregistrements.back().forecast = 6;
    // lance() would write to 2018-01.wlk, so each case writes its own file, whose month must match
    // date_utc.
    ASSERT_TRUE(ecritMois(wlk + "/" + c.fichier, m));
    ASSERT_EQ(montre(exporteDernierePrevision(reglagesConversion(cfg), c.date_utc, resultat)), 0) << erreur.str();
    EXPECT_EQ(litFichier(resultat).rfind(c.attendu, 0), 0u) << c.fichier << ": " << litFichier(resultat);
  }
  // The text of all three runs is still in sortie; this looks for the line of the December one.
  EXPECT_NE(sortie.str().find("Derniere prevision le 31/12/2017 a 24:00 : export au format sql"), std::string::npos)
      << sortie.str();
}

TEST_F(LastForecast, MonthComesFromTheDateGiven) {
  MoisFixture fevrier;
  // Two records at 5-minute steps end at 00:10, which tells a February result from a January one
  // at 14:30.
  fevrier.jours[1] = jourAvecEnregistrements(2, 5);
  fevrier.jours[1].enregistrements.back().forecast = 6;
  ASSERT_TRUE(ecritMois(wlk + "/2018-02.wlk", fevrier));
  // February's file is already there and holds later records, but a date in January must still
  // read January. The 17 characters compared are the date, the time and their two separators.
  ASSERT_EQ(lance(moisAvecDernierCode(23), "20180131-2330.00"), 0);
  EXPECT_EQ(litFichier(resultat).substr(0, 17), "05/01/2018;14:30;");
  ASSERT_EQ(montre(exporteDernierePrevision(reglagesConversion(cfg), "20180201-0005.00", resultat)), 0);
  EXPECT_EQ(litFichier(resultat).substr(0, 17), "01/02/2018;00:10;");
}

// "Now" is read on the station's clock, the one its records are stamped on:
// on the evening of January 31st west of UTC it is still January there, just
// after midnight on February 1st east of UTC it is February already.
TEST_F(LastForecast, MonthComesFromTheStationClock) {
  struct Cas {
    const char* nom;
    const char* zone;  // "": the machine's zone (TZ=Europe/Paris)
    std::int64_t maintenant;
    const char* attendu;
  };
  const std::int64_t k31Janvier2330Utc = instantUTC(2018, 1, 31, 23, 30);
  // 02:00 UTC on February 1st is 21:00 on January 31st in New York (UTC-5), and 16:00 UTC on
  // January 31st is 01:00 on February 1st in Tokyo (UTC+9). The last two cases share one instant:
  // 23:30 UTC is 00:30 the next day in Paris, so the zone alone changes the month.
  const Cas cas[] = {
      {"ouest_le_soir_du_31", "America/New_York", instantUTC(2018, 2, 1, 2, 0), "05/01/2018;14:30;"},
      {"est_apres_minuit_le_1er", "Asia/Tokyo", instantUTC(2018, 1, 31, 16, 0), "01/02/2018;00:10;"},
      {"zone_de_la_machine", "", k31Janvier2330Utc, "01/02/2018;00:10;"},
      {"utc", "UTC", k31Janvier2330Utc, "05/01/2018;14:30;"},
  };
  MoisFixture fevrier;
  fevrier.jours[1] = jourAvecEnregistrements(2, 5);
  fevrier.jours[1].enregistrements.back().forecast = 6;
  ASSERT_TRUE(ecritMois(wlk + "/2018-02.wlk", fevrier));
  ASSERT_TRUE(ecritMois(wlk + "/2018-01.wlk", moisAvecDernierCode(23)));
  for (const Cas& c : cas) {
    const std::string zone = c.zone;
    // Named zones in the table must be known to the zone database, as the optional is dereferenced
    // directly.
    cfg.fuseau = zone.empty() ? FuseauHoraire() : zone == "UTC" ? FuseauHoraire::utc() : *FuseauHoraire::nomme(zone);
    ASSERT_EQ(montre(exporteDernierePrevision(reglagesConversion(cfg), c.maintenant, resultat)), 0) << c.nom << ": " << erreur.str();
    EXPECT_EQ(litFichier(resultat).substr(0, 17), c.attendu) << c.nom;
  }
}

// A failed run writes nothing and leaves the previous result in place.
TEST_F(LastForecast, TruncatedMonthFileIsRefusedBeforeWriting) {
  std::ofstream(dest + "/lastForecast.csv") << "ancien\n";
  std::vector<unsigned char> octets = encodeMois(moisAvecDernierCode(6));
  octets.resize(octets.size() - 100);
  ASSERT_TRUE(ecritOctets(wlk + "/2018-01.wlk", octets));
  // The export is called directly because lance() would write the whole month over the shortened
  // file.
  EXPECT_EQ(montre(exporteDernierePrevision(reglagesConversion(cfg), "20180105-1431.07", resultat)), -1);
  EXPECT_NE(erreur.str().find("Arret du programme!"), std::string::npos);
  EXPECT_EQ(contenuDossier(dest), std::vector<std::string>{"lastForecast.csv"});
  EXPECT_EQ(litFichier(dest + "/lastForecast.csv"), "ancien\n");
}

TEST_F(LastForecast, MissingMonthFileStopsTheRun) {
  EXPECT_EQ(montre(exporteDernierePrevision(reglagesConversion(cfg), "20180105-1431.07", resultat)), -1);
  EXPECT_NE(erreur.str().find("Erreur de lecture du fichier " + wlk + "/2018-01.wlk.\nArret du programme!\n"),
            std::string::npos)
      << erreur.str();
  // A missing month leaves no file at all, unlike a month without a forecast, which gives an empty
  // one.
  EXPECT_TRUE(contenuDossier(dest).empty());
}

TEST_F(LastForecast, UnwritableDestinationStopsTheRun) {
  cfg.repertoire_destination = dossier + "/absent";
  EXPECT_EQ(lance(moisAvecDernierCode(6)), -1);
  // Only the start is compared: what follows the last colon is the reason for the failure, which
  // this test leaves open.
  EXPECT_EQ(erreur.str().rfind("Erreur d'ecriture sur fichier " + dossier +
                                   "/absent/lastForecast.csv.\nArret du programme!\n" + dossier +
                                   "/absent/lastForecast.csv: ",
                               0),
            0u)
      << erreur.str();
  // The forecast line must not be announced when its file could not be written.
  EXPECT_EQ(sortie.str().find("Derniere prevision"), std::string::npos);
}

// The result is renamed into place: a read-only previous file must stop the
// run instead of being replaced.
TEST_F(LastForecast, ReadOnlyPreviousResultIsRefusedAndKept) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const std::string nom = dest + "/lastForecast.csv";
  std::ofstream(nom) << "ancien\n";
  // Renaming over a file needs write permission on its directory, not on the file, so the system
  // alone would not protect this one.
  fs::permissions(nom, fs::perms::owner_read);
  EXPECT_EQ(lance(moisAvecDernierCode(6)), -1);
  EXPECT_EQ(erreur.str(), "Erreur d'ecriture sur fichier " + nom + ".\nArret du programme!\n" + nom +
                              ": Permission denied\n");
  std::ifstream in(nom);
  std::string contenu((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(contenu, "ancien\n");
  // A single entry means that no scratch file stayed behind after the refusal.
  EXPECT_EQ(std::distance(fs::directory_iterator(dest), fs::directory_iterator()), 1);
}

// A real month copied under the name of the current month of the station's
// clock (the machine's here): the default overload reads it, and the last record of the last day is named.
TEST_F(LastForecast, RealArchiveAsCurrentMonth) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  struct CasReel {
    const char* fichier;
    int dernier_jour;
    const char* heure;
  };
  for (const CasReel c : {CasReel{"2016-04.wlk", 25, "18:45"}, CasReel{"2012-02.wlk", 29, "24:00"}}) {
    const std::string maintenant = getUTCsysteme(kCodeHeureLocale);
    const std::string annee = maintenant.substr(0, 4), mois = maintenant.substr(4, 2);
    // Both archives take the same name in turn, so the second copy has to replace the first.
    fs::copy_file(test::dossierArchivesReelles() + "/" + c.fichier,
                  wlk + "/" + annee + "-" + mois + ".wlk", fs::copy_options::overwrite_existing);
    sortie.str("");
    ASSERT_EQ(montre(exporteDernierePrevision(reglagesConversion(cfg), resultat)), 0) << erreur.str();
    if (getUTCsysteme(kCodeHeureLocale).substr(0, 6) != annee + mois) continue;  // the month turned meanwhile
    const std::string ligne = litFichier(resultat);
    // Year and month follow the name the file was given, while the day and time come from its
    // contents. The day needs no padding here, both values having two digits.
    const std::string debut = std::to_string(c.dernier_jour) + "/" + mois + "/" + annee + ";" + c.heure + ";";
    ASSERT_EQ(ligne.rfind(debut, 0), 0u) << c.fichier << ": " << ligne;
    const std::size_t guillemet = ligne.find(";\"");
    ASSERT_NE(guillemet, std::string::npos) << ligne;
    // The code is the text between the expected start and the separator before the opening quote.
    // It is not known in advance, so the message is checked against the table entry for the code
    // just read.
    const int code = std::stoi(ligne.substr(debut.size(), guillemet - debut.size()));
    EXPECT_LT(code, kNombreCodesPrevision) << c.fichier;
    EXPECT_EQ(ligne.substr(guillemet + 1),
              "\"" + std::string(getMessagePrevision(code, 'f')) + "\";\n");
    EXPECT_NE(sortie.str().find("- Code=" + std::to_string(code) + "\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace brumex
