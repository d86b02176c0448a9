// End-to-end daily exports: every unit option through the resume1 rows (one
// table of cases, values worked out by hand from the raw fixture fields), and
// the months of the two real archives checked against what the stations
// measured: the daily rain of every result that shows one equals the tips of
// the day's records.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "run/run_settings.h"
#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

// A CSV result read back: names, units, rows.
struct TableCsv {
  std::vector<std::string> noms, unites;
  std::vector<std::vector<std::string>> lignes;
  int colonne(const std::string& nom) const {
    for (std::size_t i = 0; i < noms.size(); ++i)
      if (noms[i] == nom) return static_cast<int>(i);
    return -1;
  }
};

TableCsv litCsv(const std::string& texte) {
  TableCsv t;
  const auto l = lignes(texte);
  if (l.size() < 2) return t;
  t.noms = test::champs(l[0], ';');
  t.unites = test::champs(l[1], ';');
  for (std::size_t i = 2; i < l.size(); ++i) t.lignes.push_back(test::champs(l[i], ';'));
  return t;
}

// One day whose resume1 fields are round numbers: 64.0 °F, 95.0 %, 30.100
// inHg, gusts of 25.0 mph, 96.0 miles of wind run, gust from sector 10 and
// 10-minute wind from sector 9, 0.120 in of rain, 0.50 in/h at most.
MoisFixture jourDeReference() {
  MoisFixture m = moisComplet(1, 60);
  m.jours[1].ds1.dailyRainTotal = 120;
  m.jours[1].ds1.hiRainRate_Q = 50;
  return m;
}

struct CasUnite {
  const char* option;
  const char* valeur;
  const char* colonne;
  const char* symbole;
  const char* attendu;
};

constexpr CasUnite mes_cas_unites[] = {
    {"-Tunit", "f10", "TabriMax", "deg.F/10", "640"},
    {"-Tunit", "f", "TabriMax", "deg.F", "64.0"},
    {"-Tunit", "c10", "TabriMax", "deg.C/10", "178"},
    {"-Tunit", "c", "TabriMax", "deg.C", "17.8"},
    {"-Tunit", "k10", "TabriMax", "K/10", "2910"},
    {"-Tunit", "k", "TabriMax", "K", "290.9"},
    {"-Uunit", "u10", "UabriMax", "%/10", "950"},
    {"-Uunit", "u", "UabriMax", "%", "95.0"},
    {"-Punit", "inhg", "PmerMax", "inchHg", "30.1"},
    {"-Punit", "inhg1000", "PmerMax", "inchHg/1000", "30100"},
    {"-Punit", "hpa", "PmerMax", "hPa", "1019.3"},
    {"-Punit", "hpa10", "PmerMax", "hPa/10", "10193"},
    {"-Punit", "mmhg", "PmerMax", "mmHg", "764.5"},
    {"-Punit", "mmhg10", "PmerMax", "mmHg/10", "7645"},
    {"-Vunit", "mph", "RafMax", "mile/h", "25.0"},
    {"-Vunit", "mph10", "RafMax", "mile/10/h", "250"},
    {"-Vunit", "kmph", "RafMax", "km/h", "40.2"},
    {"-Vunit", "kmph10", "RafMax", "km/10/h", "402"},
    {"-Vunit", "mps", "RafMax", "m/s", "11.2"},
    {"-Vunit", "mps10", "RafMax", "m/10/s", "112"},
    {"-Vunit", "kt", "RafMax", "kt", "21.7"},
    {"-Vunit", "kt10", "RafMax", "kt/10", "217"},
    {"-Vunit", "bft", "RafMax", "bft", "5"},
    // The wind run follows the speed unit, with the speed unit's decimals.
    {"-Vunit", "mph", "TotalVentJour", "mile", "96.0"},
    {"-Vunit", "mph10", "TotalVentJour", "mile/10", "960"},
    {"-Vunit", "kmph", "TotalVentJour", "km", "154.5"},
    {"-Vunit", "kmph10", "TotalVentJour", "km/10", "1545"},
    {"-Vunit", "mps", "TotalVentJour", "m", "154497.0"},
    {"-Vunit", "mps10", "TotalVentJour", "m/10", "1544970"},
    {"-Vunit", "kt", "TotalVentJour", "MN", "83.4"},
    {"-Vunit", "kt10", "TotalVentJour", "MN/10", "834"},
    {"-Vunit", "bft", "TotalVentJour", "MN", "83"},
    {"-Dunit", "indice", "DirRafMax", "indice", "10"},
    {"-Dunit", "secteur", "DirRafMax", "secteur", "SO"},
    {"-Dunit", "degre", "DirRafMax", "deg.", "225"},
    {"-Dunit", "indice", "DirVent10Max", "indice", "9"},
    {"-Dunit", "secteur", "DirVent10Max", "secteur", "SSO"},
    {"-Dunit", "degre", "DirVent10Max", "deg.", "202"},  // 202.5 with no decimal, as printf rounds it
    {"-Runit", "inch", "PrecipQuot", "in", "0.120"},
    {"-Runit", "inch1000", "PrecipQuot", "inch/1000", "120"},
    {"-Runit", "mm", "PrecipQuot", "mm", "3.0"},
    {"-Runit", "mm10", "PrecipQuot", "mm/10", "30"},
    // The rain rate follows the rain unit, with the rain unit's decimals.
    {"-Runit", "inch", "PrecipHorMax", "inch/h", "0.500"},
    {"-Runit", "inch1000", "PrecipHorMax", "inch/1000/h", "500"},
    {"-Runit", "mm", "PrecipHorMax", "mm/h", "12.7"},
    {"-Runit", "mm10", "PrecipHorMax", "mm/10/h", "127"},
};

