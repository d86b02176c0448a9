// WMO daily values: the 06-06 and 18-18 UTC windows and the local day over
// fixture months, in winter, across the spring change, at period bounds, with
// records that miss the boundary stamps, and the resume123 part; two months
// converted each on its own with the neighbour's boundary day, against the
// same records as one stream.
#include "rows/wmo_daily.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "station/catalogue.h"
#include "support/month_writer.h"
#include "conversion/month_conversion.h"
#include "support/record_loop.h"
#include "support/row_capture.h"
#include "support/unit_support.h"
#include "rows/measured_rows.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {
namespace {

using test::lignesDe;

// A resume3 run of the record loop over a fixture month, its rows in `lignes`.
using Passe = test::PasseOMM;

MoisFixture moisDeJours(std::initializer_list<int> jours, int intervalle) {
  MoisFixture m;
  for (int d : jours) m.jours[d] = jourComplet(intervalle);
  return m;
}

using test::hm;

// January 2018 (UTC + 1): extremes and rain placed on both sides of the
// 07:00 local boundaries; the record stamped at a bound is the last of the
// window that ends there.
MoisFixture moisHiver() {
  MoisFixture m = moisDeJours({1, 2, 3}, 5);
  enregistrement(m, 1, hm(6, 55)).rain = 0x2003;        // before the first window
  enregistrement(m, 1, hm(10, 0)).lowOutsideTemp = 300;  // 30 F
  enregistrement(m, 1, hm(12, 0)).rain = 0x2005;
  enregistrement(m, 1, hm(15, 10)).hiOutsideTemp = 700;  // 70 F
  enregistrement(m, 2, hm(3, 0)).rain = 0x2001;
  enregistrement(m, 2, hm(6, 55)).hiOutsideTemp = 720;
  enregistrement(m, 2, hm(7, 0)).hiOutsideTemp = 800;    // last of day 1's window
  enregistrement(m, 2, hm(7, 5)).hiOutsideTemp = 750;    // first of day 2's
  return m;
}

TEST(WmoRows, WinterRowIsWrittenAtSevenLocalWithUtcTimes) {
  Passe p;
  p.lance(moisHiver(), "201801");
  // The data stop with day 3's 24:00 record: its row is written there, from
  // its own windows (the 00-24 day from its 00:05 record, 23:05 UTC). Each
  // window opens with the record after its bound: 18:05 and 06:05 UTC.
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "01/01/2018;26.7;06:00;-1.1;09:00;1.2;21.1;14:10;-1.1;09:00;1.6;");
  EXPECT_EQ(p.lignes[1], "02/01/2018;23.9;06:05;14.7;18:05;0.0;26.7;06:00;14.7;23:05;0.2;");
  EXPECT_EQ(p.lignes[2], "03/01/2018;15.3;06:05;14.7;18:05;0.0;15.3;23:05;14.7;23:05;0.0;");
}

// At 30-minute records the bound records carry half an hour each: the
// record stamped 24:00 is the last of its local day, the one stamped 07:00
// (06:00 UTC) the last of the 06-06 window, the one stamped 19:00 (18:00
// UTC) the last of the 18-18 window, each with the day's extreme or rain.
TEST(WmoRows, RecordsAtTheBoundsCountInTheWindowsTheyEnd) {
  MoisFixture m = moisDeJours({1, 2, 3}, 30);
  const auto demiHeure = [&m](int jour, int minute) -> weatherDataRecord& {
    return m.jours[static_cast<std::size_t>(jour)].enregistrements[static_cast<std::size_t>(minute / 30 - 1)];
  };
  weatherDataRecord& minuit = demiHeure(1, hm(24, 0));
  minuit.hiOutsideTemp = 800;   // 26.7 C
  minuit.lowOutsideTemp = 200;  // -6.7 C
  minuit.rain = 0x2003;         // 0.6 mm
  demiHeure(2, hm(0, 30)).hiOutsideTemp = 750;  // 23.9 C, the 2nd's first record
  demiHeure(2, hm(0, 30)).lowOutsideTemp = 250;  // -3.9 C
  demiHeure(2, hm(7, 0)).rain = 0x2002;          // 0.4 mm
  demiHeure(2, hm(19, 0)).lowOutsideTemp = 100;  // -12.2 C
  Passe p;
  p.lance(m, "201801");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "01/01/2018;26.7;23:00;14.7;23:30;1.0;26.7;23:00;-6.7;23:00;0.6;");
  EXPECT_EQ(p.lignes[1], "02/01/2018;15.3;06:30;-12.2;18:00;0.0;23.9;23:30;-12.2;18:00;0.4;");
  EXPECT_EQ(p.lignes[2], "03/01/2018;15.3;06:30;14.7;18:30;0.0;15.3;23:30;14.7;23:30;0.0;");
}

