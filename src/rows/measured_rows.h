// The measured-data rows (wdata): the record loop shared with the WMO daily
// values, the interval statistics mes_params_stats_wdata (maxima, minima and
// sums over each export interval) and the row of each interval.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "rows/row_sink.h"
#include "base/messages.h"
#include "base/period.h"
#include "base/run_log.h"
#include "rows/row_settings.h"
#include "station/catalogue.h"
#include "station/wlk_file.h"
#include "rows/wmo_daily.h"

namespace brumex {

// The export interval is checked when the scratch files are opened
// (isIntervalleWdataValide, conversion/output_files.h); the loop only guards
// against an interval it cannot divide by.

enum TypeStat : std::int32_t { kStatMinimum = 0, kStatMaximum = 1, kStatSomme = 2, kStatAucune = 3 };

inline constexpr std::size_t kNombreStatsWdata = 20;

// Aggregation of each position of the wdata catalogue (0 packedTime .. 19 hiUV).
inline constexpr std::array<std::int32_t, kNombreStatsWdata> mes_types_stats_wdata = {
    kStatAucune, kStatAucune, kStatMaximum, kStatMinimum, kStatAucune,   // 0..4
    kStatAucune, kStatAucune, kStatAucune, kStatSomme, kStatMaximum,     // 5..9
    kStatAucune, kStatMaximum, kStatAucune, kStatAucune, kStatSomme,     // 10..14
    kStatAucune, kStatMaximum, kStatSomme, kStatAucune, kStatMaximum};   // 15..19

inline constexpr float kDebutMaximum = -999.9f;
inline constexpr float kDebutMinimum = 999.9f;
inline constexpr std::uint8_t kSansDirection = 255;

struct StatParametre {
  std::int32_t type_stat = kStatAucune;
  float valeur = 0.0f;             // running aggregate, in the output unit
  std::int32_t nb_manquantes = 0;  // records of the interval that marked it absent
  std::int32_t nb_valeurs = 0;     // records of the interval that took part
  std::uint8_t direction_max = kSansDirection;  // hiWindSpeed only
  std::int16_t brut = 0;  // maximum and minimum: the raw value that gave `valeur`
};

using StatsWdata = std::array<StatParametre, kNombreStatsWdata>;

void reinitialiseStatsWdata(StatsWdata& stats);

// Feed one raw record value (16-bit, sign-extended; bytes zero-extended) to
// the statistic of `position`; each returns the running aggregate.
float getValeurMaximale(StatsWdata& stats, std::int16_t brut, int unite, int position,
                        std::uint8_t direction);
float getValeurMinimale(StatsWdata& stats, std::int16_t brut, int unite, int position);
float getValeurCumulee(StatsWdata& stats, std::int16_t brut, int unite, int position);

// Did the interval see no valid value for this aggregated position? Such a
// column is written as the missing-value text.
bool isStatSansValeur(const StatParametre& stat);

// What every wdata row of a month shares: the settings, the selected
// columns, the station text and the month's calendar (for the record
// stamped 24:00 of the last day, which is the next month's 00:00). All of
// it outlives the month's rows.
struct ContexteWdata {
  const Catalogue* cat = nullptr;
  const ReglagesLignes* cfg = nullptr;
  std::string_view station;
  int annee = 0, mois = 0, dernier_jour = 31;
  int annee_suivante = 0, mois_suivant = 1;
};

ContexteWdata contexteWdata(const Catalogue& cat, const ReglagesLignes& cfg, const PeriodeMois& periode,
                            std::string_view station);

// What writes a wdata row from what it is made of: the last record of the
// interval under the stamp of the interval's end, the interval's
// statistics, the day block of that end and its Unix time
// (rows/wdata_fields.h gives the fields). The loop's rows go to one when its
// sink gives one (SortieLignes::faiseurWdata).
class FaiseurLignesWdata {
 public:
  virtual ~FaiseurLignesWdata() = default;
  virtual void ligne(const StatsWdata& stats, int jour, const weatherDataRecord& r, std::int64_t instant) = 0;
};

// The Unix times of the whole hours (0 to 24) of one day, filled on demand:
// a record's time is its hour's plus its minutes, as the platform's
// conversion gives it, without a conversion per record.
class HeuresDuJour {
 public:
  std::int64_t instant(const FuseauHoraire& fuseau, int annee, int mois, int jour, int heure, int minute);

