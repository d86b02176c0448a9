// The plausibility checks on small months with each fault placed on purpose:
// a spike that comes back against a front that stays, a temperature stuck
// for 8 hours against a humidity held at saturation, a gust below the mean,
// a value outside its sensor's range, an anemometer stopped while the
// pressure moves, a stuck run across a month end; and the reader that
// gives the failing values their no-data markers when asked to.
#include "station/plausibility.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "support/month_writer.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

// Days of 5-minute records whose values move a little from one record to
// the next (as real sensors do), each interval's high and low around its
// mean: nothing to flag.
MoisFixture moisSansDefaut(int jours) {
  MoisFixture m = moisComplet(jours, 5);
  int k = 0;
  for (int d = 1; d <= jours; ++d)
    for (weatherDataRecord& r : m.jours[static_cast<std::size_t>(d)].enregistrements) {
      const int pas = k++ % 2;
      r.outsideTemp = static_cast<std::int16_t>(tempC(15) + pas);
      r.hiOutsideTemp = static_cast<std::int16_t>(r.outsideTemp + 5);
      r.lowOutsideTemp = static_cast<std::int16_t>(r.outsideTemp - 5);
      r.outsideHum = static_cast<std::int16_t>(800 + pas);
      r.barometer = static_cast<std::int16_t>(30000 + pas);
    }
  return m;
}

void temperature(weatherDataRecord& r, std::int16_t t) {
  r.outsideTemp = t;
  r.hiOutsideTemp = static_cast<std::int16_t>(t + 5);
  r.lowOutsideTemp = static_cast<std::int16_t>(t - 5);
}

using Place = std::pair<int, int>;  // day, minute

struct Mois {
  test::DossierTemporaire dossier{"plausibility"};
  FichierWlk fichier;
  explicit Mois(const MoisFixture& m, const char* nom = "2017-11.wlk") {
    const std::string chemin = (dossier.chemin() / nom).string();
    EXPECT_TRUE(ecritMois(chemin, m));
    EXPECT_TRUE(ouvreFichierWlkChemin(chemin, fichier));
  }
};

// Every record's marks against those expected (none where not listed).
void verifieMarques(const ControlesMois& c, const MoisFixture& m, int jours, const std::map<Place, MarquesControle>& attendues) {
  for (int d = 1; d <= jours; ++d) {
    const auto& enregistrements = m.jours[static_cast<std::size_t>(d)].enregistrements;
    for (std::size_t i = 0; i < enregistrements.size(); ++i) {
      const Place place{d, enregistrements[i].packedTime};
      const auto trouvee = attendues.find(place);
      const MarquesControle attendue = trouvee == attendues.end() ? MarquesControle{} : trouvee->second;
      const MarquesControle lue = c.marques(d, static_cast<int>(i));
      EXPECT_EQ(lue.grandeurs, attendue.grandeurs) << "day " << d << " minute " << place.second;
      EXPECT_EQ(lue.controles, attendue.controles) << "day " << d << " minute " << place.second;
      EXPECT_EQ(lue.hors_limites, attendue.hors_limites) << "day " << d << " minute " << place.second;
    }
  }
}

MarquesControle marque(Grandeur g, Controle c) {
  return MarquesControle{bitGrandeur(g), bitControle(c), c == Controle::limites ? bitGrandeur(g) : std::uint8_t{0}};
}

TEST(Plausibility, EachCheckFlagsItsFaultAndNothingElse) {
  MoisFixture m = moisSansDefaut(3);
  // Day 1: a 15 deg.C spike at 10:00 that comes back; from 14:00 a front
  // 15 deg.C warmer that stays to the day's end.
  temperature(enregistrement(m, 1, 600), tempC(30));
  for (int minute = 840; minute <= 1440; minute += 5)
    temperature(enregistrement(m, 1, minute), static_cast<std::int16_t>(tempC(30) + (minute / 5) % 2));
  // Day 2: the temperature stuck from 00:05 to 08:05, the humidity at
  // 98.5 % from 10:00 to 20:00 (fog).
  for (int minute = 5; minute <= 485; minute += 5) temperature(enregistrement(m, 2, minute), tempC(16));
  for (int minute = 600; minute <= 1200; minute += 5) enregistrement(m, 2, minute).outsideHum = 985;
  // Day 3: the humidity stuck at 90 % for 8 hours, a gust below the mean
  // speed at 12:00, an inside temperature below its sensor's range at 15:00.
  for (int minute = 5; minute <= 485; minute += 5) enregistrement(m, 3, minute).outsideHum = 900;
  enregistrement(m, 3, 720).hiWindSpeed = 30;
  enregistrement(m, 3, 900).insideTemp = tempC(-5);

  const Mois mois(m);
  const std::shared_ptr<const ControlesMois> c = calculeControles(ReglagesControles{}, mois.fichier, 3, nullptr, 0, nullptr);
  std::map<Place, MarquesControle> attendues;
  attendues[{1, 600}] = marque(Grandeur::temperature_ext, Controle::saut);
  for (int minute = 5; minute <= 485; minute += 5) {
    attendues[{2, minute}] = marque(Grandeur::temperature_ext, Controle::bloque);
    attendues[{3, minute}] = marque(Grandeur::humidite, Controle::bloque);
  }
  attendues[{3, 720}] = marque(Grandeur::vent, Controle::coherence);
  attendues[{3, 900}] = marque(Grandeur::temperature_int, Controle::limites);
  verifieMarques(*c, m, 3, attendues);

  // The configuration's settings move each check: a stuck run of 9 hours
  // only, a step of 20 deg.C, an inside range from -10 deg.C.
  ReglagesControles reglages;
  reglages.bloque_heures = 9.0;
  reglages.sauts[static_cast<std::size_t>(Grandeur::temperature_ext)] = 20.0;
  reglages.limites[static_cast<std::size_t>(Grandeur::temperature_int)] = {-10.0, 60.0};
  attendues.clear();
  attendues[{3, 720}] = marque(Grandeur::vent, Controle::coherence);
  verifieMarques(*calculeControles(reglages, mois.fichier, 3, nullptr, 0, nullptr), m, 3, attendues);
}

