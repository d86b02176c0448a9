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

class Period : public ::testing::Test {
 protected:
  std::ostringstream sortie, erreur;
  Messages messages;  // the time base's warnings on the texts compared with
  ReglagesPeriode cfg;
  PeriodeTraitement periode;
  Statut statut;

  Period() { cfg.type_export = TypeExport::resume1; }

  bool normalise(const std::string& d1, const std::string& d2, char locale = 'f') {
    cfg.date_debut = d1;
    cfg.date_fin = d2;
    cfg.locale = locale;
    statut = normalisePeriode(cfg, periode, utc(2018, 6, 1, 12, 0));
    return statut.reussi();
  }
  // The period's first month (the only one of a one-month period).
  const PeriodeMois& mois() const { return periode.mois.front(); }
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
    EXPECT_EQ(periode.date_debut, c.debut) << c.d1;
    EXPECT_EQ(periode.date_fin, c.fin) << c.d1 << " " << c.d2;
    EXPECT_EQ(mois().annee, std::string(c.debut, 4));
    EXPECT_EQ(mois().mois, std::string(c.debut + 4, 2));
    EXPECT_EQ(mois().temps_debut, chaineDateEnDate(c.debut, messages));
    EXPECT_EQ(mois().temps_fin, chaineDateEnDate(c.fin, messages));
  }
  EXPECT_EQ(erreur.str(), "");
  EXPECT_TRUE(messages.liste().empty());
}

TEST_F(Period, BoundsAreLocalTimes) {
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  EXPECT_EQ(mois().temps_debut, utc(2018, 2, 15, 11, 30));
  EXPECT_EQ(mois().temps_fin, utc(2018, 2, 20, 23, 0));  // 24:00 is 00:00 of the 21st
  ASSERT_TRUE(normalise("201710", ""));
  EXPECT_EQ(mois().temps_debut, utc(2017, 9, 30, 22, 0));
  EXPECT_EQ(mois().temps_fin, utc(2017, 10, 31, 23, 0));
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
  };
  for (const CasRefuse& c : cas) {
    erreur.str("");
    EXPECT_FALSE(normalise(c.d1, c.d2)) << c.d1 << " " << c.d2;
    EXPECT_EQ(statut.message(), c.message) << c.d1 << " " << c.d2;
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
    ASSERT_TRUE(normalisePeriode(cfg, periode, c.maintenant));
    EXPECT_EQ(periode.date_debut, c.debut);
    EXPECT_EQ(periode.date_fin, c.fin);
    EXPECT_EQ(mois().annee, std::string(c.debut, 4));
    EXPECT_EQ(mois().mois, std::string(c.debut + 4, 2));
    // The end is the very instant of the run.
    EXPECT_EQ(mois().temps_fin, c.maintenant);
  }
  EXPECT_EQ(erreur.str(), "");
}

// A named zone: the bounds are its readings, and the default month is the
// current month on its clock, up to its present minute.
TEST_F(Period, NamedZoneGivesTheBoundsAndTheCurrentMonth) {
  cfg.fuseau = FuseauHoraire::nomme("Pacific/Noumea").value();  // UTC + 11
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  EXPECT_EQ(mois().temps_debut, utc(2018, 2, 15, 1, 30));
  EXPECT_EQ(mois().temps_fin, utc(2018, 2, 20, 13, 0));  // 24:00 on the 20th
  EXPECT_TRUE(isJourDansPeriode(cfg.fuseau, mois(), 15));
  EXPECT_FALSE(isJourDansPeriode(cfg.fuseau, mois(), 14));
  cfg.date_debut = "";
  cfg.date_fin = "";
  // 30 June 22:30 UTC is 1 July 09:30 in Noumea.
  ASSERT_TRUE(normalisePeriode(cfg, periode, utc(2018, 6, 30, 22, 30)));
  EXPECT_EQ(periode.date_debut, "201807010000");
  EXPECT_EQ(periode.date_fin, "201807010930");
  EXPECT_EQ(mois().mois, "07");
  EXPECT_EQ(mois().temps_debut, utc(2018, 6, 30, 13, 0));
  EXPECT_EQ(mois().temps_fin, utc(2018, 6, 30, 22, 30));
  EXPECT_EQ(erreur.str(), "");
}

TEST_F(Period, PeriodTextFollowsTheLanguage) {
  ASSERT_TRUE(normalise("201802", "", 'f'));
  EXPECT_EQ(mois().texte_periode, "du 01/02/2018 au 28/02/2018");
  ASSERT_TRUE(normalise("201802", "", 'e'));
  EXPECT_EQ(mois().texte_periode, "02/01/2018 to 02/28/2018");
  ASSERT_TRUE(normalise("201802151230", "20180220", 'f'));
  EXPECT_EQ(mois().texte_periode, "du 15/02/2018 au 20/02/2018");
}

