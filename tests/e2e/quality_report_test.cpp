// End-to-end checks of the quality report (-export qualite): a written month
// with each fault placed on a day of its own, compared as a whole file; the
// refused chart format; the two real month files against counts made here
// from their bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/e2e_support.h"
#include "support/month_writer.h"
#include "support/sqlite_reader.h"
#include "support/unit_support.h"

namespace brumex::e2e {
namespace {

// Five days of 5-minute records whose values move a little from one record
// to the next and whose summaries agree with their records, but for the
// faults: day 1 holds an edited record (08:00) and one with a note (09:00),
// day 2 lacks its records from 10:05 to 13:00 (3 hours), day 3's summary
// gives a highest temperature 2 deg.C above its records', day 4 holds a
// 15 deg.C spike at 10:00 that comes back (its summary has it) and a gust
// below the mean speed at 12:00, day 5 a temperature stuck from 00:05 to
// 08:05 and an inside temperature below its sensor's range at 18:00.
MoisFixture moisAvecDefauts() {
  MoisFixture m = moisComplet(5, 5);
  int k = 0;
  for (int d = 1; d <= 5; ++d) {
    dailySummary1& ds = m.jours[static_cast<std::size_t>(d)].ds1;
    ds.hiOutTemp = 595;
    ds.lowOutTemp = 585;
    ds.dailyRainTotal = 0;
    ds.hiSpeed = 120;
    for (weatherDataRecord& r : m.jours[static_cast<std::size_t>(d)].enregistrements) {
      const int pas = k++ % 2;
      r.outsideTemp = static_cast<std::int16_t>(590 + pas);
      r.outsideHum = static_cast<std::int16_t>(800 + pas);
      r.barometer = static_cast<std::int16_t>(30000 + pas);
    }
  }
  weatherDataRecord& pic = enregistrement(m, 4, 600);
  pic.outsideTemp = static_cast<std::int16_t>(590 + 15 * 18);
  pic.hiOutsideTemp = static_cast<std::int16_t>(pic.outsideTemp + 5);
  pic.lowOutsideTemp = static_cast<std::int16_t>(pic.outsideTemp - 5);
  m.jours[4].ds1.hiOutTemp = pic.hiOutsideTemp;
  enregistrement(m, 4, 720).hiWindSpeed = 30;
  for (int minute = 5; minute <= 485; minute += 5) enregistrement(m, 5, minute).outsideTemp = 590;
  enregistrement(m, 5, 1080).insideTemp = tempC(-5);
  m.jours[1].marques.assign(288, 0);
  m.jours[1].marques[8 * 12 - 1] = 0x10;
  m.jours[1].marques[9 * 12 - 1] = 0x20;
  auto& jour2 = m.jours[2].enregistrements;
  jour2.erase(jour2.begin() + 10 * 12, jour2.begin() + 13 * 12);
  m.jours[3].ds1.hiOutTemp = 595 + 36;
  return m;
}

constexpr const char* kEntete =
    "Date;ligne;attendus;presents;couverture;trou_debut;trou_fin;trou_minutes;edites;notes;sans_temp_ext;"
    "sans_humidite;sans_pression;sans_vent;sans_pluie;sans_rayonnement;sans_uv;sans_extra;hors_limites;sauts;bloques;"
    "incoherents;tx_station;tx_releves;"
    "tx_ecart;tn_station;tn_releves;tn_ecart;rr_station;rr_releves;rr_ecart;rafale_station;rafale_releves;"
    "rafale_ecart;ecarts;ecarts_valeurs;\n"
    "jj/mm/aaaa;;;;%;;;;;;;;;;;;;;;;;;deg.C;deg.C;deg.C;deg.C;deg.C;deg.C;mm;mm;mm;km/h;km/h;km/h;;;\n";

TEST(QualityReport, EachFaultShowsAtItsDayAndInTheClosingRows) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-11.wlk").string(), moisAvecDefauts()));
  const Resultat r = dossier.lance({"-export", "qualite", "-d1", "20171101", "-d2", "20171105"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_EQ(r.erreur, "");
  EXPECT_NE(r.sortie.find("\nLes Donnees du rapport de qualite sont enregistrees dans le fichier "
                          ".//2017-11_qualite.csv !!\n"
                          "2017-11 : couverture 97,5 %, 1 enregistrement edite, 1 note, 1 valeur hors limites, 1 ecart au "
                          "resume quotidien\n"),
            std::string::npos)
      << r.sortie;
  EXPECT_EQ(dossier.litFichier("2017-11_qualite.csv"),
            std::string(kEntete) +
                "01/11/2017;jour;288;288;100.0;-999;-999;0;1;1;0;0;0;0;0;288;288;0;0;0;0;0;"
                "15.3;15.3;0.0;14.7;14.7;0.0;0.0;0.0;0.0;19.3;19.3;0.0;0;;\n"
                "02/11/2017;jour;288;252;87.5;10:00;13:00;180;0;0;0;0;0;0;0;252;252;0;0;0;0;0;"
                "15.3;15.3;0.0;14.7;14.7;0.0;0.0;0.0;0.0;19.3;19.3;0.0;0;;\n"
                "03/11/2017;jour;288;288;100.0;-999;-999;0;0;0;0;0;0;0;0;288;288;0;0;0;0;0;"
                "17.3;15.3;-2.0;14.7;14.7;0.0;0.0;0.0;0.0;19.3;19.3;0.0;1;Tx;\n"
                "04/11/2017;jour;288;288;100.0;-999;-999;0;0;0;0;0;0;0;0;288;288;0;0;1;0;1;"
                "30.3;30.3;0.0;14.7;14.7;0.0;0.0;0.0;0.0;19.3;19.3;0.0;0;;\n"
                "05/11/2017;jour;288;288;100.0;-999;-999;0;0;0;0;0;0;0;0;288;288;0;1;0;97;0;"
                "15.3;15.3;0.0;14.7;14.7;0.0;0.0;0.0;0.0;19.3;19.3;0.0;0;;\n"
                "-999;total;1440;1404;97.5;-999;-999;180;1;1;0;0;0;0;0;1404;1404;0;1;1;97;1;"
                "17.3;15.3;-2.0;14.7;14.7;0.0;0.0;0.0;0.0;19.3;19.3;0.0;1;Tx;\n"
                "-999;jours_sous_90;-999;-999;1;-999;-999;-999;-999;-999;1;1;1;1;1;5;5;1;-999;-999;-999;-999;"
                "-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;\n"
                "-999;verdict;-999;-999;-999;-999;-999;-999;-999;-999;douteux;lacunaire;lacunaire;douteux;"
                "lacunaire;lacunaire;lacunaire;lacunaire;-999;-999;-999;-999;"
                "-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;-999;\n");
  EXPECT_EQ(dossier.fichiers("."), (std::vector<std::string>{"2017-11.wlk", "2017-11_qualite.csv"}));
}

// A database keys its rows by day: SQL and SQLite take the day rows in the
// report's table and the closing rows in a table of their own, keyed by
// month and row kind; JSON has them all in one table, each format with the
// same day figures.
TEST(QualityReport, DatabasesHoldTheDayRowsAndDocumentsTheClosingRowsToo) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-11.wlk").string(), moisAvecDefauts()));
  const std::vector<std::string> periode = {"-export", "qualite", "-d1", "20171101", "-d2", "20171105", "-to"};
  for (const char* format : {"sql", "sqlite", "json"}) {
    std::vector<std::string> arguments = periode;
    arguments.emplace_back(format);
    const Resultat r = dossier.lance(arguments);
    ASSERT_EQ(r.statut, 0) << format << ": " << r.erreur;
  }
  const std::string sql = dossier.litFichier("2017-11_qualite.sql");
  EXPECT_NE(sql.find("('2017-11-02', "), std::string::npos);
  EXPECT_NE(sql.find(", 'jour', '288', '252', '87.5', '10:00:00', '13:00:00', '180', "), std::string::npos) << sql;
  const std::size_t bilan = sql.find("CREATE TABLE IF NOT EXISTS `QUALITE_BILAN`");
  ASSERT_NE(bilan, std::string::npos) << sql;
  EXPECT_GT(sql.find("'total'"), bilan) << "the day rows' table holds none";
  EXPECT_NE(sql.find(", 'total', '1440', '1404', '97.5', ", bilan), std::string::npos) << sql.substr(bilan);
  EXPECT_NE(sql.find("'douteux'", bilan), std::string::npos);
  EXPECT_EQ(test::litSqlite(dossier.chemin("brumex.sqlite").string(),
                            "SELECT mois, ligne, presents, couverture, sauts, bloques, sans_temp_ext, sans_vent "
                            "FROM QUALITE_BILAN ORDER BY ligne"),
            (std::vector<std::vector<std::string>>{
                {"text:2017-11-01", "text:jours_sous_90", "NULL", "real:1", "NULL", "NULL", "integer:1", "integer:1"},
                {"text:2017-11-01", "text:total", "integer:1404", "real:97.5", "integer:1", "integer:97",
                 "integer:0", "integer:0"},
                {"text:2017-11-01", "text:verdict", "NULL", "NULL", "NULL", "NULL", "text:douteux", "text:douteux"}}));
  EXPECT_EQ(test::litSqlite(dossier.chemin("brumex.sqlite").string(),
                            "SELECT jour, presents, trou_minutes, edites, notes, hors_limites, sauts, bloques, "
                            "incoherents, ecarts, ecarts_valeurs FROM QUALITE ORDER BY jour"),
            (std::vector<std::vector<std::string>>{
                {"text:2017-11-01", "integer:288", "integer:0", "integer:1", "integer:1", "integer:0", "integer:0",
                 "integer:0", "integer:0", "integer:0", "text:"},
                {"text:2017-11-02", "integer:252", "integer:180", "integer:0", "integer:0", "integer:0", "integer:0",
                 "integer:0", "integer:0", "integer:0", "text:"},
                {"text:2017-11-03", "integer:288", "integer:0", "integer:0", "integer:0", "integer:0", "integer:0",
                 "integer:0", "integer:0", "integer:1", "text:Tx"},
                {"text:2017-11-04", "integer:288", "integer:0", "integer:0", "integer:0", "integer:0", "integer:1",
                 "integer:0", "integer:1", "integer:0", "text:"},
                {"text:2017-11-05", "integer:288", "integer:0", "integer:0", "integer:0", "integer:1", "integer:0",
                 "integer:97", "integer:0", "integer:0", "text:"}}));
  const std::string json = dossier.litFichier("2017-11_qualite.json");
  EXPECT_NE(json.find("\"type\":\"qualite\""), std::string::npos);
  EXPECT_NE(json.find("\"verdict\""), std::string::npos);
  EXPECT_NE(json.find("\"douteux\""), std::string::npos);
}

// What qc.action=manquant must give: the fixture with the values that fail
// a check written as missing in the file itself (the spike's temperatures,
// the stuck run's, the gust below the mean with its speed and direction,
// the inside temperature out of range).
MoisFixture moisSansValeursDouteuses() {
  MoisFixture m = moisAvecDefauts();
  const auto sans_temperature = [](weatherDataRecord& r) {
    r.outsideTemp = r.hiOutsideTemp = r.lowOutsideTemp = kAbsent16;
  };
  sans_temperature(enregistrement(m, 4, 600));
  for (int minute = 5; minute <= 485; minute += 5) sans_temperature(enregistrement(m, 5, minute));
  weatherDataRecord& rafale = enregistrement(m, 4, 720);
  rafale.windSpeed = rafale.hiWindSpeed = kAbsent16;
  rafale.hiWindDirection = kAbsentOctet;
  enregistrement(m, 5, 1080).insideTemp = kAbsent16;
  return m;
}

// The result files of a folder, by name (the month file, conf/ and log/
// aside; an SQL file without its first line, which gives the time of the
// run).
std::map<std::string, std::string> resultatsDuDossier(const DossierTravail& dossier) {
  std::map<std::string, std::string> r;
  for (const std::string& nom : dossier.fichiers(".")) {
    if (nom.find(".wlk") != std::string::npos || nom == "conf" || nom == "log" || nom == "tmp") continue;
    const std::string contenu = dossier.litFichier(nom);
    r[nom] = nom.ends_with(".sql") ? contenu.substr(contenu.find('\n')) : contenu;
  }
  return r;
}

// With qc.action=manquant every kind and format reads the failing values as
// missing: its results are those of a file where they are missing, byte for
// byte; the 30.3 deg.C spike is no longer the day's Tx in resume3 nor the
// hour's highest in wdata, as it is with the default action. The report
// still counts it, the same with either action.
TEST(QualityReport, ActionManquantKeepsFailingValuesOutOfEveryExportButTheReport) {
  DossierTravail manquant("qc.action=manquant\n"), signale, reference;
  ASSERT_TRUE(ecritMois(manquant.chemin("2017-11.wlk").string(), moisAvecDefauts()));
  ASSERT_TRUE(ecritMois(signale.chemin("2017-11.wlk").string(), moisAvecDefauts()));
  ASSERT_TRUE(ecritMois(reference.chemin("2017-11.wlk").string(), moisSansValeursDouteuses()));
  const std::vector<std::vector<std::string>> runs = {
      {"-export", "wdata", "-intervalWdata", "60", "-to", "csv"}, {"-export", "wdata", "-to", "json"},
      {"-export", "wdata", "-to", "sql"},   {"-export", "wdata", "-to", "svg"},
      {"-export", "resume3", "-to", "csv"}, {"-export", "resume3", "-to", "xml"},
      {"-export", "resume3", "-to", "html"}, {"-export", "climato", "-to", "csv"},
      {"-export", "climatic", "-to", "csv"}};
  for (const DossierTravail* d : {&manquant, &signale, &reference}) {
    for (std::vector<std::string> arguments : runs) {
      SCOPED_TRACE(arguments[1] + " " + arguments.back());
      for (const char* a : {"-d1", "20171101", "-d2", "20171105", "-confirm", "non"}) arguments.emplace_back(a);
      const Resultat r = d->lance(arguments);
      ASSERT_EQ(r.statut, 0) << r.erreur;
      EXPECT_EQ(r.sortie.find("qc.action=manquant") != std::string::npos,
                d == &manquant && arguments[1] != "climato" && arguments[1] != "climatic")
          << r.sortie;
    }
  }
  const std::map<std::string, std::string> sans = resultatsDuDossier(manquant);
  EXPECT_EQ(sans.size(), 9u);
  for (const auto& [nom, contenu] : resultatsDuDossier(reference)) {
    SCOPED_TRACE(nom);
    ASSERT_EQ(sans.count(nom), 1u);
    EXPECT_TRUE(contenu == sans.at(nom)) << sans.at(nom);
  }
  const auto ligneDuJour = [](const std::string& texte, const std::string& debut) {
    for (const std::string& l : lignes(texte))
      if (l.rfind(debut, 0) == 0) return l;
    return std::string();
  };
  EXPECT_NE(ligneDuJour(signale.litFichier("2017-11_resume3.csv"), "04/11/2017").find(";30.3;"), std::string::npos);
  EXPECT_EQ(ligneDuJour(manquant.litFichier("2017-11_resume3.csv"), "04/11/2017").find("30.3"), std::string::npos);
  EXPECT_NE(ligneDuJour(signale.litFichier("2017-11_wdata.csv"), "04/11/2017;10:00").find(";30.3;"), std::string::npos);
  EXPECT_EQ(ligneDuJour(manquant.litFichier("2017-11_wdata.csv"), "04/11/2017;10:00").find("30.3"), std::string::npos)
      << ligneDuJour(manquant.litFichier("2017-11_wdata.csv"), "04/11/2017;10:00");
  for (const DossierTravail* d : {&manquant, &signale})
    ASSERT_EQ(d->lance({"-export", "qualite", "-d1", "20171101", "-d2", "20171105"}).statut, 0);
  EXPECT_EQ(manquant.litFichier("2017-11_qualite.csv"), signale.litFichier("2017-11_qualite.csv"));
  EXPECT_NE(manquant.litFichier("2017-11_qualite.csv").find("04/11/2017;jour;288;288;100.0;-999;-999;0;0;0;0;0;0;0;0;288;288;0;0;1;0;1;"),
            std::string::npos);
}

// A temperature stuck from 20:05 on 30 November to 04:00 on 1 December:
// 8 hours in a period holding both months, 4 hours in each month alone. A
// 15 deg.C spike at 05:00 on 1 December (04:00 UTC) falls in the 06-06
// window of 30 November's resume3 row, which reads it from the next file:
// with qc.action=manquant it is missing there too.
TEST(QualityReport, StuckRunAcrossAMonthEndIsSeenInAPeriodOfTwoMonths) {
  const auto jour = [](int premier_bloque, int dernier_bloque) {
    JourFixture j = jourComplet(5);
    int k = 0;
    for (weatherDataRecord& r : j.enregistrements) {
      const bool bloque = r.packedTime >= premier_bloque && r.packedTime <= dernier_bloque;
      const int pas = k++ % 2;
      r.outsideTemp = static_cast<std::int16_t>(bloque ? 600 : 590 + pas);
      r.hiOutsideTemp = static_cast<std::int16_t>(r.outsideTemp + 5);
      r.lowOutsideTemp = static_cast<std::int16_t>(r.outsideTemp - 5);
      r.outsideHum = static_cast<std::int16_t>(800 + pas);
      r.barometer = static_cast<std::int16_t>(30000 + pas);
    }
    return j;
  };
  MoisFixture novembre, decembre;
  novembre.jours[30] = jour(1205, 1440);
  decembre.jours[1] = jour(5, 240);
  weatherDataRecord& pic = enregistrement(decembre, 1, 300);
  pic.outsideTemp = 860;
  pic.hiOutsideTemp = 865;
  pic.lowOutsideTemp = 855;
  DossierTravail signale, manquant("qc.action=manquant\n");
  for (const DossierTravail* d : {&signale, &manquant}) {
    ASSERT_TRUE(ecritMois(d->chemin("2017-11.wlk").string(), novembre));
    ASSERT_TRUE(ecritMois(d->chemin("2017-12.wlk").string(), decembre));
  }
  const auto bloques = [&signale](const std::string& mois, const std::string& date) {
    for (const std::string& l : lignes(signale.litFichier(mois + "_qualite.csv")))
      if (l.rfind(date + ";jour;", 0) == 0) return test::champs(l, ';')[20];
    return std::string("?");
  };
  ASSERT_EQ(signale.lance({"-export", "qualite", "-d1", "201711", "-d2", "201712"}).statut, 0);
  EXPECT_EQ(bloques("2017-11", "30/11/2017"), "48");
  EXPECT_EQ(bloques("2017-12", "01/12/2017"), "48");
  for (const char* mois : {"201711", "201712"}) ASSERT_EQ(signale.lance({"-export", "qualite", "-d1", mois}).statut, 0);
  EXPECT_EQ(bloques("2017-11", "30/11/2017"), "0");
  EXPECT_EQ(bloques("2017-12", "01/12/2017"), "0");
  // Written as missing on both sides of the month end.
  for (const DossierTravail* d : {&signale, &manquant})
    ASSERT_EQ(d->lance({"-export", "wdata", "-d1", "201711", "-d2", "201712", "-confirm", "non"}).statut, 0);
  for (const auto& [mois, instant] : {std::pair{"2017-11", "30/11/2017;22:00"}, std::pair{"2017-12", "01/12/2017;02:00"}}) {
    SCOPED_TRACE(instant);
    const auto ligne = [&](const DossierTravail& d) {
      for (const std::string& l : lignes(d.litFichier(std::string(mois) + "_wdata.csv")))
        if (l.rfind(instant, 0) == 0) return l;
      return std::string();
    };
    EXPECT_NE(ligne(signale).find(";15.6;"), std::string::npos) << ligne(signale);
    EXPECT_EQ(ligne(manquant).find("15.6"), std::string::npos) << ligne(manquant);
    EXPECT_NE(ligne(manquant), "");
  }
  for (const DossierTravail* d : {&signale, &manquant})
    ASSERT_EQ(d->lance({"-export", "resume3", "-d1", "201711", "-d2", "201712", "-confirm", "non"}).statut, 0);
  const auto trente = [](const DossierTravail& d) {
    for (const std::string& l : lignes(d.litFichier("2017-11_resume3.csv")))
      if (l.rfind("30/11/2017", 0) == 0) return l;
    return std::string();
  };
  EXPECT_NE(trente(signale).find(";30.3;"), std::string::npos) << trente(signale);
  EXPECT_EQ(trente(manquant).find("30.3"), std::string::npos) << trente(manquant);
  EXPECT_NE(trente(manquant), "");
}

// The report has no chart: refused before anything is read or written.
TEST(QualityReport, ChartFormatIsRefused) {
  DossierTravail dossier;
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-11.wlk").string(), moisAvecDefauts()));
  const Resultat r = dossier.lance({"-export", "qualite", "-d1", "201711", "-to", "svg"});
  EXPECT_EQ(r.statut, 255);
  EXPECT_EQ(r.erreur,
            "Erreur : le rapport de qualite (-export qualite) n'a pas de graphique SVG : choisissez -to csv, html, "
            "sql, sqlite, json ou xml\n");
  EXPECT_EQ(dossier.fichiers("."), (std::vector<std::string>{"2017-11.wlk"}));
}

// What the test reads of a real file itself: per day, its archive records and
// the stamps of those the desktop software marked.
struct JourCompte {
  int enregistrements = 0;
  std::vector<int> editees, notes;  // packed times
  int bloques = 0;  // records of a sensor stuck for 6 hours
};

// The records of the month in a sensor's stuck run, by day: runs of one raw
// outside temperature, humidity (below 98 %) or pressure from a first stamp
// to a last 6 hours or more later, or of speed and gust at 0 for 48 hours
// while the pressure moves by 1 hPa (29.5 thousandths of inHg) or more.
void compteBloques(const std::vector<unsigned char>& o, std::map<int, JourCompte>& jours) {
  struct Releve {
    int jour, minute;
    std::int16_t t, h, p, v, r;
  };
  std::vector<Releve> rel;
  std::size_t p = 212;
  const auto lit = [&o](std::size_t at) { return static_cast<std::int16_t>(o[at] | (o[at + 1] << 8)); };
  for (int d = 1; d <= 31; ++d) {
    const int n = lit(20 + 6 * static_cast<std::size_t>(d));
    for (int i = 2; i < n; ++i) {
      const std::size_t r = p + 88 * static_cast<std::size_t>(i);
      rel.push_back({d, d * 1440 + lit(r + 4), lit(r + 6), lit(r + 16), lit(r + 14), lit(r + 24), lit(r + 26)});
    }
    if (n > 0) p += 88 * static_cast<std::size_t>(n);
  }
  std::vector<bool> bloque(rel.size(), false);
  const auto runs = [&](auto valeur, auto admis, int minutes, auto garde) {
    for (std::size_t debut = 0, k = 1; debut < rel.size(); debut = k, k = debut + 1) {
      if (!admis(rel[debut])) continue;
      while (k < rel.size() && admis(rel[k]) && valeur(rel[k]) == valeur(rel[debut])) ++k;
      if (rel[k - 1].minute - rel[debut].minute >= minutes && garde(debut, k))
        for (std::size_t m = debut; m < k; ++m) bloque[m] = true;
    }
  };
  const auto toujours = [](std::size_t, std::size_t) { return true; };
  runs([](const Releve& r) { return r.t; }, [](const Releve& r) { return r.t != -32768 && r.t != 32767; }, 360, toujours);
  runs([](const Releve& r) { return r.h; }, [](const Releve& r) { return r.h >= 0 && r.h < 980; }, 360, toujours);
  runs([](const Releve& r) { return r.p; }, [](const Releve& r) { return r.p >= 0; }, 360, toujours);
  runs([](const Releve&) { return 0; }, [](const Releve& r) { return r.v == 0 && r.r == 0; }, 2880,
       [&rel](std::size_t debut, std::size_t fin) {
         int bas = 32767, haut = -32768;
         for (std::size_t m = debut; m < fin; ++m)
           if (rel[m].p >= 0) bas = std::min<int>(bas, rel[m].p), haut = std::max<int>(haut, rel[m].p);
         return haut - bas >= 30;
       });
  for (std::size_t m = 0; m < rel.size(); ++m)
    if (bloque[m]) ++jours[rel[m].jour].bloques;
}

std::map<int, JourCompte> compteOctets(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  const std::vector<unsigned char> o((std::istreambuf_iterator<char>(in)), {});
  std::map<int, JourCompte> jours;
  std::size_t p = 212;
  for (int d = 1; d <= 31; ++d) {
    const int n = static_cast<std::int16_t>(o[20 + 6 * d] | (o[21 + 6 * d] << 8));
    if (n <= 0) continue;
    JourCompte& j = jours[d];
    for (int i = 2; i < n; ++i) {
      const unsigned char* r = o.data() + p + 88 * static_cast<std::size_t>(i);
      ++j.enregistrements;
      const int heure = r[4] | (r[5] << 8);
      if (r[2] & 0x10) j.editees.push_back(heure);
      if (r[2] & 0x20) j.notes.push_back(heure);
    }
    p += 88 * static_cast<std::size_t>(n);
  }
  compteBloques(o, jours);
  return jours;
}

std::vector<std::string> champs(const std::string& ligne) {
  std::vector<std::string> c;
  std::stringstream flux(ligne);
  for (std::string champ; std::getline(flux, champ, ';');) c.push_back(champ);
  return c;
}

TEST(QualityReport, RealFilesAgreeWithTheirBytes) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  struct Cas {
    const char* mois;
    int par_jour;  // records a full day holds
    int editees, notes;
    long bloques;  // 2012-02: a humidity held at one value below 98 % for 6 hours and more, 12, 13 and 21 Feb.
  };
  for (const Cas& cas : {Cas{"2012-02", 1440, 2, 1, 955}, Cas{"2016-04", 288, 0, 0, 0}}) {
    SCOPED_TRACE(cas.mois);
    DossierTravail dossier;
    const std::string nom = std::string(cas.mois) + ".wlk";
    std::filesystem::copy_file(test::dossierArchivesReelles() + "/" + nom, dossier.chemin(nom));
    const std::string d1 = std::string(cas.mois).substr(0, 4) + std::string(cas.mois).substr(5, 2);
    const Resultat r = dossier.lance({"-export", "qualite", "-d1", d1});
    ASSERT_EQ(r.statut, 0) << r.erreur;
    const std::map<int, JourCompte> octets = compteOctets(dossier.chemin(nom).string());
    const auto l = lignes(dossier.litFichier(std::string(cas.mois) + "_qualite.csv"));
    long presents = 0, attendus = 0, editees = 0, notes = 0, bloques = 0;
    int jours = 0;
    for (std::size_t i = 2; i < l.size(); ++i) {
      const std::vector<std::string> c = champs(l[i]);
      ASSERT_GE(c.size(), 10u);
      if (c[1] != "jour") continue;
      const int jour = std::stoi(c[0].substr(0, 2));
      SCOPED_TRACE(l[i]);
      const auto trouve = octets.find(jour);
      const JourCompte compte = trouve == octets.end() ? JourCompte{} : trouve->second;
      EXPECT_EQ(c[2], std::to_string(cas.par_jour));
      EXPECT_EQ(c[3], std::to_string(compte.enregistrements));
      EXPECT_EQ(c[8], std::to_string(compte.editees.size()));
      EXPECT_EQ(c[9], std::to_string(compte.notes.size()));
      // The checks: the stuck runs as counted here; the real months hold
      // no value out of limits, spike or record at odds with itself.
      ASSERT_GE(c.size(), 22u);
      EXPECT_EQ(c[20], std::to_string(compte.bloques));
      bloques += std::stol(c[20]);
      EXPECT_EQ(c[18] + c[19] + c[21], "000");
      attendus += std::stol(c[2]);
      presents += std::stol(c[3]);
      editees += std::stol(c[8]);
      notes += std::stol(c[9]);
      ++jours;
    }
    // Every day of the month has a row, the days without data included.
    EXPECT_EQ(jours, std::stoi(std::string(cas.mois).substr(5, 2)) == 2 ? 29 : 30);
    EXPECT_EQ(editees, cas.editees);
    EXPECT_EQ(notes, cas.notes);
    EXPECT_EQ(bloques, cas.bloques);
    char couverture[16];
    std::snprintf(couverture, sizeof couverture, "%.1f", 100.0 * static_cast<double>(presents) / static_cast<double>(attendus));
    std::string attendue = couverture;
    attendue[attendue.find('.')] = ',';
    EXPECT_NE(r.sortie.find(std::string(cas.mois) + " : couverture " + attendue + " %, "), std::string::npos) << r.sortie;
  }
}

// The marked records of 2012-02 at their stamps: each day that holds one
// says so, and the total row counts them once.
TEST(QualityReport, MarkedRecordsOfTheRealMonthAreFoundAtTheirDays) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  const std::map<int, JourCompte> octets = compteOctets(test::dossierArchivesReelles() + "/2012-02.wlk");
  std::vector<std::pair<int, int>> editees, notes;  // day, packed time
  for (const auto& [jour, compte] : octets) {
    for (const int h : compte.editees) editees.emplace_back(jour, h);
    for (const int h : compte.notes) notes.emplace_back(jour, h);
  }
  ASSERT_EQ(editees.size(), 2u);
  ASSERT_EQ(notes.size(), 1u);
  DossierTravail dossier;
  std::filesystem::copy_file(test::dossierArchivesReelles() + "/2012-02.wlk", dossier.chemin("2012-02.wlk"));
  const Resultat r = dossier.lance({"-export", "qualite", "-d1", "201202"});
  ASSERT_EQ(r.statut, 0) << r.erreur;
  EXPECT_NE(r.sortie.find("2012-02 : couverture 100,0 %, 2 enregistrements edites, 1 note, "), std::string::npos);
  const auto l = lignes(dossier.litFichier("2012-02_qualite.csv"));
  std::map<int, std::pair<int, int>> par_jour;  // edited, noted
  for (const auto& [jour, heure] : editees) ++par_jour[jour].first;
  for (const auto& [jour, heure] : notes) ++par_jour[jour].second;
  for (std::size_t i = 2; i < l.size(); ++i) {
    const std::vector<std::string> c = champs(l[i]);
    if (c[1] != "jour") continue;
    const int jour = std::stoi(c[0].substr(0, 2));
    const std::pair<int, int> attendu = par_jour.count(jour) != 0 ? par_jour[jour] : std::pair<int, int>{0, 0};
    EXPECT_EQ(c[8], std::to_string(attendu.first)) << l[i];
    EXPECT_EQ(c[9], std::to_string(attendu.second)) << l[i];
  }
}

}  // namespace
}  // namespace brumex::e2e
