// The XML writer. The element heads of a table's columns are escaped once,
// in debut(); a row is then copies of them and the values' texts.
#include "writers/xml_writer.h"

#include <cmath>
#include <string_view>

#include "writers/field_text.h"

namespace brumex {

namespace {

constexpr std::string_view kEnTete = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kFermeV = "</v>";

// ` nom="valeur"`, left out when the value is empty.
void ajouteAttribut(std::string& s, std::string_view nom, std::string_view valeur) {
  if (valeur.empty()) return;
  s.push_back(' ');
  s += nom;
  s += "=\"";
  // The flag is true for text inside an attribute's quotes and false for element text, here and in
  // the calls below.
  ajouteTexteXml(s, valeur, true);
  s.push_back('"');
}

// The unit is written even when empty, as unite="", whereas the label goes through ajouteAttribut
// and disappears when empty.
void ajouteColonne(std::string& s, std::string_view nom, std::string_view unite, std::string_view libelle) {
  s += "<colonne nom=\"";
  ajouteTexteXml(s, nom, true);
  s += "\" unite=\"";
  ajouteTexteXml(s, unite, true);
  s.push_back('"');
  ajouteAttribut(s, "libelle", libelle);
  s += "/>\n";
}

void balisesDe(std::string_view cle, std::string& ouvre, std::string& manquant) {
  ouvre = "<v nom=\"";
  ajouteTexteXml(ouvre, cle, true);
  ouvre.push_back('"');
  // Copied while ouvre still lacks its closing bracket, so that the manquant attribute lands
  // inside the element head; closing ouvre first would leave it outside.
  manquant = ouvre + " manquant=\"oui\"/>";
  ouvre.push_back('>');
}

// The text of a value that is not missing.
void ajouteValeur(std::string& s, const Champ& c) {
  switch (c.genre) {
    case GenreChamp::nombre: texteNombre(s, c.decimales, c.valeur); return;
    case GenreChamp::entier: texteEntier(s, c.valeur_entiere); return;
    case GenreChamp::texte: ajouteTexteXml(s, c.texte, false); return;
    case GenreChamp::heure: texteHeure(s, c.minutes); return;
    case GenreChamp::date: texteDateIso(s, c); return;
    // Reached only for a column without a separate time key; the day and time then share one
    // element, joined by T as in 2017-10-04T12:30.
    case GenreChamp::date_heure:
      texteDateIso(s, c);
      s.push_back('T');
      texteHeure(s, c.minutes);
      return;
    case GenreChamp::manquant: return;
  }
}

void ajouteV(std::string& s, const std::string& ouvre, const std::string& manquant, const Champ& c) {
  // Infinity and NaN are tested for nombre only, the one kind whose text comes from valeur.
  if (c.genre == GenreChamp::manquant || (c.genre == GenreChamp::nombre && !std::isfinite(c.valeur))) {
    s += manquant;
    return;
  }
  s += ouvre;
  ajouteValeur(s, c);
  s += kFermeV;
}

}  // namespace

// Must run before the first ligne(): it opens the export element that fin() closes and fills
// balises_, one entry per column in table order, which ligne() matches to the fields by index.
Statut EcrivainXml::debut(const DescriptionTable& table) {
  std::string& s = sortie_.texte();
  s += kEnTete;
  s += "<export type=\"";
  s += nomSorte(table.sorte);
  s.push_back('"');
  ajouteAttribut(s, "station", table.station);
  ajouteAttribut(s, "debut", table.debut_periode);
  ajouteAttribut(s, "fin", table.fin_periode);
  ajouteAttribut(s, "fuseau", table.fuseau);
  s += ">\n";
  // Heads left from an earlier table would shift the indexes and make the size check in ligne()
  // refuse valid rows.
  balises_.clear();
  for (const DescriptionColonne& colonne : table.colonnes) {
    const ClesColonne c = clesDeColonne(colonne);
    ajouteColonne(s, c.cle, c.unite, c.libelle);
    Balises b;
    balisesDe(c.cle, b.ouvre, b.manquant);
    // Without a time key, ouvre_heure stays empty, and ligne() takes that as the sign of a
    // single-element column.
    if (!c.cle_heure.empty()) {
      ajouteColonne(s, c.cle_heure, "hh:mm", {});
      balisesDe(c.cle_heure, b.ouvre_heure, b.manquant_heure);
    }
    balises_.push_back(std::move(b));
  }
  return sortie_.deverse();
}

Statut EcrivainXml::ligne(const LigneTypee& ligne) {
  // Checked before anything is appended, so a refused row leaves no half-written ligne element in
  // the text.
  if (ligne.champs.size() != balises_.size()) {
    return Statut::echec("Ligne de " + std::to_string(ligne.champs.size()) + " champs pour une table de " +
                         std::to_string(balises_.size()) + " colonnes.\n");
  }
  std::string& s = sortie_.texte();
  s += "<ligne>";
  for (std::size_t i = 0; i < balises_.size(); ++i) {
    const Balises& b = balises_[i];
    const Champ& c = ligne.champs[i];
    if (b.ouvre_heure.empty()) {
      ajouteV(s, b.ouvre, b.manquant, c);
      continue;
    }
    // A date-time column: its day and its time of day in two elements.
    if (c.genre == GenreChamp::date || c.genre == GenreChamp::date_heure) {
      s += b.ouvre;
      texteDateIso(s, c);
      s += kFermeV;
    } else {
      // A field of another kind, even a number or text, is written as missing in a date-time
      // column.
      s += b.manquant;
    }
    // A plain date gives its day above and a missing time here; a missing field gives two missing
    // elements, so the row keeps the same elements in each case.
    if (c.genre == GenreChamp::date_heure) {
      s += b.ouvre_heure;
      texteHeure(s, c.minutes);
      s += kFermeV;
    } else {
      s += b.manquant_heure;
    }
  }
  s += "</ligne>\n";
  return sortie_.deverse();
}

Statut EcrivainXml::fin(const BilanTable&) {
  sortie_.texte() += "</export>\n";
  return sortie_.termine();
}

// Appends a whole document to the caller's string without clearing it, and needs no debut() or
// fin().
void documentPrevisionXml(std::string& s, const PrevisionDocument& p) {
  s += kEnTete;
  s += "<export type=\"lastForecast\">\n<prevision date=\"";
  texteDateIso(s, Champ::date(p.annee, p.mois, p.jour, 0));
  s += "\" heure=\"";
  texteHeure(s, p.minutes);
  s += "\" code=\"";
  texteEntier(s, p.code);
  s += "\">";
  ajouteTexteXml(s, p.message, false);
  s += "</prevision>\n</export>\n";
}

}  // namespace brumex
