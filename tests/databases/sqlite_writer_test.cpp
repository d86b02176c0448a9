// The database output: the tables and their SQLite types, values exactly as
// the text formats print them, the `colonnes` table, the three insertion
// modes, whole months only (a rolled-back month, a killed writer), and
// existing files refused byte for byte unchanged.
#include "databases/sqlite_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "support/sqlite_reader.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

using test::DossierTemporaire;
using test::litFichier;
using test::litSqlite;
using test::valeurSqlite;
using Lignes = std::vector<std::vector<std::string>>;

// Builds a column of measured values. The long name and the unit description are derived from the
// short ones ("Tabri" gives "long Tabri", "deg.C" gives "description deg.C"), so a test can tell
// which text ended up in which field of `colonnes`. They are read from `c`, because the parameters
// have been moved from by then.
DescriptionColonne valeur(std::string nom, GenreChamp genre, int decimales, std::string unite, std::string type_sql) {
  DescriptionColonne c;
  c.role = RoleColonne::valeur;
  c.genre = genre;
  c.decimales = decimales;
  c.nom = std::move(nom);
  c.nom_long = "long " + c.nom;
  c.texte_unite = std::move(unite);
  c.description_unite = "description " + c.texte_unite;
  c.type_sql = std::move(type_sql);
  return c;
}

// Builds a column without unit, decimals or SQL type, for the key columns and the time of an
// extreme; its stored type has to follow from the role and the genre.
DescriptionColonne debut(RoleColonne role, std::string nom, GenreChamp genre) {
  DescriptionColonne c;
  c.role = role;
  c.genre = genre;
  c.nom = std::move(nom);
  return c;
}

// Measured data with a station: a temperature with one decimal, a humidity
// in tenths, a wind sector and a count.
DescriptionTable tableWdata(std::string station = "O'Br\"ien") {
  DescriptionTable t;
  t.sorte = SorteDonnees::wdata;
  t.nom_table = "wdata";
  t.station = station;
  // With a station the positions are 0 station, 1 jourHeure, 2 Tabri, 3 U, 4 Dir, 5 Nb, and the
  // tests below index columns and fields by these numbers. An empty station drops the first column
  // and moves the others down by one.
  if (!station.empty()) t.colonnes.push_back(debut(RoleColonne::station, "station", GenreChamp::texte));
  t.colonnes.push_back(debut(RoleColonne::date_heure, "jourHeure", GenreChamp::date_heure));
  t.colonnes.push_back(valeur("Tabri", GenreChamp::nombre, 1, "deg.C", "float DEFAULT NULL"));
  t.colonnes.push_back(valeur("U", GenreChamp::nombre, 0, "%/10", "int DEFAULT NULL"));
  t.colonnes.push_back(valeur("Dir", GenreChamp::texte, 0, "secteur", "char(5) DEFAULT NULL"));
  t.colonnes.push_back(valeur("Nb", GenreChamp::entier, 0, "", ""));
  return t;
}

// A daily summary without a station: a maximum and the time it happened.
DescriptionTable tableResume1() {
  DescriptionTable t;
  t.sorte = SorteDonnees::resume1;
  t.nom_table = "resume1";
  t.locale = 'e';
  t.colonnes.push_back(debut(RoleColonne::date, "recdat", GenreChamp::date));
  t.colonnes.push_back(valeur("TabriMax", GenreChamp::nombre, 1, "deg.C", "float DEFAULT NULL"));
  DescriptionColonne heure = debut(RoleColonne::heure_extreme, "Time", GenreChamp::heure);
  // The database column takes its name from this parameter and not from "Time": it is stored as
  // T_TabriMax, which keeps the times of several extremes apart.
  heure.nom_parametre = "TabriMax";
  t.colonnes.push_back(heure);
  return t;
}

// Minutes of 2017-10-01 00:00 UTC from the epoch, and that day's instant.
constexpr std::int64_t kInstant20171001 = 1506816000;

