// The checks over a month's records: the records are read once into a line
// of values in fixed units, with the neighbour months' edges before and
// after, then each check walks that line.
#include "station/plausibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/export_kind.h"
#include "station/no_data.h"
#include "station/units.h"

namespace brumex {

namespace {

// The checks compare raw values (tenths of deg F, tenths of percent,
// thousandths of inHg, tenths of mph, W/m2, tenths of UV index): the limits
// and steps are converted once, and no record is converted at all. The
// rain rate alone depends on the record's collector: it is converted when
// not zero.
constexpr std::int16_t kSans = std::numeric_limits<std::int16_t>::min();
constexpr double kHpaParMillieme = 0.0254 / 0.7500617;            // as the pressure conversion
constexpr double kMetresSecondeParDixieme = 1609.344 / 3600.0 / 10.0;  // tenths of mph

// Raw units per fixed unit of each quantity, and the raw value of its
// fixed-unit zero (the temperatures' 32 deg F).
struct Echelle {
  double par_unite, zero;
};
inline constexpr std::array<Echelle, kNombreGrandeurs> kEchelles = {{
    {18.0, 320.0}, {18.0, 320.0}, {10.0, 0.0}, {1.0 / kHpaParMillieme, 0.0},
    {1.0 / kMetresSecondeParDixieme, 0.0}, {1.0, 0.0}, {1.0, 0.0}, {10.0, 0.0}}};

double enBrut(Grandeur g, double v) {
  const Echelle& e = kEchelles[static_cast<std::size_t>(g)];
  return v * e.par_unite + e.zero;
}

// One record on the line: its minute from the month's start (the days of
// the previous month before 0), its raw values (kSans: no data) and its
// place among the month's marks (-1: a neighbour's record).
struct Releve {
  std::int32_t minute = 0;
  std::int32_t place = -1;
  std::int8_t fichier = 0;  // 0: the month, 1: the previous month, 2: the next
  std::array<std::int16_t, kNombreGrandeurs> valeur{};  // the mean (or only) value of each quantity
  std::int16_t haute_temperature = kSans, basse_temperature = kSans;
  std::int16_t rafale = kSans, haut_rayonnement = kSans, haut_uv = kSans;
  float intensite = 0.0f;  // mm/h, when valeur[pluie_intensite] holds one
};

std::int16_t temperature(std::int16_t r) { return isTemperatureAbsente(r) ? kSans : r; }
std::int16_t positive(std::int16_t r) { return r < 0 ? kSans : r; }
std::int16_t octet(std::uint8_t r) { return r == kAbsentOctet ? kSans : static_cast<std::int16_t>(r); }

Releve releveDe(const weatherDataRecord& r) {
  Releve l;
  const auto g = [&l](Grandeur q) -> std::int16_t& { return l.valeur[static_cast<std::size_t>(q)]; };
  g(Grandeur::temperature_ext) = temperature(r.outsideTemp);
  l.haute_temperature = temperature(r.hiOutsideTemp);
  l.basse_temperature = temperature(r.lowOutsideTemp);
  g(Grandeur::temperature_int) = temperature(r.insideTemp);
  g(Grandeur::humidite) = positive(r.outsideHum);
  g(Grandeur::pression) = positive(r.barometer);
  g(Grandeur::vent) = positive(r.windSpeed);
  l.rafale = positive(r.hiWindSpeed);
  g(Grandeur::pluie_intensite) = kSans;
  if (r.hiRainRate == 0) {
    g(Grandeur::pluie_intensite) = 0;
  } else if (r.hiRainRate != kMotifAbsent) {
    const float v = getValeurPluie(motifIntensiteAvecCollecteur(r.hiRainRate, r.rain), kUniteMm);
    if (v != kValeurErreur) {
      g(Grandeur::pluie_intensite) = 1;
      l.intensite = v;
    }
  }
  g(Grandeur::rayonnement) = positive(r.solarRad);
  l.haut_rayonnement = positive(r.hisolarRad);
  g(Grandeur::uv) = octet(r.UV);
  l.haut_uv = octet(r.hiUV);
  return l;
}

// The archive records of days `premier` to `dernier` of a file, their
// minutes counted from `decalage_jours` days after the month's start.
void litJours(const FichierWlk& fichier, int premier, int dernier, std::int32_t decalage_jours, std::int8_t rang,
              std::vector<Releve>& ligne, std::array<std::uint32_t, kNombreJoursIndex + 1>* debut) {
  LecteurEnregistrements lecteur(fichier);
  weatherDataRecord r;
  std::uint32_t place = 0;
  for (int jour = 1; jour < kNombreJoursIndex; ++jour) {
    const int n = std::max(nbEnregistrementsDuJour(fichier, jour) - 2, 0);
    if (debut != nullptr) (*debut)[static_cast<std::size_t>(jour)] = place;
    const bool lu = jour >= premier && jour <= dernier;
    for (int i = 0; i < n && lu; ++i) {
      if (!lecteur.lit(jour, i, r)) break;
      if (r.packedTime < 0 || r.packedTime > 1440) continue;
      Releve& l = ligne.emplace_back(releveDe(r));
      l.minute = (decalage_jours + jour) * 1440 + r.packedTime;
      l.place = static_cast<std::int32_t>(place) + i;
      l.fichier = rang;
    }
    place += static_cast<std::uint32_t>(n);
  }
  if (debut != nullptr) (*debut)[kNombreJoursIndex] = place;
}

// Limits in raw units, a hair wider than the converted bounds: the raw
// values are whole numbers, and a bound written in fixed units must keep
// the value it names.
struct BornesBrutes {
  double bas = 0.0, haut = 0.0;
  bool contient(std::int16_t v) const { return v >= bas && v <= haut; }
};

class Verificateur {
 public:
  Verificateur(const ReglagesControles& reglages, std::vector<Releve>& ligne,
               std::array<std::vector<MarquesControle>, 3>& marques)
      : reglages_(reglages), ligne_(ligne), marques_(marques) {
    constexpr double kMarge = 1e-3;
    for (std::size_t q = 0; q < kNombreGrandeurs; ++q) {
      const Grandeur g = static_cast<Grandeur>(q);
      bornes_[q] = {enBrut(g, reglages.limites[q].min) - kMarge, enBrut(g, reglages.limites[q].max) + kMarge};
    }
  }

