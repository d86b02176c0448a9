// Table descriptions of a run: which columns a parameter selection gives and
// in what order, their names in each language and with user names, their
// units as the settings chose them, and the combined resume123 table.
#include "rows/table_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/run_settings.h"
#include "station/catalogue.h"
#include "station/units.h"

namespace brumex {
namespace {

// A run exporting TabriMax alone in resume1, SoleilMax in resume2,
// Tx_0606 and Pluie_0606 in resume3, Tabri, DirVentMoy and NbMesurVent in
// wdata; `prepare` may change the settings before the selection.
struct Essai {
  ConfigTraitement cfg;
  PeriodeMois periode;
  Catalogue cat = creeCatalogue();

  Essai() {
    cfg.parametres_resume1 = "/hiOutTemp/";
    cfg.parametres_resume2 = "/hiSolar/";
    cfg.parametres_resume3 = "/Tx_0606/RR_0606/";
    cfg.parametres_wdata = "/outsideTemp/windDirection/numWindSamples/";
  }
  DescriptionTable decrit(SorteDonnees sorte) {
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    const ReglagesLignes lignes = reglagesLignes(cfg);
    return decritTable(sorte, cat, lignes, periode);
  }
};

// "role:name" for each column, in table order.
std::vector<std::string> colonnes(const DescriptionTable& t) {
  std::vector<std::string> v;
  for (const DescriptionColonne& c : t.colonnes) {
    const char* role = "";
    switch (c.role) {
      case RoleColonne::station: role = "station"; break;
      case RoleColonne::date: role = "date"; break;
      case RoleColonne::date_heure: role = "date_heure"; break;
      case RoleColonne::valeur: role = "valeur"; break;
      case RoleColonne::heure_extreme: role = "heure"; break;
    }
    v.push_back(std::string(role) + ":" + c.nom);
  }
  return v;
}

using Noms = std::vector<std::string>;

TEST(TableDescription, SelectionGivesStartColumnsThenValuesWithTheirTimes) {
  Essai r;
  r.cfg.avec_id_station = true;
  r.cfg.id_station = "ABCDEFGHIJKLMN";
  r.periode.texte_periode = "octobre 2017";
  r.cfg.sql_table_resume1 = "quotidien";
  const DescriptionTable t = r.decrit(SorteDonnees::resume1);
  EXPECT_EQ(colonnes(t), (Noms{"station:station", "date:jour", "valeur:TabriMax", "heure:Heure"}));
  EXPECT_EQ(t.station, "ABCDEFGHIJ");  // cut as the rows cut it
  EXPECT_EQ(t.nom_table, "quotidien");
  EXPECT_EQ(t.texte_periode, "octobre 2017");
  EXPECT_EQ(t.colonnes[0].genre, GenreChamp::texte);
  EXPECT_EQ(t.colonnes[1].genre, GenreChamp::date);
  const DescriptionColonne& v = t.colonnes[2];
  EXPECT_EQ(v.nom_long, "Temperature maximale sous abri");
  EXPECT_EQ(v.genre, GenreChamp::nombre);
  EXPECT_EQ(v.unite, kUniteCelsius);
  EXPECT_EQ(v.decimales, 1);
  EXPECT_EQ(v.texte_unite, "deg.C");
  EXPECT_EQ(v.description_unite, "degre Celsius");
  EXPECT_EQ(v.type_sql, "float DEFAULT NULL");
  const DescriptionColonne& h = t.colonnes[3];
  EXPECT_EQ(h.genre, GenreChamp::heure);
  EXPECT_EQ(h.nom_parametre, "TabriMax");
  EXPECT_EQ(h.texte_unite, "hh:mm");
  EXPECT_EQ(nombreColonnesValeurs(t, SorteDonnees::resume1), 2);

  // Without the station and without the times of the extremes.
  Essai sans;
  sans.cfg.heure_extremes = false;
  const DescriptionTable s = sans.decrit(SorteDonnees::resume1);
  EXPECT_EQ(colonnes(s), (Noms{"date:jour", "valeur:TabriMax"}));
  EXPECT_EQ(s.station, "");
}

TEST(TableDescription, MeasuredDataColumnsTakeTheGenreOfTheirUnit) {
  Essai r;
  const DescriptionTable t = r.decrit(SorteDonnees::wdata);
  EXPECT_EQ(colonnes(t), (Noms{"date_heure:jourHeure", "valeur:Tabri", "valeur:DirVentMoy", "valeur:NbMesurVent"}));
  EXPECT_EQ(t.colonnes[0].genre, GenreChamp::date_heure);
  EXPECT_EQ(t.colonnes[1].genre, GenreChamp::nombre);
  EXPECT_EQ(t.colonnes[2].genre, GenreChamp::texte);  // a wind sector
  EXPECT_EQ(t.colonnes[2].texte_unite, "secteur");
  EXPECT_EQ(t.colonnes[3].genre, GenreChamp::entier);
  EXPECT_EQ(t.colonnes[3].texte_unite, ".");
}

TEST(TableDescription, UnitsFollowTheSettings) {
  Essai r;
  r.cfg.unite_temperature = kUniteF10;
  r.cfg.unite_precipitation = kUniteMm + 1;  // mm/10
  const DescriptionTable t = r.decrit(SorteDonnees::resume3);
  ASSERT_EQ(colonnes(t), (Noms{"date:jour", "valeur:TabriMax_0606", "heure:UTC", "valeur:Pluie_0606"}));
  EXPECT_EQ(t.colonnes[1].unite, kUniteF10);
  EXPECT_EQ(t.colonnes[1].texte_unite, "deg.F/10");
  EXPECT_EQ(t.colonnes[1].decimales, 0);
  EXPECT_EQ(t.colonnes[1].type_sql, "int DEFAULT NULL");
  // The WMO times are texts in UTC, whatever the language.
  EXPECT_EQ(t.colonnes[2].genre, GenreChamp::texte);
  EXPECT_EQ(t.colonnes[3].texte_unite, "mm/10");
}

TEST(TableDescription, LanguageAndUserNamesNameTheColumns) {
  Essai en;
  en.cfg.locale = 'e';
  const DescriptionTable t = en.decrit(SorteDonnees::resume1);
  EXPECT_EQ(colonnes(t), (Noms{"date:recdat", "valeur:hiOutTemp", "heure:Time"}));
  EXPECT_EQ(t.colonnes[1].nom_long, "High outside temperature");
  EXPECT_EQ(t.locale, 'e');
  EXPECT_EQ(colonnes(en.decrit(SorteDonnees::wdata)).front(), "date_heure:recdatTZ");

  // A user name replaces the short name, in the time column's reference too;
  // the long name stays the locale's.
  Essai utilisateur;
  utilisateur.cat.res1[1].nom_utilisateur = "Tx_abri";
  utilisateur.cfg.avec_noms_parametres = true;
  const DescriptionTable u = utilisateur.decrit(SorteDonnees::resume1);
  EXPECT_EQ(colonnes(u), (Noms{"date:jour", "valeur:Tx_abri", "heure:Heure"}));
  EXPECT_EQ(u.colonnes[1].nom_long, "Temperature maximale sous abri");
  EXPECT_EQ(u.colonnes[2].nom_parametre, "Tx_abri");

  // Set but not asked for: the short name.
  Essai ignore;
  ignore.cat.res1[1].nom_utilisateur = "Tx_abri";
  EXPECT_EQ(colonnes(ignore.decrit(SorteDonnees::resume1))[1], "valeur:TabriMax");
}

TEST(TableDescription, Resume123ChainsTheThreeKindsAfterOneStart) {
  Essai r;
  r.cfg.avec_id_station = true;
  r.cfg.sql_table_resume123 = "resumes";
  const DescriptionTable t = r.decrit(SorteDonnees::resume123);
  EXPECT_EQ(colonnes(t), (Noms{"station:station", "date:jour", "valeur:TabriMax", "heure:Heure", "valeur:SoleilMax",
                               "heure:Heure", "valeur:TabriMax_0606", "heure:UTC", "valeur:Pluie_0606"}));
  const std::vector<SorteDonnees> origines = {SorteDonnees::resume1, SorteDonnees::resume1, SorteDonnees::resume1,
                                              SorteDonnees::resume1, SorteDonnees::resume2, SorteDonnees::resume2,
                                              SorteDonnees::resume3, SorteDonnees::resume3, SorteDonnees::resume3};
  for (std::size_t i = 0; i < t.colonnes.size(); ++i) EXPECT_EQ(t.colonnes[i].origine, origines[i]) << i;
  EXPECT_EQ(t.nom_table, "resumes");
  EXPECT_EQ(nombreColonnesValeurs(t, SorteDonnees::resume1), 2);
  EXPECT_EQ(nombreColonnesValeurs(t, SorteDonnees::resume2), 2);
  EXPECT_EQ(nombreColonnesValeurs(t, SorteDonnees::resume3), 3);

  // A part without any column leaves the others as they were.
  Essai vide;
  vide.cfg.parametres_resume2 = "/nothing/";
  const DescriptionTable v = vide.decrit(SorteDonnees::resume123);
  EXPECT_EQ(nombreColonnesValeurs(v, SorteDonnees::resume2), 0);
  EXPECT_EQ(colonnes(v).size(), 6u);  // date, TabriMax and its time, the three WMO columns
}

}  // namespace
}  // namespace brumex
