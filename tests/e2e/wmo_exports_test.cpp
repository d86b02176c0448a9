// End-to-end runs of the WMO daily values (resume3): whole files of a winter
// month and of a month across the spring change, periods starting on the
// 15th and ending on the 20th at noon, and the windows of stations that store
// no record at the boundary instants (7-minute records, gaps).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

using test::hm;

// Where a test writes what it got when BRUMEX_MONTRE is set (to read by hand).
void montre(const std::string& texte) {
  if (std::getenv("BRUMEX_MONTRE") != nullptr) std::printf("%s", texte.c_str());
}

const std::string kEntete =
    "Date;TabriMax_0606;UTC;TabriMin_1818;UTC;Pluie_0606;TabriMax_0024;UTC;TabriMin_0024;UTC;Pluie_0024;\n"
    "jj/mm/aaaa;deg.C;hh:mm;deg.C;hh:mm;mm;deg.C;hh:mm;deg.C;hh:mm;mm;\n";

// A day whose records all read the same: maximum `jour` + decalage deg.C,
// minimum two degrees lower; no rain (0.2 mm collector). The day-to-day
// rise puts every extreme at the first record of its window, so the times
// show where each window starts.
JourFixture jourUniforme(int maximum, int intervalle) {
  JourFixture j = jourAvecEnregistrements(1440 / intervalle, intervalle);
  for (auto& r : j.enregistrements) {
    r.hiOutsideTemp = tempC(maximum);
    r.outsideTemp = tempC(maximum - 1);
    r.lowOutsideTemp = tempC(maximum - 2);
    r.rain = 0x2000;
  }
  return j;
}

void retireEnregistrements(MoisFixture& m, int jour, int de, int a) {
  auto& liste = m.jours[static_cast<std::size_t>(jour)].enregistrements;
  std::erase_if(liste, [&](const weatherDataRecord& r) { return r.packedTime >= de && r.packedTime <= a; });
}

// January 2018 (UTC + 1), every day, maximum D deg.C on day D; extremes and
// rain placed on both sides of the 07:00 (06:00 UTC) and 24:00 boundaries.
// A record stands for the minutes before its stamp: the one stamped at a
// bound is the last of the window that ends there.
MoisFixture moisJanvier() {
  MoisFixture m;
  for (int d = 1; d <= 31; ++d) m.jours[static_cast<std::size_t>(d)] = jourUniforme(d, 5);
  enregistrementHorodate(m, 10, hm(7, 5)).hiOutsideTemp = tempC(30);   // first of the 10th's 06-06 window
  enregistrementHorodate(m, 12, hm(7, 0)).hiOutsideTemp = tempC(31);   // last of the 11th's
  enregistrementHorodate(m, 20, hm(24, 0)).lowOutsideTemp = tempC(-15);  // last of the 20th's local day
  enregistrementHorodate(m, 5, hm(6, 55)).rain = 0x2001;
  enregistrementHorodate(m, 5, hm(7, 0)).rain = 0x2002;
  enregistrementHorodate(m, 5, hm(24, 0)).rain = 0x2004;
  return m;
}

// One expected resume3 row.
struct Ligne {
  int jour;
  std::string tx_0606, heure_tx_0606, tn_1818, heure_tn_1818, rr_0606, tx_0024, heure_tx_0024, tn_0024,
      heure_tn_0024, rr_0024;
};

std::string texte(const std::vector<Ligne>& lignes_attendues, const std::string& mois_annee) {
  std::string t = kEntete;
  for (const Ligne& l : lignes_attendues) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d", l.jour % 100);
    t += std::string(date) + "/" + mois_annee + ";" + l.tx_0606 + ";" + l.heure_tx_0606 + ";" + l.tn_1818 + ";" +
         l.heure_tn_1818 + ";" + l.rr_0606 + ";" + l.tx_0024 + ";" + l.heure_tx_0024 + ";" + l.tn_0024 + ";" +
         l.heure_tn_0024 + ";" + l.rr_0024 + ";\n";
  }
  return t;
}

std::string degres(int c) {
  char t[16];
  std::snprintf(t, sizeof t, "%d.0", c);
  return t;
}

