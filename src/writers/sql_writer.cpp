// SQL tuples: every value quoted with its quotes and backslashes doubled,
// except a value that is exactly NULL, which is the SQL null. In a combined
// resume123 table the values of the next part follow after a bare ",".
#include "writers/sql_writer.h"

#include "writers/field_text.h"
#include "writers/headers.h"
#include "writers/row_format.h"

namespace brumex {

namespace {

// Does column i start another part of a combined line?
bool debutDePartie(const DescriptionTable& t, std::size_t i) {
  // Column 0 never counts, so the look back at i - 1 stays in range. listeColonnes() breaks its
  // line at such a column, and texteTupleSql() writes a comma without a space there.
  return t.sorte == SorteDonnees::resume123 && i > 0 && t.colonnes[i].origine != t.colonnes[i - 1].origine;
}

// The search comes first so that a text without a quote or backslash is appended directly, without
// building an escaped copy. The comparison is exact: NULL in capitals goes out bare, while "null"
// or " NULL" is quoted like other texts.
void ajouteTexteSql(std::string& t, std::string_view texte) {
  if (texte.find_first_of("'\\") != std::string_view::npos) {
    const std::string echappe = echappeSqlTexte(texte);
    t += '\'';
    t += echappe;
    t += '\'';
  } else if (texte == "NULL") {
    t += "NULL";
  } else {
    t += '\'';
    t += texte;
    t += '\'';
  }
}

// Needs n from 0 to 99, as both digits come from a single division by ten: 7 gives "07". The
// callers reduce their value modulo 100 first.
void deuxChiffres(std::string& texte, int n) {
  texte.push_back(static_cast<char>('0' + n / 10));
  texte.push_back(static_cast<char>('0' + n % 10));
}

// The column definitions of the columns [debut, fin), one line each, the
// last without its line feed.
std::string definitions(const DescriptionTable& t, std::size_t debut, std::size_t fin) {
  std::string d;
  for (std::size_t i = debut; i < fin; ++i) {
    const DescriptionColonne& c = t.colonnes[i];
    const std::string nom = echappeSqlIdentifiant(c.nom);
    switch (c.role) {
      case RoleColonne::station: d += "  `station` char(10),\n"; break;
      // A date column defines two SQL columns, its own and `tstamp`. listeColonnes() names both
      // and texteTupleSql() writes two values for a date field; the three must keep the same order
      // and count, or values land in the wrong columns.
      case RoleColonne::date: d += "  `" + nom + "` date NOT NULL,\n  `tstamp` int(11) DEFAULT NULL,\n"; break;
      case RoleColonne::date_heure:
        d += "  `" + nom + "` datetime NOT NULL,\n  `tstamp` int(11) DEFAULT NULL,\n";
        break;
      case RoleColonne::valeur: d += "  `" + nom + "` " + c.type_sql + ",\n"; break;
      case RoleColonne::heure_extreme:
        d += "  `T_" + echappeSqlIdentifiant(c.nom_parametre) + "` time DEFAULT NULL,\n";
        break;
    }
  }
  // The cases above each end with a line feed, so one character is removed. An empty range leaves
  // d empty, and pop_back() on an empty string is undefined.
  if (!d.empty()) d.pop_back();
  return d;
}

// The prefix goes inside the backticks as it is; just the name is escaped. The callers pass "" or
// "T_".
void ajouteIdentifiant(std::string& l, std::string_view prefixe, std::string_view nom) {
  l += '`';
  l += prefixe;
  l += echappeSqlIdentifiant(nom);
  l += '`';
}

std::string listeColonnes(const DescriptionTable& t) {
  std::string l;
  for (std::size_t i = 0; i < t.colonnes.size(); ++i) {
    const DescriptionColonne& c = t.colonnes[i];
    // The separator depends on the column that follows it, so a combined table gets one line of
    // names per part.
    if (i > 0) l += debutDePartie(t, i) ? ",\n" : ", ";
    switch (c.role) {
      case RoleColonne::station: l += "`station`"; break;
      case RoleColonne::date:
      case RoleColonne::date_heure:
        ajouteIdentifiant(l, "", c.nom);
        l += ", `tstamp`";
        break;
      case RoleColonne::valeur: ajouteIdentifiant(l, "", c.nom); break;
      case RoleColonne::heure_extreme: ajouteIdentifiant(l, "T_", c.nom_parametre); break;
    }
  }
  return l;
}

}  // namespace

EcrivainSql::EcrivainSql(FichierResultat& fichier, const ReglagesEcriture& reglages)
    : fichier_(fichier), reglages_(reglages) {
  // Both buffers get the same room because ligne() swaps them. A longer tuple simply makes its
  // buffer grow.
  tuple_.reserve(2048);
  precedent_.reserve(2048);
}

Statut EcrivainSql::debut(const DescriptionTable& table) {
  // Only the address is kept: ligne() reads the description again for every row, so it must
  // outlive those calls.
  table_ = &table;
  const bool avec_station = !table.colonnes.empty() && table.colonnes.front().role == RoleColonne::station;
  std::string cle, cle_suite;
  for (const DescriptionColonne& c : table.colonnes) {
    // Where several columns qualify, the last one gives the name, for the date key as for the
    // value column marked as key. The latter is passed on only for a table that is not combined.
    if (c.role == RoleColonne::date || c.role == RoleColonne::date_heure) cle = c.nom;
    if (c.role == RoleColonne::valeur && c.cle) cle_suite = c.nom;
  }
  std::string tete;
  if (table.sorte == SorteDonnees::resume123) {
    // One CREATE TABLE in three pieces, one per part; a part without any
    // column leaves its empty line.
    std::size_t debut = 0;
    for (int partie = 1; partie <= 3; ++partie) {
      // The cast relies on the three summary kinds having consecutive enumerators, starting at
      // resume1.
      const auto origine = static_cast<SorteDonnees>(static_cast<int>(SorteDonnees::resume1) + partie - 1);
      // The columns must be grouped by origin in the order of the parts, since the scan goes
      // forward once. With origins 1, 1, 3 the ranges are [0, 2), [2, 2) and [2, 3), the second
      // being empty.
      std::size_t fin = debut;
      while (fin < table.colonnes.size() && table.colonnes[fin].origine == origine) ++fin;
      ecritEnteteEtCreateDansFichierSql(tete, table.nom_table, definitions(table, debut, fin), avec_station,
                                        partie, cle, reglages_.horodatage);
      debut = fin;
    }
  } else {
    ecritEnteteEtCreateDansFichierSql(tete, table.nom_table, definitions(table, 0, table.colonnes.size()),
                                      avec_station, 0, cle, reglages_.horodatage, cle_suite);
  }
  ecritResultat(fichier_, tete);
  // Kept in memory instead of written: ligne() puts it in front of the first tuple, so a table
  // without rows gets no unfinished INSERT.
  tete_insertion_ = std::string(getVerbeInsertionSql(reglages_.insertion)) + " " + identifiantSql(table.nom_table) +
                    " (" + listeColonnes(table) + ") VALUES\n";
  return Statut::succes();
}

void texteTupleSql(std::string& t, const LigneTypee& ligne, const DescriptionTable& table,
                   const ReglagesEcriture& reglages) {
  t.push_back('(');
  const std::size_t n = ligne.champs.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Champ& c = ligne.champs[i];
    if (i > 0) {
      // A row may hold more fields than the table describes; the size test keeps the lookup in
      // range, and the extra fields get the ordinary separator.
      if (i < table.colonnes.size() && debutDePartie(table, i)) {
        t.push_back(',');
      } else {
        t += ", ";
      }
    }
    switch (c.genre) {
      case GenreChamp::nombre:
        t.push_back('\'');
        texteNombre(t, c.decimales, c.valeur);
        t.push_back('\'');
        break;
      case GenreChamp::entier:
        t.push_back('\'');
        texteEntier(t, c.valeur_entiere);
        t.push_back('\'');
        break;
      case GenreChamp::texte: ajouteTexteSql(t, c.texte); break;
      case GenreChamp::heure:
        t.push_back('\'');
        texteHeure(t, c.minutes, true);
        t.push_back('\'');
        break;
      case GenreChamp::date:
      case GenreChamp::date_heure:
        t.push_back('\'');
        texteDateIso(t, c);
        if (c.genre == GenreChamp::date_heure) {
          t.push_back(' ');
          // The time comes from minutes since midnight: 605 gives 10 and 5, hence "10:05:00". The
          // modulo 100 keeps the hour within the two digits that deuxChiffres() can write.
          deuxChiffres(t, (c.minutes / 60) % 100);
          t.push_back(':');
          deuxChiffres(t, (c.minutes % 60) % 100);
          t += ":00";
        }
        // Closes the date's quotes and opens those of the `tstamp` value, so that one field fills
        // two SQL columns.
        t += "', '";
        texteEntier(t, c.instant);
        t.push_back('\'');
        break;
      // The configured text passes through the same function as outside texts, so the setting NULL
      // yields an SQL null and another text a quoted string.
      case GenreChamp::manquant: ajouteTexteSql(t, reglages.valeur_manquante); break;
    }
  }
  t.push_back(')');
}

// Output runs one row behind, because the mark after a tuple depends on whether another follows.
// The first call writes the INSERT head and holds tuple 1; the second writes tuple 1 with its
// comma and holds tuple 2; fin() writes the held one with the semicolon.
Statut EcrivainSql::ligne(const LigneTypee& ligne) {
  std::string& t = tuple_;
  t.clear();
  texteTupleSql(t, ligne, *table_, reglages_);
  if (a_precedent_) {
    precedent_ += ",\n";
    ecritResultat(fichier_, precedent_);
  } else {
    ecritResultat(fichier_, tete_insertion_);
  }
  // Swapping hands the new tuple over without a copy and lets both buffers keep their capacity.
  // The old text left in tuple_ is cleared by the next call.
  precedent_.swap(t);
  a_precedent_ = true;
  return Statut::succes();
}

Statut EcrivainSql::fin(const BilanTable&) {
  // Without a row nothing is held and the INSERT head was not written either, so the file ends
  // after its CREATE TABLE.
  if (a_precedent_) {
    precedent_ += ";\n";
    ecritResultat(fichier_, precedent_);
  }
  return Statut::succes();
}

}  // namespace brumex
