// The parameter catalogue: the four constant tables of possible columns
// (resume1, resume2, resume3, wdata), the run's working copy of them, the
// column selection and the name lookups used by headers and rows.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/export_kind.h"

namespace brumex {

// Which setting gives an entry's unit in a run; `fixe` keeps `unite_fixe`.
enum class SourceUnite {
  // Besides plain counts and codes, this covers UV, solar radiation, leaf wetness and soil
  // moisture: no unit setting touches those columns.
  fixe,
  // The two degree-day entries of the res2 table use this source too, so a change of temperature
  // unit reaches them along with the ordinary temperatures.
  temperature,
  // Air humidities only. Soil moisture and leaf wetness are `fixe` entries, although their French
  // short names begin with U like the humidities.
  humidite,
  pression,
  // Mean speeds and gusts share this source; the daily wind run is a length and has its own source
  // below.
  vent_force,
  // Used by a single entry, dailyWindRunTotal of res1.
  vent_distance,
  vent_direction,
  // Covers evapotranspiration (dailyETTotal, ET) as well as rain: both are water depths, even
  // though the evapotranspiration entries name sensor 8 and the rain entries sensor 2.
  precipitation,
  // Separate from `precipitation` because a rate is a depth per hour and needs unit codes of its
  // own.
  intensite_pluie,
};

// Negative because 0 is a real sensor number, that of the outside temperature. Test for it before
// using `capteur` as an array index: -1 converted to std::size_t becomes the largest index there
// is.
inline constexpr int kSansCapteur = -1;

// Unit codes of the fixed units of the tables.
inline constexpr int kUniteFixeMinutes = 42;
// Carried by the daily dose as well as by the index entries, so the unit code alone does not tell
// a dose from an index.
inline constexpr int kUniteFixeIndiceUv = 43;
inline constexpr int kUniteFixeWm2 = 44;
// Shared by dailySolarEnergy and the six soil moistures, which are different quantities: equal
// codes here do not mean that two columns can be compared.
inline constexpr int kUniteFixeInconnue = 46;

// One constant table row. `unite_fixe` is, for entries whose unit comes from
// a setting, the default of that setting.
struct DefinitionParametre {
  // Views of string literals, which live as long as the program, so copying them into a Parametre
  // leaves nothing to free. The rows are filled by position: swapping two of these four texts
  // still compiles and only shows in the output. `nom` is also the lookup key of the
  // parameter-name file, as "name." followed by `nom`.
  std::string_view nom, nom_court_fr, nom_long_fr, nom_long_en;
  // Numbers run from 0 to 45 in the tables. Several entries can depend on one sensor: wind chill,
  // dew point and heat index entries carry 0, like the outside temperature.
  int capteur;  // kSansCapteur: none
  SourceUnite source;
  // Where `source` is a setting, this must equal the default of the matching field in
  // ReglagesCatalogue. A temperature row has kUniteCelsius here and unite_temperature starts at
  // kUniteCelsius; change one and the other has to follow.
  int unite_fixe;
};

// One entry of the run's catalogue.
struct Parametre {
  // Still the constant texts after a renaming: only nom_utilisateur changes, so a later line of
  // the parameter-name file finds the entry by the same key.
  std::string_view nom, nom_court_fr, nom_long_fr, nom_long_en;
  // Empty means no user name. The name file cannot set it back to empty, since a line with nothing
  // after the '=' is ignored; when two lines name the same entry, the later one replaces the
  // earlier. Length is counted in bytes, so a letter that takes two bytes in UTF-8 uses up two of
  // the 40.
  std::string nom_utilisateur;  // at most kLimiteNomUtilisateur characters
  int capteur = kSansCapteur;   // kSansCapteur: none
  // Together with the next default, an entry that has not been filled from a table is a fixed one
  // without unit.
  SourceUnite source = SourceUnite::fixe;
  int unite_fixe = kUniteSansUnite;
  // An excluded entry stays in its array, so positions, and the constants that name them, hold
  // whatever the selection. Headers, rows and the nombreChampsResume counts must all go by this
  // flag, or values would slide under the wrong column names.
  bool inclus = true;
  // The unit in force for the run, as opposed to unite_fixe, which keeps the table's value. It is
  // only up to date once selectionneColonnes has run; before that it is the table's unit.
  int unite = kUniteSansUnite;
};

// A longer value is refused, not shortened: with 40 characters after the '=' the line is taken,
// with 41 it is ignored as a whole and the entry keeps its name. The same limit is passed to the
// copy into nom_utilisateur.
inline constexpr std::size_t kLimiteNomUtilisateur = 40;

// Must match the number of rows in the table. Too many rows do not compile, but too few do: the
// rest are zero-filled, with empty names and capteur 0, which is the outside temperature sensor
// and not kSansCapteur.
inline constexpr std::size_t kNombreParamRes1 = 31;
// Valid positions are 0 to 17. Unlike res1 and wdata, position 0 is an ordinary column here, so
// loops over this table start at 0.
inline constexpr std::size_t kNombreParamRes2 = 18;
// The key search of the parameter-name file writes out these six positions by hand, in its own
// order. A seventh entry would get no key until it is added there too.
inline constexpr std::size_t kNombreParamRes3 = 6;
// With the entries that take no user name left out, the name file has 54 keys from this table, 30
// from res1, 18 from res2 and 6 from res3, which gives the 108 reserved in clesDeRecherche.
inline constexpr std::size_t kNombreParamWdata = 56;

// Positions of the entries that never yield a column.
inline constexpr std::size_t kPositionDataSpan = 0;     // res1
// clesDeRecherche starts its wdata loop at 1 instead of using this constant, so packedTime has to
// stay first.
inline constexpr std::size_t kPositionPackedTime = 0;   // wdata
// Inserting or removing a row above extraRad means changing this number. It also splits the table
// for the renaming messages: entries before it are announced as "Wdata", those after it as
// "supplementaire Wdata".
inline constexpr std::size_t kPositionExtraRad = 21;    // wdata

// Code offsets of isParamQuotAvecHeure.
inline constexpr int kCodeBaseRes2 = 1000;
// The ranges do not meet: res1 uses 0 to 30, res3 100 to 105 and res2 1000 to 1017. Tn_1818, at
// position 1 of res3, has code 101, and hiSolar, at position 2 of res2, has code 1002. A res1
// table of more than 100 rows would run into the res3 codes.
inline constexpr int kCodeBaseRes3 = 100;

// The four tables, in column order. Names and texts are the ones the
// results have always shown, their typing errors and trailing blank included.
// clang-format off
inline constexpr std::array<DefinitionParametre, kNombreParamRes1> mes_parametres_res1 = {{
    {"dataSpan", "dataSpan", "", "total # of minutes accounted for by physical records for this day", kSansCapteur, SourceUnite::fixe, kUniteSansUnite},  // 0
    {"hiOutTemp", "TabriMax", "Temperature maximale sous abri", "High outside temperature", 0, SourceUnite::temperature, kUniteCelsius},  // 1
    {"lowOutTemp", "TabriMin", "Temperature minimale sous abri", "Low outside temperature", 0, SourceUnite::temperature, kUniteCelsius},  // 2
    {"avgOutTemp", "TabriMoy", "Temperature moyenne sous abri ", "Average outside temperature", 0, SourceUnite::temperature, kUniteCelsius},  // 3
    {"hiInTemp", "TintMax", "Temperature interieure maximale", "High inside temperature", 1, SourceUnite::temperature, kUniteCelsius},  // 4
    {"lowInTemp", "TintMin", "Temperature interieure minimale", "Low inside temperature", 1, SourceUnite::temperature, kUniteCelsius},  // 5
    {"avgInTemp", "TintMoy", "Temperature interieure moyenne", "Average inside temperature", 1, SourceUnite::temperature, kUniteCelsius},  // 6
    {"hiChill", "TressMax", "Refroidissement eolien maximal", "High wind chill", 0, SourceUnite::temperature, kUniteCelsius},  // 7
    {"lowChill", "TressMin", "Refroidissement eolien minimal", "Low wind chill", 0, SourceUnite::temperature, kUniteCelsius},  // 8
    {"avgChill", "TressMoy", "Refroidissement eolien moyen", "Average wind chill", 0, SourceUnite::temperature, kUniteCelsius},  // 9
    {"hiDew", "TdMax", "Point de rosee maximal", "High dew point", 0, SourceUnite::temperature, kUniteCelsius},  // 10
    {"lowDew", "TdMin", "Point de rosee minimal", "Low dew point", 0, SourceUnite::temperature, kUniteCelsius},  // 11
    {"avgDew", "TdMoy", "Point de rosee moyen", "Average dew point", 0, SourceUnite::temperature, kUniteCelsius},  // 12
    {"hiOutHum", "UabriMax", "Humidite maximale sous abri", "High outside humidity", 4, SourceUnite::humidite, kUnitePourcent},  // 13
    {"lowOutHum", "UabriMin", "Humidite minimale sous abri", "Low outside humidity", 4, SourceUnite::humidite, kUnitePourcent},  // 14
    {"avgOutHum", "UabriMoy", "Humidite moyenne sous abri", "Average outside humidity", 4, SourceUnite::humidite, kUnitePourcent},  // 15
    {"hiInHum", "UintMax", "Humidite interieure maximale", "High inside humidity", 5, SourceUnite::humidite, kUnitePourcent},  // 16
    {"lowInHum", "UintMin", "Humidite interieure minimale", "Low inside humidity", 5, SourceUnite::humidite, kUnitePourcent},  // 17
    {"hiBar", "PmerMax", "Pression maximale reduite au niveau de la mer", "high barometer", 3, SourceUnite::pression, kUniteHpa},  // 18
    {"lowBar", "PmerMin", "Pression minimale reduite au niveau de la mer", "low barometer", 3, SourceUnite::pression, kUniteHpa},  // 19
    {"avgBar", "PmerMoy", "Pression moyenne reduite au niveau de la mer", "Average barometer", 3, SourceUnite::pression, kUniteHpa},  // 20
    {"hiSpeed", "RafMax", "Rafale de vent maximale", "High wind speed", 6, SourceUnite::vent_force, kUniteKmph},  // 21
    {"avgSpeed", "Vent10Max", "Vitesse moyenne du vent", "Average wind speed", 6, SourceUnite::vent_force, kUniteKmph},  // 22
    {"dailyWindRunTotal", "TotalVentJour", "Course du vent ?", "Total wind run", 6, SourceUnite::vent_distance, kUniteKm},  // 23
    {"hi10MinSpeed", "VitVentMax10min", "VitVentMax10min ?", "High 10min average wind speed", 6, SourceUnite::vent_force, kUniteKmph},  // 24
    {"dirHiSpeed", "DirRafMax", "Direction de la rafale maximale", "High wind direction", 7, SourceUnite::vent_direction, kUniteSecteur},  // 25
    {"hi10MinDir", "DirVent10Max", "Direction du vent moyen", "High 10min average wind direction", 7, SourceUnite::vent_direction, kUniteSecteur},  // 26
    {"dailyRainTotal", "PrecipQuot", "Total des precipitions quotidiennes", "Daily rain", 2, SourceUnite::precipitation, kUniteMm},  // 27
    {"hiRainRate_Q", "PrecipHorMax", "Intensite de precipition maximale", "High Rain Rate", 2, SourceUnite::intensite_pluie, kUniteMmParHeure},  // 28
    {"dailyUVDose", "UVquot", "Dose UV quotidienne", "Daily UV dose", 9, SourceUnite::fixe, kUniteFixeIndiceUv},  // 29
    {"hiUV_Q", "UVmax", "Indice UV maximal", "High UV index", 9, SourceUnite::fixe, kUniteFixeIndiceUv},  // 30
}};

// The position comments at the row ends matter: other code addresses rows by number, for example
// 14 for integratedCoolDD65 in the key search. Add new rows at the end, or update those numbers
// and the isParamQuotAvecHeure codes with them.
inline constexpr std::array<DefinitionParametre, kNombreParamRes2> mes_parametres_res2 = {{
    {"todaysWeather", "TempsduJour", "Code sur les conditions meteos du jour", "Bitmapped weather conditions (Fog, T-Storm, hurricane, etc)", 10, SourceUnite::fixe, kUniteSansUnite},  // 0
    {"numWindPackets", "NbrPaquetVent", "Nombre de paquets avec des donnees de vent", "Number of wind packets containing wind data", 11, SourceUnite::fixe, kUniteSansUnite},  // 1
    {"hiSolar", "SoleilMax", "Rayonnement solaire maximal", "High solar radiation", 8, SourceUnite::fixe, kUniteFixeWm2},  // 2
    {"dailySolarEnergy", "EnergSolJour", "Energie solaire quotidienne", "Daily solar energy", 8, SourceUnite::fixe, kUniteFixeInconnue},  // 3
    {"minSunlight", "Ensoleillement", "Minutes d'ensoleillement", "Sunlight", 8, SourceUnite::fixe, kUniteFixeMinutes},  // 4
    {"dailyETTotal", "ETTotalJour", "Evapo-transpiration quotidienne", "Evapo-Transparation", 8, SourceUnite::precipitation, kUniteMm},  // 5
    {"hiHeat", "ChaleurMax", "Indice de chaleur maximal", "High heat index", 0, SourceUnite::temperature, kUniteCelsius},  // 6
    {"lowHeat", "ChaleurMin", "Indice de chaleur minimal", "Low heat index", 0, SourceUnite::temperature, kUniteCelsius},  // 7
    {"avgHeat", "ChaleurMoy", "Indice de chaleur moyen", "Avg heat index", 0, SourceUnite::temperature, kUniteCelsius},  // 8
    {"hiTHSW", "THSWMax", "Indice THSW maximal", "High THSW index", 0, SourceUnite::temperature, kUniteCelsius},  // 9
    {"lowTHSW", "THSWMin", "Indice THSW minimal", "Low THSW index", 0, SourceUnite::temperature, kUniteCelsius},  // 10
    {"hiTHW", "THWMax", "Indice THW maximal", "High THW index", 0, SourceUnite::temperature, kUniteCelsius},  // 11
    {"lowTHW", "THWMin", "Indice THW minimal", "Low THW index", 0, SourceUnite::temperature, kUniteCelsius},  // 12
    {"integratedHeatDD65", "DegreJourChauf", "Degre-jour de chauffage (base 18°C)", "Heating degree days (65F threshold)", 0, SourceUnite::temperature, kUniteCelsius},  // 13
    {"integratedCoolDD65", "DegreJourRefrig", "Degre-jour de refroidissement (base 18°C)", "Cooling degree days (65F threshold)", 0, SourceUnite::temperature, kUniteCelsius},  // 14
    {"hiWetBulb", "TempMouilMax", "Temperature maximale du thermometre mouille", "High outside wet bulb temp", 0, SourceUnite::temperature, kUniteCelsius},  // 15
    {"lowWetBulb", "TempMouilMin", "Temperature minimale du thermometre mouille", "Low outside wet bulb temp", 0, SourceUnite::temperature, kUniteCelsius},  // 16
    {"avgWetBulb", "TempMouilMoy", "Temperature moyenne du thermometre mouille", "Average outside wet bulb temp", 0, SourceUnite::temperature, kUniteCelsius},  // 17
}};

// Two groups of three, maximum, minimum and rain: first over the UTC windows named in the texts,
// then over the local day. The window is part of `nom`, which keeps the two groups apart in the
// parameter-name file.
inline constexpr std::array<DefinitionParametre, kNombreParamRes3> mes_parametres_res3 = {{
    {"Tx_0606", "TabriMax_0606", "Temperature sous abri maximale (06-06 UTC)", "Outside temp high (06-06 UTC)", 0, SourceUnite::temperature, kUniteCelsius},  // 0
    {"Tn_1818", "TabriMin_1818", "Temperature sous abri minimale (18-18 UTC)", "Outside temp low (18-18 UTC)", 0, SourceUnite::temperature, kUniteCelsius},  // 1
    {"RR_0606", "Pluie_0606", "Pluie (06-06 UTC)", "Rainfall (06-06 UTC)", 2, SourceUnite::precipitation, kUniteMm},  // 2
    {"Tx_0024", "TabriMax_0024", "Temperature sous abri maximale (00-24 heure locale)", "Outside temp high (00-24 local time)", 0, SourceUnite::temperature, kUniteCelsius},  // 3
    {"Tn_0024", "TabriMin_0024", "Temperature sous abri minimale (00-24 heure locale)", "Outside temp low (00-24 local time)", 0, SourceUnite::temperature, kUniteCelsius},  // 4
    {"RR_0024", "Pluie_0024", "Pluie (00-24 heure locale)", "Rainfall (00-24 local time)", 2, SourceUnite::precipitation, kUniteMm},  // 5
}};

// From leafTemp1 on, each entry has a sensor of its own, numbered position minus 10: soilTemp1 at
// 30 has sensor 20 and extraHum7 at 55 has 45. Some French short names (TabriMax, TabriMin, UVmax)
// also occur in res1, so only `nom` identifies an entry across tables; hiUV and hiRainRate differ
// from their daily counterparts by the latter's _Q.
inline constexpr std::array<DefinitionParametre, kNombreParamWdata> mes_parametres_wdata = {{
    {"packedTime", "Heure", "", "", kSansCapteur, SourceUnite::fixe, kUniteSansUnite},  // 0
    {"outsideTemp", "Tabri", "Temperature sous abri", "Outside temp", 0, SourceUnite::temperature, kUniteCelsius},  // 1
    {"hiOutsideTemp", "TabriMax", "Temperature sous abri maximale", "Outside temp high", 0, SourceUnite::temperature, kUniteCelsius},  // 2
    {"lowOutsideTemp", "TabriMin", "Temperature sous abri minimale", "Outside temp low", 0, SourceUnite::temperature, kUniteCelsius},  // 3
    {"insideTemp", "Tint", "Temperature interieure", "Inside temp", 1, SourceUnite::temperature, kUniteCelsius},  // 4
    {"barometer", "Pmer", "Pression", "Barometer", 3, SourceUnite::pression, kUniteHpa},  // 5
    {"outsideHum", "Uabri", "Humidite sous abri", "Outside humidity", 4, SourceUnite::humidite, kUnitePourcent},  // 6
    {"insideHum", "Uint", "Humidite interieure", "Inside humidity", 5, SourceUnite::humidite, kUnitePourcent},  // 7
    {"rain", "Pluie", "Pluie", "Rainfall", 2, SourceUnite::precipitation, kUniteMm},  // 8
    {"hiRainRate", "IntensPluie", "Intensite de pluie", "High rain rate", 2, SourceUnite::intensite_pluie, kUniteMmParHeure},  // 9
    {"windSpeed", "VentMoy", "Vent moyen", "Wind speed", 6, SourceUnite::vent_force, kUniteKmph},  // 10
    {"hiWindSpeed", "VentRaf", "Rafale maximale", "High wind speed", 6, SourceUnite::vent_force, kUniteKmph},  // 11
    {"windDirection", "DirVentMoy", "Direction du vent moyen", "Wind direction", 7, SourceUnite::vent_direction, kUniteSecteur},  // 12
    {"hiWindDirection", "DirVentRaf", "Direction de rafale maximale", "High wind direction", 7, SourceUnite::vent_direction, kUniteSecteur},  // 13
    {"numWindSamples", "NbMesurVent", "Nombre de mesures de vent", "Wind samples", 11, SourceUnite::fixe, kUniteSansUnite},  // 14
    {"solarRad", "RaySolaire", "Rayonnement solaire", "Solar radiation", 8, SourceUnite::fixe, kUniteFixeWm2},  // 15
    {"hisolarRad", "RaySolMax", "Rayonnement solaire maximal", "High solar radiation", 8, SourceUnite::fixe, kUniteFixeWm2},  // 16
    {"ET", "EvapoTr", "Evapo-transpiration", "Evapo transpiration", 8, SourceUnite::precipitation, kUniteMm},  // 17
    {"UV", "UV", "Indice UV", "UV index", 9, SourceUnite::fixe, kUniteFixeIndiceUv},  // 18
    {"hiUV", "UVmax", "Indice UV maximal", "High UV index", 9, SourceUnite::fixe, kUniteFixeIndiceUv},  // 19
    {"forecast", "Prevision", "Code prevision", "Forecast code", 10, SourceUnite::fixe, kUniteSansUnite},  // 20
    {"extraRad", "extraRad", "extraRad", "extraRad code", kSansCapteur, SourceUnite::fixe, kUniteSansUnite},  // 21
    {"leafTemp1", "Tfeuille1", "Temperature de feuillage 1", "Leaf Temp 1", 12, SourceUnite::temperature, kUniteCelsius},  // 22
    {"leafTemp2", "Tfeuille2", "Temperature de feuillage 2", "Leaf Temp 2", 13, SourceUnite::temperature, kUniteCelsius},  // 23
    {"leafTemp3", "Tfeuille3", "Temperature de feuillage 3", "Leaf Temp 3", 14, SourceUnite::temperature, kUniteCelsius},  // 24
    {"leafTemp4", "Tfeuille4", "Temperature de feuillage 4", "Leaf Temp 4", 15, SourceUnite::temperature, kUniteCelsius},  // 25
    {"leafWetness1", "Ufeuille1", "Code humidite de feuillage 1", "Leaf Wetness code 1", 16, SourceUnite::fixe, kUniteSansUnite},  // 26
    {"leafWetness2", "Ufeuille2", "Code humidite de feuillage 2", "Leaf Wetness code 2", 17, SourceUnite::fixe, kUniteSansUnite},  // 27
    {"leafWetness3", "Ufeuille3", "Code humidite de feuillage 3", "Leaf Wetness code 3", 18, SourceUnite::fixe, kUniteSansUnite},  // 28
    {"leafWetness4", "Ufeuille4", "Code humidite de feuillage 4", "Leaf Wetness code 4", 19, SourceUnite::fixe, kUniteSansUnite},  // 29
    {"soilTemp1", "Tsol1", "Temperature de sol 1", "Soil Temp 1", 20, SourceUnite::temperature, kUniteCelsius},  // 30
    {"soilTemp2", "Tsol2", "Temperature de sol 2", "Soil Temp 2", 21, SourceUnite::temperature, kUniteCelsius},  // 31
    {"soilTemp3", "Tsol3", "Temperature de sol 3", "Soil Temp 3", 22, SourceUnite::temperature, kUniteCelsius},  // 32
    {"soilTemp4", "Tsol4", "Temperature de sol 4", "Soil Temp 4", 23, SourceUnite::temperature, kUniteCelsius},  // 33
    {"soilTemp5", "Tsol5", "Temperature de sol 5", "Soil Temp 5", 24, SourceUnite::temperature, kUniteCelsius},  // 34
    {"soilTemp6", "Tsol6", "Temperature de sol 6", "Soil Temp 6", 25, SourceUnite::temperature, kUniteCelsius},  // 35
    {"soilMoisture1", "Usol1", "Humidite de sol 1", "Soil Moisture 1", 26, SourceUnite::fixe, kUniteFixeInconnue},  // 36
    {"soilMoisture2", "Usol2", "Humidite de sol 2", "Soil Moisture 2", 27, SourceUnite::fixe, kUniteFixeInconnue},  // 37
    {"soilMoisture3", "Usol3", "Humidite de sol 3", "Soil Moisture 3", 28, SourceUnite::fixe, kUniteFixeInconnue},  // 38
    {"soilMoisture4", "Usol4", "Humidite de sol 4", "Soil Moisture 4", 29, SourceUnite::fixe, kUniteFixeInconnue},  // 39
    {"soilMoisture5", "Usol5", "Humidite de sol 5", "Soil Moisture 5", 30, SourceUnite::fixe, kUniteFixeInconnue},  // 40
    {"soilMoisture6", "Usol6", "Humidite de sol 6", "Soil Moisture 6", 31, SourceUnite::fixe, kUniteFixeInconnue},  // 41
    {"extraTemp1", "Tsup1", "Temperature supplementaire 1", "Extra temp 1", 32, SourceUnite::temperature, kUniteCelsius},  // 42
    {"extraTemp2", "Tsup2", "Temperature supplementaire 2", "Extra temp 2", 33, SourceUnite::temperature, kUniteCelsius},  // 43
    {"extraTemp3", "Tsup3", "Temperature supplementaire 3", "Extra temp 3", 34, SourceUnite::temperature, kUniteCelsius},  // 44
    {"extraTemp4", "Tsup4", "Temperature supplementaire 4", "Extra temp 4", 35, SourceUnite::temperature, kUniteCelsius},  // 45
    {"extraTemp5", "Tsup5", "Temperature supplementaire 5", "Extra temp 5", 36, SourceUnite::temperature, kUniteCelsius},  // 46
    {"extraTemp6", "Tsup6", "Temperature supplementaire 6", "Extra temp 6", 37, SourceUnite::temperature, kUniteCelsius},  // 47
    {"extraTemp7", "Tsup7", "Temperature supplementaire 7", "Extra temp 7", 38, SourceUnite::temperature, kUniteCelsius},  // 48
    {"extraHum1", "Usup1", "Humidite supplementaire 1", "Extra humidity 1", 39, SourceUnite::humidite, kUnitePourcent},  // 49
    {"extraHum2", "Usup2", "Humidite supplementaire 2", "Extra humidity 2", 40, SourceUnite::humidite, kUnitePourcent},  // 50
    {"extraHum3", "Usup3", "Humidite supplementaire 3", "Extra humidity 3", 41, SourceUnite::humidite, kUnitePourcent},  // 51
    {"extraHum4", "Usup4", "Humidite supplementaire 4", "Extra humidity 4", 42, SourceUnite::humidite, kUnitePourcent},  // 52
    {"extraHum5", "Usup5", "Humidite supplementaire 5", "Extra humidity 5", 43, SourceUnite::humidite, kUnitePourcent},  // 53
    {"extraHum6", "Usup6", "Humidite supplementaire 6", "Extra humidity 6", 44, SourceUnite::humidite, kUnitePourcent},  // 54
    {"extraHum7", "Usup7", "Humidite supplementaire 7", "Extra humidity 7", 45, SourceUnite::humidite, kUnitePourcent},  // 55
}};
// clang-format on

// The run's copy of the four tables; the driver owns it.
struct Catalogue {
  // Same order as the constant table, so a table position is also an index here. The keys built
  // for the parameter-name file hold pointers into these arrays: the catalogue must stay in place
  // while they are in use.
  std::array<Parametre, kNombreParamRes1> res1;
  // In a RESUME123 run these columns continue the day's resume1 line without prefix or date, so a
  // wrong field count in res1 shifts them as well.
  std::array<Parametre, kNombreParamRes2> res2;
  std::array<Parametre, kNombreParamRes3> res3;
  // Searched first when a line of the parameter-name file is matched to an entry, before the three
  // daily tables.
  std::array<Parametre, kNombreParamWdata> wdata;
};

// Every entry included, no user name, unit = the table's (default) unit.
Catalogue creeCatalogue();

// What the column selection takes from the run's settings: the unit code of
// each kind of measure, the lists of parameters included and excluded per
// table ("/nom/.../"), and the sensors the station has.
struct ReglagesCatalogue {
  // These defaults repeat the unite_fixe values of the tables, so a run with untouched settings
  // gives each entry the same unit that creeCatalogue does.
  int unite_temperature = kUniteCelsius;
  int unite_humidite = kUnitePourcent;
  int unite_pression = kUniteHpa;
  // Independent of the wind run's unit below: choosing another speed unit leaves dailyWindRunTotal
  // in kilometres unless that field is changed too.
  int unite_vent_force = kUniteKmph;
  int unite_vent_distance = kUniteKm;
  // A code that the row builder does not know is logged, not rejected beforehand. Of the two daily
  // summaries only resume1 has direction columns, and construitLigneResume1 takes the journal
  // while construitLigneResume2 does not.
  int unite_vent_direction = kUniteSecteur;
  int unite_precipitation = kUniteMm;
  // Does not follow unite_precipitation: set both, or rain amounts and rain rates come out in
  // different systems.
  int unite_intensite_pluie = kUniteMmParHeure;
  // Names are the entries' `nom`, each between slashes, as in "/hiOutTemp/avgBar/". The slashes
  // mark where a name begins and ends, which matters because some contain others, such as UV in
  // hiUV.
  std::string parametres_resume1;
  // An empty string and a bare "//" both mean that no list was given, because of the two-character
  // rule; the shortest list that counts here would still need a name between its slashes.
  std::string parametres_resume2;
  std::string parametres_resume3;
  // Naming packedTime or extraRad here has no effect: both end up excluded whatever the lists say.
  std::string parametres_wdata;
  // Applied after the sensor pass and before the inclusion lists, so for a name given in both
  // lists the inclusion pass comes last.
  std::string exclus_resume1;
  std::string exclus_resume2;
  std::string exclus_resume3;
  std::string exclus_wdata;
  // The braces set every flag to false, so default settings describe a station without any sensor.
  // Fill this in before calling selectionneColonnes, whose first pass relies on it. Entries with
  // kSansCapteur have no slot here.
  std::array<bool, kNombreCapteurs> capteur_present{};
};

// Sensor and unit pass, then exclusion, then inclusion, for the four tables.
// Lists of 2 characters or fewer count as no list. dataSpan, packedTime and
// extraRad always end up excluded.
void selectionneColonnes(Catalogue& catalogue, const ReglagesCatalogue& cfg);

// The unit an entry takes in a run with these settings.
int getUniteDuParametre(const Parametre& p, const ReglagesCatalogue& cfg);

// Column name: the user name when asked for and set, else the French short
// name for locale 'f' and `nom` for any other locale.
std::string getNomCourtDuParametre(const Parametre& p, char locale, bool avec_noms_utilisateur);

// Long name: French for locale 'f', English otherwise.
std::string getNomLongDuParametre(const Parametre& p, char locale);

// True when the daily parameter of this code (res1 position, 1000 + res2
// position, 100 + res3 position) carries a time-of-extreme column.
bool isParamQuotAvecHeure(int code);

}  // namespace brumex