TEST_F(Period, LastForecastLeavesTheDatesAlone) {
  cfg.type_export = TypeExport::last_forecast;
  cfg.date_debut = "bad";
  EXPECT_TRUE(normalisePeriode(cfg, periode, utc(2018, 6, 1, 12, 0)));
  EXPECT_TRUE(periode.mois.empty());
  EXPECT_EQ(erreur.str(), "");
}

TEST_F(Period, DaysInPeriodOverlapTheBounds) {
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  struct Cas { int jour; bool dedans; };
  const Cas cas[] = {{1, false}, {14, false}, {15, true}, {18, true}, {20, true}, {21, false}, {28, false}};
  for (const Cas& c : cas) EXPECT_EQ(isJourDansPeriode(cfg.fuseau, mois(), c.jour), c.dedans) << c.jour;
  // An end typed as the next day's 00:00 brings that day in, as any time of it.
  ASSERT_TRUE(normalise("201802151230", "201802210000"));
  EXPECT_TRUE(isJourDansPeriode(cfg.fuseau, mois(), 21));
}

TEST_F(Period, EndBeforeStartPassesNoDayAndNoRecord) {
  ASSERT_TRUE(normalise("201802151230", "20180210"));
  for (int jour = 1; jour <= 28; ++jour) EXPECT_FALSE(isJourDansPeriode(cfg.fuseau, mois(), jour)) << jour;
  EXPECT_FALSE(isEnregistrementDansPeriode(mois(), mois().temps_debut));
  EXPECT_FALSE(isEnregistrementDansPeriode(mois(), mois().temps_fin));
}

TEST_F(Period, EndEarlierOnTheSameDayPassesTheDayButNoRecord) {
  ASSERT_TRUE(normalise("201802151230", "201802151000"));
  EXPECT_TRUE(isJourDansPeriode(cfg.fuseau, mois(), 15));
  EXPECT_FALSE(isJourDansPeriode(cfg.fuseau, mois(), 16));
  EXPECT_FALSE(isEnregistrementDansPeriode(mois(), instantLocal(2018, 2, 15, 11, 0)));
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
    EXPECT_TRUE(isEnregistrementDansPeriode(mois(), chaineDateEnDate("201802010000", messages)));
    EXPECT_TRUE(isEnregistrementDansPeriode(mois(), chaineDateEnDate("201802282359", messages)));
    EXPECT_EQ(isEnregistrementDansPeriode(mois(), chaineDateEnDate("201802282400", messages)),
              c.avec_2400)
        << c.d2;
    EXPECT_FALSE(isEnregistrementDansPeriode(mois(), chaineDateEnDate("201803010001", messages)));
    EXPECT_FALSE(isEnregistrementDansPeriode(mois(), chaineDateEnDate("201801312359", messages)));
    EXPECT_FALSE(isEnregistrementDansPeriode(mois(), -1));
  }
  // Mid-month, the end day's 24:00 record is in and the next day is not.
  ASSERT_TRUE(normalise("201802", "20180215"));
  EXPECT_TRUE(isEnregistrementDansPeriode(mois(), chaineDateEnDate("201802152400", messages)));
  EXPECT_FALSE(isEnregistrementDansPeriode(mois(), chaineDateEnDate("201802160005", messages)));
  EXPECT_TRUE(isJourDansPeriode(cfg.fuseau, mois(), 15));
  EXPECT_FALSE(isJourDansPeriode(cfg.fuseau, mois(), 16));
  EXPECT_TRUE(isDernierJour(mois(), 15));
}

TEST_F(Period, SummerTimeChangeDaysAreInTheMonth) {
  ASSERT_TRUE(normalise("201710", ""));
  EXPECT_TRUE(isJourDansPeriode(cfg.fuseau, mois(), 29));
  EXPECT_TRUE(isJourDansPeriode(cfg.fuseau, mois(), 31));
  EXPECT_TRUE(isEnregistrementDansPeriode(mois(), instantLocal(2017, 10, 29, 2, 30)));
}

