// End-to-end runs of the month's climatological table: a fixture January
// whose every value is known (a missing day, four missing days in a row, an
// ice day, a day whose extremes are in its 24:00 record, a day with a gap),
// its closing rows recomputed here from its daily rows, the real months the
// same way, and the table in every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/mariadb_server.h"
#include "support/month_writer.h"
#include "support/sqlite_reader.h"

namespace brumex::e2e {
namespace {

using test::hm;

// A day whose records all read the same: maximum `maximum` deg.C, minimum
// two degrees lower, humidity 80 %, 10 mph of wind with 20 mph gusts from
// the south, no rain.
JourFixture jourUniforme(int maximum) {
  JourFixture j = jourAvecEnregistrements(24, 60);
  for (auto& r : j.enregistrements) {
    r.hiOutsideTemp = tempC(maximum);
    r.outsideTemp = tempC(maximum - 1);
    r.lowOutsideTemp = tempC(maximum - 2);
    r.rain = 0x2000;
    r.outsideHum = 80;
    r.windSpeed = 100;
    r.hiWindSpeed = 200;
    r.hiWindDirection = 8;
  }
  return j;
}

// January 2018 (UTC + 1) at hourly records, maximum 5 deg.C; the 10th and
// the 20th to 23rd absent, the 5th an ice day (-3 / -5 deg.C, and so the
// 6th up to 07:00), the 15th with
// its highest temperature, its gust and 2 mm of rain in its 24:00 record,
// the 27th without its records from 01:00 to 06:00 (18 of 24 there), rain
// 0.2 mm at 10:00 on the 3rd and 10.2 mm on the 7th.
MoisFixture moisJanvier() {
  MoisFixture m;
  for (int d = 1; d <= 31; ++d) m.jours[static_cast<std::size_t>(d)] = jourUniforme(d == 5 ? -3 : 5);
  // The 5th's 06-06 window ends at 07:00 on the 6th.
  for (auto& r : m.jours[6].enregistrements) {
    if (r.packedTime > hm(7, 0)) continue;
    r.hiOutsideTemp = tempC(-3);
    r.lowOutsideTemp = tempC(-5);
  }
  for (int d : {10, 20, 21, 22, 23}) m.jours[static_cast<std::size_t>(d)] = JourFixture{};
  weatherDataRecord& minuit = enregistrementHorodate(m, 15, hm(24, 0));
  minuit.hiOutsideTemp = tempC(12);
  minuit.hiWindSpeed = 500;  // 80.5 km/h
  minuit.hiWindDirection = 4;
  minuit.rain = 0x2000 + 10;  // 2.0 mm
  enregistrementHorodate(m, 3, hm(10, 0)).rain = 0x2001;
  enregistrementHorodate(m, 7, hm(12, 0)).rain = 0x2000 + 51;
  auto& j27 = m.jours[27].enregistrements;
  std::erase_if(j27, [](const weatherDataRecord& r) { return r.packedTime >= hm(1, 0) && r.packedTime <= hm(6, 0); });
  return m;
}

std::vector<std::vector<std::string>> lignesCsv(const std::string& texte) {
  std::vector<std::vector<std::string>> l;
  for (const std::string& ligne : lignes(texte)) l.push_back(test::champs(ligne, ';'));
  return l;
}

std::optional<double> nombre(const std::string& t) {
  if (t == "-999" || t.empty()) return std::nullopt;
  return std::stod(t);
}

std::string avecDecimales(double v, int decimales) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "%.*f", decimales, v);
  return texte;
}

// The table read back: its header, daily rows by day and closing rows by
// label.
struct TableClimato {
  std::vector<std::string> colonnes;
  std::vector<std::vector<std::string>> jours;
  std::map<std::string, std::vector<std::string>> bilan;
  std::size_t colonne(const std::string& nom) const {
    return static_cast<std::size_t>(std::find(colonnes.begin(), colonnes.end(), nom) - colonnes.begin());
  }
};

TableClimato litTable(const std::string& texte) {
  TableClimato t;
  const auto l = lignesCsv(texte);
  t.colonnes = l.at(0);
  for (std::size_t i = 2; i < l.size(); ++i) {
    if (!l[i].at(0).empty() && l[i].at(0).front() >= '0' && l[i].at(0).front() <= '9')
      t.jours.push_back(l[i]);
    else
      t.bilan[l[i].at(0)] = l[i];
  }
  return t;
}