 private:
  int jour_ = 0;
  std::array<std::int64_t, 25> instant_heure_{};
  std::array<bool, 25> heure_connue_{};
};

// A wdata interval is (end - interval, end] on the station clock, its end a
// multiple of the interval from midnight: a record holds the minutes before
// its stamp. The place of a record stamped `packed_time` on day `jour`:
// the day block and stamp of its interval's end (24:00 for the day's last
// one), and whether the record is stamped at that end (no later record can
// then fall in it).
struct PlaceIntervalleWdata {
  int jour_fin = 0, minutes_fin = 0;
  bool a_la_fin = false;
  // Are both records of one interval?
  bool isMemeIntervalle(const PlaceIntervalleWdata& autre) const {
    return jour_fin == autre.jour_fin && minutes_fin == autre.minutes_fin;
  }
};
// A stamp outside its day's 00:01 to 24:00, or an interval that does not
// divide the day.
PlaceIntervalleWdata placeIntervalleWdataHorsJour(int jour, int packed_time, int intervalle);
// Every record goes through it: its common case inline.
inline PlaceIntervalleWdata placeIntervalleWdata(int jour, int packed_time, int intervalle) {
  constexpr int kMinutes = 24 * 60;
  if (packed_time <= 0 || packed_time > kMinutes || kMinutes % intervalle != 0) {
    return placeIntervalleWdataHorsJour(jour, packed_time, intervalle);
  }
  // A day block's interval ends within that day.
  const int reste = packed_time % intervalle;
  return {jour, reste == 0 ? packed_time : packed_time - reste + intervalle, reste == 0};
}

// An interval whose row is not written yet: its end, and its last record so
// far under the end's stamp (the row's instantaneous values and date), and
// the end's Unix time. Its row is due at the first record of another
// interval, or at the end of the records.
struct IntervalleWdataOuvert {
  bool ouvert = false;
  PlaceIntervalleWdata place;
  weatherDataRecord dernier;
  std::int64_t instant_fin = 0;
};

// The state of the record loop over one month. Lives for the month's
// conversion.
struct EtatMesures {
  StatsWdata mes_params_stats_wdata;
  IntervalleWdataOuvert intervalle_ouvert;  // the interval the statistics are of
  CumulsOMM cumuls;
  LigneTypee ligne;  // the row, reused for every row

  // Derived once per month by initialiseMesures.
  ContexteWdata contexte;  // its station is the sink's, taken at each row
  const PeriodeMois* periode = nullptr;
  bool avec_enregistrements = false;  // the kind needs archive records
  bool sortie_wdata = false;          // the run writes the wdata file
  bool sortie_omm = false;            // the run writes resume3 rows (isSortieOMM)
  int intervalle = 1;
  int annee = 0, mois = 0, dernier_jour = 31;

  HeuresDuJour heures;

  // The minute of the month's first stamp, taken as the station's recording
  // interval, from its record until the run has shown it (and reset this).
  std::optional<int> intervalle_a_annoncer;
};

// "  - Intervalle d'enregistrement entre 2 mesures : <minutes> minute(s)\n\n"
std::string texteIntervalleEnregistrement(int minutes);

// The loop over the month of `periode`, which outlives it.
void initialiseMesures(EtatMesures& etat, const Catalogue& cat, const ReglagesLignes& cfg,
                       const PeriodeMois& periode);

// One archive record of day `jour`, `indice` its position in the day (the
// first one of day 1 gives the recording interval to announce).
void traiteEnregistrement(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                          const ReglagesLignes& cfg, int jour, int indice,
                          const weatherDataRecord& r, JournalTraitement& journal);

// Reads the day's archive records (litWeatherDataRecord) and writes the wdata
// rows and feeds the WMO windows (resume3 rows), for the kinds the run produces.
void traiteJourMesures(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                       const ReglagesLignes& cfg, FichierWlk& fichier, int jour,
                       JournalTraitement& journal);

// Which neighbour of the month a boundary day comes from.
enum class VoisinOMM { precedent, suivant };

// The WMO windows across a month end inside a longer period, each month
// converted on its own: the neighbour month's boundary day feeds only the
// 06-06, 18-18 and local-day windows, so that the rows of the month's first
// and last days are those of one continuous record stream. No wdata row, no
// statistic, no interval announcement, no resume3 row of a day outside the
// month; the records are taken whatever the month's period (the caller
// gives only a neighbour day that belongs to the whole period).
// - precedent: jour_voisin is the previous month's last day; call after
//   initialiseMesures and before the month's first traiteJourMesures. The
//   windows then run from that day's records (day 0 of the month); they
//   are dropped at the month's first own record if two 06:00 UTC bounds or
//   more lie between (the month's start then keeps its one-month rule), and
//   if the month has no record of its own.
// - suivant: jour_voisin is the next month's first day (1); call after the
//   month's last traiteJourMesures and before termineMesures, only when the
//   period runs on past the month's last day. Its records are fed up to the
//   one that closes the 06-06 window of the month's last day, whose row is
//   then written as at any bound, termineMesures adding nothing; none if
//   the month had no record of its own or the first of them passes two
//   06:00 UTC bounds or more. When they end before that bound, termineMesures
//   ends the month as if the data stopped there, with no row of the next
//   month.
// A neighbour file that is missing or refused is no call at all (or a day
// without records): the month's edge keeps its one-month rule.
void traiteJourVoisinOMM(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                         const ReglagesLignes& cfg, FichierWlk& voisin, int jour_voisin,
                         VoisinOMM position);

// The warnings that the calls since the previous prendsMessages gave (the UTC offset
// of a year before the European rule), in their order, for the caller to
// show; the state no longer holds them.
Messages prendsMessages(EtatMesures& etat);

// Rows due at the end of the period or of the data: the wdata row of the
// last interval, complete or not, and the WMO rows of the last processed day
// (termineOMM). The file assembly closes the statement of a wdata file whose
// data stop early.
void termineMesures(EtatMesures& etat, SortieLignes& sortie, const Catalogue& cat,
                    const ReglagesLignes& cfg);

}  // namespace brumex
