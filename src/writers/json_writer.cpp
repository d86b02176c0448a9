// The JSON writer. The keys of a table are escaped once, in debut(); a row
// is then copies of them and the values' texts appended to one buffer.
#include "writers/json_writer.h"

#include <cmath>
#include <string_view>

#include "writers/field_text.h"

namespace brumex {

namespace {

// An empty text means the value is unknown, so the document says null rather than "".
void ajouteTexteOuNull(std::string& s, std::string_view texte) {
  if (texte.empty()) {
    s += "null";
  } else {
    ajouteChaineJson(s, texte);
  }
}

// `,"key":`, the form every key of a row has after the row's first.
std::string cleJson(std::string_view cle) {
  // The comma is stored with the key so that a row needs no test between its values; ligne() skips
  // it for the first key.
  std::string s = ",";
  ajouteChaineJson(s, cle);
  s.push_back(':');
  return s;
}

void ajouteColonne(std::string& s, std::string_view nom, std::string_view unite, std::string_view libelle) {
  s += "{\"nom\":";
  ajouteChaineJson(s, nom);
  s += ",\"unite\":";
  ajouteChaineJson(s, unite);
  if (!libelle.empty()) {
    s += ",\"libelle\":";
    ajouteChaineJson(s, libelle);
  }
  s.push_back('}');
}

void ajouteValeur(std::string& s, const Champ& c) {
  switch (c.genre) {
    case GenreChamp::nombre:
      // JSON has no NaN or infinity, and printf's "nan" would make the whole document unreadable
      // to a parser.
      if (std::isfinite(c.valeur)) {
        texteNombre(s, c.decimales, c.valeur);
      } else {
        s += "null";
      }
      return;
    case GenreChamp::entier: texteEntier(s, c.valeur_entiere); return;
    case GenreChamp::texte: ajouteChaineJson(s, c.texte); return;
    case GenreChamp::heure:
      s.push_back('"');
      texteHeure(s, c.minutes);
      s.push_back('"');
      return;
    case GenreChamp::date:
      s.push_back('"');
      texteDateIso(s, c);
      s.push_back('"');
      return;
    case GenreChamp::date_heure:
      s.push_back('"');
      texteDateIso(s, c);
      s.push_back('T');
      texteHeure(s, c.minutes);
      s.push_back('"');
      return;
    case GenreChamp::manquant: break;
  }
  s += "null";
}

}  // namespace

// Writes the head and leaves the object and its "lignes" array open: rows must follow, then fin()
// to close both. The keys and the first-row flag are reset here, so each table starts afresh.
Statut EcrivainJson::debut(const DescriptionTable& table) {
  std::string& s = sortie_.texte();
  s += "{\"station\":";
  ajouteTexteOuNull(s, table.station);
  s += ",\"type\":";
  ajouteChaineJson(s, nomSorte(table.sorte));
  s += ",\"periode\":{\"debut\":";
  ajouteTexteOuNull(s, table.debut_periode);
  s += ",\"fin\":";
  ajouteTexteOuNull(s, table.fin_periode);
  s += "},\"fuseau\":";
  ajouteTexteOuNull(s, table.fuseau);
  s += ",\"colonnes\":[";
  cles_.clear();
  bool premiere = true;
  for (const DescriptionColonne& colonne : table.colonnes) {
    const ClesColonne c = clesDeColonne(colonne);
    s += premiere ? "\n" : ",\n";
    premiere = false;
    ajouteColonne(s, c.cle, c.unite, c.libelle);
    // A date-time column is listed as two columns but keeps one entry in cles_, so the "colonnes"
    // list can be longer than the count ligne() checks against. An empty cle_heure marks a column
    // with a single key.
    if (!c.cle_heure.empty()) {
      s += ",\n";
      ajouteColonne(s, c.cle_heure, "hh:mm", {});
    }
    cles_.push_back({cleJson(c.cle), c.cle_heure.empty() ? std::string() : cleJson(c.cle_heure)});
  }
  s += "],\n\"lignes\":[";
  premiere_ligne_ = true;
  return sortie_.deverse();
}

Statut EcrivainJson::ligne(const LigneTypee& ligne) {
  // Keys and fields are paired by index, so the counts must agree. The check comes before anything
  // is appended, so a refused row leaves no half-written object.
  if (ligne.champs.size() != cles_.size()) {
    return Statut::echec("Ligne de " + std::to_string(ligne.champs.size()) + " champs pour une table de " +
                         std::to_string(cles_.size()) + " colonnes.\n");
  }
  std::string& s = sortie_.texte();
  s += premiere_ligne_ ? "\n{" : ",\n{";
  premiere_ligne_ = false;
  for (std::size_t i = 0; i < cles_.size(); ++i) {
    const Cle& cle = cles_[i];
    const Champ& c = ligne.champs[i];
    // Starting at position 1 drops the stored comma of the first key: {"Date": and then
    // ,"TabriMax": for the next.
    s.append(cle.cle, i == 0 ? 1 : 0);
    if (cle.cle_heure.empty()) {
      ajouteValeur(s, c);
      continue;
    }
    // A date-time column: its day and its time of day under two keys.
    if (c.genre == GenreChamp::date || c.genre == GenreChamp::date_heure) {
      s.push_back('"');
      texteDateIso(s, c);
      s.push_back('"');
    } else {
      s += "null";
    }
    s += cle.cle_heure;
    if (c.genre == GenreChamp::date_heure) {
      s.push_back('"');
      texteHeure(s, c.minutes);
      s.push_back('"');
    } else {
      s += "null";
    }
  }
  s.push_back('}');
  return sortie_.deverse();
}

Statut EcrivainJson::fin(const BilanTable&) {
  // Also closes a table without rows, whose "lignes" is then an empty array.
  sortie_.texte() += "\n]}\n";
  return sortie_.termine();
}

void documentPrevisionJson(std::string& s, const PrevisionDocument& p) {
  // The field is built only to reuse the ISO date text; its 0 minutes are not printed. The time
  // comes from p.minutes, so 24:00 stays on its own day.
  const Champ jour = Champ::date(p.annee, p.mois, p.jour, 0);
  s += "{\"type\":\"lastForecast\",\"date\":\"";
  texteDateIso(s, jour);
  s += "\",\"heure\":\"";
  texteHeure(s, p.minutes);
  s += "\",\"code\":";
  texteEntier(s, p.code);
  s += ",\"message\":";
  ajouteChaineJson(s, p.message);
  s += "}\n";
}

}  // namespace brumex
