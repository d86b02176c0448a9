/*
 * Turns typed rows into comma-separated lines. debut keeps the address of the table description
 * and writes the fixed first line; ligne then pairs each field with the column of the same index,
 * so debut comes first and the description must outlive the rows. Each line gathers in one reused
 * string, where every field adds its own comma, and goes out in one fwrite.
 */
#include "writers/climatic_writer.h"

#include <utility>

namespace brumex {

namespace {

enum class FormeManquante : std::uint8_t { texte_du_traitement, vide, guillemets };

FormeManquante formeManquante(std::string_view colonne) {
  if (colonne == "tmin" || colonne == "tmax" || colonne == "precips") return FormeManquante::texte_du_traitement;
  if (colonne == "commentaire") return FormeManquante::guillemets;
  return FormeManquante::vide;
}

std::string deuxChiffres(int n) {
  std::string texte = std::to_string(n);
  return n < 10 ? "0" + texte : texte;
}

}  // namespace

EcrivainClimatic::EcrivainClimatic(std::FILE* fichier, ContexteExport ctx) : fichier_(fichier), ctx_(std::move(ctx)) {
  ctx_.separateur_valeurs.assign(1, ',');
  ctx_.marque_decimale = '.';
}

Statut EcrivainClimatic::debut(const DescriptionTable& table) {
  table_ = &table;
  std::fwrite(kPremiereLigneClimatic.data(), 1, kPremiereLigneClimatic.size(), fichier_);
  return Statut::succes();
}

Statut EcrivainClimatic::ligne(const LigneTypee& ligne) {
  texte_.clear();
  // Stops at the shorter of the two lists, so a field without a column is dropped.
  for (std::size_t i = 0; i < ligne.champs.size() && i < table_->colonnes.size(); ++i) {
    const Champ& c = ligne.champs[i];
    const DescriptionColonne& colonne = table_->colonnes[i];
    if (colonne.role == RoleColonne::station) continue;
    if (colonne.role == RoleColonne::date) {
      // The year is not padded: 2024, 3, 7 gives "2024-03-07,".
      texte_ += std::to_string(c.annee) + "-" + deuxChiffres(c.mois) + "-" + deuxChiffres(c.jour) + ",";
      continue;
    }
    ajouteChamp(c, colonne);
  }
  // The last column has no separator after it.
  if (!texte_.empty()) texte_.back() = '\n';
  // A row with nothing but station fields leaves texte_ empty and writes nothing, not even a line
  // feed.
  std::fwrite(texte_.data(), 1, texte_.size(), fichier_);
  return Statut::succes();
}

void EcrivainClimatic::ajouteChamp(const Champ& c, const DescriptionColonne& colonne) {
  switch (c.genre) {
    case GenreChamp::nombre: ajouteNombre(ctx_, texte_, c.decimales, c.valeur); return;
    case GenreChamp::entier: ajouteEntier(ctx_, texte_, static_cast<long>(c.valeur_entiere)); return;
    case GenreChamp::texte: ajouteTexte(ctx_, texte_, c.texte); return;
    // Any other genre, a time of day included, is written in its column's missing form.
    default: break;
  }
  switch (formeManquante(colonne.nom)) {
    case FormeManquante::texte_du_traitement: ajouteValeurManquante(ctx_, texte_); break;
    case FormeManquante::vide: ajouteTexte(ctx_, texte_, ""); break;
    case FormeManquante::guillemets: texte_ += "\"\","; break;  // as it is, in any format
  }
}

}  // namespace brumex
