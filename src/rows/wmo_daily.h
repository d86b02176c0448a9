// The WMO daily values (resume3): the running state CumulsOMM of the 06-06 UTC,
// 18-18 UTC and local-day windows, each (start, end] on record stamps as a
// record holds the minutes before its stamp, fed record by record by the
// measured-data loop, and the resume3 row written when a 06-06 window closes and when the
// records end (end of the period or of the data).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "rows/row_sink.h"
#include "base/messages.h"
#include "base/period.h"
#include "rows/row_settings.h"
#include "station/catalogue.h"
#include "station/wlk_file.h"

namespace brumex {

// Raw start values (tenths of deg F): an extreme that still holds one of them
// saw no valid reading in its window.
inline constexpr std::int16_t kDebutMinimumOMM = 9999;
inline constexpr std::int16_t kDebutMaximumOMM = -9999;
inline constexpr std::int16_t kFermeMinimumOMM = 32767;
inline constexpr std::int16_t kFermeMaximumOMM = -32768;

// Positions of the six values in the resume3 table.
inline constexpr std::size_t kPosTx0606 = 0, kPosTn1818 = 1, kPosRr0606 = 2, kPosTx0024 = 3,
                             kPosTn0024 = 4, kPosRr0024 = 5;

// A window bound on the station clock: minutes since 00:00 of day 1 of the
// month (day d at hh:mm is (d - 1) * 1440 + hh * 60 + mm; the record stamped
// 24:00 of day d is d * 1440).
using MinuteDuMois = std::int32_t;

// UTC offsets of the days of the month (0 to 33: day 0 is the last day of the
// previous month, 32 the first of the next), computed once each; on a named
// zone, the interval of constant offset of the latest record instead.
struct DecalagesDuMois {
  int annee = 0, mois = 0;  // the month the days are of
  std::array<int, 34> valeurs{};
  std::array<bool, 34> connus{};
  bool intervalle_connu = false;
  FuseauHoraire::Intervalle intervalle{0, 0, 0};
};
// Hours, for the machine's zone (whole days, European rule). The time base's
// warning of a day's first computation goes to `messages`.
int decalageDuJour(DecalagesDuMois& decalages, int jour, Messages& messages);
// Minutes to add to UTC to get the station clock for the record of local
// date jour_date at instant t: the day's offset on the machine's zone, the
// offset at t itself on a named zone.
int decalageEnregistrement(DecalagesDuMois& decalages, const ReglagesLignes& cfg, int jour_date,
                           std::int64_t t, Messages& messages);

struct CumulsOMM {
  std::int16_t tn_1818 = kDebutMinimumOMM;
  std::string heure_tn_1818;  // UTC HH:MM of the record that set it, empty when none
  std::int16_t tx_0606 = kDebutMaximumOMM;
  std::string heure_tx_0606;
  float rr_0606 = 0.0f;
  std::int16_t tn_0024 = kDebutMinimumOMM;
  std::string heure_tn_0024;
  std::int16_t tx_0024 = kDebutMaximumOMM;
  std::string heure_tx_0024;
  float rr_0024 = 0.0f;
  // Records taken in the open local day: a day without any has no rain
  // total either.
  int nb_0024 = 0;

  // Values of the most recently closed 18-18 window and local day (raw, as the
  // running values); they exist only once their window has closed.
  bool existe_tn_1818_clos = false;
  std::int16_t tn_1818_clos = kFermeMinimumOMM;
  std::string heure_tn_1818_clos;
  bool existe_0024_clos = false;
  std::int16_t tx_0024_clos = kFermeMaximumOMM, tn_0024_clos = kFermeMinimumOMM;
  std::string heure_tx_0024_clos, heure_tn_0024_clos;
  float rr_0024_clos = 0.0f;

