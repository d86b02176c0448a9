// A result file written under a temporary name beside its final name and
// renamed into place once complete: a reader (a web server, a database
// import, the ClimatIC service) never sees half a file, and a failed run
// leaves the previous result as it was. The destination may be shared with
// others who can write in it: the temporary file is created new, never
// through a name someone planted, and a result name that holds anything but
// a regular file (a link first of all) is refused, not replaced.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace brumex {

// What making results gives the run to show: its lines for standard output
// in order (for the export files, one announcement per result made: "\nLes
// ... sont enregistrees dans le fichier ... !!\n"), then the failure that
// stopped the run, if any.
struct [[nodiscard]] BilanSorties {
  std::vector<std::string> annonces;
  Statut statut;
};

struct FichierResultat {
  std::string nom;             // the final name
  std::string nom_temporaire;  // "<final>.<pid>.<8 hex digits>.part", in the same directory
  std::FILE* fichier = nullptr;
  int erreur = 0;  // errno of the first write that failed, 0 while none did
};

// "Erreur d'ecriture sur fichier %s.\nArret du programme!\n" and the system's
// error text for that name ("<nom>: <text>\n").
std::string texteErreurEcriture(const std::string& nom, int numero_erreur);
// The same head, with a reason of the program's own instead of the system's.
std::string texteErreurEcriture(const std::string& nom, std::string_view raison);

// Opens the temporary file, created exclusively (never through an existing
// name or a link), mode 0644 less the umask. An existing result that could
// not be overwritten in place (read-only) is refused, as writing it directly
// would be, and so is a result name that holds a link, a directory, a FIFO
// or a device: the failure carries texteErreurEcriture.
Statut ouvreResultat(FichierResultat& f, const std::string& nom);
void ecritResultat(FichierResultat& f, std::string_view texte);
// Flushes and syncs the file, renames it into place and syncs the folder,
// so that a power cut leaves the old result or the new one, never an empty
// file; a failure at any step removes the temporary file and fails with
// texteErreurEcriture.
Statut termineResultat(FichierResultat& f);
// Gives up: closes and removes the temporary file.
void abandonneResultat(FichierResultat& f);

// The pid in `nom` (a name without folder) when it is the temporary name of
// a result, as this program makes them ("<result>.<pid>.<8 hex
// digits>.part", or "<result>.<pid>.part" as earlier versions did);
// nothing for any other name.
std::optional<long> pidDuNomTemporaire(std::string_view nom);
// Removes from `dossier` the temporary results whose process no longer runs
// (a killed run leaves them): regular files of that naming only, never
// another file. Gives the names removed.
std::vector<std::string> nettoieTemporairesAbandonnes(const std::string& dossier);

}  // namespace brumex
