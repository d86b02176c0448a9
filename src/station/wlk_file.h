// The WeatherLink month file (YYYY-MM.wlk): record layouts decoded from their
// little-endian bytes, the packed times of the daily extremes, and the reader
// that checks the file when it is opened and walks its days.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "station/no_data.h"

namespace brumex {

class ControlesMois;

inline constexpr std::size_t kTailleEntete = 212, kTailleEnregistrement = 88;
inline constexpr int kNombreJoursIndex = 32;  // entries 0..31; entry 0 is never read

struct WlkHeader {
  std::array<unsigned char, 16> codeFichier{};
  std::int32_t nbEnregistrements = 0;
  // Record count of each day entry (offset 20 + 6 * d). The 4 bytes after each
  // count (the day's first record) are only checked when the file is opened:
  // positions come from the running sum of the counts.
  std::array<std::int16_t, 32> nbEnregistrementsJour{};
  bool operator==(const WlkHeader&) const = default;
};

// Raw units: temperatures in tenths of °F, humidities in tenths of percent,
// pressures in thousandths of inHg, speeds in tenths of mph, wind run in tenths
// of a mile. dailyRainTotal is a plain count of thousandths of an inch and
// hiRainRate_Q of hundredths of an inch per hour (no collector bits).
struct dailySummary1 {
  std::int16_t hiOutTemp = 0, lowOutTemp = 0, hiInTemp = 0, lowInTemp = 0;
  std::int16_t avgOutTemp = 0, avgInTemp = 0;
  std::int16_t hiChill = 0, lowChill = 0, hiDew = 0, lowDew = 0;
  std::int16_t avgChill = 0, avgDew = 0;
  std::int16_t hiOutHum = 0, lowOutHum = 0, hiInHum = 0, lowInHum = 0, avgOutHum = 0;
  std::int16_t hiBar = 0, lowBar = 0, avgBar = 0;
  std::int16_t hiSpeed = 0, avgSpeed = 0, dailyWindRunTotal = 0, hi10MinSpeed = 0;
  std::uint8_t dirHiSpeed = 0, hi10MinDir = 0;
  std::int16_t dailyRainTotal = 0;
  std::int16_t hiRainRate_Q = 0;
  std::int16_t dailyUVDose = 0;
  std::uint8_t hiUV_Q = 0;
  std::array<std::uint8_t, 27> heuresExtremes{};  // 18 packed times, slots 0..17
  bool operator==(const dailySummary1&) const = default;
};

struct dailySummary2 {
  std::uint16_t todaysWeather = 0;
  // Real stations count more than 32767 packets a day: unsigned, 0x8000 = no data.
  std::uint16_t numWindPackets = 0;
  std::int16_t hiSolar = 0, dailySolarEnergy = 0, minSunlight = 0, dailyETTotal = 0;
  std::int16_t hiHeat = 0, lowHeat = 0, avgHeat = 0;
  std::int16_t hiTHSW = 0, lowTHSW = 0, hiTHW = 0, lowTHW = 0;
  std::int16_t integratedHeatDD65 = 0;
  std::int16_t hiWetBulb = 0, lowWetBulb = 0, avgWetBulb = 0;
  std::array<std::uint8_t, 15> heuresExtremes{};  // 10 packed times, slots 0..8 read
  std::int16_t integratedCoolDD65 = 0;
  bool operator==(const dailySummary2&) const = default;
};

struct weatherDataRecord {
  std::int16_t packedTime = 0;  // minutes after midnight, 1440 for 24:00
  std::int16_t outsideTemp = 0, hiOutsideTemp = 0, lowOutsideTemp = 0, insideTemp = 0;
  std::int16_t barometer = 0, outsideHum = 0, insideHum = 0;
  std::uint16_t rain = 0;        // upper 4 bits: collector, lower 12: tips
  std::uint16_t hiRainRate = 0;  // tips per hour
  std::int16_t windSpeed = 0, hiWindSpeed = 0;
  std::uint8_t windDirection = 0, hiWindDirection = 0;  // sector 0..15, above 15: none
  std::int16_t numWindSamples = 0;
  std::int16_t solarRad = 0, hisolarRad = 0;
  std::uint8_t UV = 0, hiUV = 0;
  std::array<std::uint8_t, 4> leafTemp{};      // leafTemp1..4, °F + 90
  std::uint8_t forecast = 0;
  std::uint8_t ET = 0;
  std::array<std::uint8_t, 6> soilTemp{};      // soilTemp1..6, °F + 90
  std::array<std::uint8_t, 6> soilMoisture{};  // soilMoisture1..6
  std::array<std::uint8_t, 4> leafWetness{};   // leafWetness1..4
  std::array<std::uint8_t, 7> extraTemp{};     // extraTemp1..7, °F + 90
  std::array<std::uint8_t, 7> extraHum{};      // extraHum1..7, percent
  bool operator==(const weatherDataRecord&) const = default;
};

// Little-endian readers used by the decoders (and by the fixture writer's tests).
std::int16_t litInt16(const unsigned char* octets);
std::uint16_t litUint16(const unsigned char* octets);
std::int32_t litInt32(const unsigned char* octets);

WlkHeader decodeWlkHeader(const unsigned char* octets);                // 212 bytes
dailySummary1 decodeDailySummary1(const unsigned char* octets);        // 88 bytes
dailySummary2 decodeDailySummary2(const unsigned char* octets);        // 88 bytes
weatherDataRecord decodeWeatherDataRecord(const unsigned char* octets);  // 88 bytes

// Time of slot `slot` of a heuresExtremes block, in minutes after midnight;
// 0 when no time was recorded (2047, 4095, 2048: anything above 1440) or when
// the slot is negative.
int getHeurePourParametreQuot(int slot, const std::uint8_t* block);

struct FermeFichier {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};

// One open month file. Move-only: the stream closes with the record.
struct FichierWlk {
  std::string chemin;
  WlkHeader entete;
  std::array<std::int64_t, 32> debut_jour{};  // offset of each day's block
  std::unique_ptr<std::FILE, FermeFichier> flux;
  // The block of one day (its summaries and archive records), read in one go.
  std::vector<unsigned char> tampon;
  int jour_tampon = 0;  // day whose block is in `tampon`, 0 when none
  // A warning of the opening for the user ("Attention : ..." and a line
  // end), empty when none: the file is read all the same.
  std::string avertissement;
  // The plausibility checks of the month's records (station/plausibility.h)
  // when the run asked for them; null otherwise. When they say so, the
  // values that failed are read as missing.
  std::shared_ptr<const ControlesMois> controles;
};

// Builds "%s/%s-%s.wlk", opens it (a regular file only), reads the header
// and checks the day index against the file: the day counts add up to the
// header's total and to the file's length, and each day with data starts
// with its two daily summaries followed by its archive records, as the kind
// byte of every record says. Any fault: a failure whose message names the
// file and ends with "Arret du programme!" (and the system's error text when
// the system gave one). A day start in the index that is not the running sum
// of the counts leaves a warning in `avertissement`.
Statut ouvreFichierWlk(const std::string& repertoire, const std::string& annee, const std::string& mois,
                       FichierWlk& fichier);
// Same, for a file name already built.
Statut ouvreFichierWlkChemin(const std::string& chemin, FichierWlk& fichier);
// Same, with the kind bytes checked for days `premier_jour` to
// `dernier_jour` alone (the index and the length are checked whole): for a
// reader of those days only, such as a neighbour month's edge. Only those
// days may be read.
Statut ouvreFichierWlkJours(const std::string& chemin, FichierWlk& fichier, int premier_jour, int dernier_jour);
// "Lecture du fichier de donnees Weatherlink '%s' ...\n": what the
// application prints once the file is open.
std::string texteLectureWlk(const std::string& chemin);
void fermeFichierWlk(FichierWlk& fichier);

int nbEnregistrementsDuJour(const FichierWlk& fichier, int jour);  // jour 1..31; 0 outside
// False when the day has no records or the read fails (the record is then left
// untouched: never a previous day's bytes). A field that holds a value no
// sensor can measure comes back at its no-data marker
// (station/impossible_values.h).
bool litDailySummary1(FichierWlk& fichier, int jour, dailySummary1& ds);
bool litDailySummary2(FichierWlk& fichier, int jour, dailySummary2& ds);
// i from 0 to n-3: the day's archive records in order. The values that
// the file's checks mark come back at their no-data markers when the checks
// ask for it (ControlesMois::retire).
bool litWeatherDataRecord(FichierWlk& fichier, int jour, int i, weatherDataRecord& r);
// The archive interval in minutes that record i of the day holds in its
// second byte (the record layout keeps it apart from the values); 0 when
// the record cannot be read.
int litIntervalleArchive(FichierWlk& fichier, int jour, int i);
// The marks that the desktop software leaves in the third byte of an archive
// record: edited by hand, a note attached.
inline constexpr int kMarqueEditee = 0x10, kMarqueNote = 0x20;
// That third byte of record i of the day; -1 when the record cannot be read.
int litMarquesArchive(FichierWlk& fichier, int jour, int i);

// A second reader of the archive records of an open file, for another
// thread: it reads the day blocks at their offsets (pread) without moving
// the file's stream, into a buffer of its own, and checks them as
// litWeatherDataRecord does. The file stays open as long as the reader is.
class LecteurEnregistrements {
 public:
  explicit LecteurEnregistrements(const FichierWlk& fichier) : fichier_(fichier) {}
  // As litWeatherDataRecord.
  bool lit(int jour, int i, weatherDataRecord& r);
  const FichierWlk& fichier() const { return fichier_; }

 private:
  const FichierWlk& fichier_;
  std::vector<unsigned char> tampon_;
  int jour_tampon_ = 0;
};

// The station's recording interval in minutes: the gap between the first
// two archive records of the first day that holds two; 0 when no day does.
int intervalleEnregistrement(const FichierWlk& fichier);

// The two run-log lines of the export reader.
std::string texteEnteteLu(const WlkHeader& entete);             // "Entete du fichier lu:  W D A ..."
std::string texteNombreEnregistrements(const WlkHeader& entete);  // "Nombre d'enregistrements=%ld"

}  // namespace brumex
