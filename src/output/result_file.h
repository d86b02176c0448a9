// A result file written under a temporary name beside its final name and
// renamed into place once complete: a reader (a web server, a database
// import, the ClimatIC service) never sees half a file, and a failed run
// leaves the previous result as it was.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace brumex {

// What making results gives the run to show: its lines for standard output
// in order (for the export files, one announcement per result made: "\nLes
// ... sont enregistrees dans le fichier ... !!\n"), then the failure that
// stopped the run, if any.
struct BilanSorties {
  std::vector<std::string> annonces;
  Statut statut;
};

struct FichierResultat {
  std::string nom;             // the final name
  std::string nom_temporaire;  // "<final>.<pid>.part", in the same directory
  std::FILE* fichier = nullptr;
  int erreur = 0;  // errno of the first write that failed, 0 while none did
};

// "Erreur d'ecriture sur fichier %s.\nArret du programme!\n" and the system's
// error text for that name ("<nom>: <text>\n").
std::string texteErreurEcriture(const std::string& nom, int numero_erreur);

// Opens the temporary file. An existing result that could not be overwritten
// in place (read-only, a directory) is refused, as writing it directly would
// be: the failure carries texteErreurEcriture.
Statut ouvreResultat(FichierResultat& f, const std::string& nom);
void ecritResultat(FichierResultat& f, std::string_view texte);
// Flushes, closes and renames into place; a failure at any step removes the
// temporary file and fails with texteErreurEcriture.
Statut termineResultat(FichierResultat& f);
// Gives up: closes and removes the temporary file.
void abandonneResultat(FichierResultat& f);

}  // namespace brumex
