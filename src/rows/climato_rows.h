// The climatological table of a month: one row per day (the WMO extremes
// and rain of the day's windows, their mean, range and degree days, the
// local day's means, gust and coverage), then the closing rows that sum the
// month up (means, totals, extremes with their day, day counts,
// completeness and the 3/5 rule). The same closing values, one row per
// month, make the year's table.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/messages.h"
#include "base/period.h"
#include "rows/row_settings.h"
#include "rows/row.h"
#include "station/wlk_file.h"

namespace brumex {

// A value the table shows, in the run's unit and already rounded to the
// decimals it is written with, so that what the closing rows compute is
// what a reader of the daily rows would compute.
using ValeurClimato = std::optional<float>;

// What the local day's records give (records stamped (00:00, 24:00]),
// accumulated record by record.
struct CumulJourLocal {
  int enregistrements = 0;
  double somme_humidite = 0.0, somme_pression = 0.0, somme_vent = 0.0, somme_rayonnement = 0.0;
  int n_humidite = 0, n_pression = 0, n_vent = 0, n_rayonnement = 0;
  std::int16_t rafale = -1;  // raw tenths of mph; -1: none
  std::uint8_t direction_rafale = 255;
  int minute_rafale = -1;  // local minute of the day (1 to 1440)
  int uv_max = -1;         // raw tenths of the index; -1: none
  // The NOAA report's values, raw: the day's mean of outsideTemp (tenths of
  // deg F), its highest and lowest record extremes with their local minute,
  // the rain in mm and in inches, the mean speed (tenths of mph) and the
  // sum of the wind vectors (speed along the sector's direction).
  double somme_temperature = 0.0;
  int n_temperature = 0;
  std::int16_t temperature_haute = 0, temperature_basse = 0;
  int minute_haute = -1, minute_basse = -1;
  double pluie_mm = 0.0, pluie_pouces = 0.0;
  bool avec_pluie = false;
  double somme_vent_brut = 0.0;
  double vent_est = 0.0, vent_nord = 0.0;
};

void accumuleJourLocal(CumulJourLocal& cumul, const weatherDataRecord& r, const ReglagesLignes& cfg);

// The day's values from its WMO windows (resume3's Tn_1818, Tx_0606,
// RR_0606), in the run's units; each missing when its window saw none.
struct FenetresOMMDuJour {
  std::optional<float> tn, tx, rr;  // already in the run's units
  std::string heure_tn, heure_tx;   // UTC "hh:mm" of the record that set it
};

// One daily row's values.
struct JourneeClimato {
  int jour = 0;
  bool avec_donnees = false;  // at least one record stamped in the local day
  ValeurClimato tn, tx, tm, ampl, rr, dju_ch, dju_cl, umoy, pmoy, vmoy, rafale, ray, uv_max, couverture;
  std::string heure_tn, heure_tx;
  int direction_rafale = 255;  // sector 0-15, 255: none
  int minute_rafale = -1;
};

// The thresholds and base of a run, in its units, and the decimals of its
// units.
struct SeuilsClimato {
  float base_dju = 18.0f;
  float gel = 0.0f, ete = 25.0f, chaleur = 30.0f, nuit_tropicale = 20.0f;
  float pluie_1 = 1.0f, pluie_10 = 10.0f;
  int decimales_temperature = 1, decimales_pluie = 1, decimales_humidite = 1, decimales_pression = 1,
      decimales_vent = 1;
};
SeuilsClimato seuilsClimato(const ReglagesLignes& cfg);

// The row values of a day from its windows, its local records and the
// number of records its length expects (0: unknown).
JourneeClimato journeeClimato(int jour, const FenetresOMMDuJour& omm, const CumulJourLocal& local,
                              int attendus, const ReglagesLignes& cfg, const SeuilsClimato& seuils);

// The closing values of a stretch of days (a month) or of months (a year).
struct BilanClimato {
  ValeurClimato moy_tn, moy_tx, moy_tm, moy_ampl, moy_umoy, moy_pmoy, moy_vmoy;
  ValeurClimato total_rr, total_dju_ch, total_dju_cl;
  // Extremes with the date they fell on (the first such date on a tie).
  ValeurClimato min_tn, max_tx, max_rr, max_rafale;
  std::string heure_min_tn, heure_max_tx;
  int direction_max_rafale = 255;
  int minute_max_rafale = -1;
  // annee, mois, jour of each extreme (jour 0: none).
  struct Date {
    int annee = 0, mois = 0, jour = 0;
  };
  Date date_min_tn, date_max_tx, date_max_rr, date_max_rafale;
  // Day counts: Tn<=0, Tx<=0, Tx>=25, Tx>=30, Tn>=20, RR>=1, RR>=10.
  std::array<int, 7> nombres{};
  int jours_avec_donnees = 0, jours_manquants = 0, plus_longue_lacune = 0;
  bool regle_3_5 = false;
};

BilanClimato bilanDuMois(const std::vector<JourneeClimato>& jours, int annee, int mois,
                         const SeuilsClimato& seuils);
// The year from its months' closing values: means of the monthly means
// weighted by the months' days with data, sums, extremes, counts summed;
// the 3/5 rule holds when every month passes it.
BilanClimato bilanDeLAnnee(const std::vector<BilanClimato>& mois, const SeuilsClimato& seuils);

// The table: station when the run has one, the day ("jour" or "recdat"),
// then Tn, its UTC time, Tx, its UTC time, Tm, Ampl, RR, DJUch, DJUcl,
// Umoy, Pmoy, Vmoy, Rafale, DirRafale, its local time, Ray and UVmax when
// the station has the sensors, Couverture. `sorte` climato; named by
// sql.table.climato.
DescriptionTable decritTableClimato(const ReglagesLignes& cfg, const PeriodeMois& periode);

// The daily row; `station` (the run's, when it has one) outlives it.
void ligneJourneeClimato(LigneTypee& ligne, const JourneeClimato& j, const ReglagesLignes& cfg,
                         std::string_view station, int annee, int mois, std::int64_t instant);

// The closing rows of `table` (decritTableClimato's), labelled in the
// run's language: the label stands in the date column, each value in the
// column of the quantity it sums up, the Jour row holds the date of each
// extreme, the counts and completeness rows their figure in the first
// value column. The rows' texts live in `textes`, which never moves them.
std::vector<LigneTypee> lignesBilanClimato(const BilanClimato& b, const ReglagesLignes& cfg,
                                           const DescriptionTable& table, std::deque<std::string>& textes);

// The year's table: station when the run has one, the month (its label in
// files, its first day in SQL and SQLite), then each closing value of a
// month in a column of its own (means, totals, extremes and their dates as
// AAAA-MM-JJ, counts, completeness, the 3/5 rule). Named by
// sql.table.climato_annuel; its title says which months it holds.
DescriptionTable decritTableClimatoAnnuel(const ReglagesLignes& cfg, int annee, const std::string& texte_periode);
// A row of the year's table: `debut` is its month (or the year's label).
// Its date texts live in `textes`, which never moves them.
void ligneBilanClimato(LigneTypee& ligne, const BilanClimato& b, const ReglagesLignes& cfg,
                       std::string_view station, const Champ& debut, std::deque<std::string>& textes);

// One month's table: its days (every day of the month, in order) and its
// closing values.
struct MoisClimato {
  int annee = 0, mois = 0;
  std::vector<JourneeClimato> jours;
  std::vector<CumulJourLocal> locaux;  // [jour], 0 unused
  BilanClimato bilan;
  Messages messages;  // the time base's warnings, for the console
};

// Reads the whole month from its open file: the WMO windows through the
// resume3 record loop (the neighbour files, when not empty, feed the
// windows of the month's first and last days, as in a run of several
// months), the local days from the same records.
MoisClimato litMoisClimato(const ReglagesLignes& cfg, FichierWlk& fichier, int annee, int mois,
                           const std::string& chemin_precedent, const std::string& chemin_suivant);

// The closing rows' table of `table` (named <table>_BILAN), keyed by
// station, mois (the first day of the month, or of the year for the year's
// row) and ligne (the row's label), then the value columns of `table`:
// SQL and SQLite tables keep to their key (station, day), so the closing
// rows go there.
DescriptionTable decritTableBilan(const DescriptionTable& table);

// A closing row of `table` as a row of decritTableBilan(table): the label
// leaves the date column for `ligne`, `mois` takes its place; a date (the
// Jour row) becomes its day of the month, and a yes/no text in a number
// column (the 3/5 rule) 1 or 0 after `regle_3_5`, so that each column
// keeps one type.
void ligneDeTableBilan(LigneTypee& sortie, const LigneTypee& ligne, const DescriptionTable& table, const Champ& mois,
                       bool regle_3_5);

}  // namespace brumex