  void marque(const Releve& l, Grandeur g, Controle c) {
    MarquesControle& m = marques_[static_cast<std::size_t>(l.fichier)][static_cast<std::size_t>(l.place)];
    m.grandeurs |= bitGrandeur(g);
    m.controles |= bitControle(c);
    if (c == Controle::limites) m.hors_limites |= bitGrandeur(g);
  }

  void limites() {
    const auto hors = [this](std::int16_t v, Grandeur g) {
      return v != kSans && !bornes_[static_cast<std::size_t>(g)].contient(v);
    };
    const LimitesGrandeur& pluie = reglages_.limites[static_cast<std::size_t>(Grandeur::pluie_intensite)];
    for (const Releve& l : ligne_) {
      for (std::size_t q = 0; q < kNombreGrandeurs; ++q) {
        const Grandeur g = static_cast<Grandeur>(q);
        if (g == Grandeur::pluie_intensite) continue;
        if (hors(l.valeur[q], g)) marque(l, g, Controle::limites);
      }
      const std::int16_t intensite = l.valeur[static_cast<std::size_t>(Grandeur::pluie_intensite)];
      if (intensite != kSans) {
        const double v = intensite == 0 ? 0.0 : static_cast<double>(l.intensite);
        if (v < pluie.min - 1e-4 || v > pluie.max + 1e-4) marque(l, Grandeur::pluie_intensite, Controle::limites);
      }
      if (hors(l.haute_temperature, Grandeur::temperature_ext) || hors(l.basse_temperature, Grandeur::temperature_ext))
        marque(l, Grandeur::temperature_ext, Controle::limites);
      if (hors(l.rafale, Grandeur::vent)) marque(l, Grandeur::vent, Controle::limites);
      if (hors(l.haut_rayonnement, Grandeur::rayonnement)) marque(l, Grandeur::rayonnement, Controle::limites);
      if (hors(l.haut_uv, Grandeur::uv)) marque(l, Grandeur::uv, Controle::limites);
    }
  }

