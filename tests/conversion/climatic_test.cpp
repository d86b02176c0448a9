// Tests of the ClimatIC sheet: whole sheets of fixture months, the columns
// that depend on the run's settings, the sheet in a database against its CSV
// file, and the sheets of the real archives.
#include "conversion/climatic.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/time_base.h"
#include "run/run_settings.h"
#include "station/units.h"
#include "station/wlk_file.h"
#include "support/month_writer.h"
#include "writers/climatic_writer.h"
#include "support/sqlite_reader.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

using test::contenuDossier;
using test::lignes;
using test::litFichier;

weatherDataRecord& enregistrementA(JourFixture& jour, int minute) {
  auto it = std::find_if(jour.enregistrements.begin(), jour.enregistrements.end(),
                         [minute](const weatherDataRecord& r) { return r.packedTime == minute; });
  EXPECT_NE(it, jour.enregistrements.end()) << minute;
  return *it;
}

// April 2018 (30 days):
//  1: full day; 09:00 record 12.3 mph NNE 29.921 inHg, 15:00 plausible (5 mph SW 30 inHg), 252/1000 in rain;
//  2: no 09:00 record, minimum temperature and rain absent;
//  3: no records;  4: only the two summaries, both temperatures at their other no-data value;
//  5: 09:00 speed, pressure and direction absent, 15:00 calm with direction 16;
//  6: 7-minute interval, neither 09:00 nor 15:00;  30: 10-minute interval;  7-29, 31: no records.
MoisFixture moisAvril() {
  MoisFixture m;
  m.jours[1] = jourComplet(5);
  m.jours[1].ds1.dailyRainTotal = 252;
  weatherDataRecord& matin = enregistrementA(m.jours[1], 540);
  matin.windSpeed = 123;
  matin.windDirection = 1;
  matin.barometer = 29921;

  m.jours[2] = jourComplet(5);
  m.jours[2].ds1.lowOutTemp = kAbsentMinimum;
  m.jours[2].ds1.dailyRainTotal = kAbsent16;
  auto& enr2 = m.jours[2].enregistrements;
  enr2.erase(std::remove_if(enr2.begin(), enr2.end(), [](const weatherDataRecord& r) { return r.packedTime == 540; }),
             enr2.end());

  m.jours[4] = jourAvecEnregistrements(0, 5);
  m.jours[4].ds1.lowOutTemp = kAbsent16;
  m.jours[4].ds1.hiOutTemp = kAbsentMinimum;

  m.jours[5] = jourComplet(5);
  weatherDataRecord& matin5 = enregistrementA(m.jours[5], 540);
  matin5.windSpeed = kAbsent16;
  matin5.barometer = kAbsent16;
  matin5.windDirection = kAbsentOctet;
  weatherDataRecord& soir5 = enregistrementA(m.jours[5], 900);
  soir5.windSpeed = 0;
  soir5.windDirection = 16;

  m.jours[6] = jourAvecEnregistrements(205, 7);
  m.jours[30] = jourComplet(10);
  return m;
}

class ClimaticSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    dossier = temporaire.chemin().string();
    ASSERT_FALSE(dossier.empty());
    wlk = dossier + "/wlk";
    dest = dossier + "/dest";
    fs::create_directory(wlk);
    fs::create_directory(dest);
    cfg.type_export = TypeExport::climatic;
    cfg.repertoire_wlk = wlk;
    cfg.repertoire_destination = dest;
    periode.annee = "2018";
    periode.mois = "04";
  }

  // Opens the month as the driver does, then writes the sheet.
  int lance(const MoisFixture& m) {
    EXPECT_TRUE(ecritMois(wlk + "/" + periode.annee + "-" + periode.mois + ".wlk", m));
    FichierWlk fichier;
    if (!ouvreFichierWlk(cfg.repertoire_wlk, periode.annee, periode.mois, fichier)) return -99;
    sortie.str("");
    const int statut = montre(exporteClimatic(reglagesConversion(cfg), periode, fichier));
    return statut;
  }

  std::string ligneDuJour(int jour) {
    const std::string debut = "2018-04-" + std::string(jour < 10 ? "0" : "") + std::to_string(jour) + ",";
    for (const std::string& l : lignes(litFichier(nomFichierClimatic(reglagesConversion(cfg), periode))))
      if (l.rfind(debut, 0) == 0) return l;
    return {};
  }

  const test::DossierTemporaire temporaire{"brumex_climatic_"};
  std::string dossier, wlk, dest;
  ConfigTraitement cfg;
  PeriodeMois periode;
  std::ostringstream sortie, erreur;
  // Shows a result's lines and failure as the run does; the exit status.
  int montre(const BilanSorties& bilan) {
    for (const std::string& annonce : bilan.annonces) sortie << annonce;
    erreur << bilan.statut.message();
    return bilan.statut ? 0 : -1;
  }
};

