// WMO daily values: the 06-06 and 18-18 UTC windows and the local day over
// fixture months, in winter, across the spring change, at period bounds, with
// records that miss the boundary stamps, and the resume123 part.
#include "rows/wmo_daily.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "station/catalogue.h"
#include "support/month_writer.h"
#include "support/row_capture.h"
#include "support/unit_support.h"
#include "rows/measured_rows.h"
#include "base/period.h"
#include "base/time_base.h"

namespace brumex {
namespace {

using test::lignesDe;

// A resume3 run of the record loop over a fixture month, as the driver's day
// loop calls it, with the resume3 rows as their format writes them.
struct Passe {
  ConfigTraitement cfg;
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  std::vector<std::string> lignes;

  Passe() { cfg.type_export = TypeExport::resume3; }

  void lance(const MoisFixture& mois, const std::string& d1, const std::string& d2 = "") {
    cfg.date_debut = d1;
    cfg.date_fin = d2;
    ASSERT_TRUE(normalisePeriode(cfg, console));
    const test::DossierTemporaire temporaire("brumex_omm_", "/tmp");
    ASSERT_FALSE(temporaire.chemin().empty());
    const std::string repertoire = temporaire.chemin().string();
    ASSERT_TRUE(ecritMois(repertoire + "/" + cfg.annee + "-" + cfg.mois + ".wlk", mois));
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, cfg);
    test::SortieCapturee capture(cfg, cat);
    JournalTraitement journal;
    FichierWlk fichier;
    {
      const Statut ouvert = ouvreFichierWlk(repertoire, cfg.annee, cfg.mois, fichier);
      ASSERT_TRUE(ouvert) << ouvert.message();
    }
    EtatMesures etat;
    initialiseMesures(etat, cfg);
    for (int jour = 1; jour <= 31; ++jour) {
      if (nbEnregistrementsDuJour(fichier, jour) > 2) {
        traiteJourMesures(etat, capture, cat, cfg, fichier, jour, journal, console);
      }
    }
    termineMesures(etat, capture, cat, cfg, console);
    fermeFichierWlk(fichier);
    capture.termine();
    lignes = test::sansFinDeLigne(capture.lignes(SorteDonnees::resume3));
  }
};

MoisFixture moisDeJours(std::initializer_list<int> jours, int intervalle) {
  MoisFixture m;
  for (int d : jours) m.jours[d] = jourComplet(intervalle);
  return m;
}

using test::hm;

// January 2018 (UTC + 1): extremes and rain placed on both sides of the
// 07:00 local boundaries.
MoisFixture moisHiver() {
  MoisFixture m = moisDeJours({1, 2, 3}, 5);
  enregistrement(m, 1, hm(6, 55)).rain = 0x2003;        // before the first window
  enregistrement(m, 1, hm(10, 0)).lowOutsideTemp = 300;  // 30 F
  enregistrement(m, 1, hm(12, 0)).rain = 0x2005;
  enregistrement(m, 1, hm(15, 10)).hiOutsideTemp = 700;  // 70 F
  enregistrement(m, 2, hm(3, 0)).rain = 0x2001;
  enregistrement(m, 2, hm(6, 55)).hiOutsideTemp = 720;   // last of day 1's window
  enregistrement(m, 2, hm(7, 0)).hiOutsideTemp = 800;    // first of day 2's
  return m;
}

TEST(WmoRows, WinterRowIsWrittenAtSevenLocalWithUtcTimes) {
  Passe p;
  p.lance(moisHiver(), "201801");
  // The data stop with day 3's 24:00 record: its row is written there, from
  // its own windows (the 00-24 day opened by day 2's 24:00 record, 23:00 UTC).
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "01/01/2018;22.2;05:55;-1.1;09:00;1.2;21.1;14:10;-1.1;09:00;1.6;");
  EXPECT_EQ(p.lignes[1], "02/01/2018;26.7;06:00;14.7;18:00;0.0;26.7;06:00;14.7;23:00;0.2;");
  EXPECT_EQ(p.lignes[2], "03/01/2018;15.3;06:00;14.7;18:00;0.0;15.3;23:00;14.7;23:00;0.0;");
}

TEST(WmoRows, Resume123PartHasNeitherPrefixNorDate) {
  Passe p;
  p.cfg.type_export = TypeExport::resume123;
  p.lance(moisHiver(), "201801");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "22.2;05:55;-1.1;09:00;1.2;21.1;14:10;-1.1;09:00;1.6;");
}

