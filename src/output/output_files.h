// Result files of an export run: their names (with or without station), the
// scratch files under tmp/, the assembly of each final file (head, header
// rows, rows, closing) and of the combined resume123 file, the closing
// messages and the removal of the scratch files. A final file is written
// under a temporary name beside it and renamed into place once complete, so
// that no half-written result is ever left under the result's name.
#pragma once

#include <string>
#include <string_view>

#include "output/row_format.h"
#include "run/console.h"
#include "run/settings.h"

namespace brumex {

// The recording intervals a wdata export accepts, in minutes.
bool isIntervalleWdataValide(int minutes);

// The five final names and the four scratch names, and the production flags.
void construitNomsFichiers(ContexteExport& ctx, const ConfigTraitement& cfg);

// Names, then the scratch files of the kind opened for writing, then the
// wdata interval check. Prints the message and returns false on failure.
bool ouvreFichiersTemporaires(ContexteExport& ctx, const ConfigTraitement& cfg, Console& console);

// Outcome of one final file.
enum class IssueFichierFinal { ecrit, anomalie, erreur };

// One final file of a single kind (RESUME1, RESUME2, RESUME3 or WDATA).
// horodatage is the stamp of the SQL banner (getUTCsysteme(1)).
IssueFichierFinal ecritFichierFinal(ContexteExport& ctx, const ConfigTraitement& cfg, TypeExport type,
                                    std::string_view horodatage, Console& console);
// The combined file, joined line by line from the three daily scratch files.
IssueFichierFinal assembleResume123(ContexteExport& ctx, const ConfigTraitement& cfg,
                                    std::string_view horodatage, Console& console);

// All final files of the run, in order, with their closing messages. Returns
// false after printing when a file could not be made.
bool termineExport(ContexteExport& ctx, const ConfigTraitement& cfg, Console& console);
bool termineExport(ContexteExport& ctx, const ConfigTraitement& cfg, std::string_view horodatage,
                   Console& console);

// Closes any scratch file still open and removes the four scratch names.
void supprimeFichiersTemporaires(ContexteExport& ctx);

}  // namespace brumex