TEST_F(Period, LastDayIsTheDayOfTheEnd) {
  ASSERT_TRUE(normalise("201802", ""));
  EXPECT_TRUE(isDernierJour(mois(), 28));
  EXPECT_FALSE(isDernierJour(mois(), 27));
  EXPECT_FALSE(isDernierJour(mois(), 1));
  ASSERT_TRUE(normalise("201802151230", "20180220"));
  EXPECT_TRUE(isDernierJour(mois(), 20));
  EXPECT_FALSE(isDernierJour(mois(), 28));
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
    std::ostringstream sortie, erreur;  // what the run would print
    ReglagesPeriode cfg;
    cfg.type_export = TypeExport::resume1;
    cfg.date_debut = c.d1;
    cfg.date_fin = c.d2;
    const Statut verifiees = verifieDatesPeriode(cfg);
    const bool accepte = verifiees.reussi();
    erreur << verifiees.message();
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
  ReglagesPeriode prevision;
  prevision.type_export = TypeExport::last_forecast;
  prevision.date_debut = "20121399";
  EXPECT_TRUE(verifieDatesPeriode(prevision));
}

// A period over several months: each month is what a run over that month
// alone would take (the start in the first, the end in the last).
TEST_F(Period, SeveralMonthsAreCutAtTheMonthEnds) {
  ASSERT_TRUE(normalise("201711151230", "20180210")) << statut.message();
  EXPECT_EQ(periode.date_debut, "201711151230");
  EXPECT_EQ(periode.date_fin, "201802102400");
  struct Attendu {
    const char* debut;
    const char* fin;
    const char* texte;
  };
  const Attendu attendus[] = {
      {"201711151230", "201711302400", "du 15/11/2017 au 30/11/2017"},
      {"201712010000", "201712312400", "du 01/12/2017 au 31/12/2017"},
      {"201801010000", "201801312400", "du 01/01/2018 au 31/01/2018"},
      {"201802010000", "201802102400", "du 01/02/2018 au 10/02/2018"},
  };
  ASSERT_EQ(periode.mois.size(), std::size(attendus));
  for (std::size_t i = 0; i < periode.mois.size(); ++i) {
    const PeriodeMois& m = periode.mois[i];
    SCOPED_TRACE(m.date_debut);
    EXPECT_EQ(m.date_debut, attendus[i].debut);
    EXPECT_EQ(m.date_fin, attendus[i].fin);
    EXPECT_EQ(m.texte_periode, attendus[i].texte);
    EXPECT_EQ(m.annee + m.mois, std::string(attendus[i].debut, 6));
    EXPECT_EQ(m.temps_debut, chaineDateEnDate(attendus[i].debut, messages));
    EXPECT_EQ(m.temps_fin, chaineDateEnDate(attendus[i].fin, messages));
  }
  EXPECT_EQ(nomDuMois(periode.mois[1]), "2017-12");
  // The month ends meet: the 24:00 record of a month's last day is its own,
  // the next month starts at the same instant and its 00:00 is 24:00 before.
  EXPECT_EQ(periode.mois[0].temps_fin, periode.mois[1].temps_debut);
  EXPECT_TRUE(isJourDansPeriode(cfg.fuseau, periode.mois[1], 31));
  // Each month's last day is its own, as in a run over that month alone.
  EXPECT_TRUE(isDernierJour(periode.mois[3], 10));
  EXPECT_TRUE(isDernierJour(periode.mois[2], 31));
  EXPECT_FALSE(isDernierJour(periode.mois[2], 30));
}

TEST_F(Period, YearsOfMonthsRunFromTheFirstToTheLast) {
  ASSERT_TRUE(normalise("201201", "201612"));
  ASSERT_EQ(periode.mois.size(), 60u);
  EXPECT_EQ(nomDuMois(periode.mois.front()), "2012-01");
  EXPECT_EQ(nomDuMois(periode.mois[11]), "2012-12");
  EXPECT_EQ(nomDuMois(periode.mois[12]), "2013-01");
  EXPECT_EQ(nomDuMois(periode.mois.back()), "2016-12");
  EXPECT_EQ(periode.mois[1].date_fin, "201202292400");  // 2012 is a leap year
  EXPECT_EQ(periode.mois.back().date_fin, "201612312400");
  // A month's end given as a day, and an end that is the start's month.
  ASSERT_TRUE(normalise("201212", "20130101"));
  ASSERT_EQ(periode.mois.size(), 2u);
  EXPECT_EQ(periode.mois[1].date_fin, "201301012400");
  ASSERT_TRUE(normalise("201802", "201802"));
  EXPECT_EQ(periode.mois.size(), 1u);
}

TEST_F(Period, AnEndInAnEarlierMonthIsRefused) {
  EXPECT_FALSE(normalise("20180215", "201712312359"));
  EXPECT_EQ(statut.message(), "La date de fin 201712312359 precede la date de debut 20180215.\nArret du programme!\n");
  EXPECT_TRUE(periode.mois.empty());
}

}  // namespace
}  // namespace brumex