// Fields are added in the column order of tableWdata(), including the station that is there only
// when the table has one; a change in one function needs the same change in the other. The instant
// follows from day and minute: day 1, minute 10 gives 1506816000 + 600 = 1506816600. An empty
// `dir` becomes a missing value, and the count simply repeats the minute.
LigneTypee ligneWdata(const DescriptionTable& t, int jour, int minutes, float tabri, float u = 523.0f,
                      std::string_view dir = "NNE") {
  LigneTypee l;
  l.vide(SorteDonnees::wdata);
  if (!t.station.empty()) l.ajoute(Champ::deTexte(t.station));
  l.ajoute(Champ::dateHeure(2017, 10, jour, minutes, kInstant20171001 + (jour - 1) * 86400 + minutes * 60));
  l.ajoute(Champ::nombre(tabri, 1));
  l.ajoute(Champ::nombre(u, 0));
  l.ajoute(dir.empty() ? Champ::manquant() : Champ::deTexte(dir));
  l.ajoute(Champ::entier(minutes));
  return l;
}

class SqliteWriter : public ::testing::Test {
 protected:
  // One month of `lignes` rows into the table of `t`, through a session of
  // its own; the status of the first failure.
  Statut ecritMois(const DescriptionTable& t, const std::vector<LigneTypee>& lignes,
                   InsertionSqlite mode = InsertionSqlite::insert) {
    // The calls have a fixed order: open the session with its tables, begin the month, take a
    // writer, begin the table, add rows, end the table, end the month. The session is local, so it
    // is gone before a test reads the file or starts another run.
    SessionSqlite session;
    Statut s = session.ouvre(chemin, mode, {t});
    if (!s) return s;
    s = session.debutMois();
    if (!s) return s;
    auto ecrivain = session.ecrivain();
    s = ecrivain->debut(t);
    // The loop stops at the first failure and fin() is then skipped, so `s` still holds the
    // original reason when the month is abandoned.
    for (std::size_t i = 0; s && i < lignes.size(); ++i) s = ecrivain->ligne(lignes[i]);
    if (s) s = ecrivain->fin(BilanTable{});
    if (s) return session.finMois();
    (void)session.abandonneMois();
    // The status of abandoning the month is dropped on purpose, so that it cannot hide the failure
    // that led here.
    return s;
  }

  // The wdata rows of the database per day: "2017-10-01:144,2017-10-20:144".
  std::string lignesParJour() const {
    // The inner query sorts the days before group_concat() joins them, which is what lets the
    // tests compare the result with a fixed text.
    return valeurSqlite(chemin, "SELECT group_concat(j || ':' || n) FROM (SELECT substr(jourHeure, 1, 10) AS j, "
                                "count(*) AS n FROM wdata GROUP BY j ORDER BY j)");
  }

  // One row every ten minutes gives 24 * 6 = 144 rows. The temperature climbs by one degree an
  // hour from `tabri`, so the row at midnight holds `tabri` itself; tests that look for a given
  // value read that row.
  std::vector<LigneTypee> jour(const DescriptionTable& t, int j, float tabri) {
    std::vector<LigneTypee> lignes;
    for (int m = 0; m < 24 * 60; m += 10) lignes.push_back(ligneWdata(t, j, m, tabri + static_cast<float>(m) / 60));
    return lignes;
  }

  DossierTemporaire dossier{"brumex-sqlite-"};
  std::string chemin = (dossier.chemin() / "brumex.sqlite").string();
};