  // The latest bound of each kind already handled. A bound closes at the
  // first processed record stamped after it (the record stamped at a bound
  // is the last of the window that ends there); bounds before the minutes
  // that the first processed record covers are taken as handled (the first
  // windows open there).
  bool bornes_initialisees = false;
  MinuteDuMois borne_0606 = 0, borne_1818 = 0, borne_0024 = 0;
  // The bound of each kind that follows the handled one: a record before all
  // three has nothing to close.
  MinuteDuMois prochaine_0606 = 0, prochaine_1818 = 0, prochaine_0024 = 0;
  // The day whose block holds the last processed record (its 24:00 record
  // included).
  int jour_dernier = 0;

  DecalagesDuMois decalages;
  const PeriodeMois* periode = nullptr;  // the month the windows are of
  bool derniere_ecrite = false;  // the last day's row is out
  // The windows hold only the previous month's last day, fed before the
  // month's own records: the first own record drops them when they do not
  // reach it without a 06-06 window left rowless in between.
  bool amorce = false;
  // No row for a later day: the month's last day while the next month's
  // first day feeds the windows.
  int jour_limite_lignes = std::numeric_limits<int>::max();
  LigneTypee ligne;  // the row, reused for every row
  // The warnings of the offsets computed for the windows, in their order,
  // until the caller takes them for the console.
  Messages messages;
};

// The windows of one month's conversion, which `periode` outlives.
void initialiseCumulsOMM(CumulsOMM& cumuls, const PeriodeMois& periode);

// Does the run write resume3 rows (RESUME3, ALL) or resume123 parts?
bool isSortieOMM(const ReglagesLignes& cfg);

// The bounds (06:00 UTC, 18:00 UTC, local 24:00) passed since the previous
// processed record, handled in the order of their instants, before the record
// itself is accumulated. jour is the record's day, packed_time its stamp.
void gereBornesOMM(CumulsOMM& cumuls, SortieLignes& sortie, const Catalogue& cat,
                   const ReglagesLignes& cfg, int jour, int packed_time);

// Would a record of day jour stamped packed_time pass two 06:00 UTC bounds
// or more at once (a 06-06 window closed without a row of its own)? False
// before the first processed record.
bool isSautDeFenetreOMM(CumulsOMM& cumuls, const ReglagesLignes& cfg, int jour, int packed_time);

// Has the 06-06 window of day jour closed (its row written at its bound)?
bool isFenetre0606FermeeOMM(const CumulsOMM& cumuls, const ReglagesLignes& cfg, int jour);

// Feeds one processed record (after gereBornesOMM). decalage_minutes is the
// record's UTC offset (decalageEnregistrement).
void accumuleOMM(CumulsOMM& cumuls, const Catalogue& cat, const ReglagesLignes& cfg,
                 const weatherDataRecord& r, int decalage_minutes);

// Where each window group of a row takes its value from: the window closed
// at its bound, the window still open, or nowhere (no record of it).
enum class SourceOMM { fermee, ouverte, manquante };

struct SourcesLigneOMM {
  SourceOMM fenetre_0606 = SourceOMM::ouverte;
  SourceOMM fenetre_1818 = SourceOMM::fermee;
  SourceOMM jour_local = SourceOMM::fermee;
};

// The row of day jour. The default sources
// are those of the row written at 06:00 UTC of the next day. Written only
// when the run produces resume3 rows.
void ecritLigneOMM(CumulsOMM& cumuls, SortieLignes& sortie, const Catalogue& cat,
                   const ReglagesLignes& cfg, int jour, const SourcesLigneOMM& sources = {});

// After the last processed record of the run (the end of the period or of the
// data): the rows of the day of that record, each value from that day's own
// window, an open window standing for one the end cut short. When the end
// comes before that day's 06:00 UTC bound, the day before gets its row first
// and the day's own row has no 06-06 values. Nothing when no record was
// processed, when the windows hold only the previous month's last day, and
// no row after jour_limite_lignes.
void termineOMM(CumulsOMM& cumuls, SortieLignes& sortie, const Catalogue& cat,
                const ReglagesLignes& cfg);

}  // namespace brumex
