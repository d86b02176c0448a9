// Time values from local texts, the station's UTC offset by whole days and
// the month lengths, in the Europe/Paris zone of the station clocks.
#include "base/time_base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "support/paris_zone.h"

namespace brumex {
namespace {

using test::utc;

// Checks conversions between instants and clock readings, the UTC offset and month lengths, mostly
// with tables of cases run in a loop. Expected values are written out by hand or taken from the
// platform's mktime and localtime_r. The tests share the process's time zone, so one that changes
// TZ must put Europe/Paris back before it ends. Registering the environment in a namespace-scope
// initialiser has it set up before the first test; GoogleTest then owns the object.
const auto* const environnement =
    ::testing::AddGlobalTestEnvironment(new test::EnvironnementParis);

// Reference value from the platform. mktime carries fields that are out of range, so minute -50 or
// hour 25 can be passed as they are.
std::int64_t parMktime(int annee, int mois, int jour, int heure, int minute) {
  std::tm tm{};
  tm.tm_year = annee - 1900;
  tm.tm_mon = mois - 1;
  tm.tm_mday = jour;
  tm.tm_hour = heure;
  tm.tm_min = minute;
  // -1 lets mktime decide whether summer time applies. With 0, noon on 1 July would be read as
  // winter time and give 11:00 UTC instead of 10:00.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

TEST(ClockText, EveryCodeFormatsTheGivenInstant) {
  // 1 March 2018 00:30 in Paris is still 28 February in UTC.
  const std::int64_t t = utc(2018, 2, 28, 23, 30, 7);
  struct Cas { int code; std::string texte; };
  // Code 5 alone gives the local reading here: 23:30:07 UTC plus one hour is 00:30:07 on 1 March.
  // A code on the wrong clock would therefore change the day and the month too.
  const Cas cas[] = {{0, "20180228-2330.07"},        {1, "28/02/2018 23:30:07 UTC"},
                     {2, "02/28/2018 23:30:07 UTC"}, {10, "201802"},
                     {11, "201802282330"},           {5, "20180301003007"}};
  for (const Cas& c : cas) EXPECT_EQ(getUTCsysteme(c.code, t), c.texte) << c.code;
}

TEST(ClockText, CurrentMonthIsTheUtcMonthInSummerToo) {
  // 22:30 UTC is already 00:30 on 1 July in Paris, yet code 10 stays in June while code 99 moves
  // to July.
  EXPECT_EQ(getUTCsysteme(10, utc(2018, 6, 30, 22, 30)), "201806");
  EXPECT_EQ(getUTCsysteme(99, utc(2018, 6, 30, 22, 30)), "20180701003000");
  EXPECT_EQ(getUTCsysteme(10).size(), 6u);
}

TEST(DateText, LocalTextsGiveTheirUtcInstants) {
  Messages m;
  struct Cas { const char* texte; std::int64_t attendu; };
  // Winter readings lose one hour and summer ones two. On 25 March, 01:59 and 03:00 are one minute
  // apart in UTC, because the hour between them does not exist. The repeated hour of 28 October is
  // left out, as it has two right answers.
  const Cas cas[] = {
      {"201802151230", utc(2018, 2, 15, 11, 30)},
      {"201807011200", utc(2018, 7, 1, 10, 0)},
      {"201801312400", utc(2018, 1, 31, 23, 0)},  // hour 24 is the next day's 00:00
      {"201803000000", utc(2018, 2, 27, 23, 0)},  // day 00 is the previous month's last day
      {"201712312460", utc(2018, 1, 1, 0, 0)},    // minute 60 carries into the hour
      {"201813010000", utc(2018, 12, 31, 23, 0)}, // month 13 is January of the next year
      {"201803250159", utc(2018, 3, 25, 0, 59)},
      {"201803250300", utc(2018, 3, 25, 1, 0)},
      {"201810280159", utc(2018, 10, 27, 23, 59)},
      {"201810280300", utc(2018, 10, 28, 2, 0)},
      {"199912312359", utc(1999, 12, 31, 22, 59)},
  };
  for (const Cas& k : cas) EXPECT_EQ(chaineDateEnDate(k.texte, m), k.attendu) << k.texte;
  EXPECT_EQ(chaineDateEnDate("201801312400", m), chaineDateEnDate("201802010000", m));
  // The sink is shared by all the cases, so this shows that none of them warned, carried fields
  // included.
  EXPECT_TRUE(m.liste().empty());
}

TEST(DateText, WrongLengthWarnsAndGivesMinusOne) {
  // Texts of 8, 13 and 0 characters, where 12 are expected. Each gets a new sink, so the size
  // check below counts the warnings of a single call.
  for (const char* texte : {"20180215", "2018021512300", ""}) {
    Messages m;
    EXPECT_EQ(chaineDateEnDate(texte, m), -1) << texte;
    ASSERT_EQ(m.liste().size(), 1u) << texte;
    EXPECT_EQ(m.liste()[0].flux, Flux::erreur);
    EXPECT_EQ(m.liste()[0].texte, std::string("Warning chaineDateEnDate(") + texte + "): erreur interne\n");
  }
}

// instantLocal skips mktime on ordinary days; this checks it gives mktime's
// values on ordinary days, around both changes and across normalised fields.
TEST(LocalInstant, EqualsMktimeAroundTheSummerTimeChanges) {
  struct Jour { int annee, mois, jour; };
  const Jour jours[] = {{2018, 3, 24}, {2018, 3, 25}, {2018, 3, 26}, {2018, 10, 27},
                        {2018, 10, 28}, {2018, 10, 29}, {2017, 10, 29}, {2026, 3, 29},
                        {2018, 2, 28}, {2016, 2, 29}, {2018, 12, 31}};
  for (const Jour& j : jours) {
    // Runs from 23:00 the day before to 01:00 the day after. Division truncates towards zero, so
    // -50 becomes hour 0, minute -50, and negative minutes are tried as well.
    for (int minutes = -60; minutes <= 25 * 60; minutes += 10) {
      const int heure = minutes / 60, minute = minutes % 60;
      // The repeated autumn hour has two instants; mktime picks either.
      if (j.mois == 10 && j.jour >= 27 && heure == 2) continue;
      EXPECT_EQ(instantLocal(j.annee, j.mois, j.jour, heure, minute),
                parMktime(j.annee, j.mois, j.jour, heure, minute))
          << j.annee << "-" << j.mois << "-" << j.jour << " " << heure << ":" << minute;
    }
  }
  // Carried fields are compared with the plain reading they stand for: day 0 of March 2018 is 28
  // February, and month 0 is December 2017.
  EXPECT_EQ(instantLocal(2018, 1, 31, 24, 0), instantLocal(2018, 2, 1, 0, 0));
  EXPECT_EQ(instantLocal(2018, 3, 0, 12, 0), instantLocal(2018, 2, 28, 12, 0));
  EXPECT_EQ(instantLocal(2018, 0, 15, 12, 0), instantLocal(2017, 12, 15, 12, 0));
  EXPECT_EQ(instantLocal(2018, 2, 15, 12, 75), instantLocal(2018, 2, 15, 13, 15));
}

TEST(LocalInstant, RepeatedAutumnHourIsOneOfItsTwoInstants) {
  // 02:30 comes first at UTC+2, which is 00:30 UTC, then again at UTC+1, which is 01:30 UTC.
  const std::int64_t t = instantLocal(2018, 10, 28, 2, 30);
  EXPECT_TRUE(t == utc(2018, 10, 28, 0, 30) || t == utc(2018, 10, 28, 1, 30)) << t;
}

// Reads the same local noon under two zones and then under the first again, so that anything kept
// from one zone and reused in the other would show.
TEST(LocalInstant, FollowsAChangeOfTimeZone) {
  const std::int64_t paris = instantLocal(2018, 7, 1, 12, 0);
  setenv("TZ", "UTC", 1);
  tzset();
  const std::int64_t en_utc = instantLocal(2018, 7, 1, 12, 0);
  // The zone is restored before the checks, so a failed one cannot leave later tests on UTC.
  setenv("TZ", "Europe/Paris", 1);
  tzset();
  EXPECT_EQ(paris, utc(2018, 7, 1, 10, 0));
  EXPECT_EQ(en_utc, utc(2018, 7, 1, 12, 0));
  EXPECT_EQ(instantLocal(2018, 7, 1, 12, 0), paris);
}

TEST(DateText, LocalDateOfAnInstant) {
  // Paris is at UTC+2 on this date, so local midnight falls at 22:00 UTC: 22:30 belongs to 1 April
  // and 21:59 to 31 March.
  EXPECT_EQ(dateEnChaineDate(utc(2018, 3, 31, 22, 30)), "20180401");
  EXPECT_EQ(dateEnChaineDate(utc(2018, 3, 31, 21, 59)), "20180331");
  EXPECT_EQ(dateEnChaineDate(utc(2018, 1, 1, 0, 0)), "20180101");
}

TEST(UtcOffset, ChangesByWholeLocalDays) {
  Messages m;
  struct Cas { int annee, mois, jour, heure, minute, decalage; };
  // The offset holds for the whole local day of the change. 00:00 on 25 March already gives 2 and
  // 00:30 on 28 October already gives 1, although the clocks change later in the night.
  const Cas cas[] = {
      {2018, 3, 24, 23, 59, 1}, {2018, 3, 25, 0, 0, 2},   {2018, 3, 25, 1, 30, 2},
      {2018, 3, 25, 23, 0, 2},  {2018, 10, 27, 12, 0, 2}, {2018, 10, 28, 0, 30, 1},
      {2018, 10, 28, 23, 0, 1}, {2025, 12, 31, 12, 0, 1}, {2018, 1, 15, 12, 0, 1},
      {2018, 7, 15, 12, 0, 2},
      // Years beyond the tables follow the same rule.
      {2026, 3, 28, 12, 0, 1},  {2026, 3, 29, 0, 0, 2},   {2026, 10, 24, 12, 0, 2},
      {2026, 10, 25, 0, 0, 1},  {2031, 7, 1, 12, 0, 2},   {1999, 7, 1, 12, 0, 2},
      {1996, 10, 27, 12, 0, 1}, {1996, 10, 26, 12, 0, 2},
  };
  for (const Cas& k : cas)
    EXPECT_EQ(getDecalageUTCloc(instantLocal(k.annee, k.mois, k.jour, k.heure, k.minute), m),
              k.decalage)
        << k.annee << "-" << k.mois << "-" << k.jour << " " << k.heure << ":" << k.minute;
  EXPECT_TRUE(m.liste().empty());
}

// The warning is handed back, once per call and after what the sink already
// held, for standard error; nothing is printed.
TEST(UtcOffset, YearsBeforeTheEuropeanRuleWarnOnceAndGiveZero) {
  for (int annee : {1995, 1980}) {
    const std::string attendu = "Warning: Le decalage UTC-local pour l'annee " + std::to_string(annee) +
                                " n'est pas pris en compte: getDecalageUTCloc() = 0 !\n";
    Messages m;
    m.sortie("avant\n");
    EXPECT_EQ(getDecalageUTCloc(instantLocal(annee, 7, 1, 12, 0), m), 0);
    ASSERT_EQ(m.liste().size(), 2u) << annee;
    EXPECT_EQ(m.liste()[1].flux, Flux::erreur);
    EXPECT_EQ(m.liste()[1].texte, attendu);

    Messages d;
    EXPECT_EQ(getDecalageUTClocDate(annee, 1, 15, d), 0);
    EXPECT_EQ(getDecalageUTClocDate(annee, 7, 15, d), 0);
    // Two calls for the same year give the warning twice: a year already reported is not silenced.
    EXPECT_EQ(d.texte(Flux::erreur), attendu + attendu);
    EXPECT_EQ(d.texte(Flux::sortie), "");
  }
  Messages m;
  // The first year of the rule is itself covered, so July gives 2 without a warning.
  EXPECT_EQ(getDecalageUTClocDate(kPremiereAnneeRegleEuropeenne, 7, 15, m), 2);
  EXPECT_TRUE(m.liste().empty());
}

TEST(UtcOffset, TablesAreTheLastSundaysOfMarchAndOctober) {
  // Entry i must describe year 2000 + i. Both tables are indexed up to the size of the first, so
  // the winter table must be at least as long.
  for (std::size_t i = 0; i < _debut_heure_ete_depuis_2000.size(); ++i) {
    const int annee = 2000 + static_cast<int>(i);
    const auto& ete = _debut_heure_ete_depuis_2000[i];
    const auto& hiver = _debut_heure_hiver_depuis_2000[i];
    EXPECT_EQ(ete.annee, annee);
    EXPECT_EQ(hiver.annee, annee);
    EXPECT_EQ(ete.mois, 3);
    EXPECT_EQ(hiver.mois, 10);
    EXPECT_EQ(ete.jour, dernierDimancheDuMois(annee, 3)) << annee;
    EXPECT_EQ(hiver.jour, dernierDimancheDuMois(annee, 10)) << annee;
  }
  // These dates are fixed by hand, so an error shared by the tables and dernierDimancheDuMois
  // would still fail here.
  EXPECT_EQ(_debut_heure_ete_depuis_2000[17].jour, 26);    // 2017
  EXPECT_EQ(_debut_heure_hiver_depuis_2000[17].jour, 29);
  EXPECT_EQ(_debut_heure_ete_depuis_2000[24].jour, 31);    // 2024
  EXPECT_EQ(_debut_heure_hiver_depuis_2000[25].jour, 26);  // 2025
}

// At noon the whole-day rule and the platform's zone rules agree on every
// day since the European rule began.
TEST(UtcOffset, AgreesWithTheZoneAtNoonOfEveryDay) {
  Messages m;
  for (int annee = 1996; annee <= 2037; ++annee)
    for (int mois = 1; mois <= 12; ++mois)
      for (int jour = 1; jour <= dernierJourDuMois(annee, mois); ++jour) {
        // Noon is well clear of the night-time change, so the offset by whole days and the real
        // one must be equal.
        const auto t = static_cast<std::time_t>(instantLocal(annee, mois, jour, 12, 0));
        std::tm tm{};
        localtime_r(&t, &tm);
        // tm_gmtoff is in seconds. ASSERT stops at the first wrong day instead of reporting
        // thousands.
        ASSERT_EQ(getDecalageUTCloc(t, m), tm.tm_gmtoff / 3600)
            << annee << "-" << mois << "-" << jour;
      }
}

TEST(MonthLength, LeapYearsAndInvalidInput) {
  struct Cas { int annee, mois, jours; };
  // 0 is the answer for a month outside 1 to 12 and for 1979, while 1980 is accepted. 2100 is
  // divisible by 100 but not by 400, so its February has 28 days; 2000 has 29.
  const Cas cas[] = {{2016, 2, 29}, {2017, 2, 28}, {2100, 2, 28}, {2000, 2, 29}, {1979, 1, 0},
                     {2018, 13, 0}, {2018, 0, 0},  {2018, -1, 0}, {2018, 1, 31}, {2018, 4, 30},
                     {2018, 12, 31}, {1980, 2, 29}};
  for (const Cas& c : cas) EXPECT_EQ(dernierJourDuMois(c.annee, c.mois), c.jours) << c.annee << "-" << c.mois;
}

}  // namespace
}  // namespace brumex