// Speed and gust at zero for three days: a stopped anemometer when the
// pressure moves, a calm spell when it does not.
TEST(Plausibility, WindAtZeroForTwoDaysIsStuckOnlyWhileThePressureMoves) {
  for (const bool bouge : {true, false}) {
    SCOPED_TRACE(bouge ? "pressure moving" : "pressure still");
    MoisFixture m = moisSansDefaut(3);
    int k = 0;
    std::map<Place, MarquesControle> attendues;
    for (int d = 1; d <= 3; ++d)
      for (weatherDataRecord& r : m.jours[static_cast<std::size_t>(d)].enregistrements) {
        r.windSpeed = r.hiWindSpeed = 0;
        if (bouge) r.barometer = static_cast<std::int16_t>(29500 + k++);
        if (bouge) attendues[{d, r.packedTime}] = marque(Grandeur::vent, Controle::bloque);
      }
    const Mois mois(m);
    verifieMarques(*calculeControles(ReglagesControles{}, mois.fichier, 3, nullptr, 0, nullptr), m, 3, attendues);
  }
}

// A temperature stuck for the last 4 hours of one month and the first 4 of
// the next: 8 hours when the period holds both months, on both sides of the
// month end, two short runs at the period's edges.
TEST(Plausibility, StuckRunAcrossAMonthEndIsSeenWithTheNeighbourMonth) {
  MoisFixture avant = moisSansDefaut(3), apres = moisSansDefaut(3);
  std::map<Place, MarquesControle> fin_avant, debut_apres;
  for (int minute = 1205; minute <= 1440; minute += 5) {
    temperature(enregistrement(avant, 3, minute), tempC(16));
    fin_avant[{3, minute}] = marque(Grandeur::temperature_ext, Controle::bloque);
  }
  for (int minute = 5; minute <= 240; minute += 5) {
    temperature(enregistrement(apres, 1, minute), tempC(16));
    debut_apres[{1, minute}] = marque(Grandeur::temperature_ext, Controle::bloque);
  }
  const Mois a(avant, "2017-11.wlk"), b(apres, "2017-12.wlk");
  const ReglagesControles r;
  const std::shared_ptr<const ControlesMois> de_a = calculeControles(r, a.fichier, 3, nullptr, 0, &b.fichier);
  const std::shared_ptr<const ControlesMois> de_b = calculeControles(r, b.fichier, 3, &a.fichier, 3, nullptr);
  verifieMarques(*de_a, avant, 3, fin_avant);
  verifieMarques(*de_b, apres, 3, debut_apres);
  // The neighbour's records read carry their marks too, for a reader of
  // its boundary day.
  ASSERT_NE(de_a->suivant(), nullptr);
  ASSERT_NE(de_b->precedent(), nullptr);
  EXPECT_EQ(de_a->precedent(), nullptr);
  verifieMarques(*de_a->suivant(), apres, 3, debut_apres);
  verifieMarques(*de_b->precedent(), avant, 3, fin_avant);
  verifieMarques(*calculeControles(r, a.fichier, 3, nullptr, 0, nullptr), avant, 3, {});
  verifieMarques(*calculeControles(r, b.fichier, 3, nullptr, 0, nullptr), apres, 3, {});
}

// With the action "manquant" the reader gives the spike's temperatures
// their no-data markers and keeps the rest of the record and its
// neighbours; without it, the spike is read as stored.
TEST(Plausibility, FlaggedValuesAreReadAsMissingOnlyWhenAsked) {
  MoisFixture m = moisSansDefaut(1);
  temperature(enregistrement(m, 1, 600), tempC(30));
  enregistrement(m, 1, 600).hiWindSpeed = 30;  // below the mean: the wind goes too
  for (const bool retire : {false, true}) {
    SCOPED_TRACE(retire ? "manquant" : "signaler");
    Mois mois(m);
    ReglagesControles reglages;
    reglages.retire = retire;
    mois.fichier.controles = calculeControles(reglages, mois.fichier, 1, nullptr, 0, nullptr);
    weatherDataRecord lu, voisin;
    ASSERT_TRUE(litWeatherDataRecord(mois.fichier, 1, 600 / 5 - 1, lu));
    ASSERT_TRUE(litWeatherDataRecord(mois.fichier, 1, 605 / 5 - 1, voisin));
    weatherDataRecord attendu = enregistrement(m, 1, 600);
    if (retire) {
      attendu.outsideTemp = attendu.hiOutsideTemp = attendu.lowOutsideTemp = kAbsent16;
      attendu.windSpeed = attendu.hiWindSpeed = kAbsent16;
      attendu.hiWindDirection = kAbsentOctet;
    }
    EXPECT_EQ(lu, attendu);
    EXPECT_EQ(voisin, enregistrement(m, 1, 605));
    LecteurEnregistrements lecteur(mois.fichier);
    ASSERT_TRUE(lecteur.lit(1, 600 / 5 - 1, lu));
    EXPECT_EQ(lu, attendu) << "the second reader too";
  }
}

}  // namespace
}  // namespace brumex