TEST_F(ClimaticSheet, MonthWithMissingRecordsWholeSheet) {
  ASSERT_EQ(lance(moisAvril()), 0) << erreur.str();
  const std::string nom = dest + "/2018-04_climatIC.csv";
  EXPECT_EQ(nomFichierClimatic(reglagesConversion(cfg), periode), nom);
  EXPECT_EQ(litFichier(nom),
            "# date_heure,tmin,tmax,vent_matin,direction_vent_matin,vent_apres_midi,direction_vent_apres_midi,"
            "pression_matin,pression_apres_midi,temps_omm_matin,temps_omm_apres_midi,precips,neige,commentaire\n"
            "2018-04-01,8.9,17.8,19.8,NNE,8.0,SO,1013.2,1015.9,,,6.4,,\"\"\n"
            "2018-04-02,-999,17.8,,,8.0,SO,,1015.9,,,-999,,\"\"\n"
            "2018-04-04,-999,-999,,,,,,,,,0.0,,\"\"\n"
            "2018-04-05,8.9,17.8,,,0.0,,,1015.9,,,0.0,,\"\"\n"
            "2018-04-06,8.9,17.8,,,,,,,,,0.0,,\"\"\n"
            "2018-04-30,8.9,17.8,8.0,SO,8.0,SO,1015.9,1015.9,,,0.0,,\"\"\n");
  std::string attendu = "Aucun enregistrement trouve le 3 pour ClimatIC\n";
  // April has no 31st to report.
  for (int d = 7; d <= 29; ++d) attendu += "Aucun enregistrement trouve le " + std::to_string(d) + " pour ClimatIC\n";
  attendu += "\nLe fichier ClimatIC est termine: " + nom + "\n";
  EXPECT_EQ(sortie.str(), attendu);
  EXPECT_EQ(erreur.str(), "");
  // Neither scratch file nor log: the sheet alone.
  EXPECT_EQ(contenuDossier(dest), std::vector<std::string>{"2018-04_climatIC.csv"});
}

// A February sheet reports the days February has, no more: the file's day
// entries past them, empty or not (a file copied under another month's
// name), are neither missing days nor rows.
TEST_F(ClimaticSheet, FebruaryReportsOnlyItsOwnDays) {
  const struct {
    const char* annee;
    int jours;
  } cas[] = {{"2018", 28}, {"2016", 29}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.annee);
    periode.annee = c.annee;
    periode.mois = "02";
    MoisFixture m;
    m.jours[1] = jourComplet(60);
    m.jours[31] = jourComplet(60);
    ASSERT_EQ(lance(m), 0) << erreur.str();
    std::string attendu;
    for (int d = 2; d <= c.jours; ++d) attendu += "Aucun enregistrement trouve le " + std::to_string(d) + " pour ClimatIC\n";
    const std::string nom = nomFichierClimatic(reglagesConversion(cfg), periode);
    EXPECT_EQ(sortie.str(), attendu + "\nLe fichier ClimatIC est termine: " + nom + "\n");
    const auto lues = lignes(litFichier(nom));
    ASSERT_EQ(lues.size(), 2u);
    EXPECT_EQ(lues[1].rfind(std::string(c.annee) + "-02-01,", 0), 0u) << lues[1];
  }
}

