// HTML rows: cells joined by "</td><td>", texts as entities where needed;
// the station is in the page heading, not in the rows.
#include "writers/html_writer.h"

#include "base/version.h"
#include "writers/field_text.h"
#include "writers/headers.h"
#include "writers/row_format.h"

namespace brumex {

namespace {

// Looks for special characters first, so that a text without them is appended directly, with no
// escaped copy made for each cell.
void ajouteTexteHtml(std::string& t, std::string_view texte) {
  if (texte.find_first_of("&<>\"'") != std::string_view::npos) {
    t += echappeHtml(texte);
  } else {
    t += texte;
  }
}

// Valid for 0..99 only; both calls reduce their value with % 100.
void deuxChiffres(std::string& texte, int n) {
  texte.push_back(static_cast<char>('0' + n / 10));
  texte.push_back(static_cast<char>('0' + n % 10));
}

// Measured data and any kind not listed share the title of wdata.
TypeExport typeDuFichier(SorteDonnees sorte) {
  switch (sorte) {
    case SorteDonnees::resume1: return TypeExport::resume1;
    case SorteDonnees::resume2: return TypeExport::resume2;
    case SorteDonnees::resume3: return TypeExport::resume3;
    case SorteDonnees::resume123: return TypeExport::resume123;
    case SorteDonnees::qualite: return TypeExport::qualite;
    default: return TypeExport::wdata;
  }
}

// Cells are inserted as they are, so the caller escapes them; that is what lets them hold <small>
// or <span> markup.
std::string ligneEntete(const std::vector<std::string>& cellules) {
  std::string l = "<tr><th>";
  for (std::size_t i = 0; i < cellules.size(); ++i) {
    if (i > 0) l += "</th><th>";
    l += cellules[i];
  }
  return l + "</th></tr>\n";
}

}  // namespace

// The file and the settings are held by reference and must both outlive the writer.
EcrivainHtml::EcrivainHtml(FichierResultat& fichier, const ReglagesEcriture& reglages)
    : fichier_(fichier), reglages_(reglages) {}

EcrivainHtml::~EcrivainHtml() = default;

Statut EcrivainHtml::debut(const DescriptionTable& table) {
  // Only the address is kept: the description must stay alive and in place until fin(), because
  // ligne() and fin() read it. Clearing the rows lets the writer start another table.
  table_ = &table;
  corps_.clear();
  return Statut::succes();
}

void texteLigneHtml(std::string& t, const LigneTypee& ligne, const DescriptionTable& table,
                    const ReglagesEcriture& reglages) {
  t += "<tr><td>";
  // A flag rather than i > 0 decides on the separator: with the station skipped as field 0, the
  // index test would put an empty cell at the head of the row.
  bool premiere = true;
  for (std::size_t i = 0; i < ligne.champs.size(); ++i) {
    // The index is checked first because a row may have more fields than the table has columns;
    // the extra ones become ordinary cells.
    if (i < table.colonnes.size() && table.colonnes[i].role == RoleColonne::station) continue;
    if (!premiere) t += "</td><td>";
    premiere = false;
    const Champ& c = ligne.champs[i];
    switch (c.genre) {
      case GenreChamp::nombre: texteNombre(t, c.decimales, c.valeur); break;
      case GenreChamp::entier: texteEntier(t, c.valeur_entiere); break;
      case GenreChamp::texte: ajouteTexteHtml(t, c.texte); break;
      case GenreChamp::heure: texteHeure(t, c.minutes); break;
      case GenreChamp::date: texteDateFr(t, c); break;
      // One field fills two cells, to match the two header cells that fin() makes for such a
      // column. 2017-10-04 with 1440 minutes gives 04/10/2017 and 24:00.
      case GenreChamp::date_heure:
        texteDateFr(t, c);
        t += "</td><td>";
        deuxChiffres(t, (c.minutes / 60) % 100);
        t.push_back(':');
        deuxChiffres(t, (c.minutes % 60) % 100);
        break;
      case GenreChamp::manquant: ajouteTexteHtml(t, reglages.valeur_manquante); break;
    }
  }
  t += "</td></tr>\n";
}

// Nothing reaches the file yet: the row joins the others in memory. debut() must have run, since
// the table is read through its pointer.
Statut EcrivainHtml::ligne(const LigneTypee& ligne) {
  texteLigneHtml(corps_, ligne, *table_, reglages_);
  return Statut::succes();
}

// Builds the head now that the offset is known, then writes head, rows and closing in that order.
Statut EcrivainHtml::fin(const BilanTable& bilan) {
  const DescriptionTable& table = *table_;
  std::string tete =
      "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
      "<meta name='generator' content='Brumex (version ";
  tete += kVersionCourte;
  tete += ")'/>\n</head>\n<body>\n<div>\n";
  tete += "<link rel='stylesheet' type='text/css' href='" + echappeHtml(reglages_.style_html) + "'>\n";
  // The heading depends on the first column being the station, whereas rows leave a station out at
  // any position.
  if (!table.colonnes.empty() && table.colonnes.front().role == RoleColonne::station) {
    ecritStationHtml(tete, table.station);
  }
  if (reglages_.titre_html) {
    ecritTitreHtml(tete, typeDuFichier(table.sorte), table.texte_periode, table.locale, reglages_.heures_utc,
                   bilan.decalage_utc_minutes);
  }
  tete += "<table class='brumex' cellspacing=0 cellpadding=5 border=1>\n";
  // Each case adds as many names as units, so the two header rows stay aligned with each other,
  // whichever of them the settings ask for.
  std::vector<std::string> noms, unites;
  for (const DescriptionColonne& c : table.colonnes) {
    switch (c.role) {
      case RoleColonne::station: break;
      case RoleColonne::date:
        noms.emplace_back("Date");
        unites.emplace_back("<small>jj/mm/aaaa</small>");
        break;
      case RoleColonne::date_heure:
        noms.emplace_back("Date");
        noms.emplace_back("Heure");
        unites.emplace_back("<small>jj/mm/aaaa</small>");
        unites.emplace_back("<small>hh:mm</small>");
        break;
      case RoleColonne::valeur:
        // A long name, when there is one, becomes the tooltip of the short one. It sits inside an
        // attribute, so it is escaped like the visible text.
        noms.push_back(c.nom_long.empty() ? echappeHtml(c.nom)
                                          : "<span title=\"" + echappeHtml(c.nom_long) + "\">" + echappeHtml(c.nom) +
                                                "</span>");
        // Columns that come from resume1 also carry their unit's description as a tooltip; the
        // others show the bare unit.
        unites.push_back(c.origine == SorteDonnees::resume1 ? "<span title=\"" + echappeHtml(c.description_unite) +
                                                                  "\">" + echappeHtml(c.texte_unite) + "</span>"
                                                            : echappeHtml(c.texte_unite));
        break;
      case RoleColonne::heure_extreme:
        noms.push_back(c.nom);
        unites.emplace_back("hh:mm");
        break;
    }
  }
  if (reglages_.entete_noms) tete += ligneEntete(noms);
  if (reglages_.entete_unites) tete += ligneEntete(unites);
  ecritResultat(fichier_, tete);
  ecritResultat(fichier_, corps_);
  ecritResultat(fichier_, kFinHtml);
  // Swapping with an empty string gives the memory back at once; clear() would keep the capacity
  // of the whole table.
  std::string().swap(corps_);
  return Statut::succes();
}

}  // namespace brumex
