// Table descriptions from the run's catalogue: names in the run's locale
// (user names when asked for), units as the settings chose them.
#include "rows/table_description.h"

#include <span>

#include "base/text.h"
#include "station/units.h"

namespace brumex {

namespace {

// Linear search of mes_unites, where the first match wins; a code that is not in the table gives
// an empty view, so the column's description stays empty.
std::string_view descriptionUnite(int code) {
  for (const Unite& u : mes_unites) {
    if (u.code == code) return u.description;
  }
  return {};
}

// The sector unit is text because ajouteDirection writes a direction's name for it.
GenreChamp genreDeLUnite(int unite) {
  if (unite == kUniteSecteur) return GenreChamp::texte;
  if (unite == kUniteSansUnite) return GenreChamp::entier;
  return GenreChamp::nombre;
}

// Appends the value columns of one kind in catalogue order. The switch picks the catalogue table,
// the first index to describe and the base of the codes isParamQuotAvecHeure knows; a base of -1
// means no time columns at all.
void ajouteValeurs(DescriptionTable& t, SorteDonnees sorte, const Catalogue& cat, const ReglagesLignes& cfg) {
  std::span<const Parametre> table;
  std::size_t premiere = 0;
  int base_code = -1;
  switch (sorte) {
    case SorteDonnees::resume1: table = cat.res1; premiere = kPositionDataSpan + 1; base_code = 0; break;
    case SorteDonnees::resume2: table = cat.res2; base_code = kCodeBaseRes2; break;
    case SorteDonnees::resume3: table = cat.res3; base_code = kCodeBaseRes3; break;
    default: table = cat.wdata; premiere = kPositionPackedTime + 1; break;
  }
  for (std::size_t i = premiere; i < table.size(); ++i) {
    const Parametre& p = table[i];
    // ajouteGroupes writes no extra radiation field, so a column for it would shift every later
    // wdata column against its values.
    if (!p.inclus || (sorte == SorteDonnees::wdata && i == kPositionExtraRad)) continue;
    DescriptionColonne v;
    v.role = RoleColonne::valeur;
    v.genre = genreDeLUnite(p.unite);
    v.decimales = getPrecisionFloat(p.unite);
    v.nom = getNomCourtDuParametre(p, cfg.locale, cfg.avec_noms_parametres);
    v.nom_long = getNomLongDuParametre(p, cfg.locale);
    v.parametre = std::string(p.nom);
    v.unite = p.unite;
    v.texte_unite = getNomUnite(p.unite);
    v.description_unite = descriptionUnite(p.unite);
    v.type_sql = getTypeSql(p.unite);
    v.origine = sorte;
    // The code comes from the catalogue index, not from the number of columns added, so excluded
    // entries shift nothing: index 12 of resume1 tests code 12, and index 12 of resume2 tests
    // kCodeBaseRes2 + 12.
    const bool avec_heure =
        base_code >= 0 && cfg.heure_extremes && isParamQuotAvecHeure(base_code + static_cast<int>(i));
    // Copied before v is moved into the table, since the time column still needs the name
    // afterwards.
    std::string nom = v.nom;
    t.colonnes.push_back(std::move(v));
    if (!avec_heure) continue;
    DescriptionColonne h;
    h.role = RoleColonne::heure_extreme;
    h.genre = sorte == SorteDonnees::resume3 ? GenreChamp::texte : GenreChamp::heure;
    h.nom = sorte == SorteDonnees::resume3 ? "UTC" : (cfg.locale == 'f' ? "Heure" : "Time");
    h.nom_parametre = std::move(nom);
    h.texte_unite = "hh:mm";
    h.origine = sorte;
    t.colonnes.push_back(std::move(h));
  }
}

// Returns a reference into cfg, valid only as long as cfg is; decritTable copies it at once.
const std::string& nomTable(SorteDonnees sorte, const ReglagesLignes& cfg) {
  switch (sorte) {
    case SorteDonnees::resume1: return cfg.sql_table_resume1;
    case SorteDonnees::resume2: return cfg.sql_table_resume2;
    case SorteDonnees::resume3: return cfg.sql_table_resume3;
    case SorteDonnees::resume123: return cfg.sql_table_resume123;
    default: return cfg.sql_table_wdata;
  }
}

}  // namespace

void ajouteColonnesDeDebut(DescriptionTable& t, SorteDonnees sorte, bool avec_station, char locale) {
  if (avec_station) {
    DescriptionColonne c;
    c.role = RoleColonne::station;
    c.genre = GenreChamp::texte;
    c.nom = "station";
    c.origine = sorte;
    t.colonnes.push_back(std::move(c));
  }
  DescriptionColonne c;
  const bool francais = locale == 'f';
  if (sorte == SorteDonnees::wdata) {
    c.role = RoleColonne::date_heure;
    c.genre = GenreChamp::date_heure;
    c.nom = francais ? "jourHeure" : "recdatTZ";
  } else {
    c.role = RoleColonne::date;
    c.genre = GenreChamp::date;
    c.nom = francais ? "jour" : "recdat";
  }
  c.origine = sorte;
  t.colonnes.push_back(std::move(c));
}

DescriptionTable decritTable(SorteDonnees sorte, const Catalogue& cat, const ReglagesLignes& cfg,
                             const PeriodeMois& periode) {
  DescriptionTable t;
  t.sorte = sorte;
  t.nom_table = nomTable(sorte, cfg);
  // The same flag adds the station column below, so the identifier is filled only when that column
  // exists.
  if (cfg.avec_id_station) t.station = coupeIdStation(cfg.id_station);
  t.texte_periode = periode.texte_periode;
  t.locale = cfg.locale;
  // The combined line has one set of start columns, marked resume1. The table itself keeps the
  // kind resume123, but no column has it as origine.
  if (sorte == SorteDonnees::resume123) {
    ajouteColonnesDeDebut(t, SorteDonnees::resume1, cfg.avec_id_station, cfg.locale);
    ajouteValeurs(t, SorteDonnees::resume1, cat, cfg);
    ajouteValeurs(t, SorteDonnees::resume2, cat, cfg);
    ajouteValeurs(t, SorteDonnees::resume3, cat, cfg);
  } else {
    ajouteColonnesDeDebut(t, sorte, cfg.avec_id_station, cfg.locale);
    ajouteValeurs(t, sorte, cat, cfg);
  }
  return t;
}

// An extreme with its time counts as two. On a combined table, ask for resume1, resume2 or resume3
// to get the width of that part; asking for resume123 gives 0.
int nombreColonnesValeurs(const DescriptionTable& table, SorteDonnees origine) {
  int n = 0;
  for (const DescriptionColonne& c : table.colonnes) {
    if (c.origine == origine && (c.role == RoleColonne::valeur || c.role == RoleColonne::heure_extreme)) ++n;
  }
  return n;
}

}  // namespace brumex
