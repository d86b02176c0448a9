// The month-file reader: byte decoding of the layouts, packed times, opening
// checks (length against header and day index) and the buffered day walk.
#include "station/wlk_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <string>

#include "base/input_file.h"
#include "station/impossible_values.h"
#include "station/plausibility.h"

namespace brumex {

// The cast keeps the 16 bits and reads them as two's complement: bytes 00 80 give 0x8000, so
// -32768, and FF 7F give 32767.
std::int16_t litInt16(const unsigned char* octets) {
  return static_cast<std::int16_t>(litUint16(octets));
}

// Builds the value by arithmetic, not by copying memory, so neither the host's byte order nor the
// alignment of the pointer matters: bytes 34 12 give 0x1234, 4660.
std::uint16_t litUint16(const unsigned char* octets) {
  return static_cast<std::uint16_t>(octets[0] | (octets[1] << 8));
}

std::int32_t litInt32(const unsigned char* octets) {
  // Widening to 32 unsigned bits before the shifts matters for the top byte: as a plain int, a
  // byte of 0x80 or more shifted by 24 would land in the sign bit.
  const std::uint32_t v = std::uint32_t{octets[0]} | (std::uint32_t{octets[1]} << 8) |
                          (std::uint32_t{octets[2]} << 16) | (std::uint32_t{octets[3]} << 24);
  return static_cast<std::int32_t>(v);
}

namespace {

// N comes from the destination array, so the length declared in the header file decides how many
// bytes are read. Resizing such a field changes what is decoded.
template <std::size_t N>
void copieOctets(std::array<std::uint8_t, N>& cible, const unsigned char* octets) {
  std::copy(octets, octets + N, cible.begin());
}

}  // namespace

// The layout is 16 code bytes, a 4-byte total, then 32 entries of 6 bytes: 20 + 6 * 32 = 212, the
// header's size. The 4 bytes that end an entry are left out here; verifieIndex reads them from the
// raw bytes.
WlkHeader decodeWlkHeader(const unsigned char* octets) {
  WlkHeader h;
  std::copy(octets, octets + 16, h.codeFichier.begin());
  h.nbEnregistrements = litInt32(octets + 16);
  for (int d = 0; d < kNombreJoursIndex; ++d) h.nbEnregistrementsJour[d] = litInt16(octets + 20 + 6 * d);
  return h;
}

// Offsets count from the start of the 88-byte record, whose kind byte 0 is not kept. The values
// are raw: litDailySummary1 applies retireValeursImpossibles after this decoding.
dailySummary1 decodeDailySummary1(const unsigned char* o) {
  dailySummary1 ds;
  ds.hiOutTemp = litInt16(o + 4);
  ds.lowOutTemp = litInt16(o + 6);
  ds.hiInTemp = litInt16(o + 8);
  ds.lowInTemp = litInt16(o + 10);
  ds.avgOutTemp = litInt16(o + 12);
  ds.avgInTemp = litInt16(o + 14);
  ds.hiChill = litInt16(o + 16);
  ds.lowChill = litInt16(o + 18);
  ds.hiDew = litInt16(o + 20);
  ds.lowDew = litInt16(o + 22);
  ds.avgChill = litInt16(o + 24);
  ds.avgDew = litInt16(o + 26);
  ds.hiOutHum = litInt16(o + 28);
  ds.lowOutHum = litInt16(o + 30);
  ds.hiInHum = litInt16(o + 32);
  ds.lowInHum = litInt16(o + 34);
  ds.avgOutHum = litInt16(o + 36);
  ds.hiBar = litInt16(o + 38);
  ds.lowBar = litInt16(o + 40);
  ds.avgBar = litInt16(o + 42);
  ds.hiSpeed = litInt16(o + 44);
  ds.avgSpeed = litInt16(o + 46);
  ds.dailyWindRunTotal = litInt16(o + 48);
  ds.hi10MinSpeed = litInt16(o + 50);
  ds.dirHiSpeed = o[52];
  ds.hi10MinDir = o[53];
  ds.dailyRainTotal = litInt16(o + 54);
  ds.hiRainRate_Q = litInt16(o + 56);
  ds.dailyUVDose = litInt16(o + 58);
  ds.hiUV_Q = o[60];
  // The 27 bytes of times start at 61 and end exactly at the record's end, 61 + 27 = 88.
  copieOctets(ds.heuresExtremes, o + 61);
  return ds;
}

// Data starts at byte 2 here, against byte 4 in the other two record kinds, so offsets cannot be
// carried over from one decoder to another.
dailySummary2 decodeDailySummary2(const unsigned char* o) {
  dailySummary2 ds;
  ds.todaysWeather = litUint16(o + 2);
  ds.numWindPackets = litUint16(o + 4);
  ds.hiSolar = litInt16(o + 6);
  ds.dailySolarEnergy = litInt16(o + 8);
  ds.minSunlight = litInt16(o + 10);
  ds.dailyETTotal = litInt16(o + 12);
  ds.hiHeat = litInt16(o + 14);
  ds.lowHeat = litInt16(o + 16);
  ds.avgHeat = litInt16(o + 18);
  ds.hiTHSW = litInt16(o + 20);
  ds.lowTHSW = litInt16(o + 22);
  ds.hiTHW = litInt16(o + 24);
  ds.lowTHW = litInt16(o + 26);
  ds.integratedHeatDD65 = litInt16(o + 28);
  ds.hiWetBulb = litInt16(o + 30);
  ds.lowWetBulb = litInt16(o + 32);
  ds.avgWetBulb = litInt16(o + 34);
  // Bytes 36 to 59 are skipped. The times fill 60 to 74, and byte 75 is skipped too, which puts
  // the last field at 76.
  copieOctets(ds.heuresExtremes, o + 60);
  ds.integratedCoolDD65 = litInt16(o + 76);
  return ds;
}

// Bytes 1 and 2 of the record are not decoded into the struct: litIntervalleArchive and
// litMarquesArchive fetch them straight from the day buffer.
weatherDataRecord decodeWeatherDataRecord(const unsigned char* o) {
  weatherDataRecord r;
  r.packedTime = litInt16(o + 4);
  r.outsideTemp = litInt16(o + 6);
  r.hiOutsideTemp = litInt16(o + 8);
  r.lowOutsideTemp = litInt16(o + 10);
  r.insideTemp = litInt16(o + 12);
  r.barometer = litInt16(o + 14);
  r.outsideHum = litInt16(o + 16);
  r.insideHum = litInt16(o + 18);
  // Read unsigned because the upper 4 bits are the collector: with the top bit set, a signed read
  // would turn the field negative.
  r.rain = litUint16(o + 20);
  r.hiRainRate = litUint16(o + 22);
  r.windSpeed = litInt16(o + 24);
  r.hiWindSpeed = litInt16(o + 26);
  r.windDirection = o[28];
  r.hiWindDirection = o[29];
  r.numWindSamples = litInt16(o + 30);
  r.solarRad = litInt16(o + 32);
  r.hisolarRad = litInt16(o + 34);
  r.UV = o[36];
  r.hiUV = o[37];
  copieOctets(r.leafTemp, o + 38);
  // The four leaf temperatures end at byte 41; bytes 42 to 55 are not decoded.
  r.forecast = o[56];
  r.ET = o[57];
  copieOctets(r.soilTemp, o + 58);
  copieOctets(r.soilMoisture, o + 64);
  copieOctets(r.leafWetness, o + 70);
  copieOctets(r.extraTemp, o + 74);
  copieOctets(r.extraHum, o + 81);
  return r;
}

// Two 12-bit times share 3 bytes: the low 8 bits of the even slot, those of the odd slot, then a
// byte with the even slot's high bits in its lower half and the odd slot's in its upper half.
// Bytes 2C 58 21 give 44 + 256 = 300 (05:00) and 88 + 512 = 600 (10:00). A result of 0 is either
// midnight or no time. The slot must fit the block: below 18 for 27 bytes, below 10 for 15.
int getHeurePourParametreQuot(int slot, const std::uint8_t* block) {
  if (slot < 0 || block == nullptr) return 0;
  const int g = slot / 2;
  const int bas = block[3 * g + 2];
  const int valeur = (slot % 2 == 0) ? block[3 * g] + 256 * (bas & 0x0F)
                                     : block[3 * g + 1] + 256 * ((bas >> 4) & 0x0F);
  // 2047 and 4095 are the documented "no time"; real files also hold 2048.
  return valeur > 1440 ? 0 : valeur;
}

namespace {

Statut erreurTronque(const std::string& chemin) {
  return Statut::echec("Erreur de lecture du fichier " + chemin + " (fichier tronque ou corrompu).\nArret du programme!\n");
}

// The error number is passed in, so the caller picks its source: the one ouvreFichierEntree
// reported, or errno right after a failed fstat.
Statut erreurOuverture(const std::string& chemin, int numero) {
  return Statut::echec("Erreur de lecture du fichier " + chemin + ".\nArret du programme!\n" + chemin + ": " +
                       std::strerror(numero) + "\n");
}

// Record kinds, in byte 0 of every record: WeatherLink starts each day's
// block with its two summaries, then its archive records.
constexpr unsigned char kSorteEnregistrement = 1, kSorteResume1 = 2, kSorteResume2 = 3;

enum class [[nodiscard]] BilanIndex { accepte, decale, refuse };

// Checks the day index against the file and computes each day's block
// offset from the running sum of the counts, as the walk reads them. The
// counts must add up to the header's total and to the file's length, and
// every day with data hold its two summaries: an index that disagrees with
// its records would have the walk read one kind of record as another.
// `decale`: all of that holds, but the start a day's entry gives (its 4
// bytes after the count) is not the sum of the counts before it; the walk
// never uses it. `jour_decale` is then the first such day.
BilanIndex verifieIndex(FichierWlk& f, const unsigned char* entete, std::int64_t taille, int& jour_decale) {
  f.debut_jour.fill(0);
  std::int64_t total = 0;
  jour_decale = 0;
  // Starting at 1 leaves entry 0 out of the total as well as out of the offsets.
  for (int d = 1; d < kNombreJoursIndex; ++d) {
    const std::int64_t n = f.entete.nbEnregistrementsJour[d];
    // A day holds either nothing or at least its two summaries, so 0 passes and 1 does not. The
    // code below relies on this when it turns counts into sizes.
    if (n < 0 || n == 1) return BilanIndex::refuse;
    // The offset is taken before this day's count is added. If day 1 has 50 records, day 2 starts
    // at 212 + 88 * 50 = 4612.
    f.debut_jour[d] = kTailleEntete + static_cast<std::int64_t>(kTailleEnregistrement) * total;
    // Days without data hold 0 there on real files, not the running sum.
    if (n > 0 && jour_decale == 0 && litInt32(entete + 20 + 6 * d + 2) != total) jour_decale = d;
    total += n;
  }
  if (total != f.entete.nbEnregistrements) return BilanIndex::refuse;
  const std::int64_t taille_annoncee =
      static_cast<std::int64_t>(kTailleEntete) + static_cast<std::int64_t>(kTailleEnregistrement) * total;
  // The length must match exactly, so extra bytes at the end are refused like missing ones: 100
  // records need 212 + 8800 = 9012 bytes.
  if (taille_annoncee != taille) return BilanIndex::refuse;
  return jour_decale == 0 ? BilanIndex::accepte : BilanIndex::decale;
}

// The kind byte of every record of days `premier_jour` to `dernier_jour` against its
// place in its day's block, read a few hundred records at a time.
bool sortesConformes(const FichierWlk& f, int premier_jour = 1, int dernier_jour = kNombreJoursIndex - 1) {
  constexpr std::size_t kParLecture = 512;
  std::vector<unsigned char> octets(kTailleEnregistrement * kParLecture);
  const int fd = fileno(f.flux.get());
  for (int d = std::max(premier_jour, 1); d < kNombreJoursIndex && d <= dernier_jour; ++d) {
    const std::size_t n = static_cast<std::size_t>(f.entete.nbEnregistrementsJour[d]);
    for (std::size_t premier = 0; premier < n; premier += kParLecture) {
      const std::size_t nombre = std::min(kParLecture, n - premier);
      const std::size_t a_lire = kTailleEnregistrement * nombre;
      // pread takes its own offset and leaves the stream's position alone. A short read counts as
      // a failure.
      const ssize_t lus = pread(fd, octets.data(), a_lire,
                                static_cast<off_t>(f.debut_jour[d] + static_cast<std::int64_t>(kTailleEnregistrement * premier)));
      if (lus < 0 || static_cast<std::size_t>(lus) != a_lire) return false;
      for (std::size_t i = 0; i < nombre; ++i) {
        // The place is counted within the day, not within the batch: the second batch starts at
        // place 512 and so expects an archive record, not a summary.
        const std::size_t place = premier + i;
        const unsigned char attendue =
            place == 0 ? kSorteResume1 : place == 1 ? kSorteResume2 : kSorteEnregistrement;
        if (octets[kTailleEnregistrement * i] != attendue) return false;
      }
    }
  }
  return true;
}

std::string avertissementDecalage(const std::string& chemin, int jour) {
  return "Attention : l'index des jours du fichier " + chemin + " donne au jour " + std::to_string(jour) +
         " une position qui n'est pas la somme des nombres d'enregistrements des jours precedents ; "
         "les jours sont lus d'apres ces nombres.\n";
}

}  // namespace

namespace {

// Opens in stages: close what was open, read the header, check the index, then check the kind
// bytes. A failure leaves `fichier` without a stream and with an empty header. The closing also
// drops `controles`, so checks have to be attached after opening.
Statut ouvreJours(const std::string& chemin, FichierWlk& fichier, int premier, int dernier) {
  fermeFichierWlk(fichier);
  fichier.entete = WlkHeader{};
  fichier.avertissement.clear();
  fichier.chemin = chemin;
  int numero_erreur = 0;
  std::unique_ptr<std::FILE, FermeFichier> flux(ouvreFichierEntree(chemin, numero_erreur));
  if (!flux) {
    return erreurOuverture(chemin, numero_erreur);
  }
  struct stat etat {};
  if (fstat(fileno(flux.get()), &etat) != 0) {
    return erreurOuverture(chemin, errno);
  }
  std::array<unsigned char, kTailleEntete> octets{};
  if (std::fread(octets.data(), 1, octets.size(), flux.get()) != octets.size()) {
    return erreurTronque(chemin);
  }
  // Decoded first because verifieIndex compares these counts with the raw bytes and the file's
  // length.
  fichier.entete = decodeWlkHeader(octets.data());
  int jour_decale = 0;
  const BilanIndex index = verifieIndex(fichier, octets.data(), static_cast<std::int64_t>(etat.st_size), jour_decale);
  // The stream moves into the record before the last check, since sortesConformes reads through
  // `fichier.flux`. That is why a refusal below has to close the file again.
  fichier.flux = std::move(flux);
  // The order of the test matters: the kind bytes are read only once the index is known to agree
  // with the file's length.
  if (index == BilanIndex::refuse || !sortesConformes(fichier, premier, dernier)) {
    fermeFichierWlk(fichier);
    fichier.entete = WlkHeader{};
    fichier.debut_jour.fill(0);
    return erreurTronque(chemin);
  }
  if (index == BilanIndex::decale) fichier.avertissement = avertissementDecalage(chemin, jour_decale);
  return Statut::succes();
}

}  // namespace

Statut ouvreFichierWlkChemin(const std::string& chemin, FichierWlk& fichier) {
  return ouvreJours(chemin, fichier, 1, kNombreJoursIndex - 1);
}

// The range is not stored in `fichier`; keeping to those days is up to the caller.
Statut ouvreFichierWlkJours(const std::string& chemin, FichierWlk& fichier, int premier_jour, int dernier_jour) {
  return ouvreJours(chemin, fichier, premier_jour, dernier_jour);
}

// The year and month go into the name as given, so "2024" and "03" make "2024-03.wlk"; no zero is
// added to a one-digit month.
Statut ouvreFichierWlk(const std::string& repertoire, const std::string& annee, const std::string& mois,
                       FichierWlk& fichier) {
  return ouvreFichierWlkChemin(repertoire + "/" + annee + "-" + mois + ".wlk", fichier);
}

std::string texteLectureWlk(const std::string& chemin) {
  return "Lecture du fichier de donnees Weatherlink '" + chemin + "' ...\n";
}

// The path, header, day offsets and warning stay, so day counts can still be asked for after
// closing. Resetting `jour_tampon` is essential: the readers take a matching day as proof that the
// buffer is loaded, and it has just been emptied.
void fermeFichierWlk(FichierWlk& fichier) {
  fichier.flux.reset();
  fichier.controles.reset();
  fichier.tampon.clear();
  fichier.tampon.shrink_to_fit();
  fichier.jour_tampon = 0;
}

// The count includes the two summaries: a day of 50 has 48 archive records. Days outside 1 to 31
// give 0, which makes the readers below refuse them.
int nbEnregistrementsDuJour(const FichierWlk& fichier, int jour) {
  if (jour < 1 || jour >= kNombreJoursIndex) return 0;
  return fichier.entete.nbEnregistrementsJour[jour];
}

namespace {

// Loads the day's block (at least its two summaries) into the buffer in one
// read; false when the day has no records or the read comes up short.
bool chargeJour(FichierWlk& f, int jour) {
  const int n = nbEnregistrementsDuJour(f, jour);
  if (n <= 0 || !f.flux) return false;
  if (f.jour_tampon == jour) return true;
  // Forget the old day before touching the buffer: if the seek or read fails, no day is claimed
  // for bytes that were partly overwritten.
  f.jour_tampon = 0;
  const std::size_t taille = kTailleEnregistrement * static_cast<std::size_t>(std::max(n, 2));
  f.tampon.resize(taille);
  if (std::fseek(f.flux.get(), static_cast<long>(f.debut_jour[jour]), SEEK_SET) != 0) return false;
  if (std::fread(f.tampon.data(), 1, taille, f.flux.get()) != taille) return false;
  f.jour_tampon = jour;
  return true;
}

}  // namespace

// The first record of the block. `ds` is assigned only after a successful load, which keeps it
// untouched on failure.
bool litDailySummary1(FichierWlk& fichier, int jour, dailySummary1& ds) {
  if (!chargeJour(fichier, jour)) return false;
  ds = decodeDailySummary1(fichier.tampon.data());
  retireValeursImpossibles(ds);
  return true;
}

bool litDailySummary2(FichierWlk& fichier, int jour, dailySummary2& ds) {
  if (!chargeJour(fichier, jour)) return false;
  // The second summary follows the first, 88 bytes into the block.
  ds = decodeDailySummary2(fichier.tampon.data() + kTailleEnregistrement);
  retireValeursImpossibles(ds);
  return true;
}

bool litWeatherDataRecord(FichierWlk& fichier, int jour, int i, weatherDataRecord& r) {
  // Two summaries come first, so the last index is n - 3: with 50 records, i runs from 0 to 47.
  // With n at 0 or 2 the bound is negative and any i is refused.
  if (i < 0 || i > nbEnregistrementsDuJour(fichier, jour) - 3) return false;
  // The day in the buffer was loaded whole: only another day needs a read.
  if (fichier.jour_tampon != jour && !chargeJour(fichier, jour)) return false;
  r = decodeWeatherDataRecord(fichier.tampon.data() + kTailleEnregistrement * static_cast<std::size_t>(2 + i));
  retireValeursImpossibles(r);
  // Impossible values go first, then those the month's checks marked. The marks are looked up by
  // the same day and index as the record.
  if (fichier.controles && fichier.controles->retire()) retireValeursDouteuses(fichier.controles->marques(jour, i), r);
  return true;
}

int litIntervalleArchive(FichierWlk& fichier, int jour, int i) {
  if (i < 0 || i > nbEnregistrementsDuJour(fichier, jour) - 3) return 0;
  if (fichier.jour_tampon != jour && !chargeJour(fichier, jour)) return 0;
  // Byte 1 of the record: for i = 3 that is 88 * 5 + 1 = 441 in the buffer.
  return fichier.tampon[kTailleEnregistrement * static_cast<std::size_t>(2 + i) + 1];
}

// Failure is -1 because 0 is a valid byte, a record without marks. Test the result for -1 before
// masking it: all bits of -1 are set, so both marks would seem present.
int litMarquesArchive(FichierWlk& fichier, int jour, int i) {
  if (i < 0 || i > nbEnregistrementsDuJour(fichier, jour) - 3) return -1;
  if (fichier.jour_tampon != jour && !chargeJour(fichier, jour)) return -1;
  return fichier.tampon[kTailleEnregistrement * static_cast<std::size_t>(2 + i) + 2];
}

// Works like litWeatherDataRecord but changes only this object's buffer, not the shared `tampon`
// or `jour_tampon`. Two threads therefore need a reader each.
bool LecteurEnregistrements::lit(int jour, int i, weatherDataRecord& r) {
  const int n = nbEnregistrementsDuJour(fichier_, jour);
  if (i < 0 || i > n - 3 || !fichier_.flux) return false;
  if (jour_tampon_ != jour) {
    // As in chargeJour, cleared first so that a failed read cannot leave a day marked as loaded.
    jour_tampon_ = 0;
    const std::size_t taille = kTailleEnregistrement * static_cast<std::size_t>(n);
    tampon_.resize(taille);
    const ssize_t lus = pread(fileno(fichier_.flux.get()), tampon_.data(), taille,
                              static_cast<off_t>(fichier_.debut_jour[jour]));
    if (lus < 0 || static_cast<std::size_t>(lus) != taille) return false;
    jour_tampon_ = jour;
  }
  r = decodeWeatherDataRecord(tampon_.data() + kTailleEnregistrement * static_cast<std::size_t>(2 + i));
  retireValeursImpossibles(r);
  if (fichier_.controles && fichier_.controles->retire()) retireValeursDouteuses(fichier_.controles->marques(jour, i), r);
  return true;
}

// Reads by pread into a local array, so the day buffer and the stream's position are left as they
// were.
int intervalleEnregistrement(const FichierWlk& fichier) {
  if (!fichier.flux) return 0;
  for (int jour = 1; jour <= 31; ++jour) {
    // Two archive records need a day count of at least 4. The first such day decides the result,
    // even when its read fails or its gap is unusable.
    if (nbEnregistrementsDuJour(fichier, jour) - 2 < 2) continue;
    // The day's first two records only, after its two summaries: inside
    // the file, as opening checked every day's block.
    std::array<unsigned char, 2 * kTailleEnregistrement> octets{};
    const ssize_t lus = pread(fileno(fichier.flux.get()), octets.data(), octets.size(),
                              static_cast<off_t>(fichier.debut_jour[jour] + 2 * kTailleEnregistrement));
    if (lus < 0 || static_cast<std::size_t>(lus) != octets.size()) return 0;
    const weatherDataRecord premier = decodeWeatherDataRecord(octets.data());
    const weatherDataRecord second = decodeWeatherDataRecord(octets.data() + kTailleEnregistrement);
    // The subtraction is done in int, so 16-bit times cannot overflow it. Times 5 and 10 give 5;
    // equal or decreasing times give 0.
    const int ecart = second.packedTime - premier.packedTime;
    return ecart > 0 ? ecart : 0;
  }
  return 0;
}

// Every code byte adds a space, and a zero byte adds nothing more, so W, 0, D comes out as " W  D"
// and no zero byte reaches the log line.
std::string texteEnteteLu(const WlkHeader& entete) {
  std::string texte = "Entete du fichier lu: ";
  for (unsigned char c : entete.codeFichier) {
    texte += ' ';
    if (c != 0) texte += static_cast<char>(c);
  }
  return texte;
}

std::string texteNombreEnregistrements(const WlkHeader& entete) {
  return "Nombre d'enregistrements=" + std::to_string(static_cast<long>(entete.nbEnregistrements));
}

}  // namespace brumex