// Every closing value of the table recomputed from its daily rows.
void verifieBilan(const TableClimato& t, std::size_t jours_du_mois) {
  ASSERT_EQ(t.jours.size(), jours_du_mois);
  const auto valeurs = [&](const std::string& nom) {
    std::vector<std::pair<double, std::string>> v;
    for (const auto& j : t.jours)
      if (auto x = nombre(j.at(t.colonne(nom)))) v.emplace_back(*x, j.at(0));
    return v;
  };
  const auto decimales = [&](const std::string& nom) {
    for (const auto& j : t.jours) {
      const std::string& x = j.at(t.colonne(nom));
      if (x != "-999") return x.find('.') == std::string::npos ? 0 : static_cast<int>(x.size() - x.find('.') - 1);
    }
    return 1;
  };
  for (const std::string nom : {"Tn", "Tx", "Tm", "Ampl", "Umoy", "Pmoy", "Vmoy"}) {
    const auto v = valeurs(nom);
    if (v.empty()) {
      EXPECT_EQ(t.bilan.at("Moyenne").at(t.colonne(nom)), "-999") << nom;
      continue;
    }
    double somme = 0;
    for (const auto& [x, jour] : v) somme += x;
    EXPECT_EQ(t.bilan.at("Moyenne").at(t.colonne(nom)), avecDecimales(somme / static_cast<double>(v.size()), decimales(nom))) << nom;
  }
  for (const std::string nom : {"RR", "DJUch", "DJUcl"}) {
    double somme = 0;
    for (const auto& [x, jour] : valeurs(nom)) somme += x;
    EXPECT_EQ(t.bilan.at("Total").at(t.colonne(nom)), avecDecimales(somme, decimales(nom))) << nom;
  }
  // Extremes and their first day.
  for (const auto& [nom, plus_grand] : std::vector<std::pair<std::string, bool>>{
           {"Tn", false}, {"Tx", true}, {"RR", true}, {"Rafale", true}}) {
    const auto v = valeurs(nom);
    ASSERT_FALSE(v.empty()) << nom;
    auto meilleur = v.front();
    for (const auto& x : v)
      if (plus_grand ? x.first > meilleur.first : x.first < meilleur.first) meilleur = x;
    EXPECT_EQ(t.bilan.at("Extreme").at(t.colonne(nom)), avecDecimales(meilleur.first, decimales(nom))) << nom;
    EXPECT_EQ(t.bilan.at("Jour").at(t.colonne(nom)), meilleur.second) << nom;
  }
  const auto compte = [&](const std::string& nom, auto condition) {
    int n = 0;
    for (const auto& [x, jour] : valeurs(nom)) n += condition(x) ? 1 : 0;
    return std::to_string(n);
  };
  const std::size_t premiere = t.colonne("Tn");
  EXPECT_EQ(t.bilan.at("Nombre Tn<=0").at(premiere), compte("Tn", [](double x) { return x <= 0; }));
  EXPECT_EQ(t.bilan.at("Nombre Tx<=0").at(premiere), compte("Tx", [](double x) { return x <= 0; }));
  EXPECT_EQ(t.bilan.at("Nombre Tx>=25").at(premiere), compte("Tx", [](double x) { return x >= 25; }));
  EXPECT_EQ(t.bilan.at("Nombre Tx>=30").at(premiere), compte("Tx", [](double x) { return x >= 30; }));
  EXPECT_EQ(t.bilan.at("Nombre Tn>=20").at(premiere), compte("Tn", [](double x) { return x >= 20; }));
  EXPECT_EQ(t.bilan.at("Nombre RR>=1").at(premiere), compte("RR", [](double x) { return x >= 1; }));
  EXPECT_EQ(t.bilan.at("Nombre RR>=10").at(premiere), compte("RR", [](double x) { return x >= 10; }));
  // A day is missing when it has no record: its coverage is 0.
  int avec = 0, lacune = 0, plus_longue = 0;
  for (const auto& j : t.jours) {
    if (j.at(t.colonne("Couverture")) != "0") {
      ++avec;
      lacune = 0;
    } else {
      plus_longue = std::max(plus_longue, ++lacune);
    }
  }
  const int manquants = static_cast<int>(jours_du_mois) - avec;
  EXPECT_EQ(t.bilan.at("Jours avec donnees").at(premiere), std::to_string(avec));
  EXPECT_EQ(t.bilan.at("Jours manquants").at(premiere), std::to_string(manquants));
  EXPECT_EQ(t.bilan.at("Regle 3/5").at(premiere), manquants <= 5 && plus_longue <= 3 ? "oui" : "non");
}

