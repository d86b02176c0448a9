// The export period: every form of -d1/-d2, the refusals, the default month
// and the day, record and last-day tests of the day loop.
#include "base/period.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/paris_zone.h"
#include "base/time_base.h"

namespace brumex {
namespace {

using test::utc;

const auto* const environnement =
    ::testing::AddGlobalTestEnvironment(new test::EnvironnementParis);

const std::string kErreurDebut = " (format AAAAMM ou AAAAMMJJ ou AAAAMMJJHHmm).\nArret du programme!\n";
const std::string kMemeMois =
    "Pour l'instant, le traitement est limite aux donnees d'un meme mois.\n"
    "Veuillez modifier l'une des 2 dates SVP.\nArret du programme!\n";

class Period : public ::testing::Test {
 protected:
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  ConfigTraitement cfg;

  Period() { cfg.type_export = TypeExport::resume1; }

  bool normalise(const std::string& d1, const std::string& d2, char locale = 'f') {
    cfg.date_debut = d1;
    cfg.date_fin = d2;
    cfg.locale = locale;
    return normalisePeriode(cfg, console, utc(2018, 6, 1, 12, 0));
  }
};

struct CasAccepte {
  const char* d1;
  const char* d2;
  const char* debut;
  const char* fin;
};

TEST_F(Period, EveryAcceptedFormIsCompletedToTwelveCharacters) {
  const CasAccepte cas[] = {
      {"201802", "", "201802010000", "201802282400"},
      {"201602", "", "201602010000", "201602292400"},
      {"20180215", "", "201802150000", "201802282400"},
      {"201802151230", "20180220", "201802151230", "201802202400"},
      {"201802", "201802", "201802010000", "201802282400"},
      {"201602", "201602", "201602010000", "201602292400"},
      {"201802", "201802101830", "201802010000", "201802101830"},
      {"201802", "201802282359", "201802010000", "201802282359"},  // kept as typed
      {"201710", "", "201710010000", "201710312400"},
      {"201802151230", "20180210", "201802151230", "201802102400"},  // end before start
  };
  for (const CasAccepte& c : cas) {
    ASSERT_TRUE(normalise(c.d1, c.d2)) << c.d1 << " " << c.d2;
    EXPECT_EQ(cfg.date_debut, c.debut) << c.d1;
    EXPECT_EQ(cfg.date_fin, c.fin) << c.d1 << " " << c.d2;
    EXPECT_EQ(cfg.annee, std::string(c.debut, 4));
    EXPECT_EQ(cfg.mois, std::string(c.debut + 4, 2));
    EXPECT_EQ(cfg.temps_debut, chaineDateEnDate(c.debut, console));
    EXPECT_EQ(cfg.temps_fin, chaineDateEnDate(c.fin, console));
  }
  EXPECT_EQ(erreur.str(), "");
}

TEST_F(Period, BoundsAreLocalTimes) {
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  EXPECT_EQ(cfg.temps_debut, utc(2018, 2, 15, 11, 30));
  EXPECT_EQ(cfg.temps_fin, utc(2018, 2, 20, 23, 0));  // 24:00 is 00:00 of the 21st
  ASSERT_TRUE(normalise("201710", ""));
  EXPECT_EQ(cfg.temps_debut, utc(2017, 9, 30, 22, 0));
  EXPECT_EQ(cfg.temps_fin, utc(2017, 10, 31, 23, 0));
}

struct CasRefuse {
  const char* d1;
  const char* d2;
  std::string message;
};

TEST_F(Period, BadDatesAreRefusedWithTheirMessage) {
  const CasRefuse cas[] = {
      {"2018021", "", "Erreur sur la date de debut : 2018021" + kErreurDebut},
      {"2018", "", "Erreur sur la date de debut : 2018" + kErreurDebut},
      {"2018021512300", "", "Erreur sur la date de debut : 2018021512300" + kErreurDebut},
      {"2018a2", "", "Erreur sur la date de debut : 2018a2" + kErreurDebut},
      {"2018021 ", "", "Erreur sur la date de debut : 2018021 " + kErreurDebut},
      {"201802", "2018022", "Erreur sur la date de fin : 2018022" + kErreurDebut},
      {"201802", "20180x20", "Erreur sur la date de fin : 20180x20" + kErreurDebut},
      {"2018022", "2018022", "Erreur sur la date de debut : 2018022" + kErreurDebut},
      {"201802", "201803", kMemeMois},
      {"20180215", "201712312359", kMemeMois},
  };
  for (const CasRefuse& c : cas) {
    erreur.str("");
    EXPECT_FALSE(normalise(c.d1, c.d2)) << c.d1 << " " << c.d2;
    EXPECT_EQ(erreur.str(), c.message) << c.d1 << " " << c.d2;
    EXPECT_EQ(sortie.str(), "");
  }
}

TEST_F(Period, WithoutStartTheCurrentMonthRunsToNowOnTheStationClock) {
  struct Cas {
    std::int64_t maintenant;
    const char* debut;
    const char* fin;
  };
  const Cas cas[] = {
      // 1 March 2018 00:30 in Paris, still 28 February in UTC.
      {utc(2018, 2, 28, 23, 30), "201803010000", "201803010030"},
      // A summer afternoon: two hours ahead of UTC.
      {utc(2018, 7, 14, 13, 5), "201807010000", "201807141505"},
      // 31 December 2017 23:59 in Paris, the year's last minute.
      {utc(2017, 12, 31, 22, 59), "201712010000", "201712312359"},
  };
  for (const Cas& c : cas) {
    cfg.date_debut = "";
    cfg.date_fin = "201705";  // plays no part
    ASSERT_TRUE(normalisePeriode(cfg, console, c.maintenant));
    EXPECT_EQ(cfg.date_debut, c.debut);
    EXPECT_EQ(cfg.date_fin, c.fin);
    EXPECT_EQ(cfg.annee, std::string(c.debut, 4));
    EXPECT_EQ(cfg.mois, std::string(c.debut + 4, 2));
    // The end is the very instant of the run.
    EXPECT_EQ(cfg.temps_fin, c.maintenant);
  }
  EXPECT_EQ(erreur.str(), "");
}

// A named zone: the bounds are its readings, and the default month is the
// current month on its clock, up to its present minute.
TEST_F(Period, NamedZoneGivesTheBoundsAndTheCurrentMonth) {
  cfg.fuseau = FuseauHoraire::nomme("Pacific/Noumea").value();  // UTC + 11
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  EXPECT_EQ(cfg.temps_debut, utc(2018, 2, 15, 1, 30));
  EXPECT_EQ(cfg.temps_fin, utc(2018, 2, 20, 13, 0));  // 24:00 on the 20th
  EXPECT_TRUE(isJourDansPeriode(cfg, 15));
  EXPECT_FALSE(isJourDansPeriode(cfg, 14));
  cfg.date_debut = "";
  cfg.date_fin = "";
  // 30 June 22:30 UTC is 1 July 09:30 in Noumea.
  ASSERT_TRUE(normalisePeriode(cfg, console, utc(2018, 6, 30, 22, 30)));
  EXPECT_EQ(cfg.date_debut, "201807010000");
  EXPECT_EQ(cfg.date_fin, "201807010930");
  EXPECT_EQ(cfg.mois, "07");
  EXPECT_EQ(cfg.temps_debut, utc(2018, 6, 30, 13, 0));
  EXPECT_EQ(cfg.temps_fin, utc(2018, 6, 30, 22, 30));
  EXPECT_EQ(erreur.str(), "");
}

TEST_F(Period, PeriodTextFollowsTheLanguage) {
  ASSERT_TRUE(normalise("201802", "", 'f'));
  EXPECT_EQ(cfg.texte_periode, "du 01/02/2018 au 28/02/2018");
  ASSERT_TRUE(normalise("201802", "", 'e'));
  EXPECT_EQ(cfg.texte_periode, "02/01/2018 to 02/28/2018");
  ASSERT_TRUE(normalise("201802151230", "20180220", 'f'));
  EXPECT_EQ(cfg.texte_periode, "du 15/02/2018 au 20/02/2018");
}

TEST_F(Period, LastForecastLeavesTheDatesAlone) {
  cfg.type_export = TypeExport::last_forecast;
  cfg.date_debut = "bad";
  EXPECT_TRUE(normalisePeriode(cfg, console, utc(2018, 6, 1, 12, 0)));
  EXPECT_EQ(cfg.date_debut, "bad");
  EXPECT_EQ(erreur.str(), "");
}

TEST_F(Period, DaysInPeriodOverlapTheBounds) {
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  struct Cas { int jour; bool dedans; };
  const Cas cas[] = {{1, false}, {14, false}, {15, true}, {18, true}, {20, true}, {21, false}, {28, false}};
  for (const Cas& c : cas) EXPECT_EQ(isJourDansPeriode(cfg, c.jour), c.dedans) << c.jour;
  // An end typed as the next day's 00:00 brings that day in, as any time of it.
  ASSERT_TRUE(normalise("201802151230", "201802210000"));
  EXPECT_TRUE(isJourDansPeriode(cfg, 21));
}

TEST_F(Period, EndBeforeStartPassesNoDayAndNoRecord) {
  ASSERT_TRUE(normalise("201802151230", "20180210"));
  for (int jour = 1; jour <= 28; ++jour) EXPECT_FALSE(isJourDansPeriode(cfg, jour)) << jour;
  EXPECT_FALSE(isEnregistrementDansPeriode(cfg, cfg.temps_debut));
  EXPECT_FALSE(isEnregistrementDansPeriode(cfg, cfg.temps_fin));
}

TEST_F(Period, EndEarlierOnTheSameDayPassesTheDayButNoRecord) {
  ASSERT_TRUE(normalise("201802151230", "201802151000"));
  EXPECT_TRUE(isJourDansPeriode(cfg, 15));
  EXPECT_FALSE(isJourDansPeriode(cfg, 16));
  EXPECT_FALSE(isEnregistrementDansPeriode(cfg, instantLocal(2018, 2, 15, 11, 0)));
}

TEST_F(Period, AnEndGivenAsADayHoldsItsRecordStampedMidnight) {
  struct Cas {
    const char* d2;
    bool avec_2400;
  };
  const Cas cas[] = {{"", true}, {"201802", true}, {"20180228", true},
                     {"201802282400", true}, {"201802282359", false}};
  for (const Cas& c : cas) {
    ASSERT_TRUE(normalise("201802", c.d2));
    EXPECT_TRUE(isEnregistrementDansPeriode(cfg, chaineDateEnDate("201802010000", console)));
    EXPECT_TRUE(isEnregistrementDansPeriode(cfg, chaineDateEnDate("201802282359", console)));
    EXPECT_EQ(isEnregistrementDansPeriode(cfg, chaineDateEnDate("201802282400", console)),
              c.avec_2400)
        << c.d2;
    EXPECT_FALSE(isEnregistrementDansPeriode(cfg, chaineDateEnDate("201803010001", console)));
    EXPECT_FALSE(isEnregistrementDansPeriode(cfg, chaineDateEnDate("201801312359", console)));
    EXPECT_FALSE(isEnregistrementDansPeriode(cfg, -1));
  }
  // Mid-month, the end day's 24:00 record is in and the next day is not.
  ASSERT_TRUE(normalise("201802", "20180215"));
  EXPECT_TRUE(isEnregistrementDansPeriode(cfg, chaineDateEnDate("201802152400", console)));
  EXPECT_FALSE(isEnregistrementDansPeriode(cfg, chaineDateEnDate("201802160005", console)));
  EXPECT_TRUE(isJourDansPeriode(cfg, 15));
  EXPECT_FALSE(isJourDansPeriode(cfg, 16));
  EXPECT_TRUE(isDernierJour(cfg, 15));
}

TEST_F(Period, SummerTimeChangeDaysAreInTheMonth) {
  ASSERT_TRUE(normalise("201710", ""));
  EXPECT_TRUE(isJourDansPeriode(cfg, 29));
  EXPECT_TRUE(isJourDansPeriode(cfg, 31));
  EXPECT_TRUE(isEnregistrementDansPeriode(cfg, instantLocal(2017, 10, 29, 2, 30)));
}

TEST_F(Period, LastDayIsTheDayOfTheEnd) {
  ASSERT_TRUE(normalise("201802", ""));
  EXPECT_TRUE(isDernierJour(cfg, 28));
  EXPECT_FALSE(isDernierJour(cfg, 27));
  EXPECT_FALSE(isDernierJour(cfg, 1));
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  EXPECT_TRUE(isDernierJour(cfg, 20));
  EXPECT_FALSE(isDernierJour(cfg, 28));
}

// Calendar checks of the texts as given, before any completion.
TEST(CalendarDates, AreCheckedBeforeThePeriodIsCompleted) {
  struct Cas {
    const char* d1;
    const char* d2;
    const char* erreur;  // nullptr: accepted
  };
  const std::string debut = "Erreur sur la date de debut : ";
  const std::string fin = "Erreur sur la date de fin : ";
  const Cas cas[] = {
      {"201208", "", nullptr},
      {"20120229", "", nullptr},          // leap year
      {"201208312400", "", nullptr},      // 24:00 ends a day
      {"201202", "20120229", nullptr},
      {"20120815", "20120815", nullptr},  // one day
      {"201208150000", "20120815", nullptr},
      {"", "20120831", nullptr},
      {"201200", "", "debut:201200"},
      {"201213", "", "debut:201213"},
      {"20120832", "", "debut:20120832"},
      {"20120230", "", "debut:20120230"},
      {"20110229", "", "debut:20110229"},  // not a leap year
      {"20120800", "", "debut:20120800"},
      {"201208152500", "", "debut:201208152500"},
      {"201208152360", "", "debut:201208152360"},
      {"201208152401", "", "debut:201208152401"},
      {"2012O8", "", "debut:2012O8"},
      {"201208", "20120931", "fin:20120931"},
      {"201208", "2012", "fin:2012"},
      {"20120815", "20120810", "ordre"},
      {"201208151200", "201208151159", "ordre"},
      {"20120815", "201207", "ordre"},
  };
  for (const Cas& c : cas) {
    std::ostringstream sortie, erreur;
    Console console{sortie, erreur};
    ConfigTraitement cfg;
    cfg.type_export = TypeExport::resume1;
    cfg.date_debut = c.d1;
    cfg.date_fin = c.d2;
    const bool accepte = verifieDatesPeriode(cfg, console);
    EXPECT_EQ(accepte, c.erreur == nullptr) << c.d1 << " " << c.d2;
    EXPECT_TRUE(sortie.str().empty());
    if (c.erreur == nullptr) {
      EXPECT_EQ(erreur.str(), "") << c.d1 << " " << c.d2;
      continue;
    }
    const std::string quoi = c.erreur;
    std::string attendu;
    if (quoi == "ordre")
      attendu = "La date de fin " + std::string(c.d2) + " precede la date de debut " + c.d1 +
                ".\nArret du programme!\n";
    else if (quoi.rfind("debut:", 0) == 0)
      attendu = debut + quoi.substr(6) + kErreurDebut;
    else
      attendu = fin + quoi.substr(4) + kErreurDebut;
    EXPECT_EQ(erreur.str(), attendu) << c.d1 << " " << c.d2;
  }
  // The last forecast has no period: its dates are not looked at.
  ConfigTraitement prevision;
  prevision.type_export = TypeExport::last_forecast;
  prevision.date_debut = "20121399";
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  EXPECT_TRUE(verifieDatesPeriode(prevision, console));
}

}  // namespace
}  // namespace brumex
