// WMO daily values: the 06-06 and 18-18 UTC windows and the local day over
// fixture months, in winter, across the spring change, at period bounds, with
// records that miss the boundary stamps, and the resume123 part.
#include "time/wmo_daily.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "station/catalogue.h"
#include "support/month_writer.h"
#include "support/unit_support.h"
#include "time/measured_rows.h"
#include "time/period.h"
#include "time/time_base.h"

namespace brumex {
namespace {

using test::lignesDe;

// A resume3 run of the record loop over a fixture month, as the driver's day
// loop calls it; the resume3 scratch file is read back.
struct Passe {
  ConfigTraitement cfg;
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  std::vector<std::string> lignes;

  Passe() { cfg.type_export = RESUME3; }

  void lance(const MoisFixture& mois, const std::string& d1, const std::string& d2 = "") {
    cfg.date_debut = d1;
    cfg.date_fin = d2;
    ASSERT_TRUE(normalisePeriode(cfg, console));
    const test::DossierTemporaire temporaire("brumex_omm_", "/tmp");
    ASSERT_FALSE(temporaire.chemin().empty());
    const std::string repertoire = temporaire.chemin().string();
    ASSERT_TRUE(ecritMois(repertoire + "/" + cfg.annee + "-" + cfg.mois + ".wlk", mois));
    ContexteExport ctx;
    prepareValeurManquante(ctx, cfg);
    prepareSeparateurs(ctx, cfg);
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, cfg);
    ctx.tmp_resume3 = std::tmpfile();
    JournalTraitement journal;
    FichierWlk fichier;
    ASSERT_TRUE(ouvreFichierWlk(repertoire, cfg.annee, cfg.mois, fichier, console));
    EtatMesures etat;
    initialiseMesures(etat, cfg);
    for (int jour = 1; jour <= 31; ++jour) {
      if (nbEnregistrementsDuJour(fichier, jour) > 2) {
        traiteJourMesures(etat, ctx, cat, cfg, fichier, jour, journal, console);
      }
    }
    termineMesures(etat, ctx, cat, cfg, console);
    fermeFichierWlk(fichier);
    lignes = lignesDe(ctx.tmp_resume3);
    std::fclose(ctx.tmp_resume3);
  }
};

MoisFixture moisDeJours(std::initializer_list<int> jours, int intervalle) {
  MoisFixture m;
  for (int d : jours) m.jours[d] = jourComplet(intervalle);
  return m;
}

// The record of day `jour` stamped `minute` (5-minute records).
weatherDataRecord& enregistrement(MoisFixture& m, int jour, int minute) {
  return m.jours[static_cast<std::size_t>(jour)].enregistrements[static_cast<std::size_t>(minute / 5 - 1)];
}

constexpr int hm(int h, int m) { return h * 60 + m; }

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

TEST(LignesOMM, WinterRowIsWrittenAtSevenLocalWithUtcTimes) {
  Passe p;
  p.lance(moisHiver(), "201801");
  // Day 3 has no 07:00 record of day 4 after it, and the period's last day
  // (31) has no records: two rows.
  ASSERT_EQ(p.lignes.size(), 2u);
  EXPECT_EQ(p.lignes[0], "01/01/2018;22.2;05:55;-1.1;09:00;1.2;21.1;14:10;-1.1;09:00;1.6;");
  EXPECT_EQ(p.lignes[1], "02/01/2018;26.7;06:00;14.7;18:00;0.0;26.7;06:00;14.7;23:00;0.2;");
}

TEST(LignesOMM, Resume123PartHasNeitherPrefixNorDate) {
  Passe p;
  p.cfg.type_export = RESUME123;
  p.lance(moisHiver(), "201801");
  ASSERT_EQ(p.lignes.size(), 2u);
  EXPECT_EQ(p.lignes[0], "22.2;05:55;-1.1;09:00;1.2;21.1;14:10;-1.1;09:00;1.6;");
}

TEST(LignesOMM, ColumnsFollowTheTimeSettingAndTheSensors) {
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

TEST(LignesOMM, SpringChangeDayIsSummerForItsWholeLength) {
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
  // The last day: its open 06-06 window, the closed windows of the 25th.
  EXPECT_EQ(p.lignes[2], "26/03/2018;15.3;06:00;-6.7;18:00;0.0;26.7;06:00;-6.7;18:00;0.0;");
}

TEST(LignesOMM, PeriodStartingOnTheFifteenthWritesNoRowForTheFourteenth) {
  MoisFixture m = moisDeJours({14, 15, 16, 17}, 5);
  enregistrement(m, 14, hm(20, 0)).lowOutsideTemp = 100;  // outside the period
  Passe p;
  p.lance(m, "20180115");
  ASSERT_EQ(p.lignes.size(), 2u);
  // The first 18-18 window starts with the first record of the 15th.
  EXPECT_EQ(p.lignes[0], "15/01/2018;15.3;06:00;14.7;23:05;0.0;15.3;23:05;14.7;23:05;0.0;");
  EXPECT_EQ(p.lignes[1].substr(0, 11), "16/01/2018;");
}

TEST(LignesOMM, PeriodEndingOnTheTwentiethAtNoonEndsWithThatDaysRow) {
  MoisFixture m = moisDeJours({18, 19, 20, 21}, 5);
  Passe p;
  p.cfg.format_export = SQL;
  p.cfg.parametres_resume3 = "/Tx_0606/";
  p.lance(m, "20180118", "201801201200");
  ASSERT_EQ(p.lignes.size(), 3u);
  std::ostringstream o, e;
  Console c{o, e};
  const auto instant = [&](const char* texte) { return std::to_string(chaineDateEnDate(texte, c)); };
  EXPECT_EQ(p.lignes[0], "('2018-01-18', '" + instant("201801180000") + "', '15.3', '06:00'),");
  EXPECT_EQ(p.lignes[1], "('2018-01-19', '" + instant("201801190000") + "', '15.3', '06:00'),");
  EXPECT_EQ(p.lignes[2], "('2018-01-20', '" + instant("201801200000") + "', '15.3', '06:00');");
}

TEST(LignesOMM, SevenMinuteRecordsCloseAtTheFirstRecordAfterEachBound) {
  // July 2018 (UTC + 2): records at 00:07, 00:14, ... 23:55; none is stamped
  // 08:00, 20:00 or 24:00.
  MoisFixture m;
  for (int d = 1; d <= 3; ++d) m.jours[d] = jourAvecEnregistrements(205, 7);
  auto& jour2 = m.jours[2].enregistrements;  // jour2[i] is stamped 7 * (i + 1)
  jour2[67].hiOutsideTemp = 700;             // 07:56, day 1's window
  jour2[68].hiOutsideTemp = 800;             // 08:03, first of day 2's
  Passe p;
  p.lance(m, "201807");
  ASSERT_EQ(p.lignes.size(), 2u);
  EXPECT_EQ(p.lignes[0], "01/07/2018;21.1;05:56;14.7;22:07;0.0;15.3;22:07;14.7;22:07;0.0;");
  EXPECT_EQ(p.lignes[1].substr(0, 22), "02/07/2018;26.7;06:03;");
}

TEST(LignesOMM, DayWithoutRecordsLosesNoRowOfTheDaysAroundIt) {
  Passe p;
  p.lance(moisDeJours({1, 2, 4}, 5), "201801");
  ASSERT_EQ(p.lignes.size(), 3u);
  EXPECT_EQ(p.lignes[0].substr(0, 11), "01/01/2018;");
  EXPECT_EQ(p.lignes[1].substr(0, 11), "02/01/2018;");
  EXPECT_EQ(p.lignes[2].substr(0, 11), "03/01/2018;");
}

TEST(LignesOMM, OutsideSensorNotHeardGivesMissingValuesAndTimes) {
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
