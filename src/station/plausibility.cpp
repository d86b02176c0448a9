// The checks over a month's records: the records are read once into a line
// of values in fixed units, with the neighbour months' edges before and
// after, then each check walks that line.
#include "station/plausibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/settings.h"
#include "station/no_data.h"
#include "station/units.h"

namespace brumex {

namespace {

constexpr float kSans = std::numeric_limits<float>::quiet_NaN();
constexpr int kUniteMetresSeconde = 18;

// One record on the line: its minute from the month's start (the days of
// the previous month before 0), its values (NaN: no data) and its place
// among the month's marks (-1: a neighbour's record).
struct Releve {
  std::int64_t minute = 0;
  std::int64_t place = -1;
  std::array<float, kNombreGrandeurs> valeur{};  // the mean (or only) value of each quantity
  float haute_temperature = kSans, basse_temperature = kSans;
  float rafale = kSans, haut_rayonnement = kSans, haut_uv = kSans;
};

float temperature(std::int16_t r) {
  if (isTemperatureAbsente(r)) return kSans;
  const float v = getValeurTemperature(r, kUniteCelsius);
  return v == kValeurErreur ? kSans : v;
}

float positive(std::int16_t r, float facteur) { return r == kAbsent16 || r < 0 ? kSans : static_cast<float>(r) * facteur; }

Releve releveDe(const weatherDataRecord& r) {
  Releve l;
  l.valeur.fill(kSans);
  const auto g = [&l](Grandeur q) -> float& { return l.valeur[static_cast<std::size_t>(q)]; };
  g(Grandeur::temperature_ext) = temperature(r.outsideTemp);
  l.haute_temperature = temperature(r.hiOutsideTemp);
  l.basse_temperature = temperature(r.lowOutsideTemp);
  g(Grandeur::temperature_int) = temperature(r.insideTemp);
  if (r.outsideHum != kAbsent16) g(Grandeur::humidite) = getValeurHumidite(r.outsideHum, kUnitePourcent);
  if (r.barometer != kAbsent16) g(Grandeur::pression) = getValeurPression(r.barometer, kUniteHpa);
  if (r.windSpeed != kAbsent16) g(Grandeur::vent) = getValeurVitesseVent(r.windSpeed, kUniteMetresSeconde);
  if (r.hiWindSpeed != kAbsent16) l.rafale = getValeurVitesseVent(r.hiWindSpeed, kUniteMetresSeconde);
  if (r.hiRainRate != kMotifAbsent) {
    const float v = getValeurPluie(motifIntensiteAvecCollecteur(r.hiRainRate, r.rain), kUniteMm);
    if (v != kValeurErreur) g(Grandeur::pluie_intensite) = v;
  }
  g(Grandeur::rayonnement) = positive(r.solarRad, 1.0f);
  l.haut_rayonnement = positive(r.hisolarRad, 1.0f);
  if (r.UV != kAbsentOctet) g(Grandeur::uv) = static_cast<float>(r.UV) / 10.0f;
  if (r.hiUV != kAbsentOctet) l.haut_uv = static_cast<float>(r.hiUV) / 10.0f;
  for (float& v : l.valeur)
    if (v == kValeurErreur) v = kSans;
  return l;
}

// The archive records of days `premier` to `dernier` of a file, their
// minutes counted from `origine` days before the month's start.
void litJours(const FichierWlk& fichier, int premier, int dernier, std::int64_t decalage_jours, bool marques,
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
      Releve l = releveDe(r);
      l.minute = (decalage_jours + jour) * 1440 + r.packedTime;
      if (marques) l.place = place + static_cast<std::uint32_t>(i);
      ligne.push_back(l);
    }
    place += static_cast<std::uint32_t>(n);
  }
  if (debut != nullptr) (*debut)[kNombreJoursIndex] = place;
}

bool isDans(float v, const LimitesGrandeur& l) {
  constexpr double kMarge = 1e-4;
  return v >= l.min - kMarge && v <= l.max + kMarge;
}

class Verificateur {
 public:
  Verificateur(const ReglagesControles& reglages, std::vector<Releve>& ligne, std::vector<MarquesControle>& marques)
      : reglages_(reglages), ligne_(ligne), marques_(marques) {}

  void marque(const Releve& l, Grandeur g, Controle c) {
    if (l.place < 0) return;
    MarquesControle& m = marques_[static_cast<std::size_t>(l.place)];
    m.grandeurs |= bitGrandeur(g);
    m.controles |= bitControle(c);
    if (c == Controle::limites) m.hors_limites |= bitGrandeur(g);
  }

