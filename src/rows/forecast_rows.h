// The last forecast of a month file: the Davis console's forecast messages
// (code -> English/French sentence), the last forecast the file's archive
// records hold, and its typed row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "rows/row.h"

namespace brumex {

// One row of the message table: the code equals the row's position.
struct MessagePrevision {
  int code;
  std::string_view anglais;
  std::string_view francais;  // UTF-8
};

inline constexpr int kNombreCodesPrevision = 196;  // codes 0 to 195 have a row
inline constexpr int kCodeSansPrevision = 255;     // the byte of a record without forecast

inline constexpr std::string_view kPrevisionInconnueEn = "Warning: unknown id";
inline constexpr std::string_view kPrevisionInconnueFr = "Anomalie: code inconnnu";

// The table's own text for a record's forecast byte: English when the language
// letter is 'e', French otherwise; the unknown-code texts past code 195.
std::string_view getMessagePrevision(int code, char locale);

// What the day walk keeps: the code and time of the last archive record read
// with a readable stamp, and the last day that counted records.
struct DernierePrevision {
  std::string chemin;   // the month file read
  std::string lecture;  // its reading, as the run announces it
  int code = kCodeSansPrevision;
  int temps = -1;
  int jour = 0;
  bool trouvee() const { return code != kCodeSansPrevision && jour != 0; }
};

// Opens the month file "<repertoire>/<annee>-<mois>.wlk" and finds its last
// forecast; the failure is the month file's opening.
Bilan<DernierePrevision> litDernierePrevision(const std::string& repertoire, const std::string& annee,
                                             const std::string& mois);

// The forecast's table: its day ("jour"), time, code and message.
DescriptionTable decritTablePrevision(char locale);

// The row of a forecast found: the day of `annee`/`mois`, the time of its
// record, the code and its message in the language `locale`.
void lignePrevision(LigneTypee& ligne, const DernierePrevision& p, int annee, int mois, char locale);

}  // namespace brumex