TEST(WmoRows, Resume123PartHasNeitherPrefixNorDate) {
  Passe p;
  p.cfg.type_export = TypeExport::resume123;
  p.lance(moisHiver(), "201801");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "26.7;06:00;-1.1;09:00;1.2;21.1;14:10;-1.1;09:00;1.6;");
}

TEST(WmoRows, ColumnsFollowTheTimeSettingAndTheSensors) {
  struct Cas {
    bool heures;
    bool pluie;
    const char* attendu;
  };
  const Cas cas[] = {
      {false, true, "01/01/2018;26.7;-1.1;1.2;21.1;-1.1;1.6;"},
      {true, false, "01/01/2018;26.7;06:00;-1.1;09:00;21.1;14:10;-1.1;09:00;"},
  };
  for (const Cas& c : cas) {
    Passe p;
    p.cfg.heure_extremes = c.heures;
    p.cfg.capteur_present[2] = c.pluie;
    p.lance(moisHiver(), "201801");
    ASSERT_FALSE(p.lignes.empty());
    EXPECT_EQ(p.lignes[0], c.attendu);
  }
}

TEST(WmoRows, SpringChangeDayIsSummerForItsWholeLength) {
  // 25 March 2018: the 06:00 UTC bound is the record stamped 08:00, the
  // 18:00 UTC bound the one stamped 20:00, also before the clock change.
  MoisFixture m = moisDeJours({24, 25, 26}, 5);
  enregistrement(m, 24, hm(6, 55)).hiOutsideTemp = 720;
  enregistrement(m, 25, hm(7, 30)).hiOutsideTemp = 700;   // still day 24's window
  enregistrement(m, 25, hm(8, 0)).hiOutsideTemp = 800;    // its last record
  enregistrement(m, 25, hm(8, 5)).hiOutsideTemp = 750;    // day 25's
  enregistrement(m, 25, hm(19, 55)).lowOutsideTemp = 300;  // day 25's 18-18
  enregistrement(m, 25, hm(20, 0)).lowOutsideTemp = 200;   // its last record
  enregistrement(m, 25, hm(20, 5)).lowOutsideTemp = 250;   // day 26's 18-18
  Passe p;
  p.lance(m, "20180324", "20180326");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "24/03/2018;26.7;06:00;14.7;23:05;0.0;22.2;05:55;14.7;23:05;0.0;");
  EXPECT_EQ(p.lignes[1], "25/03/2018;23.9;06:05;-6.7;18:00;0.0;26.7;06:00;-6.7;18:00;0.0;");
  // The last day closes on its own 24:00 record: its 18-18 window opened by
  // the 25th's 20:05 record, its local day by the 26th's 00:05 (22:05 UTC).
  EXPECT_EQ(p.lignes[2], "26/03/2018;15.3;06:05;-3.9;18:05;0.0;15.3;22:05;14.7;22:05;0.0;");
}

TEST(WmoRows, PeriodStartingOnTheFifteenthWritesNoRowForTheFourteenth) {
  MoisFixture m = moisDeJours({14, 15, 16, 17}, 5);
  enregistrement(m, 14, hm(20, 0)).lowOutsideTemp = 100;  // outside the period
  Passe p;
  p.lance(m, "20180115");
  ASSERT_EQ(p.lignes.size(), 3u);  // the 15th to the 17th, where the data stop
  // The first 18-18 window starts with the first record of the 15th.
  EXPECT_EQ(p.lignes[0], "15/01/2018;15.3;06:05;14.7;23:05;0.0;15.3;23:05;14.7;23:05;0.0;");
  EXPECT_EQ(p.lignes[1].substr(0, 11), "16/01/2018;");
}