  // The interval's high below its mean, its low above it, a gust below the
  // mean speed.
  void coherence() {
    const auto sous = [](std::int16_t haut, std::int16_t moyen) { return haut != kSans && moyen != kSans && haut < moyen; };
    for (const Releve& l : ligne_) {
      const std::int16_t t = l.valeur[static_cast<std::size_t>(Grandeur::temperature_ext)];
      if (sous(l.haute_temperature, t) || sous(t, l.basse_temperature))
        marque(l, Grandeur::temperature_ext, Controle::coherence);
      if (sous(l.rafale, l.valeur[static_cast<std::size_t>(Grandeur::vent)])) marque(l, Grandeur::vent, Controle::coherence);
      if (sous(l.haut_rayonnement, l.valeur[static_cast<std::size_t>(Grandeur::rayonnement)]))
        marque(l, Grandeur::rayonnement, Controle::coherence);
      if (sous(l.haut_uv, l.valeur[static_cast<std::size_t>(Grandeur::uv)])) marque(l, Grandeur::uv, Controle::coherence);
    }
  }

  // A value above (or below) both its neighbours with data by more than
  // the step: a jump that stays is a front, not a spike.
  void sauts(Grandeur g) {
    const std::size_t q = static_cast<std::size_t>(g);
    if (!(reglages_.sauts[q] > 0.0)) return;
    const double pas = reglages_.sauts[q] * kEchelles[q].par_unite;
    std::size_t avant = ligne_.size(), ici = ligne_.size();
    for (std::size_t k = 0; k < ligne_.size(); ++k) {
      const std::int16_t v = ligne_[k].valeur[q];
      if (v == kSans) continue;
      if (avant < ligne_.size()) {
        const int a = ligne_[ici].valeur[q] - ligne_[avant].valeur[q];
        const int b = ligne_[ici].valeur[q] - v;
        if ((a > pas && b > pas) || (a < -pas && b < -pas)) marque(ligne_[ici], g, Controle::saut);
      }
      if (ici < ligne_.size()) avant = ici;
      ici = k;
    }
  }

  // Runs of one value (records without data for the quantity end a run)
  // that last the set hours.
  void bloques(Grandeur g) {
    const std::size_t q = static_cast<std::size_t>(g);
    const std::int32_t duree = static_cast<std::int32_t>(std::llround(reglages_.bloque_heures * 60.0));
    const double saturee = enBrut(Grandeur::humidite, kHumiditeSaturee) - 1e-3;
    const auto admis = [g, saturee](std::int16_t v) {
      return v != kSans && !(g == Grandeur::humidite && v >= saturee);
    };
    std::size_t debut = 0;
    for (std::size_t k = 0; k <= ligne_.size(); ++k) {
      const bool suite = k < ligne_.size() && k > debut && ligne_[k].valeur[q] == ligne_[debut].valeur[q] &&
                         admis(ligne_[k].valeur[q]);
      if (suite) continue;
      if (k > debut && admis(ligne_[debut].valeur[q]) && ligne_[k - 1].minute - ligne_[debut].minute >= duree)
        for (std::size_t m = debut; m < k; ++m) marque(ligne_[m], g, Controle::bloque);
      debut = k;
    }
  }

  // Speed and gust at zero for two days while the pressure moves.
  void ventBloque() {
    const std::size_t qv = static_cast<std::size_t>(Grandeur::vent);
    const std::size_t qp = static_cast<std::size_t>(Grandeur::pression);
    const auto calme = [qv](const Releve& l) { return l.valeur[qv] == 0 && l.rafale == 0; };
    const std::int32_t duree = static_cast<std::int32_t>(kVentBloqueHeures * 60.0);
    const double bouge = enBrut(Grandeur::pression, kPressionQuiBouge) - 1e-3;
    std::size_t debut = 0;
    while (debut < ligne_.size()) {
      if (!calme(ligne_[debut])) {
        ++debut;
        continue;
      }
      std::size_t fin = debut;
      int bas = std::numeric_limits<int>::max(), haut = std::numeric_limits<int>::min();
      while (fin < ligne_.size() && calme(ligne_[fin])) {
        const std::int16_t p = ligne_[fin].valeur[qp];
        if (p != kSans) {
          bas = std::min(bas, static_cast<int>(p));
          haut = std::max(haut, static_cast<int>(p));
        }
        ++fin;
      }
      if (ligne_[fin - 1].minute - ligne_[debut].minute >= duree && haut >= bas && haut - bas >= bouge)
        for (std::size_t m = debut; m < fin; ++m) marque(ligne_[m], Grandeur::vent, Controle::bloque);
      debut = fin;
    }
  }