  void limites() {
    const auto hors = [this](float v, Grandeur g) {
      return !std::isnan(v) && !isDans(v, reglages_.limites[static_cast<std::size_t>(g)]);
    };
    for (const Releve& l : ligne_) {
      if (l.place < 0) continue;
      for (std::size_t q = 0; q < kNombreGrandeurs; ++q)
        if (hors(l.valeur[q], static_cast<Grandeur>(q))) marque(l, static_cast<Grandeur>(q), Controle::limites);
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
    const auto sous = [](float haut, float moyen) { return !std::isnan(haut) && !std::isnan(moyen) && haut < moyen; };
    for (const Releve& l : ligne_) {
      if (l.place < 0) continue;
      const float t = l.valeur[static_cast<std::size_t>(Grandeur::temperature_ext)];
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
    const double pas = reglages_.sauts[q];
    if (!(pas > 0.0)) return;
    std::size_t avant = ligne_.size(), ici = ligne_.size();
    for (std::size_t k = 0; k < ligne_.size(); ++k) {
      const float v = ligne_[k].valeur[q];
      if (std::isnan(v)) continue;
      if (avant < ligne_.size()) {
        const double a = ligne_[ici].valeur[q] - ligne_[avant].valeur[q];
        const double b = ligne_[ici].valeur[q] - v;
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
    const std::int64_t duree = static_cast<std::int64_t>(std::llround(reglages_.bloque_heures * 60.0));
    const auto admis = [g](float v) {
      return !std::isnan(v) && !(g == Grandeur::humidite && v >= static_cast<float>(kHumiditeSaturee) - 1e-4f);
    };
    std::size_t debut = 0;
    for (std::size_t k = 0; k <= ligne_.size(); ++k) {
      const bool suite = k < ligne_.size() && k > debut && admis(ligne_[k].valeur[q]) &&
                         ligne_[k].valeur[q] == ligne_[debut].valeur[q];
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
    const auto calme = [qv](const Releve& l) { return l.valeur[qv] == 0.0f && l.rafale == 0.0f; };
    const std::int64_t duree = static_cast<std::int64_t>(kVentBloqueHeures * 60.0);
    std::size_t debut = 0;
    while (debut < ligne_.size()) {
      if (!calme(ligne_[debut])) {
        ++debut;
        continue;
      }
      std::size_t fin = debut;
      float bas = std::numeric_limits<float>::infinity(), haut = -bas;
      while (fin < ligne_.size() && calme(ligne_[fin])) {
        const float p = ligne_[fin].valeur[qp];
        if (!std::isnan(p)) {
          bas = std::min(bas, p);
          haut = std::max(haut, p);
        }
        ++fin;
      }
      if (ligne_[fin - 1].minute - ligne_[debut].minute >= duree && haut - bas >= static_cast<float>(kPressionQuiBouge))
        for (std::size_t m = debut; m < fin; ++m) marque(ligne_[m], Grandeur::vent, Controle::bloque);
      debut = fin;
    }
  }

 private:
  const ReglagesControles& reglages_;
  std::vector<Releve>& ligne_;
  std::vector<MarquesControle>& marques_;
};

}  // namespace

std::shared_ptr<const ControlesMois> calculeControles(const ReglagesControles& reglages, const FichierWlk& mois,
                                                      int dernier_jour, const FichierWlk* precedent,
                                                      int jours_precedent, const FichierWlk* suivant) {
  // Enough of each neighbour for the longest run a check looks for.
  const double heures = std::max(reglages.bloque_heures, kVentBloqueHeures);
  const int bord = static_cast<int>(std::ceil(heures / 24.0)) + 1;
  std::vector<Releve> ligne;
  if (precedent != nullptr)
    litJours(*precedent, jours_precedent - bord + 1, jours_precedent, -static_cast<std::int64_t>(jours_precedent),
             false, ligne, nullptr);
  std::array<std::uint32_t, kNombreJoursIndex + 1> debut{};
  litJours(mois, 1, dernier_jour, 0, true, ligne, &debut);
  if (suivant != nullptr) litJours(*suivant, 1, bord, dernier_jour, false, ligne, nullptr);
  std::vector<MarquesControle> marques(debut[kNombreJoursIndex]);
  Verificateur v(reglages, ligne, marques);
  v.limites();
  v.coherence();
  for (std::size_t q = 0; q < kNombreGrandeurs; ++q)
    if (kAvecSaut[q]) v.sauts(static_cast<Grandeur>(q));
  v.bloques(Grandeur::temperature_ext);
  v.bloques(Grandeur::humidite);
  v.bloques(Grandeur::pression);
  v.ventBloque();
  return std::make_shared<const ControlesMois>(reglages.retire, debut, std::move(marques));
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