TEST(WmoRows, ColumnsFollowTheTimeSettingAndTheSensors) {
  struct Cas {
    bool heures;
    bool pluie;
    const char* attendu;
  };
  const Cas cas[] = {
      {false, true, "01/01/2018;22.2;-1.1;1.2;21.1;-1.1;1.6;"},
      {true, false, "01/01/2018;22.2;05:55;-1.1;09:00;21.1;14:10;-1.1;09:00;"},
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
  enregistrement(m, 25, hm(8, 0)).hiOutsideTemp = 800;
  enregistrement(m, 25, hm(19, 55)).lowOutsideTemp = 300;  // day 25's 18-18
  enregistrement(m, 25, hm(20, 0)).lowOutsideTemp = 200;   // day 26's 18-18
  Passe p;
  p.lance(m, "20180324", "20180326");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0], "24/03/2018;21.1;05:30;14.7;23:05;0.0;22.2;05:55;14.7;23:05;0.0;");
  EXPECT_EQ(p.lignes[1], "25/03/2018;26.7;06:00;-1.1;17:55;0.0;26.7;06:00;-6.7;18:00;0.0;");
  // The last day closes on its own 24:00 record: its 18-18 window opened by
  // the 25th's 20:00 record, its local day by the 25th's 24:00 (22:00 UTC).
  EXPECT_EQ(p.lignes[2], "26/03/2018;15.3;06:00;-6.7;18:00;0.0;15.3;22:00;14.7;22:00;0.0;");
}

TEST(WmoRows, PeriodStartingOnTheFifteenthWritesNoRowForTheFourteenth) {
  MoisFixture m = moisDeJours({14, 15, 16, 17}, 5);
  enregistrement(m, 14, hm(20, 0)).lowOutsideTemp = 100;  // outside the period
  Passe p;
  p.lance(m, "20180115");
  ASSERT_EQ(p.lignes.size(), 3u);  // the 15th to the 17th, where the data stop
  // The first 18-18 window starts with the first record of the 15th.
  EXPECT_EQ(p.lignes[0], "15/01/2018;15.3;06:00;14.7;23:05;0.0;15.3;23:05;14.7;23:05;0.0;");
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
  std::ostringstream o, e;
  Console c{o, e};
  const std::string minuit25 = std::to_string(chaineDateEnDate("201801250000", c));
  EXPECT_EQ(p.lignes[2].substr(0, 14), "('2018-01-24',");
  EXPECT_EQ(p.lignes[2].back(), ',');
  // Its 06-06, 18-18 and local-day windows, each up to 18:45; the statement
  // ends with it.
  EXPECT_EQ(p.lignes[3], "('2018-01-25', '" + minuit25 +
                             "', '15.3', '06:00', '-6.7', '11:00', '0.2', '26.7', '23:05', "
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

TEST(WmoRows, DayWithoutRecordsLosesNoRowOfTheDaysAroundIt) {
  Passe p;
  p.lance(moisDeJours({1, 2, 4}, 5), "201801");
  ASSERT_EQ(p.lignes.size(), 4u);
  EXPECT_EQ(p.lignes[0].substr(0, 11), "01/01/2018;");
  EXPECT_EQ(p.lignes[1].substr(0, 11), "02/01/2018;");
  EXPECT_EQ(p.lignes[2].substr(0, 11), "03/01/2018;");
  EXPECT_EQ(p.lignes[3].substr(0, 11), "04/01/2018;");
}

TEST(WmoRows, OutsideSensorNotHeardGivesMissingValuesAndTimes) {
  MoisFixture m = moisDeJours({1, 2, 3}, 5);
  for (int d = 1; d <= 2; ++d) {
    for (auto& r : m.jours[static_cast<std::size_t>(d)].enregistrements) {
      if (d == 2 && r.packedTime >= hm(7, 0)) break;
      r.outsideTemp = r.hiOutsideTemp = r.lowOutsideTemp = -32768;
    }
  }
  Passe p;
  p.lance(m, "201801");
  ASSERT_FALSE(p.lignes.empty());
  EXPECT_EQ(p.lignes[0], "01/01/2018;-999;-999;-999;-999;0.0;-999;-999;-999;-999;0.0;");
}

}  // namespace
}  // namespace brumex