TEST_F(ClimaticSheet, EnglishSectorsAndStationName) {
  cfg.locale = 'e';
  cfg.avec_id_station = true;
  cfg.id_station = "MaStationLongue";
  ASSERT_EQ(lance(moisAvril()), 0);
  EXPECT_EQ(nomFichierClimatic(reglagesConversion(cfg), periode), dest + "/MaStationL_2018-04_climatIC.csv");
  EXPECT_EQ(ligneDuJour(1), "2018-04-01,8.9,17.8,19.8,NNE,8.0,SW,1013.2,1015.9,,,6.4,,\"\"");
  EXPECT_NE(sortie.str().find("termine: " + dest + "/MaStationL_2018-04_climatIC.csv\n"), std::string::npos);
}

// dailyRainTotal is read as thousandths of an inch whatever the collector.
TEST_F(ClimaticSheet, PrecipitationInTheRunsUnit) {
  struct Cas {
    int unite;
    const char* attendu;
  };
  MoisFixture m = moisAvril();
  m.jours[1].enregistrements.front().rain = 0x2000;  // a 0.2 mm collector must not change the total
  for (const Cas c : {Cas{26, "0.3"}, Cas{27, "252.0"}, Cas{28, "6.4"}, Cas{29, "64.0"}}) {
    cfg.unite_precipitation = c.unite;
    ASSERT_EQ(lance(m), 0);
    EXPECT_EQ(test::champs(ligneDuJour(1), ',')[11], c.attendu) << "unit " << c.unite;
  }
}

TEST_F(ClimaticSheet, MissingValueTextOfTheRunsFormat) {
  struct Cas {
    FormatExport format;
    const char* csv_manquante;
    const char* attendu;
  };
  for (const Cas c : {Cas{FormatExport::csv, "NA", "NA"}, Cas{FormatExport::sql, "-999", "NULL"}, Cas{FormatExport::html, "-999", "-"}}) {
    cfg.format_export = c.format;
    cfg.csv_valeur_manquante = c.csv_manquante;
    ASSERT_EQ(lance(moisAvril()), 0);
    EXPECT_EQ(ligneDuJour(2), std::string("2018-04-02,") + c.attendu + ",17.8,,,8.0,SO,,1015.9,,," + c.attendu +
                                  ",,\"\"");
    EXPECT_EQ(contenuDossier(dest), std::vector<std::string>{"2018-04_climatIC.csv"});
  }
}

TEST_F(ClimaticSheet, UnwritableDestinationStopsTheSheet) {
  cfg.repertoire_destination = dossier + "/absent";
  EXPECT_EQ(lance(moisAvril()), -1);
  const std::string nom = dossier + "/absent/2018-04_climatIC.csv";
  EXPECT_EQ(erreur.str().rfind("Erreur d'ecriture sur fichier " + nom + ".\nArret du programme!\n" + nom + ": ", 0),
            0u)
      << erreur.str();
  EXPECT_EQ(sortie.str().find("termine"), std::string::npos);
}

// The sheet is renamed into place: a read-only previous sheet must stop the
// run instead of being replaced.
TEST_F(ClimaticSheet, ReadOnlyPreviousSheetIsRefusedAndKept) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const std::string nom = dest + "/2018-04_climatIC.csv";
  std::ofstream(nom) << "ancien\n";
  fs::permissions(nom, fs::perms::owner_read);
  EXPECT_EQ(lance(moisAvril()), -1);
  EXPECT_EQ(erreur.str(), "Erreur d'ecriture sur fichier " + nom + ".\nArret du programme!\n" + nom +
                              ": Permission denied\n");
  EXPECT_EQ(litFichier(nom), "ancien\n");
  EXPECT_EQ(contenuDossier(dest), std::vector<std::string>{"2018-04_climatIC.csv"});
}