// The rows of the whole of January, as the windows give them for the
// uniform days (maximum D on day D, minimum D - 2):
//  - Tx_0606 of D: 07:05 on D to 07:00 on D + 1, so D + 1 at 00:05 on D + 1
//    (23:05 UTC);
//  - Tn_1818 of D: 19:05 on D - 1 to 19:00 on D, so D - 3 at 19:05 (18:05 UTC);
//  - the local day D: 00:05 to its 24:00 record, maximum D and minimum D - 2
//    from 00:05 (23:05 UTC).
// Day 1 starts its windows at its first record, 00:05. The 31st is the last
// day of the period (to its 24:00 record): its 06-06 values run from 07:05 to
// 24:00 and its local day closes at its own 24:00 record, as any other day's.
std::map<int, Ligne> lignesJanvier() {
  std::map<int, Ligne> l;
  for (int d = 1; d <= 31; ++d)
    l[d] = Ligne{d, degres(d + 1), "23:05", degres(d - 3), "18:05", "0.0",
                 degres(d), "23:05", degres(d - 2), "23:05", "0.0"};
  l[1].tn_1818 = degres(-1);
  l[1].heure_tn_1818 = "23:05";
  l[31].tx_0606 = degres(31);
  l[31].heure_tx_0606 = "06:05";
  // The placed events.
  l[10].tx_0606 = l[10].tx_0024 = degres(30);
  l[10].heure_tx_0606 = l[10].heure_tx_0024 = "06:05";
  l[11].tx_0606 = degres(31);
  l[11].heure_tx_0606 = "06:00";
  l[12].tx_0024 = degres(31);
  l[12].heure_tx_0024 = "06:00";
  l[20].tn_0024 = l[21].tn_1818 = degres(-15);
  l[20].heure_tn_0024 = l[21].heure_tn_1818 = "23:00";
  l[4].rr_0606 = "0.6";  // 06:55 and 07:00 on the 5th
  l[5].rr_0606 = "0.8";  // 24:00 on the 5th
  l[5].rr_0024 = "1.4";  // all three
  return l;
}

std::vector<Ligne> jours(const std::map<int, Ligne>& l, int de, int a) {
  std::vector<Ligne> v;
  for (int d = de; d <= a; ++d) v.push_back(l.at(d));
  return v;
}

class Resume3 : public ::testing::Test {
 protected:
  std::string exporte(const MoisFixture& mois, const std::string& annee_mois, std::vector<std::string> arguments) {
    EXPECT_TRUE(ecritMois(dossier.chemin(annee_mois + ".wlk").string(), mois));
    arguments.insert(arguments.begin(), {"-export", "resume3"});
    arguments.insert(arguments.end(), {"-confirm", "non"});
    resultat = dossier.lance(arguments);
    EXPECT_EQ(resultat.statut, 0) << resultat.erreur;
    return dossier.litFichier(annee_mois + "_resume3.csv");
  }
  DossierTravail dossier;
  Resultat resultat;
};

TEST_F(Resume3, WinterMonthClosesItsWindowsAtSevenAndMidnightLocal) {
  const std::string fichier = exporte(moisJanvier(), "2018-01", {"-d1", "201801"});
  EXPECT_EQ(fichier, texte(jours(lignesJanvier(), 1, 31), "01/2018"));
}

TEST_F(Resume3, PeriodStartingOnTheFifteenthOpensItsWindowsThere) {
  const std::string fichier = exporte(moisJanvier(), "2018-01", {"-d1", "20180115"});
  auto l = lignesJanvier();
  // Nothing of the 14th: no row for it, and the 15th's windows start at 00:05.
  l[15].tn_1818 = l[15].tn_0024 = degres(13);
  l[15].heure_tn_1818 = l[15].heure_tn_0024 = "23:05";
  EXPECT_EQ(fichier, texte(jours(l, 15, 31), "01/2018"));
  EXPECT_EQ(resultat.sortie.find("Intervalle d'enregistrement"), std::string::npos);  // day 1 is not read
}

TEST_F(Resume3, PeriodEndingOnTheTwentiethAtNoonEndsWithThatDaysRow) {
  const std::string fichier = exporte(moisJanvier(), "2018-01", {"-d1", "201801", "-d2", "201801201200"});
  auto l = lignesJanvier();
  // The 20th: each of its windows up to noon (06-06 from 07:05, 18-18 from
  // 19:05 on the 19th, its local day from its 00:05 record); none of the
  // 19th's values, nor its own 24:00 record's.
  l[20].tx_0606 = degres(20);
  l[20].heure_tx_0606 = "06:05";
  l[20].tn_0024 = degres(18);
  l[20].heure_tn_0024 = "23:05";
  ASSERT_NE(l[20].tx_0024, l[19].tx_0024);
  ASSERT_NE(l[20].tn_1818, l[19].tn_1818);
  EXPECT_EQ(fichier, texte(jours(l, 1, 20), "01/2018"));
}