TEST(DailyExportsUnits, EveryUnitOptionReachesTheUnitRowAndTheValues) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2018-01.wlk").string(), jourDeReference()));
  for (const CasUnite& cas : mes_cas_unites) {
    SCOPED_TRACE(std::string(cas.option) + " " + cas.valeur + " " + cas.colonne);
    const Resultat r = dossier.lance(
        {"-to", "csv", "-export", "resume1", "-d1", "20180101", "-d2", "20180101", cas.option, cas.valeur, "-confirm", "non"});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    const TableCsv t = litCsv(dossier.litFichier("2018-01_resume1.csv"));
    const int c = t.colonne(cas.colonne);
    ASSERT_GE(c, 0);
    ASSERT_EQ(t.lignes.size(), 1u);
    ASSERT_EQ(t.lignes[0].size(), t.noms.size());
    EXPECT_EQ(t.unites.at(static_cast<std::size_t>(c)), cas.symbole);
    EXPECT_EQ(t.lignes[0].at(static_cast<std::size_t>(c)), cas.attendu);
  }
}

// ------------------------------------------------------------ real archives

struct MoisReel {
  const char* annee;
  const char* mois;
  int jours;           // days with records
  double basculement;  // mm of one tip of the station's collector
};
constexpr MoisReel mes_mois_reels[] = {{"2016", "04", 25, 0.254}, {"2012", "02", 29, 0.2}};

std::string dossierArchives() { return test::dossierArchivesReelles(); }

// The text of a result of the month: resume1, wdata and the like as CSV,
// the ClimatIC sheet (`type` "climatic") as it is.
std::string exporteTexteMoisReel(const MoisReel& m, const std::string& type,
                                 const std::vector<std::string>& options = {}) {
  DossierTravail dossier("repertoire.wlk=" + dossierArchives() + "\n");
  std::vector<std::string> arguments = {"-export", type, "-d1", std::string(m.annee) + m.mois, "-confirm", "non"};
  if (type != "climatic") arguments.insert(arguments.begin(), {"-to", "csv"});
  arguments.insert(arguments.end(), options.begin(), options.end());
  const Resultat r = dossier.lance(arguments);
  EXPECT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "");
  const std::string prefixe = std::string(m.annee) + "-" + m.mois + "_";
  return dossier.litFichier(prefixe + (type == "climatic" ? "climatIC" : type) + ".csv");
}

TableCsv exporteMoisReel(const MoisReel& m, const char* type) { return litCsv(exporteTexteMoisReel(m, type)); }

int jourDeLaDate(const std::string& date) { return std::stoi(date.substr(0, 2)); }

bool isHeureValide(const std::string& texte) {
  if (texte.size() != 5 || texte[2] != ':') return false;
  const int h = std::stoi(texte.substr(0, 2)), m = std::stoi(texte.substr(3, 2));
  return m < 60 && (h < 24 || (h == 24 && m == 0));
}

// Every time column holds a time of the day, every temperature column a
// temperature a station can measure.
void verifieHeuresEtTemperatures(const TableCsv& t, const std::string& mois) {
  for (const auto& ligne : t.lignes) {
    ASSERT_EQ(ligne.size(), t.noms.size()) << mois;
    for (std::size_t c = 1; c < ligne.size(); ++c) {
      if (ligne[c] == "-999") continue;
      if (t.unites[c] == "hh:mm") {
        EXPECT_TRUE(isHeureValide(ligne[c])) << mois << " " << ligne[0] << " " << t.noms[c - 1] << " " << ligne[c];
      } else if (t.unites[c] == "deg.C" && t.noms[c].rfind("DegreJour", 0) != 0) {
        const float v = std::stof(ligne[c]);
        EXPECT_GE(v, -60.0f) << mois << " " << ligne[0] << " " << t.noms[c];
        EXPECT_LE(v, 60.0f) << mois << " " << ligne[0] << " " << t.noms[c];
      }
    }
  }
}

