// What the JSON and XML writers share: texts escaped for a JSON string or
// an XML text or attribute (bytes that are not UTF-8 become U+FFFD, so an
// outside text never makes an invalid document), the key each column has in
// a document's rows, the unit text of that key, the output a writer fills
// (its owner's file, through a buffer, or its owner's string), and the
// last-forecast document's content.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/status.h"
#include "base/time_zone.h"
#include "rows/row.h"

namespace brumex {

// `texte` as a JSON string, quotes included (RFC 8259): '"', '\\' and the
// control characters escaped, other UTF-8 kept as it is.
void ajouteChaineJson(std::string& sortie, std::string_view texte);

// `texte` as XML 1.0 character data (attribut false) or an attribute value
// between double quotes (attribut true, quotes not included): & < > " '
// as entities; tab, line feed and carriage return kept as characters in
// text (a carriage return as &#13;, which a parser would otherwise drop) and
// as character references in an attribute, which a parser would otherwise
// turn into spaces. The other control characters and U+FFFE, U+FFFF, which
// XML 1.0 cannot hold at all, become U+FFFD like the bytes that are not UTF-8.
void ajouteTexteXml(std::string& sortie, std::string_view texte, bool attribut);

// "wdata", "resume1", "resume2", "resume3", "resume123": a document's type.
std::string_view nomSorte(SorteDonnees sorte);

// "AAAAMMJJHHMM" (the completed period texts of the settings), a reading of
// the station clock `fuseau`, as ISO 8601 with the UTC offset of its
// instant, "AAAA-MM-JJTHH:MM+HH:MM": hour 24 is the next day's 00:00, which
// the usual date parsers take where they refuse T24:00. Any other text is
// returned empty.
std::string dateHeureIso(std::string_view aaaammjjhhmm, const FuseauHoraire& fuseau);

// The names a column has in a document's rows, and their units: a date-time
// column is two keys, "Date" and "Heure", as it is two CSV columns. The
// start columns are "Station", "Date", "Heure"; a value column is the run's
// column name; an extreme's time is "T_" followed by its value column's name,
// as the SQL column is, since the CSV names of those ("Heure") repeat.
struct ClesColonne {
  std::string cle, unite;
  std::string cle_heure;  // date-time column: the key of its time of day
  // The column's label when it is not the key: a value's long name, the CSV
  // name of an extreme's time ("Heure", "Time" or "UTC"); may be empty.
  std::string libelle;
};
ClesColonne clesDeColonne(const DescriptionColonne& colonne);

// Where a writer's text goes. With a file, the text gathers in a buffer that
// is written out when it is large (deverse) and at the end (termine); the
// owner keeps the file open and closes it. With a string, the text is
// appended to the owner's string and nothing is written.
class SortieDocument {
 public:
  // `nom` names the file in the write-error message.
  SortieDocument(std::FILE* fichier, std::string nom);
  explicit SortieDocument(std::string& texte_proprietaire);
  SortieDocument(const SortieDocument&) = delete;
  SortieDocument& operator=(const SortieDocument&) = delete;

  std::string& texte() { return *texte_; }
  // Writes the buffer out once it holds kSeuil bytes or more.
  Statut deverse() { return fichier_ != nullptr && tampon_.size() >= kSeuil ? ecrit() : Statut::succes(); }
  // Writes out what the buffer still holds.
  Statut termine() { return fichier_ != nullptr ? ecrit() : Statut::succes(); }

  static constexpr std::size_t kSeuil = 64 * 1024;

 private:
  Statut ecrit();
  std::FILE* fichier_ = nullptr;
  std::string nom_;
  std::string tampon_;
  std::string* texte_;
};

// The last forecast of a month: the day and time of the record that holds
// it (a time of 24:00 stays on its day, as in the CSV file), its code and
// its message in the run's language.
struct PrevisionDocument {
  int annee = 0, mois = 0, jour = 0;
  int minutes = 0;
  int code = 0;
  std::string_view message;
};

}  // namespace brumex
