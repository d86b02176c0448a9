// The plain std::to_chars converter the row benchmarks are measured against.
#include "plain_converter.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "station/units.h"

namespace brumex {

namespace {

// Turns a month's archive records into CSV text one row at a time, through a single fixed buffer
// that is refilled for each record. The month loop writes the date and time, ecritLigne appends
// the values, and the finished row goes out in one fwrite. The rows benchmark compares this output
// byte for byte with the wdata path, so column order, decimals and missing-value text must stay in
// step with it.
constexpr std::int16_t kAbsent = -32768;
constexpr std::uint8_t kOctetAbsent = 255;
constexpr std::string_view kManquant = "-999";

// One row built in a plain buffer; every value with std::to_chars.
struct Ligne {
  std::array<char, 1024> t;
  // Next free byte of t. It points into this object's own array, so a copied Ligne would still
  // write into the original.
  char* p = t.data();

  void texte(std::string_view s) {
    for (const char c : s) *p++ = c;
    *p++ = ';';
  }
  void nombre(int decimales, float v) {
    // to_chars adds no terminator; the returned end pointer is where the separator goes.
    p = std::to_chars(p, t.data() + t.size(), static_cast<double>(v), std::chars_format::fixed,
                      decimales)
            .ptr;
    *p++ = ';';
  }
  void entier(long n) {
    p = std::to_chars(p, t.data() + t.size(), n).ptr;
    *p++ = ';';
  }
  // Expects 0 to 99: 7 gives "07".
  void deuxChiffres(int n) {
    *p++ = static_cast<char>('0' + n / 10);
    *p++ = static_cast<char>('0' + n % 10);
  }
};

int unite(const Catalogue& cat, std::size_t position) { return cat.wdata[position].unite; }

void ecritLigne(Ligne& l, const Catalogue& cat, const weatherDataRecord& r) {
  const int ut = unite(cat, 1), up = unite(cat, 5), uh = unite(cat, 6), ur = unite(cat, 8);
  const int ui = unite(cat, 9), uv = unite(cat, 10), ue = unite(cat, 17);
  const int pt = getPrecisionFloat(ut), pv = getPrecisionFloat(uv);
  const auto temperature = [&](std::int16_t brut) {
    // The absence test comes before the conversion, which would otherwise treat the marker as a
    // reading.
    if (isTemperatureAbsente(brut)) {
      l.texte(kManquant);
    } else {
      l.nombre(pt, getValeurTemperature(brut, ut));
    }
  };
  temperature(r.outsideTemp);
  temperature(r.hiOutsideTemp);
  temperature(r.lowOutsideTemp);
  temperature(r.insideTemp);
  if (r.barometer == kAbsent) {
    l.texte(kManquant);
  } else {
    l.nombre(getPrecisionFloat(up), getValeurPression(r.barometer, up));
  }
  for (const std::int16_t h : {r.outsideHum, r.insideHum}) {
    if (h == kAbsent) {
      l.texte(kManquant);
    } else {
      l.nombre(getPrecisionFloat(uh), getValeurHumidite(h, uh));
    }
  }
  l.nombre(3, getValeurPluie(r.rain, ur));
  // The rate is combined with the record's rain field before it is converted.
  l.nombre(3, getValeurPluie(motifIntensiteAvecCollecteur(r.hiRainRate, r.rain), ui));
  l.nombre(pv, getValeurVitesseVent(r.windSpeed, uv));
  l.nombre(pv, getValeurVitesseVent(r.hiWindSpeed, uv));
  for (const std::uint8_t d : {r.windDirection, r.hiWindDirection}) {
    // Sectors run from 0 to 15, so this also catches 255.
    if (d > 15) {
      l.texte(kManquant);
    } else {
      l.texte(getNomDirection(d, 'f'));
    }
  }
  l.nombre(0, static_cast<float>(r.numWindSamples));
  l.entier(r.solarRad);
  l.nombre(0, static_cast<float>(r.hisolarRad));
  l.nombre(getPrecisionFloat(ue), getValeurET(r.ET, ue));
  for (const std::uint8_t o : {r.UV}) {
    if (o == kOctetAbsent) {
      l.texte(kManquant);
    } else {
      l.entier(o);
    }
  }
  l.nombre(0, static_cast<float>(r.hiUV));
  // The last value keeps its semicolon too, so a row ends with ";" and then the newline.
  l.entier(r.forecast);
}

}  // namespace

long convertitMoisSimplement(FichierWlk& fichier, const Catalogue& cat, const std::string& annee,
                             const std::string& mois, int dernier_jour, std::FILE* sortie) {
  const int numero_mois = std::atoi(mois.c_str());
  // December rolls over both texts: "2017" and "12" give "2018" and "01".
  const std::string annee_suivante =
      numero_mois >= 12 ? std::to_string(std::atoi(annee.c_str()) + 1) : annee;
  const int suivant = numero_mois >= 12 ? 1 : numero_mois + 1;
  const std::string mois_suivant = std::string(suivant < 10 ? "0" : "") + std::to_string(suivant);
  long lignes = 0;
  weatherDataRecord r;
  Ligne l;
  for (int jour = 1; jour <= 31; ++jour) {
    // Two of the day's counted records give no row: 1442 gives 1440 rows, and a count of 0 gives
    // -2, which skips the loop.
    const int n = nbEnregistrementsDuJour(fichier, jour) - 2;
    for (int i = 0; i < n; ++i) {
      // A failed read ends this day only; the next day is still tried.
      if (!litWeatherDataRecord(fichier, jour, i, r)) break;
      l.p = l.t.data();
      int j = jour, heure = r.packedTime / 60;
      const int minute = r.packedTime % 60;
      // Views avoid copying per row; the strings they may switch to below are declared outside the
      // loops and outlive them.
      std::string_view m = mois, a = annee;
      if (heure == 24) {
        // 24:00 is 00:00 of the next day; that of the last day, of the next
        // month's first day.
        heure = 0;
        ++j;
        // With 31 as the last day, its 24:00 record is stamped 01/11/2017 00:00 for October 2017.
        if (jour >= dernier_jour) {
          j = 1;
          m = mois_suivant;
          a = annee_suivante;
        }
      }
      l.deuxChiffres(j);
      *l.p++ = '/';
      for (const char c : m) *l.p++ = c;
      *l.p++ = '/';
      for (const char c : a) *l.p++ = c;
      *l.p++ = ';';
      l.deuxChiffres(heure);
      *l.p++ = ':';
      l.deuxChiffres(minute);
      *l.p++ = ';';
      ecritLigne(l, cat, r);
      *l.p++ = '\n';
      std::fwrite(l.t.data(), 1, static_cast<std::size_t>(l.p - l.t.data()), sortie);
      ++lignes;
    }
  }
  return lignes;
}

}  // namespace brumex
