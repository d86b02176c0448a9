// CSV lines: the separator after every field, the last one included; the
// date-time of a measured row is two fields (date, hh:mm).
#include "output/csv_writer.h"

#include "output/field_text.h"

namespace brumex {

namespace {

// Works for 0 to 99 only, since a larger n would give a character past '9'. The callers therefore
// reduce with % 100 first; 7 gives 07.
void deuxChiffres(std::string& texte, int n) {
  texte.push_back(static_cast<char>('0' + n / 10));
  texte.push_back(static_cast<char>('0' + n % 10));
}

}  // namespace

// Both arguments are kept as references, so the caller's result file and settings must outlive the
// writer. The reserved text is reused from row to row.
EcrivainCsv::EcrivainCsv(FichierResultat& fichier, const ReglagesEcriture& reglages)
    : fichier_(fichier), reglages_(reglages) {
  texte_.reserve(2048);
}

// A date_heure column opens two header cells because texteLigneCsv writes it as two fields; the
// two switches have to change together or names and values drift apart. Both rows are built in one
// pass, and each is written only if its own setting asks for it.
Statut EcrivainCsv::debut(const DescriptionTable& table) {
  const std::string& s = reglages_.separateur;
  std::string noms, unites;
  for (const DescriptionColonne& c : table.colonnes) {
    switch (c.role) {
      case RoleColonne::station: noms += "Station" + s; unites += "id" + s; break;
      case RoleColonne::date: noms += "Date" + s; unites += "jj/mm/aaaa" + s; break;
      case RoleColonne::date_heure:
        noms += "Date" + s + "Heure" + s;
        unites += "jj/mm/aaaa" + s + "hh:mm" + s;
        break;
      case RoleColonne::valeur:
      case RoleColonne::heure_extreme: noms += c.nom + s; unites += c.texte_unite + s; break;
    }
  }
  if (reglages_.entete_noms) ecritResultat(fichier_, noms + "\n");
  if (reglages_.entete_unites) ecritResultat(fichier_, unites + "\n");
  return Statut::succes();
}

// Appends to t without clearing it, which is why EcrivainCsv::ligne empties its buffer first.
void texteLigneCsv(std::string& t, const LigneTypee& ligne, const ReglagesEcriture& reglages) {
  const std::string& s = reglages.separateur;
  for (const Champ& c : ligne.champs) {
    switch (c.genre) {
      case GenreChamp::nombre: texteNombre(t, c.decimales, c.valeur, reglages.marque_decimale); break;
      case GenreChamp::entier: texteEntier(t, c.valeur_entiere); break;
      case GenreChamp::texte: t += c.texte; break;
      case GenreChamp::heure: texteHeure(t, c.minutes); break;
      case GenreChamp::date: texteDateFr(t, c); break;
      case GenreChamp::date_heure:
        texteDateFr(t, c);
        t += s;
        // Minutes of the day are split here: 545 gives 09:05, and 1440 gives 24:00 and not 00:00.
        deuxChiffres(t, (c.minutes / 60) % 100);
        t.push_back(':');
        deuxChiffres(t, (c.minutes % 60) % 100);
        break;
      case GenreChamp::manquant: t += reglages.valeur_manquante; break;
    }
    // Most often one character: this runs for every field of every row.
    if (s.size() == 1) {
      t.push_back(s[0]);
    } else {
      t += s;
    }
  }
  t.push_back('\n');
}

Statut EcrivainCsv::ligne(const LigneTypee& ligne) {
  texte_.clear();
  texteLigneCsv(texte_, ligne, reglages_);
  ecritResultat(fichier_, texte_);
  return Statut::succes();
}

Statut EcrivainCsv::fin(const BilanTable&) { return Statut::succes(); }

}  // namespace brumex
