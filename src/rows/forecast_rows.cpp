// The forecast message table (codes 0 to 195, 80 distinct English/French
// pairs, texts kept exactly as the console's rules name them, typing errors
// included) and the last forecast of a month file.
#include "rows/forecast_rows.h"

#include <array>
#include <cstdint>
#include <utility>

#include "station/impossible_values.h"
#include "station/wlk_file.h"

namespace brumex {

namespace {

// The 80 distinct message pairs (English, French), numbered from 1.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 80> mes_textes_previsions = {{
    /*  1 */ {"Mostly clear and cooler",
             "Généralement dégagé et frais"},
    /*  2 */ {"Mostly clear with little temperature change",
             "Généralement dégagé avec léger changement de température"},
    /*  3 */ {"Mostly clear for 12 hours with little temperature change",
             "Généralement dégagé pour 12 heures avec léger changement de température"},
    /*  4 */ {"Mostly clear for 12 to 24 hours and cooler",
             "Généralement dégagé pour pour 12 à 24 heures et refroidissement"},
    /*  5 */ {"Partly cloudy and cooler",
             "Partiellement nuageux et plus frais"},
    /*  6 */ {"Partly cloudy with little temperature change",
             "Partiellement nuageux avec léger changement de température"},
    /*  7 */ {"Mostly clear and warmer",
             "Généralement dégagé et plus chaud"},
    /*  8 */ {"Increasing clouds and warmer. Precipitation possible within 24 to 48 hours",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 24 à 48 heures"},
    /*  9 */ {"Increasing clouds with little temperature change. Precipitation possible within 24 hours",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 24 heures"},
    /* 10 */ {"Increasing clouds with little temperature change. Precipitation possible within 12 hours",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 12 heures"},
    /* 11 */ {"Increasing clouds and warmer. Precipitation possible within 24 hours",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 24 heures"},
    /* 12 */ {"Mostly clear and warmer. Increasing winds",
             "Généralement dégagé et plus chaud. Vent plus fort"},
    /* 13 */ {"Increasing clouds and warmer. Precipitation possible within 12 hours. Increasing winds",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 12 heures. Vent plus fort"},
    /* 14 */ {"Increasing clouds and warmer",
             "Augmentation des nuages et plus chaud"},
    /* 15 */ {"Mostly clear and warmer. Precipitation possible within 48 hours",
             "Généralement dégagé et plus chaud. Precipitations possibles dans les 48 heures"},
    /* 16 */ {"Increasing clouds with little temperature change. Precipitation possible within 24 to 48 hours",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 24 à 48 heures"},
    /* 17 */ {"Increasing clouds with little temperature change",
             "Augmentation des nuages avec léger changement de température"},
    /* 18 */ {"Increasing clouds and warmer. Precipitation possible within 12 to 24 hours",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 12 à 24 heures"},
    /* 19 */ {"Increasing clouds and warmer. Precipitation possible within 12 to 24 hours. Windy",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 12 à 24 heures. Vent"},
    /* 20 */ {"Increasing clouds and warmer. Precipitation possible within 6 to 12 hours",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 6 à 12 heures"},
    /* 21 */ {"Increasing clouds and warmer. Precipitation possible within 6 to 12 hours. Windy",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 6 à 12 heures. Vent"},
    /* 22 */ {"Increasing clouds and warmer. Precipitation possible within 12 hours",
             "Augmentation des nuages et plus chaud. Précipitations possibles dans les 12 heures"},
    /* 23 */ {"Increasing clouds and warmer. Precipitation likley",
             "Augmentation des nuages et plus chaud. Precipitation likley"},
    /* 24 */ {"Clearing and cooler. Precipitation ending within 6 hours",
             "S'éclaircissant et plus frais. Fin des précipitations dans les 6 heures"},
    /* 25 */ {"Mostly cloudy and cooler. Precipitation continuing",
             "Fortement nuageux et plus frais. Continuation des précipitations"},
    /* 26 */ {"Mostly cloudy and cooler. Precipitation likely",
             "Fortement nuageux et plus frais. Précipitations probables"},
    /* 27 */ {"Mostly cloudy with little temperature change. Precipitation continuing",
             "Fortement nuageux avec léger changement de température. Continuation des précipitations"},
    /* 28 */ {"Mostly cloudy with little temperature change. Precipitation likely",
             "Fortement nuageux avec léger changement de température. Précipitations probables"},
    /* 29 */ {"Increasing clouds and cooler. Precipitation possible and windy within 6 hours",
             "Augmentation des nuages et plus frais. Precipitations possibles avec vent dans les 6 heures"},
    /* 30 */ {"Increasing clouds with little temperature change. Precipitation possible and windy within 6 hours",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles avec vent dans les 6 heures"},
    /* 31 */ {"Mostly cloudy and cooler. Precipitation continuing. Increasing winds",
             "Fortement nuageux et plus frais. Continuation des précipitations. Vent plus fort"},
    /* 32 */ {"Mostly cloudy and cooler. Precipitation likely. Increasing winds",
             "Fortement nuageux et plus frais. Précipitations probables. Vent plus fort"},
    /* 33 */ {"Mostly cloudy with little temperature change. Precipitation continuing. Increasing winds",
             "Fortement nuageux avec léger changement de température. Continuation des précipitations. Vent plus fort"},
    /* 34 */ {"Mostly cloudy with little temperature change. Precipitation likely. Increasing winds",
             "Fortement nuageux avec léger changement de température. Précipitations probables. Vent plus fort"},
    /* 35 */ {"Increasing clouds and cooler. Precipitation possible within 12 to 24 hours possible wind shift to the W, NW, or N",
             "Augmentation des nuages et plus frais. Précipitations possibles dans les 12 à 24 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 36 */ {"Increasing clouds with little temperature change. Precipitation possible within 12 to 24 hours possible wind shift to the W, NW, or N",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 12 à 24 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 37 */ {"Partly cloudy with little temperature change",
             "Partiellement nuageux avec léger changement de température."},
    /* 38 */ {"Increasing clouds and cooler. Precipitation possible within 6 hours possible wind shift to the W, NW, or N",
             "Augmentation des nuages et plus frais. Précipitations possibles dans les 6 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 39 */ {"Increasing clouds with little temperature change. Precipitation possible within 6 hours possible wind shift to the W, NW, or N",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 6 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 40 */ {"Mostly cloudy and cooler. Precipitation ending within 12 hours possible wind shift to the W, NW, or N",
             "Fortement nuageux et plus frais. Fin des précipitations dans les 12 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 41 */ {"Mostly cloudy and cooler. Possible wind shift to the W, NW, or N",
             "Fortement nuageux et plus frais. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 42 */ {"Mostly cloudy with little temperature change. Precipitation ending within 12 hours possible wind shift to the W, NW, or N",
             "Fortement nuageux avec léger changement de température. Fin des précipitations dans les 12 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 43 */ {"Mostly cloudy with little temperature change. Possible wind shift to the W, NW, or N",
             "Fortement nuageux avec léger changement de température. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 44 */ {"Mostly cloudy and cooler. Precipitation possible within 24 hours possible wind shift to the W, NW, or N",
             "Fortement nuageux et plus frais. Précipitations possibles dans les 24 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 45 */ {"Mostly cloudy with little temperature change. Precipitation possible within 24 hours possible wind shift to the W, NW, or N",
             "Fortement nuageux avec léger changement de température. Précipitations possibles dans les 24 heures Le vent pourrait tourner à l' O, NO, ou N"},
    /* 46 */ {"Clearing, cooler and windy. Precipitation ending within 6 hours",
             "S'éclaircissant, plus frais et vent. Fin des précipitations dans les 6 heures"},
    /* 47 */ {"Clearing, cooler and windy",
             "S'éclaircissant, plus frais et vent"},
    /* 48 */ {"Mostly cloudy and cooler. Precipitation ending within 6 hours. Windy with possible wind shift to the W, NW, or N",
             "Fortement nuageux et plus frais. Fin des précipitations dans les 6 heures. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 49 */ {"Mostly cloudy and cooler. Windy with possible wind shift o the W, NW, or N",
             "Fortement nuageux et plus frais. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 50 */ {"Mostly cloudy with little temperature change. Precipitation possible within 12 hours. Windy",
             "Fortement nuageux avec léger changement de température. Précipitations possibles dans les 12 heures. Vent"},
    /* 51 */ {"Increasing clouds and cooler. Precipitation possible within 12 hours, possibly heavy at times. Windy",
             "Augmentation des nuages et plus frais. Précipitations possibles dans les 12 heures, parfois probablement fortes. Vent"},
    /* 52 */ {"Mostly cloudy and cooler. Precipitation ending within 6 hours. Windy",
             "Fortement nuageux et plus frais. Fin des précipitations dans les 6 heures. Vent"},
    /* 53 */ {"Mostly cloudy and cooler. Precipitation possible within 12 hours. Windy",
             "Fortement nuageux et plus frais. Précipitations possibles dans les 12 heures. Vent"},
    /* 54 */ {"Mostly cloudy and cooler. Precipitation ending in 12 to 24 hours",
             "Fortement nuageux et plus frais. Fin des précipitations dans les 12 à 24 heures"},
    /* 55 */ {"Mostly cloudy and cooler",
             "Fortement nuageux et plus frais"},
    /* 56 */ {"Mostly cloudy and cooler. Precipitation continuing, possible heavy at times. Windy",
             "Fortement nuageux et plus frais. Continuation des précipitations, parfois probablement fortes. Vent"},
    /* 57 */ {"Mostly cloudy and cooler. Precipitation possible within 6 to 12 hours. Windy",
             "Fortement nuageux et plus frais. Précipitations possibles dans les 6 à 12 heures. Vent"},
    /* 58 */ {"Mostly cloudy with little temperature change. Precipitation continuing, possibly heavy at times. Windy",
             "Fortement nuageux avec léger changement de température. Continuation des précipitations, parfois probablement fortes. Vent"},
    /* 59 */ {"Mostly cloudy with little temperature change. Precipitation possible within 6 to 12 hours. Windy",
             "Fortement nuageux avec léger changement de température. Précipitations possibles dans les 6 à 12 heures. Vent"},
    /* 60 */ {"Increasing clouds with little temperature change. Precipitation possible within 12 hours, possibly heavy at times. Windy",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 12 heures, parfois probablement fortes. Vent"},
    /* 61 */ {"Mostly cloudy and cooler. Windy",
             "Fortement nuageux et plus frais. Vent"},
    /* 62 */ {"Mostly cloudy and cooler. Precipitation continuing, possibly heavy at times. Windy",
             "Fortement nuageux et plus frais. Continuation des précipitations, parfois probablement fortes. Vent"},
    /* 63 */ {"Mostly cloudy and cooler. Precipitation likely, possibly heavy at times. Windy",
             "Fortement nuageux et plus frais. Précipitations probables, parfois probablement fortes. Vent"},
    /* 64 */ {"Mostly cloudy with little temperature change. Precipitation likely, possibly heavy at times. Windy",
             "Fortement nuageux avec léger changement de température. Précipitations probables, parfois probablement fortes. Vent"},
    /* 65 */ {"Increasing clouds and cooler. Precipitation possible within 6 hours. Windy",
             "Augmentation des nuages et plus frais. Précipitations possibles dans les 6 heures. Vent"},
    /* 66 */ {"Increasing clouds with little temperature change. Precipitation possible within 6 hours. Windy",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 6 heures. Vent"},
    /* 67 */ {"Increasing clouds and cooler. Precipitation continuing. Windy with possible wind shift to the W, NW, or N",
             "Augmentation des nuages et plus frais. Continuation des précipitations. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 68 */ {"Mostly cloudy and cooler. Precipitation likely. Windy with possible wind shift to the W, NW, or N",
             "Fortement nuageux et plus frais. Précipitations probables. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 69 */ {"Mostly cloudy with little temperature change. Precipitation continuing. Windy with possible wind shift to the W, NW, or N",
             "Fortement nuageux avec léger changement de température. Continuation des précipitations. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 70 */ {"Mostly cloudy with little temperature change. Precipitation likely. Windy with possible wind shift to the W, NW, or N",
             "Fortement nuageux avec léger changement de température. Précipitations probables. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 71 */ {"Increasing clouds and cooler. Precipitation possible within 6 hours. Windy with possible wind shift to the W, NW, or N",
             "Augmentation des nuages et plus frais. Précipitations possibles dans les 6 heures. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 72 */ {"Increasing clouds with little temperature change. Precipitation possible within 6 hours. Windy with possible wind shift to the W, NW, or N",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 6 heures. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 73 */ {"Increasing clouds and cooler. Precipitation possible within 12 to 24 hours. Windy with possible wind shift to the W, NW, or N",
             "Augmentation des nuages et plus frais. Précipitations possibles dans les 12 à 24 heures. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 74 */ {"Increasing clouds with little temperature change. Precipitation possible within 12 to 24 hours. Windy with possible wind shift to the W, NW, or N",
             "Augmentation des nuages avec léger changement de température. Précipitations possibles dans les 12 à 24 heures. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 75 */ {"Mostly cloudy and cooler. Precipitation possibly heavy at times and ending within 12 hours. Windy with possible wind shift to the W, NW, or N",
             "Fortement nuageux et plus frais. Precipitation parfois probablement fortes et finissant dans les 12 heures. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 76 */ {"Mostly cloudy and cooler. Precipitation possible within 6 to 12 hours, possibly heavy at times. Windy with possible wind shift to the W, NW, or N",
             "Fortement nuageux et plus frais. Précipitations possibles dans les 6 à 12 heures, parfois probablement fortes. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 77 */ {"Mostly cloudy with little temperature change. Precipitation ending within 12 hours. Windy with possible wind shift to the W, NW, or N",
             "Fortement nuageux avec léger changement de température. Fin des précipitations dans les 12 heures. Le vent pourrait tourner à l' O, NO, ou N"},
    /* 78 */ {"Mostly cloudy with little temperature change. Precipitation possible within 6 to 12 hours, possibly heavy at times. Windy with possible wind shift to the W,NW, or N",
             "Fortement nuageux avec léger changement de température. Précipitations possibles dans les 6 à 12 heures, parfois probablement fortes. Le vent pourrait tourner à l' W, NW, ou N"},
    /* 79 */ {"Mostly cloudy and cooler. Precipitation possible within 12 hours, possibly heavy at times. Windy",
             "Fortement nuageux et plus frais. Précipitations possibles dans les 12 heures, parfois probablement fortes. Vent"},
    /* 80 */ {"FORECAST REQUIRES 3 HOURS OF RECENT DATA",
             "LES PREVISIONS NECESSITENT 3 HEURES DE DONNEES RECENTES"},
}};

// Pair number of every code 0 to 195, by rows of twenty codes.
inline constexpr std::array<std::uint8_t, kNombreCodesPrevision> mes_paires_previsions = {
    /*   0 */ 1, 2, 3, 4, 2, 5, 6, 6, 7, 6, 6, 2, 8, 6, 2, 9, 2, 6, 2, 10,
    /*  20 */ 2, 6, 2, 11, 12, 6, 2, 13, 12, 14, 6, 2, 13, 12, 14, 6, 2, 13, 6, 2,
    /*  40 */ 15, 7, 6, 2, 16, 17, 6, 2, 18, 6, 2, 19, 6, 2, 19, 6, 2, 20, 6, 2,
    /*  60 */ 21, 6, 2, 19, 6, 2, 22, 6, 2, 23, 24, 6, 24, 2, 24, 5, 6, 1, 24, 2,
    /*  80 */ 24, 1, 6, 2, 9, 25, 6, 2, 26, 27, 28, 6, 2, 29, 30, 31, 6, 2, 32, 33,
    /* 100 */ 34, 6, 2, 35, 36, 37, 2, 38, 39, 40, 41, 42, 43, 40, 6, 2, 44, 42, 45, 46,
    /* 120 */ 47, 48, 49, 47, 6, 2, 50, 6, 2, 51, 52, 6, 2, 53, 54, 55, 56, 6, 2, 57,
    /* 140 */ 58, 6, 2, 59, 6, 2, 60, 61, 62, 6, 2, 63, 58, 64, 6, 2, 65, 66, 67, 6,
    /* 160 */ 2, 68, 69, 70, 71, 6, 2, 38, 72, 39, 6, 2, 71, 72, 6, 2, 73, 74, 75, 6,
    /* 180 */ 2, 76, 77, 78, 25, 6, 2, 68, 27, 28, 6, 2, 79, 80, 1, 1,
};

// Joins the two tables above into one array indexed directly by forecast code. Many codes share a
// pair, so each text is written once and the codes refer to it by number. Because the result
// initialises a constexpr variable, the whole loop runs during compilation and any bad pair number
// shows up as a build error.
constexpr std::array<MessagePrevision, kNombreCodesPrevision> construitMessagesPrevisions() {
  std::array<MessagePrevision, kNombreCodesPrevision> table{};
  // Visits each code from 0 to kNombreCodesPrevision - 1, so every element of the
  // value-initialised table is replaced.
  for (int code = 0; code < kNombreCodesPrevision; ++code) {
    // Pair numbers start at 1 and array indexes at 0, hence the subtraction. Code 8 holds pair 7,
    // which is element 6, "Mostly clear and warmer"; code 193 holds pair 80, the last element. A
    // pair number of 0 would wrap round to a huge unsigned index, which constant evaluation
    // rejects. That also catches a pair table with too few entries, since the elements left out
    // are filled with 0.
    const auto& paire = mes_textes_previsions[mes_paires_previsions[code] - 1u];
    // The initialiser relies on the member order code, English, French. Swapping the two texts
    // would still compile, as they have the same type, and would exchange the languages
    // everywhere. The texts are views of string literals, so they stay valid for the whole run.
    table[code] = MessagePrevision{code, paire.first, paire.second};
  }
  return table;
}

}  // namespace

// Element i describes code i, which lets getMessagePrevision index it without a search. To change
// a message, edit the pair table or the code table, never this array. Editing a pair alters the
// message of every code that refers to it: pair 2, for instance, serves codes 1, 4 and 11 among
// others. To alter a single code, give it another pair number.
constexpr std::array<MessagePrevision, kNombreCodesPrevision> mess_previsions =
    construitMessagesPrevisions();

// Turns a forecast code into its message and accepts any int, since the code may come straight
// from a record. It never fails: a code outside the table gets the "unknown forecast" text of the
// chosen language. The result is a view, so the caller has nothing to free.
std::string_view getMessagePrevision(int code, char locale) {
  // Only a lower-case 'e' selects English; every other character, 'E' included, gives French.
  const bool anglais = locale == 'e';
  // Must come before the indexing below, which does no bounds check of its own. Both ends matter:
  // -1 and 196 are refused, while 0 and 195 are the first and last codes accepted.
  if (code < 0 || code >= kNombreCodesPrevision)
    return anglais ? kPrevisionInconnueEn : kPrevisionInconnueFr;
  const MessagePrevision& m = mess_previsions[code];
  return anglais ? m.anglais : m.francais;
}

namespace {

// Scans the whole month forwards and lets each accepted record overwrite the one before, so what
// remains at the end is the last forecast in file order. Times are not compared, which means the
// result relies on days and records being stored in chronological order. The file must already
// have been opened by ouvreFichierWlk.
DernierePrevision chercheDernierePrevision(FichierWlk& wlk) {
  DernierePrevision p;
  // The path and the reading text are filled in before the scan, so they are present even when the
  // month holds no usable record.
  p.chemin = wlk.chemin;
  p.lecture = texteLectureWlk(wlk.chemin);
  // Runs to 31 whatever the month; the count test below passes over days that have no records, so
  // the length of the month need not be known here.
  for (int jour = 1; jour <= 31; ++jour) {
    // A count of zero or less means there is nothing to read for this day, and the scan moves on
    // to the next one.
    const int n = nbEnregistrementsDuJour(wlk, jour);
    if (n <= 0) continue;
    // The day is taken from the count alone, before any record is read, whereas the code and time
    // below come from the records themselves.
    p.jour = jour;
    weatherDataRecord r;
    // The last two records of the count are not visited: a count of 50 reads indexes 0 to 47, and
    // a count of 1 or 2 reads none. The bound is signed, so a small count makes it zero or
    // negative and the loop simply does not start.
    for (int i = 0; i < n - 2; ++i) {
      // A failed read gives up the rest of this day only; the outer loop still goes on with the
      // following days, and what was found so far is kept.
      if (!litWeatherDataRecord(wlk, jour, i, r)) break;
      // Skips just this record, unlike the break above. The test comes before the assignments so
      // that a record with an unreadable timestamp changes neither the code nor the time.
      if (!isHorodatageLisible(r)) continue;
      // The code is taken as it stands, without a range test: getMessagePrevision deals with
      // unknown values when the row is written. Code 193, which says that more recent data is
      // needed, counts as a forecast like any other. The code and time are always set together, so
      // both belong to the same record.
      p.code = r.forecast;
      p.temps = r.packedTime;
    }
  }
  return p;
}

// Builds one of the columns that follow the date. Role and origin are the same for all of them, so
// callers give only the kind and the name; members not set here keep the defaults of
// DescriptionColonne. The name is taken by value and moved into place, which spares a copy when
// the caller passes a literal.
DescriptionColonne colonne(GenreChamp genre, std::string nom) {
  DescriptionColonne c;
  c.role = RoleColonne::valeur;
  c.genre = genre;
  c.nom = std::move(nom);
  c.origine = SorteDonnees::prevision;
  return c;
}

}  // namespace

// Opens the month file and returns its last forecast, or the status of the failed opening. Success
// means only that the file could be opened: a month without a usable record still returns a
// DernierePrevision, with its code and time left at their initial values.
Bilan<DernierePrevision> litDernierePrevision(const std::string& repertoire, const std::string& annee,
                                             const std::string& mois) {
  FichierWlk wlk;
  // The status tests false on failure and is returned unchanged, so the caller sees the reason
  // given by ouvreFichierWlk. The scan must not start before this test has passed, since it works
  // on the wlk object filled in here.
  if (Statut lecture = ouvreFichierWlk(repertoire, annee, mois, wlk); !lecture) return lecture;
  return chercheDernierePrevision(wlk);
}

// Describes the four columns of the forecast table. Their order and kinds must match the fields
// that lignePrevision adds: date, time, integer, text. Nothing in this code checks the agreement,
// so a column added or moved in one function must be added or moved in the other.
DescriptionTable decritTablePrevision(char locale) {
  DescriptionTable t;
  t.sorte = SorteDonnees::prevision;
  // The locale is stored with the table but does not affect the column names below, which are the
  // same for every language.
  t.locale = locale;
  DescriptionColonne jour;
  // Filled in by hand because colonne() gives the role valeur, while this column has the role
  // date.
  jour.role = RoleColonne::date;
  jour.genre = GenreChamp::date;
  jour.nom = "jour";
  jour.origine = SorteDonnees::prevision;
  t.colonnes.push_back(std::move(jour));
  t.colonnes.push_back(colonne(GenreChamp::heure, "heure"));
  t.colonnes.push_back(colonne(GenreChamp::entier, "code"));
  t.colonnes.push_back(colonne(GenreChamp::texte, "message"));
  return t;
}

// Fills one row from the result of litDernierePrevision. The year and month are passed in
// separately, because only the day is taken from p; they must be those of the file that was read,
// or the date will be wrong without any error.
void lignePrevision(LigneTypee& ligne, const DernierePrevision& p, int annee, int mois, char locale) {
  // Comes before the additions so that the row is set to the prevision kind and the date becomes
  // its first field.
  ligne.vide(SorteDonnees::prevision);
  // The instant is given as 0 here, whereas the daily rows compute local midnight for it, so code
  // that handles these rows should rely on the year, month and day.
  ligne.ajoute(Champ::date(annee, mois, p.jour, 0));
  ligne.ajoute(Champ::heure(p.temps));
  ligne.ajoute(Champ::entier(p.code));
  // The message is looked up from the same code as the field before it. An unknown code therefore
  // keeps its number in the code column and gets the "unknown forecast" text here, and the row
  // still has its four fields.
  ligne.ajoute(Champ::deTexte(getMessagePrevision(p.code, locale)));
}

}  // namespace brumex