// March 2018: summer time from Sunday the 25th, the whole day (the clock
// skips 02:05 to 03:00 that night). Days 22 to 31 hold records; maximum
// D - 20 deg.C on day D.
TEST_F(Resume3, SpringChangeDayIsSummerFromItsFirstRecord) {
  MoisFixture m;
  for (int d = 22; d <= 31; ++d) m.jours[static_cast<std::size_t>(d)] = jourUniforme(d - 20, 5);
  retireEnregistrements(m, 25, hm(2, 5), hm(3, 0));
  enregistrementHorodate(m, 25, hm(7, 0)).hiOutsideTemp = tempC(22);   // 05:00 UTC: still the 24th's window
  enregistrementHorodate(m, 25, hm(8, 5)).hiOutsideTemp = tempC(21);   // 06:05 UTC: first of the 25th's
  enregistrementHorodate(m, 24, hm(18, 55)).lowOutsideTemp = tempC(-7);  // 17:55 UTC: the 24th's 18-18
  enregistrementHorodate(m, 25, hm(19, 30)).lowOutsideTemp = tempC(-9);  // 17:30 UTC: the 25th's 18-18
  enregistrementHorodate(m, 25, hm(20, 5)).lowOutsideTemp = tempC(-6);   // 18:05 UTC: first of the 26th's
  const std::string fichier = exporte(m, "2018-03", {"-d1", "201803"});

  // Offset o of the day (1 up to the 24th, 2 from the 25th).
  auto o = [](int d) { return d >= 25 ? 2 : 1; };
  auto heure = [](int h, int mn) {
    char t[8];
    std::snprintf(t, sizeof t, "%02d:%02d", (h + 24) % 24, mn);
    return std::string(t);
  };
  std::map<int, Ligne> l;
  for (int d = 22; d <= 31; ++d)
    l[d] = Ligne{d, degres(d + 1 - 20), heure(24 - o(d + 1), 5), degres(d - 23), "18:05", "0.0",
                 degres(d - 20), heure(24 - o(d), 5), degres(d - 22), heure(24 - o(d), 5), "0.0"};
  l[22].tn_1818 = degres(0);  // the first record, 00:05 on the 22nd
  l[22].heure_tn_1818 = "23:05";
  l[31].tx_0606 = degres(11);
  l[31].heure_tx_0606 = "06:05";
  // The 21st is in the period: the 06:00 UTC record of the 22nd writes its
  // row, whose 06-06 window holds the records of the 22nd before it; its
  // other windows never opened.
  l[21] = Ligne{21, degres(2), "23:05", "-999", "-999", "0.0", "-999", "-999", "-999", "-999", "-999"};
  l[24].tx_0606 = l[25].tx_0024 = degres(22);
  l[24].heure_tx_0606 = l[25].heure_tx_0024 = "05:00";
  l[25].tx_0606 = degres(21);
  l[25].heure_tx_0606 = "06:05";
  l[24].tn_1818 = l[24].tn_0024 = degres(-7);
  l[24].heure_tn_1818 = l[24].heure_tn_0024 = "17:55";
  l[25].tn_1818 = l[25].tn_0024 = degres(-9);
  l[25].heure_tn_1818 = l[25].heure_tn_0024 = "17:30";
  l[26].tn_1818 = degres(-6);
  l[26].heure_tn_1818 = "18:05";
  montre(fichier);
  EXPECT_EQ(fichier, texte(jours(l, 21, 31), "03/2018"));
}

// Stations without a record at the boundary instants: a boundary closes at
// the first record after it.

// June 2018 (UTC + 2), 7-minute records from 00:07 to 23:55: none at 08:00
// (06:00 UTC), 20:00 (18:00 UTC) or 24:00. The first record after each
// instant (08:03, 20:04, 00:07) closes the window and opens the next one.
TEST_F(Resume3, SevenMinuteRecordsGiveEveryRow) {
  MoisFixture m;
  for (int d = 1; d <= 3; ++d) m.jours[static_cast<std::size_t>(d)] = jourUniforme(d, 7);
  enregistrementHorodate(m, 2, hm(7, 56)).hiOutsideTemp = tempC(25);   // last of the 1st's 06-06 window
  enregistrementHorodate(m, 2, hm(8, 3)).hiOutsideTemp = tempC(26);    // first of the 2nd's
  enregistrementHorodate(m, 2, hm(19, 57)).lowOutsideTemp = tempC(-5);  // last of the 2nd's 18-18 window
  enregistrementHorodate(m, 2, hm(20, 4)).lowOutsideTemp = tempC(-6);   // first of the 3rd's
  const std::string fichier = exporte(m, "2018-06", {"-d1", "20180601", "-d2", "20180603"});
  EXPECT_EQ(fichier, kEntete +
                         "01/06/2018;25.0;05:56;-1.0;22:07;0.0;1.0;22:07;-1.0;22:07;0.0;\n"
                         "02/06/2018;26.0;06:03;-5.0;17:57;0.0;26.0;06:03;-6.0;18:04;0.0;\n"
                         // No 24:00 record: the 3rd's local day from 00:07 to the end.
                         "03/06/2018;3.0;06:03;-6.0;18:04;0.0;3.0;22:07;1.0;22:07;0.0;\n");
}

