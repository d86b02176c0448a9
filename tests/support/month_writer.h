// Writes month files (YYYY-MM.wlk) field by field for the tests and the sample
// generator: each record struct is encoded back to its exact little-endian
// bytes, the day index is computed from the days, and builders give records at
// their no-data values or plausible values at a given minute.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "station/wlk_file.h"

namespace brumex {

// "WDAT5.3", zeros, then 0x05 0x03, as real files hold.
std::array<unsigned char, 16> codeFichierReel();

struct JourFixture {
  bool present = false;  // false: count 0, no block in the file
  dailySummary1 ds1;
  dailySummary2 ds2;
  std::vector<weatherDataRecord> enregistrements;
  std::uint8_t intervalle = 5;            // archive interval byte of each record
  std::vector<std::uint8_t> marques;      // third byte of record i (0 beyond the list)
  std::optional<std::int16_t> nb_force;   // count written in the index instead of 2 + records
  std::optional<std::uint32_t> champ_apres_nb;  // the 4 bytes after the count (default: start index)
  // Records written for the day: both summaries then the records, unless
  // nb_force asks for a smaller block (1: only ds1, 0: nothing). A larger
  // nb_force does not add bytes: the file then announces more than it holds.
  int nbEcrits() const;
  std::int16_t nbIndex() const;
};

struct MoisFixture {
  std::array<unsigned char, 16> code = codeFichierReel();
  std::optional<std::int32_t> nb_declare;  // default: sum of the day counts
  std::array<JourFixture, 32> jours;       // jours[1..31]; jours[0] stays absent
};

// Encoders: exact bytes at the documented offsets. Unread bytes get what real
// files hold there (record type byte, archive interval) or zero.
void encodeWlkHeader(const WlkHeader& h, unsigned char* octets);  // 212 bytes; 4-byte fields zero
void encodeDailySummary1(const dailySummary1& ds, unsigned char* octets);
void encodeDailySummary2(const dailySummary2& ds, unsigned char* octets);
void encodeWeatherDataRecord(const weatherDataRecord& r, unsigned char* octets,
                             std::uint8_t intervalle = 5, std::uint8_t marques = 0);

std::vector<unsigned char> encodeMois(const MoisFixture& mois);
bool ecritOctets(const std::string& chemin, const std::vector<unsigned char>& octets);
bool ecritMois(const std::string& chemin, const MoisFixture& mois);

// Builders.
weatherDataRecord enregistrementVide(int minute);        // every field at its no-data value
weatherDataRecord enregistrementPlausible(int minute);   // mild autumn values, no rain
dailySummary1 resume1Vide();                              // no-data values, every time 0xFFF
dailySummary2 resume2Vide();
dailySummary1 resume1Plausible();
dailySummary2 resume2Plausible();
// Packs `minutes` (0..4095) into slot `slot` of a heuresExtremes block.
void ecritHeureExtreme(std::uint8_t* block, int slot, int minutes);
void ecritHeureExtreme(dailySummary1& ds, int slot, int minutes);
void ecritHeureExtreme(dailySummary2& ds, int slot, int minutes);
// A day with n archive records, stamped intervalle, 2*intervalle, ... minutes.
JourFixture jourAvecEnregistrements(int n, int intervalle);
// A full day as real files hold it: 1440/intervalle records, the last at 1440.
JourFixture jourComplet(int intervalle);
// A month whose days 1..nb_jours are full days at `intervalle`.
MoisFixture moisComplet(int nb_jours, int intervalle);

// Raw outside temperature (tenths of deg.F) of a whole number of deg.C:
// whole degrees keep every converted value clear of a rounding tie.
constexpr std::int16_t tempC(int c) { return static_cast<std::int16_t>(320 + 18 * c); }

// The record of day `jour` stamped `minute` in a day of 5-minute records
// (index 0 = 00:05).
inline weatherDataRecord& enregistrement(MoisFixture& m, int jour, int minute) {
  return m.jours[static_cast<std::size_t>(jour)].enregistrements[static_cast<std::size_t>(minute / 5 - 1)];
}

// The bundled sample: October 2017 at 5 minutes, one day without data (the
// 17th), rain events, wind, summer-time change on the 29th. Deterministic.
MoisFixture genereMoisExemple();

}  // namespace brumex