// The daily rain of resume1, of the ClimatIC sheet and of the wdata rows
// summed over each station day, at several intervals, against the tips of
// the day's records.
TEST(RealArchives, DailyRainIsTheSumOfTheTips) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  for (const MoisReel& m : mes_mois_reels) {
    const std::string nom = std::string(m.annee) + "-" + m.mois;
    SCOPED_TRACE(nom);
    const std::map<int, double> pluie = test::pluieDesBasculements(dossierArchives() + "/" + nom + ".wlk", m.basculement);
    ASSERT_EQ(pluie.size(), static_cast<std::size_t>(m.jours));
    double total_mois = 0;
    for (const auto& [jour, mm] : pluie) total_mois += mm;
    EXPECT_GT(total_mois, 0.0) << "un mois sans pluie ne prouverait rien";

    const TableCsv resume1 = exporteMoisReel(m, "resume1");
    ASSERT_EQ(resume1.lignes.size(), static_cast<std::size_t>(m.jours));
    const int c = resume1.colonne("PrecipQuot");
    ASSERT_GT(c, 0);
    ASSERT_EQ(resume1.unites[static_cast<std::size_t>(c)], "mm");
    for (const auto& ligne : resume1.lignes) {
      const int jour = jourDeLaDate(ligne.at(0));
      ASSERT_EQ(pluie.count(jour), 1u) << jour;
      const std::string& texte = ligne.at(static_cast<std::size_t>(c));
      ASSERT_NE(texte, "-999") << jour;
      // Written with one decimal: the tips in mm rounded to a tenth.
      EXPECT_NEAR(std::stod(texte), pluie.at(jour), 0.051) << "resume1, jour " << jour;
    }

    const auto feuille = lignes(exporteTexteMoisReel(m, "climatic"));
    ASSERT_EQ(feuille.size(), 1u + static_cast<std::size_t>(m.jours));
    for (std::size_t i = 1; i < feuille.size(); ++i) {
      const auto champs = test::champs(feuille[i], ',');
      ASSERT_EQ(champs.size(), 14u) << feuille[i];
      const int jour = std::stoi(champs[0].substr(8, 2));
      ASSERT_EQ(pluie.count(jour), 1u) << jour;
      EXPECT_NEAR(std::stod(champs[11]), pluie.at(jour), 0.11) << "ClimatIC, jour " << jour;
    }

    for (const char* intervalle : {"1", "10", "60"}) {
      const TableCsv wdata = litCsv(exporteTexteMoisReel(m, "wdata", {"-intervalWdata", intervalle}));
      ASSERT_FALSE(wdata.lignes.empty()) << intervalle;
      const int p = wdata.colonne("Pluie");
      ASSERT_GT(p, 0);
      std::map<int, double> pluie_du_jour;
      for (const auto& ligne : wdata.lignes) {
        const std::string& texte = ligne.at(static_cast<std::size_t>(p));
        if (texte == "-999") continue;
        // The row stamped 00:00 closes the station day before it.
        int jour = jourDeLaDate(ligne.at(0));
        if (ligne.at(1) == "00:00") jour = ligne.at(0).substr(3, 2) == m.mois ? jour - 1 : 99;
        pluie_du_jour[jour] += std::stod(texte);
      }
      for (const auto& [jour, mm] : pluie)
        EXPECT_NEAR(pluie_du_jour[jour], mm, 0.051) << "wdata " << intervalle << " min, jour " << jour;
    }
  }
}

TEST(RealArchives, Resume1ValuesArePlausible) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  for (const MoisReel& m : mes_mois_reels) {
    const std::string nom = std::string(m.annee) + "-" + m.mois;
    SCOPED_TRACE(nom);
    const TableCsv t = exporteMoisReel(m, "resume1");
    ASSERT_EQ(t.lignes.size(), static_cast<std::size_t>(m.jours));
    verifieHeuresEtTemperatures(t, nom);
  }
}

TEST(RealArchives, Resume2WindPacketsArePositiveAndValuesArePlausible) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  for (const MoisReel& m : mes_mois_reels) {
    const std::string nom = std::string(m.annee) + "-" + m.mois;
    SCOPED_TRACE(nom);
    const TableCsv t = exporteMoisReel(m, "resume2");
    ASSERT_EQ(t.lignes.size(), static_cast<std::size_t>(m.jours));
    const int c = t.colonne("NbrPaquetVent");
    ASSERT_GT(c, 0);
    for (const auto& ligne : t.lignes) {
      const std::string& texte = ligne.at(static_cast<std::size_t>(c));
      ASSERT_NE(texte, "-999") << ligne[0];
      EXPECT_GT(std::stol(texte), 0) << ligne[0];
    }
    verifieHeuresEtTemperatures(t, nom);
  }
}

}  // namespace
}  // namespace brumex::e2e