// January 2018 (UTC + 1): the 19th and the 20th with extremes and rain of
// their own, each in a different window.
MoisFixture moisDuVingt() {
  MoisFixture m = moisDeJours({18, 19, 20, 21}, 5);
  enregistrement(m, 19, hm(10, 0)).lowOutsideTemp = 300;  // -1.1 C
  enregistrement(m, 19, hm(15, 0)).hiOutsideTemp = 700;   // 21.1 C
  enregistrement(m, 20, hm(2, 0)).rain = 0x2002;          // 0.4 mm, before 06:00 UTC
  enregistrement(m, 20, hm(3, 0)).lowOutsideTemp = 200;   // -6.7 C
  enregistrement(m, 20, hm(4, 0)).hiOutsideTemp = 750;    // 23.9 C, before 06:00 UTC
  enregistrement(m, 20, hm(9, 0)).rain = 0x2005;          // 1.0 mm
  enregistrement(m, 20, hm(11, 0)).hiOutsideTemp = 800;   // 26.7 C
  enregistrement(m, 20, hm(13, 0)).hiOutsideTemp = 900;   // after both ends below
  return m;
}

TEST(WmoRows, PeriodEndingWithinADayEndsWithThatDaysOwnWindows) {
  struct Cas {
    const char* d2;
    std::vector<std::string> attendu;  // rows of the 19th and the 20th
  };
  // The 19th's 06-06 window runs to 06:55 on the 20th in both cases.
  const std::string ligne19 = "19/01/2018;23.9;03:00;-1.1;09:00;0.4;21.1;14:00;-1.1;09:00;0.0;";
  const Cas cas[] = {
      // Noon: the 19th's row at 07:00 on the 20th, then the 20th's open
      // windows up to the end (18-18 since 19:00 on the 19th, its own day).
      {"201801201200",
       {ligne19,
        "20/01/2018;26.7;10:00;-6.7;02:00;1.0;26.7;10:00;-6.7;02:00;1.4;"}},
      // 05:00, before the 20th's 06:00 UTC record: the 19th's 06-06 window
      // up to the end, then the 20th without 06-06 values.
      {"201801200500",
       {ligne19,
        "20/01/2018;-999;-999;-6.7;02:00;-999;23.9;03:00;-6.7;02:00;0.4;"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.d2);
    Passe p;
    p.lance(moisDuVingt(), "20180118", c.d2);
    ASSERT_EQ(p.lignes.size(), 3u);
    EXPECT_EQ(p.lignes[0].substr(0, 11), "18/01/2018;");
    EXPECT_EQ(p.lignes[1], c.attendu[0]);
    EXPECT_EQ(p.lignes[2], c.attendu[1]);
  }
}

TEST(WmoRows, DataStoppingBeforeTheEndGiveTheirLastDayARowAndNothingAfter) {
  // The station stops on the 25th at 18:45, before its 19:00 record (18:00
  // UTC) and its 24:00 record; the period runs to the 31st.
  MoisFixture m = moisDeJours({23, 24}, 5);
  m.jours[25] = jourAvecEnregistrements(225, 5);
  m.jours[25].enregistrements[0].hiOutsideTemp = 800;                    // 00:05, 23:05 UTC
  m.jours[25].enregistrements[hm(12, 0) / 5 - 1].lowOutsideTemp = 200;  // 12:00
  m.jours[25].enregistrements[hm(18, 45) / 5 - 1].rain = 0x2001;        // the last record
  Passe p;
  p.cfg.format_export = FormatExport::sql;
  p.lance(m, "201801");
  // The 22nd (the 23rd's records before 07:00), the 23rd, the 24th, the 25th.
  ASSERT_EQ(p.lignes.size(), 4u);
  Messages messages;
  const std::string minuit25 = std::to_string(chaineDateEnDate("201801250000", messages));
  EXPECT_EQ(p.lignes[2].substr(0, 14), "('2018-01-24',");
  EXPECT_EQ(p.lignes[2].back(), ',');
  // Its 06-06, 18-18 and local-day windows, each up to 18:45; the statement
  // ends with it.
  EXPECT_EQ(p.lignes[3], "('2018-01-25', '" + minuit25 +
                             "', '15.3', '06:05', '-6.7', '11:00', '0.2', '26.7', '23:05', "
                             "'-6.7', '11:00', '0.2');");
}

TEST(WmoRows, SevenMinuteRecordsCloseAtTheFirstRecordAfterEachBound) {
  // July 2018 (UTC + 2): records at 00:07, 00:14, ... 23:55; none is stamped
  // 08:00, 20:00 or 24:00.
  MoisFixture m;
  for (int d = 1; d <= 3; ++d) m.jours[d] = jourAvecEnregistrements(205, 7);
  auto& jour2 = m.jours[2].enregistrements;  // jour2[i] is stamped 7 * (i + 1)
  jour2[67].hiOutsideTemp = 700;             // 07:56, day 1's window
  jour2[68].hiOutsideTemp = 800;             // 08:03, first of day 2's
  Passe p;
  p.lance(m, "201807");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "01/07/2018;21.1;05:56;14.7;22:07;0.0;15.3;22:07;14.7;22:07;0.0;");
  EXPECT_EQ(p.lignes[1].substr(0, 22), "02/07/2018;26.7;06:03;");
}