TEST_F(SqliteWriter, RowsGoInWithTheirTypesKeyAndTimestamp) {
  const DescriptionTable t = tableWdata();
  std::vector<LigneTypee> lignes = {ligneWdata(t, 1, 0, 12.3f), ligneWdata(t, 1, 10, -0.04f, 1000.5f, "")};
  // Position 2 is Tabri, so the -0.04 given above is replaced and the row tests a NULL in a REAL
  // column.
  lignes[1].champs[2] = Champ::manquant();
  lignes[1].champs[3] = Champ::nombre(1000.5f, 0);  // a tie rounds to even, as printf does
  ASSERT_TRUE(ecritMois(t, {lignes[0], lignes[1]}));
  // Each cell carries its SQLite storage class before the colon, so a number stored as text would
  // fail here although it prints the same. The third column, tstamp, is not in the description:
  // the writer adds it from the instant of the date field.
  EXPECT_EQ(litSqlite(chemin, "SELECT * FROM wdata ORDER BY jourHeure"),
            (Lignes{{"text:O'Br\"ien", "text:2017-10-01 00:00:00", "integer:1506816000", "real:12.3", "integer:523",
                     "text:NNE", "integer:0"},
                    {"text:O'Br\"ien", "text:2017-10-01 00:10:00", "integer:1506816600", "NULL", "integer:1000", "NULL",
                     "integer:10"}}));
  // `pk` is the position in the primary key: station first, then jourHeure, with tstamp left out.
  // Nb has an empty SQL type and still becomes INTEGER.
  EXPECT_EQ(litSqlite(chemin, "SELECT name, type, pk FROM pragma_table_info('wdata')"),
            (Lignes{{"text:station", "text:TEXT", "integer:1"},
                    {"text:jourHeure", "text:TEXT", "integer:2"},
                    {"text:tstamp", "text:INTEGER", "integer:0"},
                    {"text:Tabri", "text:REAL", "integer:0"},
                    {"text:U", "text:INTEGER", "integer:0"},
                    {"text:Dir", "text:TEXT", "integer:0"},
                    {"text:Nb", "text:INTEGER", "integer:0"}}));
  EXPECT_EQ(valeurSqlite(chemin, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(valeurSqlite(chemin, "PRAGMA integrity_check"), "ok");
}

TEST_F(SqliteWriter, DailyTablesAndTheColumnsTable) {
  const DescriptionTable t = tableResume1();
  LigneTypee l;
  l.vide(SorteDonnees::resume1);
  l.ajoute(Champ::date(2017, 10, 1, kInstant20171001));
  l.ajoute(Champ::nombre(18.4f, 1));
  // 14 * 60 + 35 = 875 minutes since midnight, stored as the text "14:35".
  l.ajoute(Champ::heure(14 * 60 + 35));
  ASSERT_TRUE(ecritMois(t, {l}));
  EXPECT_EQ(litSqlite(chemin, "SELECT * FROM resume1"),
            (Lignes{{"text:2017-10-01", "integer:1506816000", "real:18.4", "text:14:35"}}));
  EXPECT_EQ(valeurSqlite(chemin, "SELECT group_concat(name) FROM pragma_table_info('resume1') WHERE pk > 0"),
            "recdat");
  // The order is by byte value: '_' comes before 'a', so T_TabriMax precedes TabriMax, and
  // capitals precede the lower-case names. Texts a column does not have are NULL rather than
  // empty, and the locale 'e' of the table is written as "en".
  EXPECT_EQ(litSqlite(chemin, "SELECT * FROM colonnes WHERE nom_table = 'resume1' ORDER BY colonne"),
            (Lignes{{"text:resume1", "text:T_TabriMax", "text:hh:mm", "NULL", "NULL", "text:en"},
                    {"text:resume1", "text:TabriMax", "text:deg.C", "text:description deg.C", "text:long TabriMax",
                     "text:en"},
                    {"text:resume1", "text:recdat", "text:aaaa-mm-jj", "NULL", "NULL", "text:en"},
                    {"text:resume1", "text:tstamp", "text:s", "text:secondes depuis 1970-01-01 00:00 UTC", "NULL",
                     "text:en"}}));
}

// Every stored number reads back as the digits printf writes for it.
TEST_F(SqliteWriter, NumbersAreTheDigitsTheTextFormatsPrint) {
  DescriptionTable t;
  t.nom_table = "nombres";
  t.colonnes.push_back(debut(RoleColonne::date_heure, "jourHeure", GenreChamp::date_heure));
  for (int d = 0; d <= 3; ++d)
    t.colonnes.push_back(valeur("v" + std::to_string(d), GenreChamp::nombre, d, "u", "float DEFAULT NULL"));
  std::mt19937 alea(17);
  std::uniform_real_distribution<float> tirage(-2000.0f, 2000.0f);
  std::vector<LigneTypee> lignes;
  std::vector<std::vector<float>> valeurs;
  for (int i = 0; i < 2000; ++i) {
    LigneTypee l;
    // The minute counter runs on into a second day (row 1440 is day 2 at 00:00), so the 2000 keys
    // are distinct and sorting by jourHeure returns the rows in the order they were made. The
    // instants are all 0, which does no harm as they are not part of the key.
    l.ajoute(Champ::dateHeure(2017, 10, 1 + i / 1440, i % 1440, 0));
    std::vector<float> v;
    for (int d = 0; d <= 3; ++d) {
      // The first eight rows are chosen values, each tried with 0 to 3 decimals: exact ties such
      // as 2.5 (printed "2" without decimals) and 0.125 ("0.12" with two), negative values that
      // round to zero, and negative zero. The rest are drawn from a generator with a fixed seed.
      const float x = i < 8 ? std::vector<float>{0.125f, 2.5f, -0.05f, 0.25f, -0.0f, 18.4f, 0.35f, -1.45f}[i]
                            : tirage(alea);
      v.push_back(x);
      l.ajoute(Champ::nombre(x, d));
    }
    valeurs.push_back(v);
    lignes.push_back(l);
  }
  ASSERT_TRUE(ecritMois(t, lignes));
  const Lignes lues = litSqlite(chemin, "SELECT v0, v1, v2, v3 FROM nombres ORDER BY jourHeure");
  ASSERT_EQ(lues.size(), lignes.size());
  for (std::size_t i = 0; i < lues.size(); ++i) {
    for (int d = 0; d <= 3; ++d) {
      char attendu[64], lu[64];
      std::snprintf(attendu, sizeof attendu, "%.*f", d, static_cast<double>(valeurs[i][static_cast<std::size_t>(d)]));
      // The cell reads like "real:12.3"; the number starts after the colon.
      const std::string& cellule = lues[i][static_cast<std::size_t>(d)];
      std::snprintf(lu, sizeof lu, "%.*f", d, std::stod(cellule.substr(cellule.find(':') + 1)));
      // A stored value printed again gives the same digits; -0.0 reads back as 0.
      std::string a = attendu;
      // A value such as -0.05 prints as "-0" without decimals. Only the sign is removed, so the
      // digits after the point are still compared.
      if (a.starts_with("-") && a.find_first_not_of("-0.") == std::string::npos) a.erase(0, 1);
      ASSERT_EQ(lu, a) << "ligne " << i << " decimales " << d;
      // The comparison above would also accept an unrounded value, since printing rounds it again.
      // This one requires the stored number to be the rounded one: 18.4f with one decimal must be
      // stored as 18.4, not as the slightly smaller float.
      ASSERT_EQ(std::stod(cellule.substr(cellule.find(':') + 1)), std::stod(a));
    }
  }
}

TEST_F(SqliteWriter, InsertionModesOnARerun) {
  const DescriptionTable t = tableWdata();
  struct Cas {
    const char* nom;
    InsertionSqlite mode;
    bool reussi;
    const char* tabri_ensuite;
  };
  for (const Cas& c : {Cas{"replace", InsertionSqlite::replace, true, "22.5"},
                       Cas{"ignore", InsertionSqlite::ignore, true, "12.5"},
                       Cas{"insert", InsertionSqlite::insert, false, "12.5"}}) {
    SCOPED_TRACE(c.nom);
    // Every mode starts from no database, or the rows of the previous case would decide the
    // result.
    std::remove(chemin.c_str());
    ASSERT_TRUE(ecritMois(t, jour(t, 1, 12.5f)));
    // The second run brings a new day too: under insert it must not stay.
    std::vector<LigneTypee> relance = jour(t, 2, 5.0f);
    const std::vector<LigneTypee> premier = jour(t, 1, 22.5f);
    // The new day goes in ahead of the repeated one, so its 144 rows have already been handed over
    // when the first duplicate key is met.
    relance.insert(relance.end(), premier.begin(), premier.end());
    const Statut s = ecritMois(t, relance, c.mode);
    EXPECT_EQ(bool(s), c.reussi) << s.message();
    EXPECT_EQ(valeurSqlite(chemin, "SELECT Tabri FROM wdata WHERE jourHeure = '2017-10-01 00:00:00'"), c.tabri_ensuite);
    // 288 is both days whole. Replace and ignore give the same count, so it is the temperature
    // checked above that tells them apart.
    EXPECT_EQ(valeurSqlite(chemin, "SELECT count(*) FROM wdata"), c.reussi ? "288" : "144");
    if (!c.reussi) {
      // The key in the message is the first one that collides, with the station printed as it is,
      // its apostrophe not doubled.
      EXPECT_EQ(s.message(), "Erreur : base SQLite '" + chemin +
                                 "' : la table 'wdata' contient deja la ligne de cle station 'O'Br\"ien', jourHeure "
                                 "'2017-10-01 00:00:00' (sql.insertion=insert) ; rien de ce traitement n'est ecrit.\n");
    }
  }
}

// A session of two months: the second fails; under insert on a key already
// there, the first month of the run goes too; otherwise it stays whole.
TEST_F(SqliteWriter, AFailedMonthLeavesWholeMonthsOnly) {
  const DescriptionTable t = tableWdata();
  for (const InsertionSqlite mode : {InsertionSqlite::insert, InsertionSqlite::replace}) {
    std::remove(chemin.c_str());
    ASSERT_TRUE(ecritMois(t, jour(t, 20, 1.0f)));
    SessionSqlite session;
    ASSERT_TRUE(session.ouvre(chemin, mode, {t}));
    ASSERT_TRUE(session.debutMois());
    auto premier = session.ecrivain();
    ASSERT_TRUE(premier->debut(t));
    for (const LigneTypee& l : jour(t, 1, 2.0f)) ASSERT_TRUE(premier->ligne(l));
    ASSERT_TRUE(premier->fin({}));
    ASSERT_TRUE(session.finMois());
    ASSERT_TRUE(session.debutMois());
    auto second = session.ecrivain();
    ASSERT_TRUE(second->debut(t));
    // A valid row of day 5 precedes the bad one; if that day showed up in the final count, part of
    // a failed month would have been kept.
    ASSERT_TRUE(second->ligne(jour(t, 5, 3.0f)[0]));
    LigneTypee mauvaise = jour(t, 20, 4.0f)[0];
    // Under insert the row fails because day 20 at midnight is already in the table. Replace would
    // accept that key, so there the row loses its last field and no longer matches the columns.
    if (mode != InsertionSqlite::insert) mauvaise.champs.pop_back();  // a row the table cannot take
    // Rows may wait in the writer until fin(): the failure shows by then.
    Statut s = second->ligne(mauvaise);
    if (s) s = second->fin({});
    EXPECT_FALSE(s);
    ASSERT_TRUE(session.abandonneMois());
    // A successful finMois() is not final under insert: the duplicate met in the second month
    // takes day 1 away as well. Under replace day 1 stays, and in both modes the day 20 of the
    // earlier run is untouched.
    const char* attendu = mode == InsertionSqlite::insert ? "2017-10-20:144" : "2017-10-01:144,2017-10-20:144";
    EXPECT_EQ(lignesParJour(), attendu);
  }
}

// A full packet goes in on the session's thread while the writer fills the
// next one: a failure there shows at a later ligne() or at fin() with
// SQLite's reason, the month rolls back whole, and the session's next month
// goes in.
TEST_F(SqliteWriter, AFailureOnTheWritingThreadRollsTheMonthBack) {
  const DescriptionTable t = tableWdata();
  for (const InsertionSqlite mode : {InsertionSqlite::insert, InsertionSqlite::replace}) {
    std::remove(chemin.c_str());
    ASSERT_TRUE(ecritMois(t, jour(t, 20, 1.0f)));
    std::vector<LigneTypee> lignes;
    for (int j = 1; j <= 10; ++j) {
      const std::vector<LigneTypee> d = jour(t, j, 2.0f);
      lignes.insert(lignes.end(), d.begin(), d.end());
    }
    // Ten days make 1440 rows. More rows than one packet are needed, or they would all wait for
    // fin() and nothing would be written while rows are still being added.
    ASSERT_GT(lignes.size(), static_cast<std::size_t>(kLignesParPaquet));
    // Row 700 falls on day 5, as 4 * 144 = 576 rows come before that day. Field 1 is jourHeure, so
    // the failure is a NULL in the key and not a duplicate, and both modes must report it alike.
    lignes[700].champs[1] = Champ::manquant();  // no key, in the first packet
    SessionSqlite session;
    ASSERT_TRUE(session.ouvre(chemin, mode, {t}));
    ASSERT_TRUE(session.debutMois());
    {
      auto e = session.ecrivain();
      ASSERT_TRUE(e->debut(t));
      Statut s;
      for (std::size_t i = 0; s && i < lignes.size(); ++i) s = e->ligne(lignes[i]);
      if (s) s = e->fin({});
      // The failure may come back from any later ligne() or from fin(), so the test checks the
      // message and not the row at which it appeared.
      EXPECT_EQ(s.message(), "Erreur : base SQLite '" + chemin +
                                 "' : ecriture dans la table 'wdata' impossible (NOT NULL constraint failed: "
                                 "wdata.jourHeure)\n");
    }
    ASSERT_TRUE(session.abandonneMois());
    EXPECT_EQ(valeurSqlite(chemin, "SELECT count(*) FROM wdata"), "144");
    ASSERT_TRUE(session.debutMois());
    {
      auto e = session.ecrivain();
      ASSERT_TRUE(e->debut(t));
      for (const LigneTypee& l : jour(t, 25, 3.0f)) ASSERT_TRUE(e->ligne(l));
      ASSERT_TRUE(e->fin({}));
    }
    ASSERT_TRUE(session.finMois());
    // The session is closed, and its status checked, before the rows are counted through another
    // connection.
    ASSERT_TRUE(session.ferme());
    EXPECT_EQ(lignesParJour(), "2017-10-20:144,2017-10-25:144");
  }
}

TEST_F(SqliteWriter, AKilledWriterLeavesWholeMonthsOnly) {
  const DescriptionTable t = tableWdata();
  const pid_t fils = fork();
  ASSERT_NE(fils, -1);
  // The child leaves through _exit() in every branch: a normal return would carry on with the test
  // program in a second process and run the fixture's destructors on the folder the parent still
  // needs. For the same reason it reports failures by exit code 1 and not by assertions.
  if (fils == 0) {
    SessionSqlite session;
    if (!session.ouvre(chemin, InsertionSqlite::insert, {t})) _exit(1);
    for (int mois = 0; mois < 2; ++mois) {
      if (!session.debutMois()) _exit(1);
      auto e = session.ecrivain();
      if (!e->debut(t)) _exit(1);
      for (int j = 1; j <= 28; ++j)
        for (int m = 0; m < 1440; ++m) {
          LigneTypee l = ligneWdata(t, j, m, 1.0f);
          // Field 1 is the date. Changing its month to 10 and then 11 gives the second pass keys
          // of its own, so insert mode meets no duplicate; the instants stay those of October.
          l.champs[1].mois = static_cast<std::uint8_t>(10 + mois);
          if (!e->ligne(l)) _exit(1);
          // The kill comes after the first row of day 14 in the second month, when 13 * 1440 + 1 =
          // 18721 of its rows have been handed over. SIGKILL cannot be caught, so no destructor or
          // rollback runs in the child.
          if (mois == 1 && j == 14) raise(SIGKILL);
        }
      if (!e->fin({}) || !session.finMois()) _exit(1);
    }
    _exit(0);
  }
  int etat = 0;
  ASSERT_EQ(waitpid(fils, &etat, 0), fils);
  // Exit codes 0 and 1 both fail here: the first means the kill was not reached, the second that a
  // call failed before it.
  ASSERT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGKILL) << etat;
  EXPECT_EQ(valeurSqlite(chemin, "PRAGMA integrity_check"), "ok");
  // The first month has 28 * 1440 = 40320 rows and is complete, because finMois() had returned
  // before the kill. No trace of 2017-11 may appear.
  EXPECT_EQ(valeurSqlite(chemin, "SELECT group_concat(m || ':' || n) FROM (SELECT substr(jourHeure, 1, 7) AS m, "
                                 "count(*) AS n FROM wdata GROUP BY m ORDER BY m)"),
            "2017-10:40320");
}

// A file that the run cannot use is refused before anything is written.
TEST_F(SqliteWriter, RefusedFilesStayByteForByte) {
  const DescriptionTable ancienne = tableWdata();
  ASSERT_TRUE(ecritMois(ancienne, jour(ancienne, 1, 12.5f)));
  const std::string base_wdata = litFichier(chemin);

  DescriptionTable autres_parametres = tableWdata();
  // Position 3 is U: this description lacks one column of the database and brings a new one, Vent,
  // so the message has to list both differences.
  autres_parametres.colonnes.erase(autres_parametres.colonnes.begin() + 3);
  autres_parametres.colonnes.push_back(valeur("Vent", GenreChamp::nombre, 1, "km/h", "float DEFAULT NULL"));
  DescriptionTable autre_unite = tableWdata();
  autre_unite.colonnes[2].texte_unite = "deg.F";
  DescriptionTable autres_types = tableWdata();
  // An int type without decimals asks for INTEGER where the database has REAL, while name and unit
  // still agree.
  autres_types.colonnes[2].type_sql = "int DEFAULT NULL";
  autres_types.colonnes[2].decimales = 0;
  DescriptionTable sans_station = tableWdata("");
  DescriptionTable meme_nom = tableResume1();
  // SQLite compares table names without regard to case, so WDATA designates the existing wdata and
  // must be compared with it instead of being created.
  meme_nom.nom_table = "WDATA";
  struct Cas {
    const char* nom;
    std::vector<DescriptionTable> tables;
    std::string raison;
  };
  const std::string debut_message = "Erreur : base SQLite '" + chemin + "' : la table '";
  const Cas cas[] = {
      {"parametres", {autres_parametres}, "wdata' a d'autres colonnes que celles de ce traitement (absentes de la base : Vent ; en trop dans la base : U)"},
      {"unite", {autre_unite}, "wdata' a d'autres colonnes que celles de ce traitement (d'une autre unite : Tabri en deg.C au lieu de deg.F)"},
      {"types", {autres_types}, "wdata' a d'autres colonnes que celles de ce traitement (d'un autre type : Tabri REAL au lieu de INTEGER)"},
      {"station", {ancienne, sans_station}, ""},
      {"casse", {meme_nom}, "WDATA' a d'autres colonnes que celles de ce traitement (absentes de la base : recdat, TabriMax, T_TabriMax ; en trop dans la base : station, jourHeure, Tabri, U, Dir, Nb)"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SessionSqlite session;
    const Statut s = session.ouvre(chemin, InsertionSqlite::replace, c.tables);
    ASSERT_FALSE(s);
    if (!c.raison.empty()) {
      EXPECT_EQ(s.message(), debut_message + c.raison + " ; le fichier n'est pas modifie.\n");
    }
    EXPECT_EQ(litFichier(chemin), base_wdata);
  }
  // A file of another program, whether it looks like text or like a
  // database that is not one, and a database in another journal mode.
  for (const std::string& contenu : {std::string("Station;Date\nX;01/10/2017\n"),
                                    std::string("SQLite format 3") + std::string(1, '\0') + std::string(2000, '\x7f')}) {
    std::ofstream(chemin, std::ios::binary | std::ios::trunc) << contenu;
    SessionSqlite session;
    const Statut s = session.ouvre(chemin, InsertionSqlite::replace, {ancienne});
    ASSERT_FALSE(s);
    EXPECT_NE(s.message().find("'" + chemin + "'"), std::string::npos);
    EXPECT_EQ(litFichier(chemin), contenu);
  }
  std::remove(chemin.c_str());
  {
    BaseSqlite base;
    ASSERT_TRUE(base.ouvre(chemin, AccesSqlite::ecriture, 1000));
    // This database is made without activeWal(), so it keeps SQLite's default journal mode, and
    // its wdata has other columns than the run needs.
    ASSERT_TRUE(base.execute("CREATE TABLE wdata (station TEXT, autre REAL)"));
  }
  const std::string en_delete = litFichier(chemin);
  SessionSqlite session;
  EXPECT_FALSE(session.ouvre(chemin, InsertionSqlite::replace, {ancienne}));
  EXPECT_EQ(litFichier(chemin), en_delete);
  // Switching to WAL rewrites the file header, so the mode still being "delete" shows that the
  // tables were compared before the session changed anything.
  EXPECT_EQ(valeurSqlite(chemin, "PRAGMA journal_mode"), "delete");
}

TEST_F(SqliteWriter, NamesWithQuotesAndAccentsStayIntact) {
  DescriptionTable t = tableWdata("St\xC3\xA9 \"<&>'");
  t.nom_table = "m\xC3\xA9t\xC3\xA9o \"1\"";
  t.colonnes[2].nom = "T\xC3\xA9mp\"<&>'";
  ASSERT_TRUE(ecritMois(t, jour(t, 1, 12.5f)));
  // The second run must recognize its own table and columns under these names; if one were read
  // back differently, the session would be refused for having other columns.
  ASSERT_TRUE(ecritMois(t, jour(t, 1, 13.5f), InsertionSqlite::replace));
  // Inside an identifier the double quote is doubled and the apostrophe stays single. In the text
  // literals of the query below it is the other way round.
  EXPECT_EQ(litSqlite(chemin, "SELECT station, \"T\xC3\xA9mp\"\"<&>'\" FROM \"m\xC3\xA9t\xC3\xA9o \"\"1\"\"\" LIMIT 1"),
            (Lignes{{"text:St\xC3\xA9 \"<&>'", "real:13.5"}}));
  EXPECT_EQ(valeurSqlite(chemin, "SELECT count(*) FROM colonnes WHERE nom_table = 'm\xC3\xA9t\xC3\xA9o \"1\"' AND "
                                 "colonne = 'T\xC3\xA9mp\"<&>'''"),
            "1");
}

}  // namespace
}  // namespace brumex