// A previous sheet stays whole when the month cannot be read.
TEST_F(ClimaticSheet, TruncatedMonthLeavesThePreviousSheet) {
  std::ofstream(dest + "/2018-04_climatIC.csv") << "ancien\n";
  std::vector<unsigned char> octets = encodeMois(moisAvril());
  octets.resize(octets.size() - 88);
  ASSERT_TRUE(ecritOctets(wlk + "/2018-04.wlk", octets));
  FichierWlk fichier;
  EXPECT_FALSE(ouvreFichierWlk(cfg.repertoire_wlk, periode.annee, periode.mois, fichier));
  EXPECT_EQ(litFichier(dest + "/2018-04_climatIC.csv"), "ancien\n");
}

// The month in the database, value by value against the CSV sheet of the
// same month: every missing form of the sheet (the run's text, an empty
// field, the empty comment) is NULL, numbers print back to the sheet's
// digits, sectors are the same texts; the key carries the station.
TEST_F(ClimaticSheet, TheDatabaseHoldsTheValuesOfTheCsvSheet) {
  cfg.avec_id_station = true;
  cfg.id_station = "O'B\"<&\xC3\xA9";
  cfg.unite_precipitation = 28;
  ASSERT_EQ(lance(moisAvril()), 0) << erreur.str();
  const std::vector<std::string> csv = lignes(litFichier(nomFichierClimatic(reglagesConversion(cfg), periode)));
  fs::remove(nomFichierClimatic(reglagesConversion(cfg), periode));

  cfg.format_export = FormatExport::sqlite;
  cfg.sqlite_fichier = dossier + "/meteo.sqlite";
  cfg.sql_table_climatic = "clim \"<&\xC3\xA9";
  ASSERT_EQ(lance(moisAvril()), 0) << erreur.str();
  EXPECT_EQ(contenuDossier(dest), std::vector<std::string>{}) << "no sheet beside the database";
  EXPECT_NE(sortie.str().find("Aucun enregistrement trouve le 3 pour ClimatIC\n"), std::string::npos);
  EXPECT_NE(sortie.str().find("pour ClimatIC (c)Infoclimat sont enregistrees dans la base " + cfg.sqlite_fichier +
                              " !!\n"),
            std::string::npos)
      << sortie.str();

  const auto lues = test::litSqlite(cfg.sqlite_fichier, "SELECT * FROM \"clim \"\"<&\xC3\xA9\" ORDER BY jour");
  ASSERT_EQ(lues.size(), csv.size() - 1);
  for (std::size_t i = 1; i < csv.size(); ++i) {
    SCOPED_TRACE(csv[i]);
    const std::vector<std::string> c = test::champs(csv[i], ',');
    const std::vector<std::string>& b = lues[i - 1];
    ASSERT_EQ(b.size(), c.size() + 2);
    EXPECT_EQ(b[0], "text:" + cfg.id_station);
    EXPECT_EQ(b[1], "text:" + c[0]);
    const int jour = std::stoi(c[0].substr(8));
    EXPECT_EQ(b[2], "integer:" + std::to_string(instantLocal(2018, 4, jour, 0, 0)));
    for (std::size_t k = 1; k < c.size(); ++k) {
      SCOPED_TRACE(k);
      if (c[k].empty() || c[k] == "-999" || c[k] == "\"\"") {
        EXPECT_EQ(b[k + 2], "NULL");
      } else if (b[k + 2].rfind("text:", 0) == 0) {
        EXPECT_EQ(b[k + 2], "text:" + c[k]);
      } else {
        ASSERT_EQ(b[k + 2].rfind("real:", 0), 0u) << b[k + 2];
        char texte[32];
        std::snprintf(texte, sizeof texte, "%.1f", std::stod(b[k + 2].substr(5)));
        EXPECT_EQ(texte, c[k]);
      }
    }
  }
  EXPECT_EQ(test::valeurSqlite(cfg.sqlite_fichier,
                               "SELECT group_concat(name || ' ' || type || ' ' || pk, ',') FROM "
                               "pragma_table_info('clim \"<&\xC3\xA9')"),
            "station TEXT 1,jour TEXT 2,tstamp INTEGER 0,tmin REAL 0,tmax REAL 0,vent_matin REAL 0,"
            "direction_vent_matin TEXT 0,vent_apres_midi REAL 0,direction_vent_apres_midi TEXT 0,"
            "pression_matin REAL 0,pression_apres_midi REAL 0,temps_omm_matin INTEGER 0,"
            "temps_omm_apres_midi INTEGER 0,precips REAL 0,neige REAL 0,commentaire TEXT 0");
  EXPECT_EQ(test::valeurSqlite(cfg.sqlite_fichier,
                               "SELECT group_concat(colonne || '=' || coalesce(unite, '') || '/' || langue, ',') "
                               "FROM colonnes WHERE colonne IN ('tmax', 'vent_matin', 'pression_matin', 'precips')"),
            std::string("precips=") + std::string(getNomUnite(28)) + "/fr,pression_matin=" +
                std::string(getNomUnite(kUniteHpa)) + "/fr,tmax=" + std::string(getNomUnite(kUniteCelsius)) +
                "/fr,vent_matin=" + std::string(getNomUnite(kUniteKmph)) + "/fr");
}

