// A separator in the station's part of a name becomes "_": it would move
// the file out of its directory. The ClimatIC sheet's name keeps the
// station as it always has.
#include "results/result_names.h"

#include <cstdio>

#include "base/text.h"

namespace brumex {

namespace {

// Both separators are replaced whatever the platform, one character for one: "a/b\c" gives
// "a_b_c", and the length does not change.
std::string stationPourNom(std::string_view station) {
  std::string nom(station);
  for (char& c : nom) {
    if (c == '/' || c == '\\') c = '_';
  }
  return nom;
}

// "<destination>/" and the station's part of a name.
std::string debutDuNom(const ReglagesNoms& r, const std::string& station) {
  std::string nom = r.repertoire_destination + "/";
  // The "_" comes with the station, so a run without one gets no leading "_".
  if (r.avec_station) nom += stationPourNom(station) + "_";
  return nom;
}

}  // namespace

// The order of the tests is the order in which the files are written: resume123 first, wdata last.
// A kind with no production gives an empty list.
std::vector<SorteDonnees> fichiersDuType(TypeExport type) {
  const Productions p = getProductions(type);
  std::vector<SorteDonnees> fichiers;
  if (p.resume123) fichiers.push_back(SorteDonnees::resume123);
  if (p.resume1) fichiers.push_back(SorteDonnees::resume1);
  if (p.resume2) fichiers.push_back(SorteDonnees::resume2);
  if (p.resume3) fichiers.push_back(SorteDonnees::resume3);
  if (p.wdata) fichiers.push_back(SorteDonnees::wdata);
  return fichiers;
}

// Any kind without a case of its own falls to "wdata", so a new kind of rows needs its case here.
std::string_view suffixeDuFichier(SorteDonnees sorte) {
  switch (sorte) {
    case SorteDonnees::resume1: return "resume1";
    case SorteDonnees::resume2: return "resume2";
    case SorteDonnees::resume3: return "resume3";
    case SorteDonnees::resume123: return "resume123";
    default: return "wdata";
  }
}

std::string nomBaseSqlite(const ReglagesNoms& r) {
  // A configured path is taken whole: neither the destination nor the station is put before it.
  return r.sqlite_fichier.empty() ? r.repertoire_destination + "/brumex.sqlite" : r.sqlite_fichier;
}

std::string nomBaseWeewx(const ReglagesNoms& r) {
  if (!r.weewx_fichier.empty()) return r.weewx_fichier;
  return debutDuNom(r, copieLimitee(r.id_station, kLimiteIdStation)) + "weewx.sdb";
}

std::string nomFichierFinal(const ReglagesNoms& r, const PeriodeMois& periode, SorteDonnees sorte) {
  // The two database formats return before the period and the kind are used: every month and every
  // kind share one name.
  if (r.format == FormatExport::sqlite) return nomBaseSqlite(r);
  if (r.format == FormatExport::weewx) return nomBaseWeewx(r);
  return debutDuNom(r, coupeIdStation(r.id_station)) + periode.annee + "-" + periode.mois + "_" +
         std::string(suffixeDuFichier(sorte)) + "." + std::string(nomFormat(r.format));
}

std::string nomFichierClimatic(const ReglagesNoms& r, const PeriodeMois& periode) {
  std::string nom = r.repertoire_destination + "/";
  if (r.avec_station) nom += coupeIdStation(r.id_station) + "_";
  return nom + periode.annee + "-" + periode.mois + "_climatIC.csv";
}

std::string nomFichierClimato(const ReglagesNoms& r, const std::string& annee, const std::string& mois) {
  // Year "2024" with month "03" gives "2024-03_climato.", with an empty month "2024_climato.",
  // each followed by the format's name.
  return debutDuNom(r, copieLimitee(r.id_station, kLimiteIdStation)) + annee + (mois.empty() ? "" : "-" + mois) +
         "_climato." + std::string(nomFormat(r.format));
}

std::string nomFichierQualite(const ReglagesNoms& r, const PeriodeMois& periode) {
  // Of the formats, sqlite alone is sent to the shared database here; the others get a file named
  // after the month.
  if (r.format == FormatExport::sqlite) return nomBaseSqlite(r);
  return debutDuNom(r, coupeIdStation(r.id_station)) + periode.annee + "-" + periode.mois + "_qualite." +
         std::string(nomFormat(r.format));
}

std::string nomFichierNoaa(const ReglagesNoms& r, int annee, int mois) {
  // Room for the widest values: 5 characters of "NOAA-", 11 for the year, the dash, 10 for a
  // positive month, 4 of ".txt" and the final zero make 32.
  char texte[32];
  if (mois > 0)
    std::snprintf(texte, sizeof texte, "NOAA-%04d-%02d.txt", annee, mois);
  else
    std::snprintf(texte, sizeof texte, "NOAA-%04d.txt", annee);
  return debutDuNom(r, copieLimitee(r.id_station, kLimiteIdStation)) + texte;
}

}  // namespace brumex
