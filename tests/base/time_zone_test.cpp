// The station's clock zone: names the database knows or not, offsets at the
// instants of the changes, and the conversions of the time base on a named
// zone checked against the platform's own (mktime, localtime_r) under the
// same TZ, for zones with and without summer time, with half-hour offsets.
#include "base/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

#include "support/unit_support.h"
#include "base/time_base.h"

namespace brumex {
namespace {

using test::utc;

FuseauHoraire fuseau(const char* nom) {
  const std::optional<FuseauHoraire> f = FuseauHoraire::nomme(nom);
  if (!f) ADD_FAILURE() << nom;
  return f.value_or(FuseauHoraire::utc());
}

// Sets TZ for the life of the value, then goes back to Europe/Paris.
class TZ {
 public:
  explicit TZ(const char* nom) {
    setenv("TZ", nom, 1);
    tzset();
  }
  ~TZ() { test::fixeFuseauParis(); }
};

TEST(TimeZone, NamesOfTheDatabaseOnly) {
  for (const char* nom : {"Europe/Paris", "Indian/Reunion", "America/Martinique", "Pacific/Noumea", "UTC"}) {
    const auto f = FuseauHoraire::nomme(nom);
    ASSERT_TRUE(f) << nom;
    EXPECT_EQ(f->nom(), nom);
    EXPECT_FALSE(f->isMachine());
  }
  for (const char* nom : {"", "Europe/Pariss", "europe/paris", "Paris", "../zoneinfo/Europe/Paris",
                          "/usr/share/zoneinfo/Europe/Paris", "CET-1CEST,M3.5.0,M10.5.0/3"})
    EXPECT_FALSE(FuseauHoraire::nomme(nom)) << nom;
  EXPECT_TRUE(FuseauHoraire{}.isMachine());
}

TEST(TimeZone, OffsetChangesAtTheInstantOfTheChange) {
  const FuseauHoraire paris = fuseau("Europe/Paris");
  struct Cas {
    std::int64_t t;
    std::int32_t decalage;
  };
  const Cas cas[] = {
      {utc(2018, 3, 25, 0, 59, 59), 3600},  {utc(2018, 3, 25, 1, 0), 7200},
      {utc(2018, 10, 28, 0, 59, 59), 7200}, {utc(2018, 10, 28, 1, 0), 3600},
      {utc(1950, 7, 1, 0, 0), 3600},        {utc(2016, 4, 15, 12, 0), 7200},
  };
  for (const Cas& c : cas) EXPECT_EQ(paris.decalageA(c.t), c.decalage) << c.t;
  EXPECT_EQ(fuseau("Indian/Reunion").decalageA(utc(2018, 7, 1, 0, 0)), 4 * 3600);
  EXPECT_EQ(fuseau("America/Martinique").decalageA(utc(2018, 7, 1, 0, 0)), -4 * 3600);
  EXPECT_EQ(fuseau("Asia/Kolkata").decalageA(utc(2018, 7, 1, 0, 0)), 5 * 3600 + 1800);
  const FuseauHoraire::Intervalle ete = paris.intervalleA(utc(2018, 7, 1, 0, 0));
  EXPECT_EQ(ete.debut, utc(2018, 3, 25, 1, 0));
  EXPECT_EQ(ete.fin, utc(2018, 10, 28, 1, 0));
  EXPECT_EQ(FuseauHoraire::utc().decalageA(utc(2018, 7, 1, 0, 0)), 0);
}

// Every quarter of an hour of two years, the change days included, gives the
// instant that mktime gives under the same TZ; a repeated autumn reading has
// two instants, and either is right.
TEST(TimeZone, LocalReadingsGiveTheInstantsOfThePlatform) {
  for (const char* nom : {"Europe/Paris", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata",
                          "Pacific/Chatham", "Indian/Reunion"}) {
    const FuseauHoraire f = fuseau(nom);
    const TZ tz(nom);
    int erreurs = 0;
    for (int jour = 0; jour < 731 && erreurs < 5; ++jour) {
      for (int minute = 0; minute < 1440; minute += 15) {
        const std::int64_t attendu = instantLocal(2018, 1, 1 + jour, minute / 60, minute % 60);
        const std::int64_t obtenu = instantLocal(f, 2018, 1, 1 + jour, minute / 60, minute % 60);
        if (obtenu == attendu) continue;
        const std::int64_t lecture = instantUTC(2018, 1, 1 + jour, minute / 60, minute % 60);
        const bool deux_instants = attendu + f.decalageA(attendu) == lecture && obtenu + f.decalageA(obtenu) == lecture;
        if (!deux_instants) {
          ADD_FAILURE() << nom << " jour " << jour << " minute " << minute << ": " << obtenu << " au lieu de " << attendu;
          ++erreurs;
        }
      }
    }
  }
}

TEST(TimeZone, DatesAndClockTextsOnTheZoneWhateverTZ) {
  const FuseauHoraire paris = fuseau("Europe/Paris");
  const TZ tz("America/New_York");
  EXPECT_EQ(dateEnChaineDate(paris, utc(2018, 3, 31, 22, 30)), "20180401");
  EXPECT_EQ(dateEnChaineDate(paris, utc(2018, 3, 31, 21, 59)), "20180331");
  EXPECT_EQ(dateEnChaineDate(fuseau("America/Martinique"), utc(2018, 4, 1, 3, 59)), "20180331");
  EXPECT_EQ(getUTCsysteme(paris, 99, utc(2018, 6, 30, 22, 30, 7)), "20180701003007");
  EXPECT_EQ(getUTCsysteme(fuseau("Pacific/Noumea"), 99, utc(2018, 6, 30, 22, 30, 7)), "20180701093007");
  // The UTC codes stay on UTC.
  EXPECT_EQ(getUTCsysteme(paris, 10, utc(2018, 6, 30, 22, 30)), "201806");
  EXPECT_EQ(getUTCsysteme(paris, 11, utc(2018, 6, 30, 22, 30)), "201806302230");
  // The machine's zone is TZ's.
  EXPECT_EQ(getUTCsysteme(FuseauHoraire{}, 99, utc(2018, 6, 30, 22, 30, 7)), "20180630183007");
  EXPECT_EQ(instantLocal(FuseauHoraire{}, 2018, 7, 1, 12, 0), utc(2018, 7, 1, 16, 0));
  EXPECT_EQ(instantLocal(paris, 2018, 7, 1, 12, 0), utc(2018, 7, 1, 10, 0));
}

TEST(TimeZone, DateTextsAreReadAsTheTimeBaseReadsThem) {
  const FuseauHoraire reunion = fuseau("Indian/Reunion");
  Messages m;
  EXPECT_EQ(chaineDateEnDate(reunion, "201801010000", m), utc(2017, 12, 31, 20, 0));
  EXPECT_EQ(chaineDateEnDate(reunion, "201801312400", m), chaineDateEnDate(reunion, "201802010000", m));
  EXPECT_EQ(chaineDateEnDate(reunion, "20180101", m), -1);
  EXPECT_EQ(m.texte(Flux::erreur), "Warning chaineDateEnDate(20180101): erreur interne\n");
  EXPECT_EQ(m.texte(Flux::sortie), "");
}

}  // namespace
}  // namespace brumex
