// The ClimatIC sheet: reads the month file day by day (first daily summary,
// archive records of 09:00 and 15:00) and writes one comma-separated line per
// day with records, in fixed units: °C, km/h, hPa, and the run's rain unit.
#include "output/climatic.h"

#include <cstdio>
#include <optional>

#include "output/result_file.h"
#include "output/row_format.h"
#include "station/units.h"
#include "station/wlk_file.h"

namespace brumex {

namespace {

// Both hours are minutes after midnight, 540 and 900, because ligneDuJour compares them directly
// with packedTime: a record stamped 08:59 or 09:01 does not count as the morning one.
constexpr int kMinuteMatin = 9 * 60;
constexpr int kMinuteApresMidi = 15 * 60;
constexpr int kDecimalesClimatic = 1;
constexpr int kSecteurMax = 15;

// The absent reading is caught before the conversion, so its marker is not converted as if it were
// a temperature. Either branch adds one field, which keeps the later columns in place.
void ajouteTemperature(const ContexteExport& ctx, std::string& ligne, std::int16_t r) {
  if (isTemperatureAbsente(r)) {
    ajouteValeurManquante(ctx, ligne);
  } else {
    ajouteNombre(ctx, ligne, kDecimalesClimatic, getValeurTemperature(r, kUniteCelsius));
  }
}

// dailyRainTotal counts thousandths of an inch (no collector bits).
void ajoutePrecipitation(const ContexteExport& ctx, std::string& ligne, std::int16_t r, int unite) {
  // Two cases meet in one sentinel: the raw absent value becomes kValeurErreur here, and
  // getValeurET can return the same constant, so one exact comparison is enough for both.
  const float valeur = r == kAbsent16 ? kValeurErreur : getValeurET(r, unite);
  if (valeur == kValeurErreur) {
    ajouteValeurManquante(ctx, ligne);
  } else {
    ajouteNombre(ctx, ligne, kDecimalesClimatic, valeur);
  }
}

// A record the day lacks, a speed or pressure at -32768 and a sector above 15
// all give empty fields: the service reads an empty field as "not observed".
void ajouteVent(const ContexteExport& ctx, std::string& ligne, const std::optional<weatherDataRecord>& r,
                char locale) {
  // The record is tested before its fields since the day may lack it. Speed and sector are then
  // judged separately: a record with a speed but no usable sector still gives its speed.
  if (r && r->windSpeed != kAbsent16) {
    ajouteNombre(ctx, ligne, kDecimalesClimatic, getValeurVitesseVent(r->windSpeed, kUniteKmph));
  } else {
    ajouteTexte(ctx, ligne, "");
  }
  if (r && r->windDirection <= kSecteurMax) {
    ajouteTexte(ctx, ligne, getNomDirection(r->windDirection, locale));
  } else {
    ajouteTexte(ctx, ligne, "");
  }
}

void ajoutePression(const ContexteExport& ctx, std::string& ligne, const std::optional<weatherDataRecord>& r) {
  if (r && r->barometer != kAbsent16) {
    ajouteNombre(ctx, ligne, kDecimalesClimatic, getValeurPression(r->barometer, kUniteHpa));
  } else {
    ajouteTexte(ctx, ligne, "");
  }
}

std::string deuxChiffres(int n) {
  std::string texte = std::to_string(n);
  return n < 10 ? "0" + texte : texte;
}

// The line of a day with n records (n > 0).
std::string ligneDuJour(const ContexteExport& ctx, const ConfigTraitement& cfg, FichierWlk& fichier,
                        int jour, int n) {
  // The groups are filled separately because rain is read with the temperatures but stands near
  // the end of the line, after wind, pressure and the two temps_omm columns.
  std::string temperatures, precipitation, vent, pression;
  dailySummary1 ds;
  if (litDailySummary1(fichier, jour, ds)) {
    ajouteTemperature(ctx, temperatures, ds.lowOutTemp);
    ajouteTemperature(ctx, temperatures, ds.hiOutTemp);
    ajoutePrecipitation(ctx, precipitation, ds.dailyRainTotal, cfg.unite_precipitation);
  } else {
    // An unreadable summary still fills its three fields, or the rest of the line would shift
    // left.
    ajouteValeurManquante(ctx, temperatures);
    ajouteValeurManquante(ctx, temperatures);
    ajouteValeurManquante(ctx, precipitation);
  }

  std::optional<weatherDataRecord> matin, apres_midi;
  weatherDataRecord r;
  // Indices run from 0 to n - 3: with n = 50 the last one read is 47, and with n of 1 or 2 nothing
  // is read, leaving wind and pressure empty. A failed read ends the search but keeps what was
  // already found.
  for (int i = 0; i < n - 2; ++i) {
    if (!litWeatherDataRecord(fichier, jour, i, r)) break;
    if (r.packedTime == kMinuteMatin) matin = r;
    if (r.packedTime == kMinuteApresMidi) apres_midi = r;
  }
  ajouteVent(ctx, vent, matin, cfg.locale);
  ajouteVent(ctx, vent, apres_midi, cfg.locale);
  ajoutePression(ctx, pression, matin);
  ajoutePression(ctx, pression, apres_midi);

  return cfg.annee + "-" + cfg.mois + "-" + deuxChiffres(jour) + "," + temperatures + vent + pression +
         ",," + precipitation + ",\"\"\n";
}

}  // namespace

std::string nomFichierClimatic(const ConfigTraitement& cfg) {
  std::string nom = cfg.repertoire_destination + "/";
  if (cfg.avec_id_station) nom += copieLimitee(cfg.id_station, kLimiteIdStation) + "_";
  return nom + cfg.annee + "-" + cfg.mois + "_climatIC.csv";
}

BilanSorties exporteClimatic(const ConfigTraitement& cfg, FichierWlk& fichier) {
  BilanSorties bilan;
  ContexteExport ctx;
  prepareValeurManquante(ctx, cfg);
  // The comma is set here whatever the run's own separator, because the header line and the fixed
  // parts of ligneDuJour contain literal commas.
  ctx.separateur_valeurs = ",";

  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierClimatic(cfg));
  if (!bilan.statut) {
    // The month file is closed on this early return too: the function owns that closing on both of
    // its ways out.
    fermeFichierWlk(fichier);
    return bilan;
  }
  std::fwrite(kPremiereLigneClimatic.data(), 1, kPremiereLigneClimatic.size(), res.fichier);
  for (int jour = 1; jour <= 31; ++jour) {
    const int n = nbEnregistrementsDuJour(fichier, jour);
    if (n <= 0) {
      bilan.annonces.push_back("Aucun enregistrement trouve le " + std::to_string(jour) + " pour ClimatIC\n");
      continue;
    }
    const std::string ligne = ligneDuJour(ctx, cfg, fichier, jour, n);
    std::fwrite(ligne.data(), 1, ligne.size(), res.fichier);
  }
  fermeFichierWlk(fichier);
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back("\nLe fichier ClimatIC est termine: " + res.nom + "\n");
  return bilan;
}

}  // namespace brumex