// Before the European rule the station clock is taken as UTC (the record
// stamped 10:00 is 10:00 UTC, the 06:55 one falls in the 1st's 06-06 window).
// Each day whose offset the windows need gives the time base's warning once,
// with the year of that day, handed back to the run for standard error.
TEST(WmoRows, YearBeforeTheEuropeanRuleWarnsOncePerDayAndTakesTheClockAsUtc) {
  const auto avertissement = [](int annee) {
    return "Warning: Le decalage UTC-local pour l'annee " + std::to_string(annee) +
           " n'est pas pris en compte: getDecalageUTCloc() = 0 !\n";
  };
  Passe p;
  p.lance(moisHiver(), "199501");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "01/01/1995;21.1;15:10;-1.1;10:00;1.8;21.1;15:10;-1.1;10:00;1.6;");
  // Days 1, then 0 (31/12/1994) for the bounds before the first record, 2,
  // 3 and the 4th, whose 06:00 bound follows the last record.
  EXPECT_EQ(p.erreur.str(), avertissement(1995) + avertissement(1994) + avertissement(1995) +
                                avertissement(1995) + avertissement(1995));
  EXPECT_EQ(p.sortie.str(), texteIntervalleEnregistrement(5));

  // The first year of the rule: only its day 0 is before it.
  Passe regle;
  regle.lance(moisHiver(), "199601");
  EXPECT_EQ(regle.erreur.str(), avertissement(1995));
}

// The 3rd holds no record: the 2nd keeps its own values, the 3rd's row has
// its 18-18 window (the 2nd's evening) and no 00-24 value of another day.
TEST(WmoRows, DayWithoutRecordsLosesNoRowOfTheDaysAroundIt) {
  MoisFixture m = moisDeJours({1, 2, 4}, 5);
  enregistrement(m, 2, hm(12, 0)).hiOutsideTemp = 700;   // 21.1 C
  enregistrement(m, 2, hm(20, 0)).lowOutsideTemp = 300;  // -1.1 C, the 3rd's 18-18
  Passe p;
  p.lance(m, "201801");
  ASSERT_EQ(p.lignes.size(), 4u);
  EXPECT_EQ(p.lignes[0].substr(0, 11), "01/01/2018;");
  EXPECT_EQ(p.lignes[1], "02/01/2018;21.1;11:00;14.7;18:05;0.0;21.1;11:00;-1.1;19:00;0.0;");
  EXPECT_EQ(p.lignes[2], "03/01/2018;15.3;23:05;-1.1;19:00;0.0;-999;-999;-999;-999;-999;");
  EXPECT_EQ(p.lignes[3].substr(0, 11), "04/01/2018;");
}