// --- Real archives ---------------------------------------------------------------

struct ArchiveReelle {
  const char* annee;
  const char* mois;
  int nb_jours;
};

bool entre(const std::string& texte, double bas, double haut) {
  if (texte.empty()) return false;
  const double v = std::stod(texte);
  return v >= bas && v <= haut;
}

// One line per day with records, 14 columns, plausible values, both records
// present on every day (real files hold every interval). The daily rain
// against the tips is checked end to end.
TEST_F(ClimaticSheet, RealArchivesGivePlausibleSheets) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  for (const ArchiveReelle a : {ArchiveReelle{"2016", "04", 25}, ArchiveReelle{"2012", "02", 29}}) {
    SCOPED_TRACE(std::string(a.annee) + "-" + a.mois);
    cfg.repertoire_wlk = test::dossierArchivesReelles();
    periode.annee = a.annee;
    periode.mois = a.mois;
    FichierWlk fichier;
    {
      const Statut ouvert = ouvreFichierWlk(cfg.repertoire_wlk, periode.annee, periode.mois, fichier);
      ASSERT_TRUE(ouvert) << ouvert.message();
    }
    ASSERT_EQ(montre(exporteClimatic(reglagesConversion(cfg), periode, fichier)), 0) << erreur.str();

    const std::vector<std::string> l = lignes(litFichier(nomFichierClimatic(reglagesConversion(cfg), periode)));
    ASSERT_EQ(l.size(), static_cast<std::size_t>(a.nb_jours) + 1);
    EXPECT_EQ(l[0] + "\n", kPremiereLigneClimatic);
    const std::set<std::string> secteurs(directions_fr.begin(), directions_fr.end());
    for (int jour = 1; jour <= a.nb_jours; ++jour) {
      const std::string& ligne = l[static_cast<std::size_t>(jour)];
      SCOPED_TRACE(ligne);
      const std::vector<std::string> c = test::champs(ligne, ',');
      ASSERT_EQ(c.size(), 14u);
      EXPECT_EQ(c[0], std::string(a.annee) + "-" + a.mois + "-" + (jour < 10 ? "0" : "") + std::to_string(jour));
      EXPECT_TRUE(entre(c[1], -30, 40) && entre(c[2], -30, 45));
      EXPECT_LE(std::stod(c[1]), std::stod(c[2]));
      for (const int i : {3, 5}) EXPECT_TRUE(entre(c[i], 0, 150)) << i;
      for (const int i : {4, 6}) EXPECT_TRUE(c[i].empty() || secteurs.count(c[i]) == 1) << i;
      for (const int i : {7, 8}) EXPECT_TRUE(entre(c[i], 950, 1060)) << i;
      EXPECT_EQ(c[9] + c[10] + c[12], "");
      EXPECT_EQ(c[13], "\"\"");
      EXPECT_TRUE(entre(c[11], 0, 150));
    }
  }
}

}  // namespace
}  // namespace brumex