constexpr const char* kConfiguration =
    "repertoire.wlk=wlk\nrepertoire.destination=out\ncapteur.radiation_solaire=non\ncapteur.radiation_UV=non\n";

TEST(ClimatoExport, FixtureMonthGivesItsKnownValuesAndItsClosingRows) {
  DossierTravail d(kConfiguration);
  std::filesystem::create_directories(d.chemin("wlk"));
  std::filesystem::create_directories(d.chemin("out"));
  ASSERT_TRUE(ecritMois(d.chemin("wlk/2018-01.wlk").string(), moisJanvier()));
  const Resultat r = d.lance({"-export", "climato", "-d1", "201801", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const std::string texte = d.litFichier("out/2018-01_climato.csv");
  const TableClimato t = litTable(texte);
  EXPECT_EQ(t.colonnes, (std::vector<std::string>{"Date", "Tn", "UTC", "Tx", "UTC", "Tm", "Ampl", "RR", "DJUch",
                                                  "DJUcl", "Umoy", "Pmoy", "Vmoy", "Rafale", "DirRafale", "Heure",
                                                  "Couverture"}));
  verifieBilan(t, 31);
  const auto jour = [&](int j) { return t.jours.at(static_cast<std::size_t>(j - 1)); };
  // An ordinary day: 3 / 5 deg.C, mean 4, degree days 18 - 4 (the times
  // of its extremes, at its windows' first records, left aside).
  std::vector<std::string> deux = jour(2);
  deux.erase(deux.begin() + 4);
  deux.erase(deux.begin() + 2);
  EXPECT_EQ(deux, (std::vector<std::string>{"02/01/2018", "3.0", "5.0", "4.0", "2.0", "0.0", "14.0", "0.0", "8.0",
                                            "1015.9", "16.1", "32.2", "S", "01:00", "100"}));
  // The ice day: its 06-06 window ends with the 6th's first records.
  EXPECT_EQ(jour(5).at(t.colonne("Tx")), "-3.0");
  EXPECT_EQ(t.bilan.at("Nombre Tx<=0").at(1), "1");
  EXPECT_EQ(t.bilan.at("Nombre Tn<=0").at(1), "2");  // the 5th and the 6th (window of 18 UTC on the 5th)
  // The 24:00 record belongs to the 15th: Tx (23:00 UTC), the gust at
  // 00:00 local, the rain of the 15th's 06-06 window.
  EXPECT_EQ(jour(15).at(t.colonne("Tx")), "12.0");
  EXPECT_EQ(jour(15).at(t.colonne("Tx") + 1), "23:00");
  EXPECT_EQ(jour(15).at(t.colonne("Rafale")), "80.5");
  EXPECT_EQ(jour(15).at(t.colonne("DirRafale")), "E");
  EXPECT_EQ(jour(15).at(t.colonne("Heure")), "00:00");
  EXPECT_EQ(jour(15).at(t.colonne("RR")), "2.0");
  EXPECT_EQ(t.bilan.at("Extreme").at(t.colonne("Rafale")), "80.5");
  EXPECT_EQ(t.bilan.at("Jour").at(t.colonne("Rafale")), "15/01/2018");
  // Missing days have their rows, every value missing; a gap shows in the
  // day's coverage only.
  EXPECT_EQ(jour(10).at(t.colonne("Tx")), "-999");
  EXPECT_EQ(jour(10).at(t.colonne("Couverture")), "0");
  EXPECT_EQ(jour(27).at(t.colonne("Couverture")), "75");
  EXPECT_EQ(t.bilan.at("Jours manquants").at(1), "5");
  EXPECT_EQ(t.bilan.at("Regle 3/5").at(1), "non");  // five days, but four in a row
  EXPECT_EQ(t.bilan.at("Nombre RR>=10").at(1), "1");
  EXPECT_EQ(t.bilan.at("Nombre RR>=1").at(1), "2");
}

TEST(ClimatoExport, ThreeFiveRulePassesWithThreeMissingDaysInARow) {
  MoisFixture m = moisJanvier();
  for (int d : {20, 21, 22}) m.jours[static_cast<std::size_t>(d)] = jourUniforme(5);
  DossierTravail d(kConfiguration);
  std::filesystem::create_directories(d.chemin("wlk"));
  std::filesystem::create_directories(d.chemin("out"));
  ASSERT_TRUE(ecritMois(d.chemin("wlk/2018-01.wlk").string(), m));
  ASSERT_EQ(d.lance({"-export", "climato", "-d1", "201801", "-confirm", "non"}).statut, 0);
  const TableClimato t = litTable(d.litFichier("out/2018-01_climato.csv"));
  verifieBilan(t, 31);
  EXPECT_EQ(t.bilan.at("Jours manquants").at(1), "2");
  EXPECT_EQ(t.bilan.at("Regle 3/5").at(1), "oui");
}

TEST(ClimatoExport, RealMonthsClosingRowsAgreeWithTheirDailyRows) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  const std::string dossier = test::dossierArchivesReelles();
  DossierTravail d("repertoire.wlk=" + dossier + "\nrepertoire.destination=out\n");
  std::filesystem::create_directories(d.chemin("out"));
  for (const auto& [mois, jours] : std::vector<std::pair<std::string, std::size_t>>{{"2012-02", 29}, {"2016-04", 30}}) {
    const std::string d1 = mois.substr(0, 4) + mois.substr(5, 2);
    const Resultat r = d.lance({"-export", "climato", "-d1", d1, "-confirm", "non"});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    SCOPED_TRACE(mois);
    verifieBilan(litTable(d.litFichier("out/" + mois + "_climato.csv")), jours);
  }
}

TEST(ClimatoExport, EveryFormatWritesTheTable) {
  DossierTravail d(kConfiguration + std::string("sqlite.fichier=out/base.sqlite\n"));
  std::filesystem::create_directories(d.chemin("wlk"));
  std::filesystem::create_directories(d.chemin("out"));
  ASSERT_TRUE(ecritMois(d.chemin("wlk/2018-01.wlk").string(), moisJanvier()));
  for (const std::string format : {"html", "json", "xml", "sql", "sqlite", "svg"}) {
    const Resultat r = d.lance({"-export", "climato", "-d1", "201801", "-to", format, "-id", "ST1", "-confirm", "non"});
    ASSERT_EQ(r.statut, 0) << format << ": " << r.erreur;
    if (format == "sqlite") continue;
    const std::string texte = d.litFichier("out/ST1_2018-01_climato." + format);
    ASSERT_FALSE(texte.empty()) << format;
    if (format != "sql" && format != "svg") {
      EXPECT_NE(texte.find("Regle 3/5"), std::string::npos) << format;
    }
    // The chart: the Tn-Tx band, the rain with its running total, the gust.
    if (format == "svg") {
      EXPECT_NE(texte.find("Cumul (mm)"), std::string::npos);
      EXPECT_NE(texte.find("Rafale maximale"), std::string::npos);
    }
  }
  EXPECT_EQ(test::valeurSqlite(d.chemin("out/base.sqlite").string(), "SELECT COUNT(*) FROM CLIMATO WHERE station='ST1'"), "31");
  EXPECT_EQ(test::valeurSqlite(d.chemin("out/base.sqlite").string(), "SELECT Tx FROM CLIMATO WHERE jour='2018-01-15'"),
            "12");
}


// A value of a database as a number: SQLite's "real:"/"integer:" prefix
// dropped, NULL missing.
std::optional<double> nombreDeBase(std::string t) {
  if (const std::size_t deux_points = t.find(':'); deux_points != std::string::npos) t.erase(0, deux_points + 1);
  if (t == "NULL" || t.empty()) return std::nullopt;
  return std::stod(t);
}

// The closing rows of the CSV as the _BILAN table holds them: the Jour
// row's dates (JJ/MM/AAAA) as the day of the month, the 3/5 rule as 1 or 0.
std::optional<double> valeurDeBilan(const std::string& ligne, const std::string& texte) {
  if (ligne == "Jour" && texte.size() == 10) return std::stod(texte[2] == '/' ? texte.substr(0, 2) : texte.substr(8));
  if (texte == "oui" || texte == "non") return texte == "oui" ? 1.0 : 0.0;
  return nombre(texte);
}

TEST(ClimatoExport, SqlAndSqliteTakeTheClosingRowsIntoTheBilanTable) {
  DossierTravail d(kConfiguration + std::string("sqlite.fichier=out/base.sqlite\n"));
  std::filesystem::create_directories(d.chemin("wlk"));
  std::filesystem::create_directories(d.chemin("out"));
  ASSERT_TRUE(ecritMois(d.chemin("wlk/2018-01.wlk").string(), moisJanvier()));
  for (const std::string format : {"csv", "sql", "sqlite"}) {
    std::vector<std::string> arguments = {"-export", "climato", "-d1", "201801", "-to", format, "-confirm", "non"};
    if (format != "csv") arguments.insert(arguments.end(), {"-id", "ST1"});
    const Resultat r = d.lance(arguments);
    ASSERT_EQ(r.statut, 0) << format << ": " << r.erreur;
  }
  const TableClimato t = litTable(d.litFichier("out/2018-01_climato.csv"));
  ASSERT_EQ(t.bilan.size(), 14u);
  const std::vector<std::string> colonnes = {"Tn", "Tx", "Tm", "Ampl", "RR", "DJUch", "DJUcl",
                                             "Umoy", "Pmoy", "Vmoy", "Rafale", "Couverture"};
  std::string liste;
  for (const std::string& c : colonnes) liste += (liste.empty() ? "`" : ", `") + c + "`";
  // Each closing row of the CSV against the row of the same label read
  // back from `lit` (the values of `colonnes`, in order).
  const auto compare = [&](const char* base, const auto& lit) {
    for (const auto& [ligne, valeurs] : t.bilan) {
      SCOPED_TRACE(std::string(base) + " " + ligne);
      const std::vector<std::string> lus = lit(ligne);
      ASSERT_EQ(lus.size(), colonnes.size());
      for (std::size_t i = 0; i < colonnes.size(); ++i)
        EXPECT_EQ(nombreDeBase(lus[i]), valeurDeBilan(ligne, valeurs.at(t.colonne(colonnes[i])))) << colonnes[i];
    }
  };
  const std::string sqlite = d.chemin("out/base.sqlite").string();
  EXPECT_EQ(test::valeurSqlite(sqlite, "SELECT COUNT(*) FROM CLIMATO_BILAN WHERE station='ST1' AND mois='2018-01-01'"),
            "14");
  compare("sqlite", [&](const std::string& ligne) {
    const auto l = test::litSqlite(sqlite, "SELECT " + liste + " FROM CLIMATO_BILAN WHERE ligne='" + ligne + "'");
    return l.size() == 1 ? l.front() : std::vector<std::string>{};
  });

  ServeurMariaDB serveur;
  if (!serveur.demarre()) {
    if (std::getenv("CI") != nullptr) FAIL() << "MariaDB indisponible alors que CI est defini: " << serveur.erreur();
    GTEST_SKIP() << "MariaDB indisponible: " << serveur.erreur();
  }
  const std::string fichier = d.chemin("out/ST1_2018-01_climato.sql").string();
  ASSERT_TRUE(serveur.chargeFichier("climato_strict", fichier, "STRICT_TRANS_TABLES,NO_ZERO_DATE,NO_ZERO_IN_DATE"))
      << serveur.erreur();
  const auto requete = [&](const std::string& sql) {
    bool ok = false;
    std::string sortie = serveur.execute("climato_strict", sql, ok);
    EXPECT_TRUE(ok) << sql << "\n" << serveur.erreur();
    while (!sortie.empty() && sortie.back() == '\n') sortie.pop_back();
    return sortie;
  };
  EXPECT_EQ(requete("SELECT COUNT(*) FROM CLIMATO"), "31");
  EXPECT_EQ(requete("SELECT COUNT(*), COUNT(DISTINCT ligne) FROM CLIMATO_BILAN WHERE station='ST1' AND mois='2018-01-01'"),
            "14\t14");
  compare("mariadb", [&](const std::string& ligne) {
    return test::champs(requete("SELECT " + liste + " FROM CLIMATO_BILAN WHERE ligne='" + ligne + "'"), '\t');
  });
  serveur.arrete();
}

// A generated year at hourly records: month m reads m - 4 deg.C (minimum
// two lower), its 8th day rains 0.2 mm an hour from 10:00 to 15:00, its
// 20th day is missing.
void ecritAnnee(const DossierTravail& d) {
  std::filesystem::create_directories(d.chemin("wlk"));
  std::filesystem::create_directories(d.chemin("out"));
  for (int m = 1; m <= 12; ++m) {
    const int jours = m == 2 ? 28 : (m == 4 || m == 6 || m == 9 || m == 11 ? 30 : 31);
    MoisFixture f;
    for (int j = 1; j <= jours; ++j) {
      if (j == 20) continue;
      f.jours[static_cast<std::size_t>(j)] = jourUniforme(m - 4 + (j % 3));
    }
    for (int h = 10; h <= 15; ++h) enregistrementHorodate(f, 8, hm(h, 0)).rain = 0x2001;
    char nom[32];
    std::snprintf(nom, sizeof nom, "wlk/2018-%02d.wlk", m);
    ASSERT_TRUE(ecritMois(d.chemin(nom).string(), f));
  }
}

// "15/01/2018" as "2018-01-15".
std::string dateIso(const std::string& jjmmaaaa) {
  if (jjmmaaaa.size() != 10) return jjmmaaaa;
  return jjmmaaaa.substr(6, 4) + "-" + jjmmaaaa.substr(3, 2) + "-" + jjmmaaaa.substr(0, 2);
}

TEST(ClimatoYear, EachMonthRowIsItsMonthsClosingRowsAndTheYearRowSumsThemUp) {
  DossierTravail d(kConfiguration + std::string("sqlite.fichier=out/base.sqlite\n"));
  ecritAnnee(d);
  ASSERT_EQ(d.lance({"-export", "climato", "-d1", "201801", "-d2", "201812", "-confirm", "non"}).statut, 0);
  // A run on one month of the year still writes the whole year.
  const Resultat r = d.lance({"-export", "climatoAnnuel", "-d1", "201806", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  const auto annee = lignesCsv(d.litFichier("out/2018_climato.csv"));
  ASSERT_EQ(annee.size(), 2u + 12u + 1u);
  const std::vector<std::string>& noms = annee[0];
  const auto colonne = [&](const std::string& nom) {
    return static_cast<std::size_t>(std::find(noms.begin(), noms.end(), nom) - noms.begin());
  };
  double pluie = 0;
  int manquants = 0;
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    char nom[32];
    std::snprintf(nom, sizeof nom, "out/2018-%02d_climato.csv", m);
    const TableClimato t = litTable(d.litFichier(nom));
    const std::vector<std::string>& ligne = annee[static_cast<std::size_t>(m) + 1];
    EXPECT_EQ(ligne.at(0), std::string(nom).substr(4, 7));
    for (const std::string q : {"Tn", "Tx", "Tm", "Ampl", "Umoy", "Vmoy"})
      EXPECT_EQ(ligne.at(colonne(q)), t.bilan.at("Moyenne").at(t.colonne(q))) << q;
    for (const std::string q : {"RR", "DJUch", "DJUcl"})
      EXPECT_EQ(ligne.at(colonne(q)), t.bilan.at("Total").at(t.colonne(q))) << q;
    EXPECT_EQ(ligne.at(colonne("TnMin")), t.bilan.at("Extreme").at(t.colonne("Tn")));
    EXPECT_EQ(ligne.at(colonne("JourTnMin")), dateIso(t.bilan.at("Jour").at(t.colonne("Tn"))));
    EXPECT_EQ(ligne.at(colonne("TxMax")), t.bilan.at("Extreme").at(t.colonne("Tx")));
    EXPECT_EQ(ligne.at(colonne("RRMax")), t.bilan.at("Extreme").at(t.colonne("RR")));
    EXPECT_EQ(ligne.at(colonne("JourRRMax")), dateIso(t.bilan.at("Jour").at(t.colonne("RR"))));
    EXPECT_EQ(ligne.at(colonne("NbTn<=0")), t.bilan.at("Nombre Tn<=0").at(1));
    EXPECT_EQ(ligne.at(colonne("JoursManquants")), t.bilan.at("Jours manquants").at(1));
    EXPECT_EQ(ligne.at(colonne("Regle35")), t.bilan.at("Regle 3/5").at(1));
    pluie += std::stod(ligne.at(colonne("RR")));
    manquants += std::stoi(ligne.at(colonne("JoursManquants")));
  }
  const std::vector<std::string>& an = annee.back();
  EXPECT_EQ(an.at(0), "Annee");
  EXPECT_EQ(an.at(colonne("RR")), avecDecimales(pluie, 1));
  EXPECT_EQ(an.at(colonne("JoursManquants")), std::to_string(manquants));
  EXPECT_EQ(an.at(colonne("TnMin")), "-5.0");  // January's coldest days: -3 - 2
  EXPECT_EQ(an.at(colonne("Regle35")), "oui");
  // In SQLite the months keep their rows and the year's row goes to the
  // _BILAN table, its mois the year's first day, its values those of the CSV.
  ASSERT_EQ(d.lance({"-export", "climatoAnnuel", "-d1", "201806", "-to", "sqlite", "-confirm", "non"}).statut, 0);
  const std::string sqlite = d.chemin("out/base.sqlite").string();
  EXPECT_EQ(test::valeurSqlite(sqlite, "SELECT COUNT(*) FROM CLIMATO_ANNUEL"), "12");
  const auto bilan = test::litSqlite(sqlite, "SELECT mois, ligne, RR, TnMin, JourTnMin, JoursManquants, Regle35 "
                                             "FROM CLIMATO_ANNUEL_BILAN");
  ASSERT_EQ(bilan.size(), 1u);
  EXPECT_EQ(bilan[0], (std::vector<std::string>{"text:2018-01-01", "text:Annee", "real:" + an.at(colonne("RR")),
                                                "real:-5", "text:" + an.at(colonne("JourTnMin")),
                                                "integer:" + an.at(colonne("JoursManquants")), "text:oui"}));
  // The year's chart: the months' mean temperatures, rain and day counts.
  ASSERT_EQ(d.lance({"-export", "climatoAnnuel", "-d1", "201806", "-to", "svg", "-confirm", "non"}).statut, 0);
  const std::string svg = d.litFichier("out/2018_climato.svg");
  for (const std::string serie : {"Moyenne des Tx", "Moyenne des Tn", "Total des precipitations", "Nombre de jours"})
    EXPECT_NE(svg.find(serie), std::string::npos) << serie;
}

std::vector<std::string> mots(const std::string& ligne) {
  std::vector<std::string> m;
  std::string mot;
  for (const char c : ligne + " ") {
    if (c != ' ') {
      mot += c;
    } else if (!mot.empty()) {
      m.push_back(mot);
      mot.clear();
    }
  }
  return m;
}

TEST(NoaaYear, TheYearlyReportRowsAreTheMonthlySummaries) {
  DossierTravail d(kConfiguration);
  ecritAnnee(d);
  const Resultat r = d.lance({"-export", "noaa", "-d1", "201801", "-d2", "201812", "-confirm", "non"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("quel que soit -to"), std::string::npos);
  const auto annee = lignes(d.litFichier("out/NOAA-2018.txt"));
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    char nom[32];
    std::snprintf(nom, sizeof nom, "out/NOAA-2018-%02d.txt", m);
    const auto mois = lignes(d.litFichier(nom));
    ASSERT_GE(mois.size(), 3u);
    // The summary row: mean, high, its day, low, its day, heat, cool, rain,
    // wind, gust, its day, direction.
    const auto resume = mots(mois[mois.size() - 2]);
    ASSERT_EQ(resume.size(), 12u);
    char debut[16];
    std::snprintf(debut, sizeof debut, "2018 %02d ", m);
    std::vector<std::vector<std::string>> rangs;
    for (const std::string& l : annee)
      if (l.rfind(debut, 0) == 0) rangs.push_back(mots(l));
    ASSERT_EQ(rangs.size(), 3u);  // temperature, rain, wind
    const auto& t = rangs[0];
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(t[4], resume[0]);   // mean
    EXPECT_EQ(t[5], resume[5]);   // heat
    EXPECT_EQ(t[6], resume[6]);   // cool
    EXPECT_EQ(t[7], resume[1]);   // high
    EXPECT_EQ(t[8], resume[2]);   // its day
    EXPECT_EQ(t[9], resume[3]);   // low
    EXPECT_EQ(t[10], resume[4]);  // its day
    EXPECT_EQ(rangs[1].at(2), resume[7]);  // rain
    EXPECT_EQ(rangs[2].at(2), resume[8]);  // wind
    EXPECT_EQ(rangs[2].at(3), resume[9]);  // gust
    EXPECT_EQ(rangs[2].at(4), resume[10]);
    EXPECT_EQ(rangs[2].at(5), resume[11]);
  }
}

}  // namespace
}  // namespace brumex::e2e