TEST(WmoRows, OutsideSensorNotHeardGivesMissingValuesAndTimes) {
  MoisFixture m = moisDeJours({1, 2, 3}, 5);
  for (int d = 1; d <= 2; ++d) {
    for (auto& r : m.jours[static_cast<std::size_t>(d)].enregistrements) {
      if (d == 2 && r.packedTime > hm(7, 0)) break;
      r.outsideTemp = r.hiOutsideTemp = r.lowOutsideTemp = -32768;
    }
  }
  Passe p;
  p.lance(m, "201801");
  ASSERT_FALSE(p.lignes.empty());
  EXPECT_EQ(p.lignes[0], "01/01/2018;-999;-999;-999;-999;0.0;-999;-999;-999;-999;0.0;");
}


// Two consecutive months of 5-minute records on one station clock, converted
// three ways: each month on its own with its neighbour's boundary day, each
// month alone, and both months as one stream (the second month's days
// numbered on after the first's, the period running to its last record).
class DeuxMois {
 public:
  DeuxMois(int annee, int mois, const std::string& fuseau = "")
      : annee1_(annee), mois1_(mois), annee2_(mois == 12 ? annee + 1 : annee),
        mois2_(mois == 12 ? 1 : mois + 1), dernier1_(dernierJourDuMois(annee, mois)) {
    if (!fuseau.empty()) fuseau_ = *FuseauHoraire::nomme(fuseau);
  }

  int dernier1() const { return dernier1_; }

  // The record of the fixtures taken at UTC date-time j/m/a h:mn, at its
  // stamp on the station clock (the day it falls on must be in a fixture).
  weatherDataRecord& enregistrementUTC(int a, int m, int j, int h, int mn) {
    const std::int64_t t = instantUTC(a, m, j, h, mn);
    Messages messages;
    const std::int64_t decalage =
        fuseau_.isMachine() ? 3600 * getDecalageUTCloc(t, messages) : fuseau_.decalageA(t);
    const std::int64_t mural = t + decalage;  // the stamp, read as a UTC time
    const std::string date = dateEnChaineDate(FuseauHoraire::utc(), mural);
    const int aa = std::stoi(date.substr(0, 4)), mm = std::stoi(date.substr(4, 2)),
              jj = std::stoi(date.substr(6, 2));
    const auto minute = static_cast<int>((mural - instantUTC(aa, mm, jj, 0, 0)) / 60);
    MoisFixture& f = (aa == annee1_ && mm == mois1_) ? m1 : m2;
    return enregistrement(f, jj, minute);
  }

  void lance() {
    const test::DossierTemporaire temporaire("brumex_omm2_", "/tmp");
    ASSERT_FALSE(temporaire.chemin().empty());
    const std::string dossier = temporaire.chemin().string();
    const ConfigTraitement cfg1 = config(annee1_, mois1_), cfg2 = config(annee2_, mois2_);
    const PeriodeMois p1 = test::moisDe(cfg1), p2 = test::moisDe(cfg2);
    ASSERT_TRUE(ecritMois(dossier + "/" + p1.annee + "-" + p1.mois + ".wlk", m1));
    ASSERT_TRUE(ecritMois(dossier + "/" + p2.annee + "-" + p2.mois + ".wlk", m2));
    FichierWlk f1, f2;
    ASSERT_TRUE(ouvreFichierWlk(dossier, p1.annee, p1.mois, f1));
    ASSERT_TRUE(ouvreFichierWlk(dossier, p2.annee, p2.mois, f2));
    voisins1 = convertit(cfg1, p1, f1, {"", f2.chemin}, 0);
    voisins2 = convertit(cfg2, p2, f2, {f1.chemin, ""}, 1);
    seuls1 = convertit(cfg1, p1, f1, {}, 2);
    seuls2 = convertit(cfg2, p2, f2, {}, 3);
    continu = enUnFlux(cfg1, p1, f1, f2);
    fermeFichierWlk(f1);
    fermeFichierWlk(f2);
  }

  MoisFixture m1, m2;
  TypeExport type = TypeExport::resume3;
  std::vector<std::string> voisins1, voisins2, seuls1, seuls2, continu;
  // The wdata rows of each conversion, in the same order, for a run that
  // writes them.
  std::array<std::vector<std::string>, 4> wdata;
  // The recording interval each conversion announced (empty: none).
  std::array<std::string, 4> intervalles;