// No record from 06:35 to 07:30 on the 3rd: the 07:35 record closes the
// 2nd's 06-06 window, which keeps its row, and opens the 3rd's.
TEST_F(Resume3, GapAtSixUtcKeepsTheRowOfTheDayBefore) {
  MoisFixture m = moisJanvier();
  retireEnregistrements(m, 3, hm(6, 35), hm(7, 30));
  enregistrementHorodate(m, 3, hm(7, 35)).hiOutsideTemp = tempC(25);
  const std::string fichier = exporte(m, "2018-01", {"-d1", "201801"});
  auto l = lignesJanvier();
  l[3].tx_0606 = l[3].tx_0024 = degres(25);
  l[3].heure_tx_0606 = l[3].heure_tx_0024 = "06:35";
  EXPECT_EQ(fichier, texte(jours(l, 1, 31), "01/2018"));
}

// No record from 12:05 on the 2nd to 12:00 on the 4th: the 12:05 record of
// the 4th passes two 06:00 UTC instants but closes once, in one row dated the
// day before the last of them (the 3rd), with the 06-06 window opened after
// 07:00 on the 2nd and the 18-18 and local-day windows that the gap also
// closed; the 2nd has no row of its own. The 4th's windows start at 12:05.
TEST_F(Resume3, GapOfMoreThanADayClosesOnce) {
  MoisFixture m = moisJanvier();
  retireEnregistrements(m, 2, hm(12, 5), hm(24, 0));
  m.jours[3] = JourFixture{};
  retireEnregistrements(m, 4, hm(0, 5), hm(12, 0));
  const std::string fichier = exporte(m, "2018-01", {"-d1", "201801"});
  auto l = lignesJanvier();
  l[3] = Ligne{3, degres(2), "06:05", degres(-1), "18:05", "0.0", degres(2), "23:05", degres(0), "23:05", "0.0"};
  l[4] = Ligne{4, degres(5), "23:05", degres(2), "11:05", "0.6", degres(4), "11:05", degres(2), "11:05", "0.0"};
  std::vector<Ligne> attendu = {l[1]};
  for (const Ligne& ligne : jours(l, 3, 31)) attendu.push_back(ligne);
  EXPECT_EQ(fichier, texte(attendu, "01/2018"));
  EXPECT_NE(resultat.sortie.find("Aucun enregistrement trouve le 3\n"), std::string::npos);
}

// Before the European rule the run warns, on standard error, once for each
// day whose offset the windows need, with that day's year; over several
// months each month's warnings come in month order, whatever the pool runs
// at once, as the one-month runs give them.
TEST_F(Resume3, MonthsBeforeTheEuropeanRuleWarnOnStandardErrorInMonthOrder) {
  const auto avertissement = [](int annee) {
    return "Warning: Le decalage UTC-local pour l'annee " + std::to_string(annee) +
           " n'est pas pris en compte: getDecalageUTCloc() = 0 !\n";
  };
  // February's records start on the 2nd, so that neither month's edge
  // reads the other's file.
  MoisFixture janvier, fevrier;
  for (int d = 1; d <= 2; ++d) janvier.jours[static_cast<std::size_t>(d)] = jourUniforme(d, 5);
  for (int d = 2; d <= 3; ++d) fevrier.jours[static_cast<std::size_t>(d)] = jourUniforme(d, 5);
  ASSERT_TRUE(ecritMois(dossier.chemin("1995-01.wlk").string(), janvier));
  ASSERT_TRUE(ecritMois(dossier.chemin("1995-02.wlk").string(), fevrier));
  // Days 1, 0 (the previous month's last day, for the bounds before the
  // first record), 2 and 3 (the 06:00 bound after the last record); in
  // February days 1 to 4.
  const std::string de_janvier =
      avertissement(1995) + avertissement(1994) + avertissement(1995) + avertissement(1995);
  std::string de_fevrier;
  for (int i = 0; i < 4; ++i) de_fevrier += avertissement(1995);

  const Resultat seul = dossier.lance({"-export", "resume3", "-d1", "199501", "-confirm", "non"});
  ASSERT_EQ(seul.statut, 0) << seul.erreur;
  EXPECT_EQ(seul.erreur, de_janvier);
  for (const char* fils : {"1", "2"}) {
    const Resultat r = dossier.lance(
        {"-export", "resume3", "-d1", "199501", "-d2", "199502", "-parallele", fils, "-confirm", "non"});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    EXPECT_EQ(r.erreur, de_janvier + de_fevrier) << fils;
  }
}

}  // namespace
}  // namespace brumex::e2e