 private:
  const ReglagesControles& reglages_;
  std::vector<Releve>& ligne_;
  std::array<std::vector<MarquesControle>, 3>& marques_;
  std::array<BornesBrutes, kNombreGrandeurs> bornes_{};
};

}  // namespace

int joursDeBord(const ReglagesControles& reglages) {
  return static_cast<int>(std::ceil(std::max(reglages.bloque_heures, kVentBloqueHeures) / 24.0));
}

std::shared_ptr<const ControlesMois> calculeControles(const ReglagesControles& reglages, const FichierWlk& mois,
                                                      int dernier_jour, const FichierWlk* precedent,
                                                      int jours_precedent, const FichierWlk* suivant) {
  // Enough of each neighbour for the longest run a check looks for: a run
  // that reaches into the month is long enough once it lasts that long.
  const int bord = joursDeBord(reglages);
  std::vector<Releve> ligne;
  ligne.reserve(static_cast<std::size_t>(mois.entete.nbEnregistrements) + 2u * static_cast<std::size_t>(bord) * 1440u);
  std::array<std::array<std::uint32_t, kNombreJoursIndex + 1>, 3> debut{};
  if (precedent != nullptr)
    litJours(*precedent, jours_precedent - bord + 1, jours_precedent, -jours_precedent, 1, ligne, &debut[1]);
  litJours(mois, 1, dernier_jour, 0, 0, ligne, &debut[0]);
  if (suivant != nullptr) litJours(*suivant, 1, bord, dernier_jour, 2, ligne, &debut[2]);
  std::array<std::vector<MarquesControle>, 3> marques;
  for (std::size_t f = 0; f < 3; ++f) marques[f].resize(debut[f][kNombreJoursIndex]);
  Verificateur v(reglages, ligne, marques);
  v.limites();
  v.coherence();
  for (std::size_t q = 0; q < kNombreGrandeurs; ++q)
    if (kAvecSaut[q]) v.sauts(static_cast<Grandeur>(q));
  v.bloques(Grandeur::temperature_ext);
  v.bloques(Grandeur::humidite);
  v.bloques(Grandeur::pression);
  v.ventBloque();
  auto controles = std::make_shared<ControlesMois>(reglages.retire, debut[0], std::move(marques[0]));
  const auto bord_de = [&](const FichierWlk* f, std::size_t rang) -> std::shared_ptr<const ControlesMois> {
    if (f == nullptr) return nullptr;
    return std::make_shared<const ControlesMois>(reglages.retire, debut[rang], std::move(marques[rang]));
  };
  controles->bords(bord_de(precedent, 1), bord_de(suivant, 2));
  return controles;
}

void retireValeursDouteuses(MarquesControle marques, weatherDataRecord& r) {
  const auto a = [&marques](Grandeur g) { return (marques.grandeurs & bitGrandeur(g)) != 0; };
  if (a(Grandeur::temperature_ext)) r.outsideTemp = r.hiOutsideTemp = r.lowOutsideTemp = kAbsent16;
  if (a(Grandeur::temperature_int)) r.insideTemp = kAbsent16;
  if (a(Grandeur::humidite)) r.outsideHum = kAbsent16;
  if (a(Grandeur::pression)) r.barometer = kAbsent16;
  if (a(Grandeur::vent)) {
    r.windSpeed = r.hiWindSpeed = kAbsent16;
    r.hiWindDirection = kAbsentOctet;
  }
  if (a(Grandeur::pluie_intensite)) r.hiRainRate = kMotifAbsent;
  if (a(Grandeur::rayonnement)) r.solarRad = r.hisolarRad = kAbsent16;
  if (a(Grandeur::uv)) r.UV = r.hiUV = kAbsentOctet;
}

}  // namespace brumex