 private:
  ConfigTraitement config(int a, int m) {
    ConfigTraitement cfg;
    cfg.type_export = type;
    cfg.fuseau = fuseau_;
    char texte[8];
    std::snprintf(texte, sizeof texte, "%04d%02d", a, m);
    cfg.date_debut = texte;
    return cfg;
  }

  std::vector<std::string> convertit(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& propre,
                                     const VoisinsOMM& voisins, std::size_t n) {
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    const ReglagesLignes lignes = reglagesLignes(cfg);
    test::SortieCapturee capture(cfg, cat);
    JournalTraitement journal;
    Messages messages;
    convertitJours(reglagesConversion(cfg), cat, periode, propre, capture, journal, messages, voisins);
    capture.termine();
    wdata[n] = capture.lignes(SorteDonnees::wdata);
    for (const Message& m : messages.liste())
      if (m.texte.find("Intervalle d'enregistrement") != std::string::npos) intervalles[n] += m.texte;
    return test::sansFinDeLigne(capture.lignes(SorteDonnees::resume3));
  }

  // The first month's clock and period, stretched to the second month's
  // last record; the second month's rows come without their dates.
  std::vector<std::string> enUnFlux(const ConfigTraitement& cfg, PeriodeMois periode, FichierWlk& f1,
                                    FichierWlk& f2) {
    int fin = 0;
    for (int j = 1; j <= 31; ++j) fin = m2.jours[static_cast<std::size_t>(j)].present ? j : fin;
    char texte[32];
    std::snprintf(texte, sizeof texte, "%04d%02d%02d2400", annee2_, mois2_, fin);
    periode.date_fin = texte;
    Messages messages;
    periode.temps_fin = chaineDateEnDate(cfg.fuseau, periode.date_fin, messages);
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    const ReglagesLignes lignes = reglagesLignes(cfg);
    test::SortieCapturee capture(cfg, cat);
    JournalTraitement journal;
    EtatMesures etat;
    initialiseMesures(etat, cat, lignes, periode);
    for (FichierWlk* f : {&f1, &f2}) {
      for (int j = 1; j <= 31; ++j) {
        const int n = nbEnregistrementsDuJour(*f, j) - 2;
        const int jour = f == &f1 ? j : dernier1_ + j;
        weatherDataRecord r;
        for (int i = 0; i < n && litWeatherDataRecord(*f, j, i, r); ++i) {
          traiteEnregistrement(etat, capture, cat, lignes, jour, i, r, journal);
        }
      }
    }
    termineMesures(etat, capture, cat, lignes);
    capture.termine();
    return test::sansFinDeLigne(capture.lignes(SorteDonnees::resume3));
  }

  int annee1_, mois1_, annee2_, mois2_, dernier1_;
  FuseauHoraire fuseau_;
};

// The rows without their dates (the one-stream rows of the second month
// carry days past the first month's end).
std::vector<std::string> sansDates(std::vector<std::string> lignes) {
  for (std::string& l : lignes) l = l.substr(l.find(';'));
  return lignes;
}

// Each month's own days with the neighbour's boundary day, as in one stream:
// a hot, wet record just before the 06:00 UTC bound of the second month's
// first day and a cold one just after the 18:00 UTC bound of the first
// month's last day, wherever the station clock puts them.
TEST(WmoMonthEnd, NeighbourBoundaryDayGivesTheRowsOfOneStream) {
  struct Cas {
    int annee, mois;
    const char* fuseau;  // empty: the machine's zone (Europe/Paris, whole-day rule)
  };
  const Cas cas[] = {
      {2018, 1, ""},                  // UTC + 1
      {2012, 2, ""},                  // a leap February into March
      {2018, 12, ""},                 // into the next year
      {2024, 3, ""},                  // summer time from the last day, 31 March
      {2021, 10, "Europe/Paris"},     // winter time from the last day, 31 October
      {2018, 1, "Pacific/Auckland"},  // UTC + 13: 18:00 UTC is the next local day
      {2018, 1, "America/New_York"},  // UTC - 5: the 06:00 UTC bound on the next local day
      {2018, 1, "Pacific/Honolulu"},  // UTC - 10: both bounds on the last local day
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.annee) + "-" + std::to_string(c.mois) + " " + c.fuseau);
    DeuxMois d(c.annee, c.mois, c.fuseau);
    const int dernier = d.dernier1();
    for (int j : {dernier - 1, dernier}) d.m1.jours[static_cast<std::size_t>(j)] = jourComplet(5);
    for (int j : {1, 2}) d.m2.jours[static_cast<std::size_t>(j)] = jourComplet(5);
    const int a2 = c.mois == 12 ? c.annee + 1 : c.annee, m2 = c.mois == 12 ? 1 : c.mois + 1;
    weatherDataRecord& chaud = d.enregistrementUTC(a2, m2, 1, 5, 50);
    chaud.hiOutsideTemp = tempC(40);
    chaud.rain = 0x2005;
    d.enregistrementUTC(c.annee, c.mois, dernier, 18, 10).lowOutsideTemp = tempC(-30);
    d.lance();
    ASSERT_FALSE(d.voisins1.empty());
    ASSERT_FALSE(d.voisins2.empty());
    ASSERT_EQ(d.voisins1.size() + d.voisins2.size(), d.continu.size());
    const std::vector<std::string> continu1(d.continu.begin(),
                                            d.continu.begin() + static_cast<long>(d.voisins1.size()));
    const std::vector<std::string> continu2(d.continu.begin() + static_cast<long>(d.voisins1.size()),
                                            d.continu.end());
    EXPECT_EQ(d.voisins1, continu1);
    EXPECT_EQ(sansDates(d.voisins2), sansDates(continu2));
    char date1[32], date2[32];
    std::snprintf(date1, sizeof date1, "%02d/%02d/%04d;", dernier, c.mois, c.annee);
    std::snprintf(date2, sizeof date2, "01/%02d/%04d;", m2, a2);
    EXPECT_EQ(d.voisins1.back().substr(0, 11), date1);
    EXPECT_EQ(d.voisins2.front().substr(0, 11), date2);
    // Both extremes reach the rows across the month end: the months alone
    // miss one of them at least.
    EXPECT_NE(d.voisins1.back().find(";40.0;05:50;"), std::string::npos) << d.voisins1.back();
    EXPECT_NE(d.voisins2.front().find(";-30.0;18:10;"), std::string::npos) << d.voisins2.front();
    EXPECT_NE(d.seuls1.back() + d.seuls2.front(), d.voisins1.back() + d.voisins2.front());
  }
}

TEST(WmoMonthEnd, WinterMonthEndValuesComeFromBothFiles) {
  DeuxMois d(2018, 1);
  for (int j : {30, 31}) d.m1.jours[static_cast<std::size_t>(j)] = jourComplet(5);
  for (int j : {1, 2}) d.m2.jours[static_cast<std::size_t>(j)] = jourComplet(5);
  enregistrement(d.m2, 1, hm(6, 50)).hiOutsideTemp = tempC(40);  // 05:50 UTC
  enregistrement(d.m2, 1, hm(6, 50)).rain = 0x2005;              // 1.0 mm
  enregistrement(d.m1, 31, hm(19, 10)).lowOutsideTemp = tempC(-30);  // 18:10 UTC
  d.lance();
  ASSERT_EQ(d.voisins1.size(), 3u);  // the 29th (the 30th before 07:00), the 30th, the 31st
  ASSERT_EQ(d.voisins2.size(), 2u);
  // The 31st's 06-06 window runs to 06:55 on 1 February; its local day holds
  // the cold record.
  EXPECT_EQ(d.voisins1[2], "31/01/2018;40.0;05:50;14.7;18:05;1.0;15.3;23:05;-30.0;18:10;0.0;");
  // 1 February: 18-18 after 19:00 on the 31st, local day from 1 February's
  // 00:05 record (23:05 UTC).
  EXPECT_EQ(d.voisins2[0], "01/02/2018;15.3;06:05;-30.0;18:10;0.0;40.0;05:50;14.7;23:05;1.0;");
  // Alone, each month ends or starts where its own records do.
  EXPECT_EQ(d.seuls1[2], "31/01/2018;15.3;06:05;14.7;18:05;0.0;15.3;23:05;-30.0;18:10;0.0;");
  EXPECT_EQ(d.seuls2[0], "01/02/2018;15.3;06:05;14.7;23:05;0.0;40.0;05:50;14.7;23:05;1.0;");
  // The other rows are those of the months alone.
  EXPECT_EQ(d.voisins1[0], d.seuls1[0]);
  EXPECT_EQ(d.voisins1[1], d.seuls1[1]);
  EXPECT_EQ(d.voisins2[1], d.seuls2[1]);
}

TEST(WmoMonthEnd, NeighbourDaysGiveNoRowOfTheirOwn) {
  for (TypeExport type : {TypeExport::all, TypeExport::resume123}) {
    SCOPED_TRACE(static_cast<int>(type));
    DeuxMois d(2018, 1);
    d.type = type;
    for (int j : {30, 31}) d.m1.jours[static_cast<std::size_t>(j)] = jourComplet(5);
    for (int j : {1, 2}) d.m2.jours[static_cast<std::size_t>(j)] = jourComplet(5);
    d.m2.jours[1].enregistrements[0].packedTime = 3;  // the month's interval: 3 minutes
    enregistrement(d.m2, 1, hm(6, 50)).hiOutsideTemp = tempC(40);
    d.lance();
    EXPECT_EQ(d.voisins1.size(), d.seuls1.size());
    EXPECT_EQ(d.voisins2.size(), d.seuls2.size());
    EXPECT_NE(d.voisins1.back(), d.seuls1.back());
    EXPECT_EQ(d.wdata[0], d.wdata[2]);
    EXPECT_EQ(d.wdata[1], d.wdata[3]);
    EXPECT_EQ(d.wdata[0].empty(), type != TypeExport::all);
    EXPECT_EQ(d.intervalles[0], "");
    EXPECT_EQ(d.intervalles[1], texteIntervalleEnregistrement(3));
  }
}

TEST(WmoMonthEnd, NeighbourDataNotReachingTheMonthEndChangeNothing) {
  struct Cas {
    const char* nom;
    std::vector<int> jours1, jours2;  // days with records
  };
  const Cas cas[] = {
      {"second month from the 3rd", {30, 31}, {3, 4}},
      {"first month to the 29th", {28, 29}, {1, 2}},
      {"second month without records", {30, 31}, {}},
      {"first month without records", {}, {1, 2}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DeuxMois d(2018, 1);
    for (int j : c.jours1) d.m1.jours[static_cast<std::size_t>(j)] = jourComplet(5);
    for (int j : c.jours2) d.m2.jours[static_cast<std::size_t>(j)] = jourComplet(5);
    d.lance();
    EXPECT_EQ(d.voisins1, d.seuls1);
    EXPECT_EQ(d.voisins2, d.seuls2);
  }
}

TEST(WmoMonthEnd, NextMonthStoppingBeforeTheBoundEndsTheMonthAsOneStreamWould) {
  DeuxMois d(2018, 1);
  for (int j : {30, 31}) d.m1.jours[static_cast<std::size_t>(j)] = jourComplet(5);
  d.m2.jours[1] = jourAvecEnregistrements(36, 5);  // to 03:00, before the 07:00 bound
  d.m2.jours[1].enregistrements[11].hiOutsideTemp = tempC(40);  // 01:00
  d.lance();
  ASSERT_EQ(d.voisins1.size() + d.voisins2.size(), d.continu.size());
  ASSERT_EQ(d.voisins1.size(), 3u);
  EXPECT_EQ(d.voisins1.back(), d.continu[2]);
  EXPECT_EQ(d.voisins1.back().substr(0, 22), "31/01/2018;40.0;00:00;");
  ASSERT_EQ(d.voisins2.size(), 1u);
  EXPECT_EQ(sansDates(d.voisins2), sansDates({d.continu[3]}));
}

}  // namespace
}  // namespace brumex
