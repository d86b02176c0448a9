// The weewx database. The daily summaries are folded as weewx folds them
// when it rebuilds them: the day's records in increasing dateTime, each
// value that is not NULL counted with the weight 60 x interval (seconds),
// min and max kept at their first time, and the wind as a vector of
// (windGust, windGustDir) then (windSpeed, windDir) for its extremes and of
// windSpeed alone for its sums. A day is folded from the month's records in
// memory when they are all the day holds, else read back from the archive.
#include "databases/weewx_database.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "base/time_base.h"

namespace brumex {

// The order counts, not only the names: verifieBase() compares a file's columns with this list one
// by one, recalculeJour() reads a SELECT * by position, and the entries from index 3 on give their
// names to the daily tables.
const std::array<std::string_view, kColonnesArchiveWeewx> kSchemaArchiveWeewx = {
    "dateTime", "usUnits", "interval", "altimeter", "appTemp", "appTemp1",
    "barometer", "batteryStatus1", "batteryStatus2", "batteryStatus3", "batteryStatus4", "batteryStatus5",
    "batteryStatus6", "batteryStatus7", "batteryStatus8", "cloudbase", "co", "co2",
    "consBatteryVoltage", "dewpoint", "dewpoint1", "ET", "extraHumid1", "extraHumid2",
    "extraHumid3", "extraHumid4", "extraHumid5", "extraHumid6", "extraHumid7", "extraHumid8",
    "extraTemp1", "extraTemp2", "extraTemp3", "extraTemp4", "extraTemp5", "extraTemp6",
    "extraTemp7", "extraTemp8", "forecast", "hail", "hailBatteryStatus", "hailRate",
    "heatindex", "heatindex1", "heatingTemp", "heatingVoltage", "humidex", "humidex1",
    "illuminance", "inDewpoint", "inHumidity", "inTemp", "inTempBatteryStatus", "leafTemp1",
    "leafTemp2", "leafWet1", "leafWet2", "lightning_distance", "lightning_disturber_count", "lightning_energy",
    "lightning_noise_count", "lightning_strike_count", "luminosity", "maxSolarRad", "nh3", "no2",
    "noise", "o3", "outHumidity", "outTemp", "outTempBatteryStatus", "pb",
    "pm10_0", "pm1_0", "pm2_5", "pressure", "radiation", "rain",
    "rainBatteryStatus", "rainRate", "referenceVoltage", "rxCheckPercent", "signal1", "signal2",
    "signal3", "signal4", "signal5", "signal6", "signal7", "signal8",
    "snow", "snowBatteryStatus", "snowDepth", "snowMoisture", "snowRate", "so2",
    "soilMoist1", "soilMoist2", "soilMoist3", "soilMoist4", "soilTemp1", "soilTemp2",
    "soilTemp3", "soilTemp4", "supplyVoltage", "txBatteryStatus", "UV", "uvBatteryStatus",
    "windBatteryStatus", "windchill", "windDir", "windGust", "windGustDir", "windrun",
    "windSpeed",
};

std::string_view typeColonneWeewx(std::size_t i) {
  if (i == 0) return "INTEGER NOT NULL PRIMARY KEY";
  if (i < 3) return "INTEGER NOT NULL";
  return "REAL";
}

namespace {

constexpr double kDegresEnRadians = 3.141592653589793 / 180.0;

// The place of a column among the REAL columns (index in the schema minus 3).
std::size_t placeReelle(std::string_view nom) {
  // The three INTEGER columns are skipped: "altimeter", at index 3, has place 0 and "windSpeed",
  // at index 114, has place 111. A name not found gives one past the last place, which the callers
  // use as an index without a check, so a name passed here must be in the schema.
  for (std::size_t i = 3; i < kColonnesArchiveWeewx; ++i)
    if (kSchemaArchiveWeewx[i] == nom) return i - 3;
  return kColonnesReellesWeewx;
}

// These places are for a whole archive row read back from the file. A record of the month in
// memory has its own, shorter numbering (kWindGust and the like).
const std::size_t kPlaceWindSpeed = placeReelle("windSpeed");
const std::size_t kPlaceWindDir = placeReelle("windDir");
const std::size_t kPlaceWindGust = placeReelle("windGust");
const std::size_t kPlaceWindGustDir = placeReelle("windGustDir");

std::string texteSchemaArchive() {
  std::string sql = "CREATE TABLE archive (";
  for (std::size_t i = 0; i < kColonnesArchiveWeewx; ++i) {
    if (i > 0) sql += ", ";
    sql += std::string(kSchemaArchiveWeewx[i]) + " " + std::string(typeColonneWeewx(i));
  }
  return sql + ");";
}

// The INSERT of prepareRequetes() names no columns, so this order is also that of parameters 1 to
// 9 in ecritJour(). A column moved here must move there too.
constexpr std::string_view kColonnesJour =
    "dateTime INTEGER NOT NULL PRIMARY KEY, min REAL, mintime INTEGER, max REAL, maxtime INTEGER, "
    "sum REAL, count INTEGER, wsum REAL, sumtime INTEGER";
// Added after the nine common columns for the wind table alone; these are parameters 10 to 15 in
// ecritJour().
constexpr std::string_view kColonnesVent =
    ", max_dir REAL, xsum REAL, ysum REAL, dirsumtime INTEGER, squaresum REAL, wsquaresum REAL";

std::string texteUtc(std::int64_t t) {
  const std::time_t temps = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&temps, &tm);
  char texte[96];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02d %02d:%02d UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min);
  return texte;
}

// The statistics of one column over a day, as weewx's accumulators keep them.
struct StatsColonne {
  // Until a first value comes, min and max hold the no-value mark. ecritJour() then writes NULL
  // for them and for their times, while the sums and the count are written as 0.
  double min = kSansValeurWeewx, max = kSansValeurWeewx;
  std::int64_t mintime = 0, maxtime = 0;
  double sum = 0.0, wsum = 0.0, sumtime = 0.0;
  std::int64_t count = 0;

  // The comparisons are strict, so a tie keeps the earlier time: 5.0 at t=600 then 5.0 at t=900
  // leaves mintime at 600. This holds only if the records come in increasing time. The caller must
  // have excluded a missing value.
  void extremes(double v, std::int64_t t) {
    if (!aValeur(min) || v < min) {
      min = v;
      mintime = t;
    }
    if (!aValeur(max) || v > max) {
      max = v;
      maxtime = t;
    }
  }
  // A missing value adds nothing, not even its weight, so wsum / sumtime is the mean over the time
  // that has values. With an interval of 5 the weight is 300: a value of 2.0 adds 600 to wsum and
  // 300 to sumtime.
  void ajoute(double v, std::int64_t t, double poids) {
    if (!aValeur(v)) return;
    extremes(v, t);
    sum += v;
    ++count;
    wsum += v * poids;
    sumtime += poids;
  }
};

// The extremes and the sums in `s` come from different columns: extremes() is fed gusts and
// speeds, ajoute() speeds only. The max can therefore be above every windSpeed of the day.
struct StatsVent {
  StatsColonne s;
  double max_dir = kSansValeurWeewx;
  double xsum = 0.0, ysum = 0.0, dirsumtime = 0.0, squaresum = 0.0, wsquaresum = 0.0;

  // max_dir follows the max and nothing else. It takes the direction given with a new max even
  // when that direction is missing, so it can go back to NULL during the day.
  void extremes(double vitesse, double dir, std::int64_t t) {
    if (!aValeur(vitesse)) return;
    if (!aValeur(s.min) || vitesse < s.min) {
      s.min = vitesse;
      s.mintime = t;
    }
    if (!aValeur(s.max) || vitesse > s.max) {
      s.max = vitesse;
      s.maxtime = t;
      max_dir = dir;
    }
  }
  void ajoute(double vitesse, double dir, double poids) {
    if (!aValeur(vitesse)) return;
    s.sum += vitesse;
    ++s.count;
    s.wsum += poids * vitesse;
    s.sumtime += poids;
    squaresum += std::pow(vitesse, 2.0);
    wsquaresum += poids * std::pow(vitesse, 2.0);
    if (aValeur(dir)) {
      // 90 - dir turns a compass bearing into an angle counted from east, so xsum is the eastward
      // part and ysum the northward one. A speed of 10 with dir 90 and weight 300 adds 3000 to
      // xsum and practically nothing to ysum.
      xsum += poids * vitesse * std::cos((90.0 - dir) * kDegresEnRadians);
      ysum += poids * vitesse * std::sin((90.0 - dir) * kDegresEnRadians);
    }
    // A calm has no direction but its vector is known to be zero, so its time counts. A wind that
    // blows without a direction is left out of dirsumtime as it is out of xsum and ysum.
    if (aValeur(dir) || vitesse == 0) dirsumtime += poids;
  }
};

void lieReelOuNul(RequeteSqlite& r, int indice, double v) {
  if (aValeur(v))
    r.lieReel(indice, v);
  else
    r.lieNul(indice);
}

}  // namespace

// The accumulators of one day, whose records are those with debut < dateTime <= fin. Records must
// be added in increasing time, since the extremes keep the first time of a tie.
struct BaseWeewx::Jour {
  std::int64_t debut = 0, fin = 0;
  std::array<StatsColonne, kColonnesReellesWeewx> colonnes{};
  StatsVent vent;

  // One archive row: `valeurs` by place among the REAL columns.
  void ajoute(std::int64_t t, int intervalle, const double* valeurs) {
    const double poids = 60.0 * intervalle;
    for (std::size_t i = 0; i < kColonnesReellesWeewx; ++i) colonnes[i].ajoute(valeurs[i], t, poids);
    // The gust goes before the speed: when both equal the day's new max, the gust's direction is
    // the one kept in max_dir.
    vent.extremes(valeurs[kPlaceWindGust], valeurs[kPlaceWindGustDir], t);
    vent.extremes(valeurs[kPlaceWindSpeed], valeurs[kPlaceWindDir], t);
    vent.ajoute(valeurs[kPlaceWindSpeed], valeurs[kPlaceWindDir], poids);
  }

  // The same for a record of the month, whose columns outside `place` are
  // all NULL: only its own columns are folded.
  void ajoute(const EnregistrementWeewx& e, const std::array<std::size_t, kNombreColonnesWeewx>& place) {
    const double poids = 60.0 * e.intervalle;
    const auto& v = e.valeurs;
    // `place` leads from the record's numbering to the schema's. The columns it does not reach
    // stay as they were, which is what folding a NULL would have done, so this gives the same day
    // as a whole row read back.
    for (std::size_t k = 0; k < kNombreColonnesWeewx; ++k) colonnes[place[k]].ajoute(v[k], e.date_time, poids);
    vent.extremes(v[kWindGust], v[kWindGustDir], e.date_time);
    vent.extremes(v[kWindSpeedWx], v[kWindDir], e.date_time);
    vent.ajoute(v[kWindSpeedWx], v[kWindDir], poids);
  }
};

BaseWeewx::BaseWeewx() = default;

BaseWeewx::~BaseWeewx() { base_.annuleTransaction(); }

void BaseWeewx::jourDe(std::int64_t t, std::int64_t& debut, std::int64_t& fin) const {
  // A record stamped at midnight ends the day before.
  const std::string date = dateEnChaineDate(fuseau_, t - 1);
  // The date text is cut as yyyymmdd: "20240131" gives 2024, 1 and 31.
  const int annee = std::stoi(date.substr(0, 4)), mois = std::stoi(date.substr(4, 2)),
            jour = std::stoi(date.substr(6, 2));
  // Both ends are local midnights, not a start plus 86400 seconds, so a day on which the clock
  // changes gets its real length of 23 or 25 hours. On the last day of a month jour + 1 is past
  // its end (32 for 31 January), and instantLocal() is relied on to carry it into the next month.
  debut = instantLocal(fuseau_, annee, mois, jour, 0, 0);
  fin = instantLocal(fuseau_, annee, mois, jour + 1, 0, 0);
}

Statut BaseWeewx::verifieBase(const std::string& chemin, SystemeUnitesWeewx unites) {
  BaseSqlite lecture;
  Statut s = lecture.ouvre(chemin, AccesSqlite::lecture, kAttenteSqliteMs);
  if (!s) return s;
  RequeteSqlite tables;
  // The comparison gives 1 or 0 for each table, so the sum counts those named archive. Over no
  // table at all the sum is NULL, hence the test of the count first.
  s = lecture.prepare("SELECT count(*), sum(name = 'archive') FROM sqlite_schema WHERE type = 'table'", tables);
  if (!s) return s;
  if (tables.execute() != EtapeSqlite::ligne) return lecture.echec("lecture du schema impossible");
  // A database without a single table is accepted: creeSchema() will make them all.
  if (tables.colonneEntier(0) == 0) return Statut::succes();
  const std::string refus = "Erreur : la base '" + chemin + "' n'a pas le schema wview_extended de weewx";
  const std::string fin = " ; elle n'est pas modifiee.\n";
  if (tables.colonneEntier(1) == 0) return Statut::echec(refus + " (pas de table archive)" + fin);
  RequeteSqlite colonnes;
  s = lecture.prepare("SELECT name, type, pk FROM pragma_table_info('archive') ORDER BY cid", colonnes);
  if (!s) return s;
  std::size_t i = 0;
  for (EtapeSqlite e = colonnes.execute(); e == EtapeSqlite::ligne; e = colonnes.execute(), ++i) {
    const std::string nom = colonnes.colonneTexte(0);
    std::string type = colonnes.colonneTexte(1);
    if (colonnes.colonneEntier(2) != 0) type += " PRIMARY KEY";
    std::string attendu = i < kColonnesArchiveWeewx ? std::string(typeColonneWeewx(i)) : std::string();
    // NOT NULL is not part of the comparison: it is taken out of the expected text, its leading
    // space included (9 characters), so "INTEGER NOT NULL PRIMARY KEY" is compared as "INTEGER
    // PRIMARY KEY".
    if (attendu.find("NOT NULL") != std::string::npos) attendu.erase(attendu.find(" NOT NULL"), 9);
    if (i >= kColonnesArchiveWeewx || nom != kSchemaArchiveWeewx[i] || type != attendu) {
      return Statut::echec(refus + " (colonne " + std::to_string(i + 1) + " de la table archive : '" + nom + " " +
                           type + "', attendu '" +
                           (i < kColonnesArchiveWeewx ? std::string(kSchemaArchiveWeewx[i]) + " " + attendu
                                                      : std::string("aucune")) +
                           "')" + fin);
    }
  }
  // The loop sees a column that differs or is in excess; a table that stops early, with every
  // column right so far, is caught only here.
  if (i != kColonnesArchiveWeewx) {
    return Statut::echec(refus + " (la table archive a " + std::to_string(i) + " colonnes, le schema en a " +
                         std::to_string(kColonnesArchiveWeewx) + ")" + fin);
  }
  RequeteSqlite systeme;
  // One row answers for the whole archive, whose records are taken to share one unit system. An
  // archive without rows passes with any.
  s = lecture.prepare("SELECT usUnits FROM archive LIMIT 1", systeme);
  if (!s) return s;
  if (systeme.execute() == EtapeSqlite::ligne) {
    const std::int64_t code = systeme.colonneEntier(0);
    if (code != codeUsUnits(unites)) {
      std::string nom = "inconnues";
      for (const auto u : {SystemeUnitesWeewx::us, SystemeUnitesWeewx::metric, SystemeUnitesWeewx::metricwx})
        if (code == codeUsUnits(u)) nom = std::string(nomSystemeUnites(u));
      return Statut::echec("Erreur : la base weewx '" + chemin + "' est en unites " + nom + " (usUnits=" +
                           std::to_string(code) + "), la configuration demande " +
                           std::string(nomSystemeUnites(unites)) + " (usUnits=" +
                           std::to_string(codeUsUnits(unites)) + ", weewx.unites)" + fin);
    }
  }
  return Statut::succes();
}

Statut BaseWeewx::creeSchema() {
  RequeteSqlite existe;
  Statut s = base_.prepare("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'archive'", existe);
  if (!s) return s;
  if (existe.execute() != EtapeSqlite::ligne) return base_.echec("lecture du schema impossible");
  const bool nouvelle = existe.colonneEntier(0) == 0;
  // The count statement still stands on its row; it is dropped before the transaction begins, so
  // that it leaves no read pending on the connection.
  existe = RequeteSqlite();
  s = base_.debutTransaction();
  if (s && nouvelle) s = base_.execute(texteSchemaArchive());
  // The daily tables a database made elsewhere may lack are made too.
  for (std::size_t i = 3; s && i <= kColonnesArchiveWeewx; ++i) {
    // The loop goes one past the last column, and that extra turn makes the wind table, which has
    // the six columns more.
    const bool vent = i == kColonnesArchiveWeewx;
    const std::string nom = vent ? std::string("wind") : std::string(kSchemaArchiveWeewx[i]);
    s = base_.execute("CREATE TABLE IF NOT EXISTS archive_day_" + nom + " (" + std::string(kColonnesJour) +
                      (vent ? std::string(kColonnesVent) : std::string()) + ");");
  }
  if (s) s = base_.execute("CREATE TABLE IF NOT EXISTS archive_day__metadata (name CHAR(20) NOT NULL PRIMARY KEY, value TEXT);");
  // The name is the primary key, so a Version already in the file is kept.
  if (s) s = base_.execute("INSERT OR IGNORE INTO archive_day__metadata VALUES('Version', '4.0');");
  if (s) s = base_.valideTransaction();
  if (!s) base_.annuleTransaction();
  return s;
}

Statut BaseWeewx::prepareRequetes() {
  // Only the columns a record can fill are named; SQLite sets the others to NULL. Since a REPLACE
  // deletes the old row first, they become NULL there too, and nothing of the old row is left for
  // the summaries to miss.
  std::string colonnes = "dateTime, usUnits, interval", marques = "?, ?, ?";
  for (const std::string_view nom : kNomsColonnesWeewx) {
    colonnes += ", " + std::string(nom);
    marques += ", ?";
  }
  const char* verbe = mode_ == InsertionSqlite::replace  ? "INSERT OR REPLACE"
                      : mode_ == InsertionSqlite::ignore ? "INSERT OR IGNORE"
                                                         : "INSERT";
  Statut s = base_.prepare(std::string(verbe) + " INTO archive (" + colonnes + ") VALUES (" + marques + ")", insertion_);
  // The lower bound is excluded and the upper one included, like the days of jourDe(): a record at
  // midnight counts in the day it ends.
  if (s) s = base_.prepare("SELECT count(*) FROM archive WHERE dateTime > ? AND dateTime <= ?", compte_);
  // The star gives the columns in schema order, on which recalculeJour() relies to read by number.
  // The sort is needed for the extremes to keep their first time.
  if (s) s = base_.prepare("SELECT * FROM archive WHERE dateTime > ? AND dateTime <= ? ORDER BY dateTime", lecture_);
  if (s) s = base_.prepare("SELECT max(dateTime) FROM archive", derniere_);
  resumes_.clear();
  resumes_.resize(kColonnesReellesWeewx + 1);
  for (std::size_t i = 0; s && i <= kColonnesReellesWeewx; ++i) {
    const bool vent = i == kColonnesReellesWeewx;
    const std::string nom = vent ? std::string("wind") : std::string(kSchemaArchiveWeewx[i + 3]);
    // The key is the start of the day, so a day summarised again overwrites its former row. The
    // marks number 9 for a column and 15 for the wind, as many as the table has columns.
    s = base_.prepare("INSERT OR REPLACE INTO archive_day_" + nom + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?" +
                          std::string(vent ? ", ?, ?, ?, ?, ?, ?" : "") + ")",
                      resumes_[i]);
  }
  return s;
}

Statut BaseWeewx::ouvre(const std::string& chemin, SystemeUnitesWeewx unites, InsertionSqlite mode,
                        const FuseauHoraire& fuseau) {
  unites_ = unites;
  mode_ = mode;
  fuseau_ = fuseau;
  // Done once here, for ecritResumes() to fold the records without looking names up again.
  for (std::size_t k = 0; k < kNombreColonnesWeewx; ++k) place_[k] = placeReelle(kNomsColonnesWeewx[k]);
  if (!estFichierAbsentOuVide(chemin)) {
    if (Statut s = verifieBase(chemin, unites); !s) return s;
  }
  Statut s = base_.ouvre(chemin, AccesSqlite::ecriture, kAttenteSqliteMs);
  // weewx's own rollback journal: a month rolled back, or a run with
  // nothing to write, leaves the file as it was, byte for byte.
  if (s) s = base_.execute("PRAGMA synchronous=NORMAL");
  // A negative size is in KiB, so the page cache may take 32 MiB.
  if (s) s = base_.execute("PRAGMA cache_size=-32768");
  // The tables must exist before the requests are prepared, since SQLite refuses to compile a
  // statement on a missing table.
  if (s) s = creeSchema();
  if (s) s = prepareRequetes();
  // The whole table is counted at opening only; ecritMois() then moves total_ by each month's
  // difference.
  if (s) s = compteEnregistrements(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), total_);
  if (!s) base_.ferme();
  return s;
}

Statut BaseWeewx::ecritEnregistrements(const MoisWeewx& mois, BilanMoisWeewx& bilan, std::vector<bool>& ecrits) {
  const int code = codeUsUnits(unites_);
  // One flag per record, at the same index. ecritResumes() takes a true flag to mean that the
  // archive holds the record with the values in memory.
  ecrits.assign(mois.enregistrements.size(), false);
  for (std::size_t n = 0; n < mois.enregistrements.size(); ++n) {
    const EnregistrementWeewx& e = mois.enregistrements[n];
    insertion_.lieEntier(1, e.date_time);
    insertion_.lieEntier(2, code);
    insertion_.lieEntier(3, e.intervalle);
    for (std::size_t k = 0; k < kNombreColonnesWeewx; ++k) lieReelOuNul(insertion_, static_cast<int>(k + 4), e.valeurs[k]);
    const EtapeSqlite etape = insertion_.execute();
    // A statement must be reset before it can be bound again, on failure as on success, so its
    // outcome is saved first.
    insertion_.reinitialise();
    if (etape != EtapeSqlite::terminee) {
      if (base_.doublonDeCle()) {
        return Statut::echec("Erreur : base weewx '" + base_.chemin() + "' : l'enregistrement du " +
                             texteUtc(e.date_time) + " (dateTime " + std::to_string(e.date_time) +
                             ") y est deja (sql.insertion=insert) ; rien de ce mois n'y est ecrit.\n");
      }
      return base_.echec("insertion dans la table archive impossible");
    }
    // Under `ignore`, a row whose key is present ends without error and changes nothing; the
    // number of modified rows is what tells it from an inserted one.
    if (base_.lignesModifiees() > 0) {
      ++bilan.ecrits;
      ecrits[n] = true;
    } else {
      ++bilan.ignores;
    }
  }
  return Statut::succes();
}

Statut BaseWeewx::compteEnregistrements(std::int64_t apres, std::int64_t jusqua, std::size_t& n) {
  compte_.lieEntier(1, apres);
  compte_.lieEntier(2, jusqua);
  const bool lu = compte_.execute() == EtapeSqlite::ligne;
  n = lu ? static_cast<std::size_t>(compte_.colonneEntier(0)) : 0;
  compte_.reinitialise();
  return lu ? Statut::succes() : base_.echec("lecture de la table archive impossible");
}

Statut BaseWeewx::recalculeJour(Jour& jour) {
  const std::int64_t debut = jour.debut, fin = jour.fin;
  // What was folded from memory is dropped and only the bounds are kept, otherwise the month's
  // records would count twice. The read that follows runs in the month's transaction and so sees
  // the rows just inserted.
  jour = Jour{};
  jour.debut = debut;
  jour.fin = fin;
  lecture_.lieEntier(1, debut);
  lecture_.lieEntier(2, fin);
  std::array<double, kColonnesReellesWeewx> valeurs{};
  EtapeSqlite e = lecture_.execute();
  for (; e == EtapeSqlite::ligne; e = lecture_.execute()) {
    const std::int64_t intervalle = lecture_.colonneEntier(2);
    // weewx leaves out of its summaries a record without a positive interval.
    if (intervalle <= 0) continue;
    for (std::size_t i = 0; i < kColonnesReellesWeewx; ++i) {
      const int c = static_cast<int>(i + 3);
      valeurs[i] = lecture_.colonneNulle(c) ? kSansValeurWeewx : lecture_.colonneReel(c);
    }
    jour.ajoute(lecture_.colonneEntier(0), static_cast<int>(intervalle), valeurs.data());
  }
  lecture_.reinitialise();
  // The loop ends on any step that is not a row; only the normal end means that the day was read
  // whole.
  return e == EtapeSqlite::terminee ? Statut::succes() : base_.echec("lecture de la table archive impossible");
}

Statut BaseWeewx::ecritJour(const Jour& jour) {
  // Every daily table gets a row for the day, even for a column without values: its count is then
  // 0 and its extremes NULL. The last turn is the wind.
  for (std::size_t i = 0; i <= kColonnesReellesWeewx; ++i) {
    const bool vent = i == kColonnesReellesWeewx;
    const StatsColonne& c = vent ? jour.vent.s : jour.colonnes[i];
    RequeteSqlite& r = resumes_[i];
    r.lieEntier(1, jour.debut);
    lieReelOuNul(r, 2, c.min);
    if (aValeur(c.min)) r.lieEntier(3, c.mintime); else r.lieNul(3);
    lieReelOuNul(r, 4, c.max);
    if (aValeur(c.max)) r.lieEntier(5, c.maxtime); else r.lieNul(5);
    r.lieReel(6, c.sum);
    r.lieEntier(7, c.count);
    r.lieReel(8, c.wsum);
    // The weights are 60 times a whole interval, so the conversion to an integer loses nothing.
    r.lieEntier(9, static_cast<std::int64_t>(c.sumtime));
    if (vent) {
      lieReelOuNul(r, 10, jour.vent.max_dir);
      r.lieReel(11, jour.vent.xsum);
      r.lieReel(12, jour.vent.ysum);
      r.lieEntier(13, static_cast<std::int64_t>(jour.vent.dirsumtime));
      r.lieReel(14, jour.vent.squaresum);
      r.lieReel(15, jour.vent.wsquaresum);
    }
    const EtapeSqlite e = r.execute();
    r.reinitialise();
    if (e != EtapeSqlite::terminee) return base_.echec("ecriture des resumes quotidiens impossible");
  }
  return Statut::succes();
}

// The records must be in increasing date_time: a day is closed as soon as a record passes its end,
// and one that came back to it later would be folded into the wrong day.
Statut BaseWeewx::ecritResumes(const MoisWeewx& mois, const std::vector<bool>& ecrits) {
  const auto& liste = mois.enregistrements;
  Jour jour;
  std::size_t du_mois = 0;
  bool complet = true;  // every record of the day in memory is as the archive holds it
  bool ouvert = false;
  const auto ferme = [&]() -> Statut {
    std::size_t dans_la_base = 0;
    Statut s = compteEnregistrements(jour.debut, jour.fin, dans_la_base);
    // The archive is read again when it holds other records than those folded. If an earlier run
    // left 10 records in the day and this month adds 24 at other times, the count is 34 against
    // 24. Two records of the same instant under `replace` show as well: 2 folded, 1 in the
    // archive.
    if (s && (!complet || dans_la_base != du_mois)) s = recalculeJour(jour);
    if (s) s = ecritJour(jour);
    return s;
  };
  for (std::size_t n = 0; n < liste.size(); ++n) {
    const EnregistrementWeewx& e = liste[n];
    if (!ouvert || e.date_time > jour.fin) {
      if (ouvert) {
        if (Statut s = ferme(); !s) return s;
      }
      jour = Jour{};
      jourDe(e.date_time, jour.debut, jour.fin);
      du_mois = 0;
      complet = true;
      ouvert = true;
    }
    // The archive kept its own row for this instant, perhaps with other values, so the one in
    // memory must not be folded and the day has to be read back.
    if (!ecrits[n]) {
      complet = false;
      continue;
    }
    jour.ajoute(e, place_);
    ++du_mois;
  }
  // No later record comes to close the last day.
  if (ouvert) {
    if (Statut s = ferme(); !s) return s;
  }
  // The latest record of the whole archive is wanted, not the month's, since a month may be
  // written before others already there. On an empty table max() still gives one row, holding
  // NULL.
  if (derniere_.execute() != EtapeSqlite::ligne) {
    derniere_.reinitialise();
    return base_.echec("lecture de la table archive impossible");
  }
  const bool vide = derniere_.colonneNulle(0);
  const std::int64_t derniere = derniere_.colonneEntier(0);
  derniere_.reinitialise();
  if (!vide) {
    Statut s = base_.execute("INSERT OR REPLACE INTO archive_day__metadata VALUES('lastUpdate', '" +
                             std::to_string(derniere) + "');");
    if (!s) return s;
  }
  return Statut::succes();
}

Statut BaseWeewx::ecritMois(const MoisWeewx& mois, BilanMoisWeewx& bilan) {
  bilan = BilanMoisWeewx{};
  Statut s = base_.debutTransaction();
  std::vector<bool> ecrits;
  // The archive's count moves by the records of the month's span that are
  // new: counted on that span before and after, not over the whole table.
  std::size_t avant = 0, apres = 0;
  const bool vide = mois.enregistrements.empty();
  // The count excludes its lower bound, hence the minus 1: records from 1000 to 1900 are counted
  // over 999 < dateTime <= 1900. The first and last records are taken as the span's ends, so the
  // list must be sorted. An empty month counts over 0 to 0 and finds nothing.
  const std::int64_t premier = vide ? 0 : mois.enregistrements.front().date_time - 1;
  const std::int64_t dernier = vide ? 0 : mois.enregistrements.back().date_time;
  if (s) s = compteEnregistrements(premier, dernier, avant);
  if (s) s = ecritEnregistrements(mois, bilan, ecrits);
  if (s) s = ecritResumes(mois, ecrits);
  if (s) s = compteEnregistrements(premier, dernier, apres);
  if (s) s = base_.valideTransaction();
  // Only after the commit, so that total_ never includes a month rolled back. With ten records of
  // which four were there, `replace` gives 4 before and 10 after: the total rises by 6, though
  // bilan.ecrits is 10.
  if (s) total_ += apres - avant;
  if (!s) {
    base_.annuleTransaction();
    bilan = BilanMoisWeewx{};
  }
  return s;
}

Statut BaseWeewx::ferme() {
  if (!base_.ouverte()) return Statut::succes();
  // The statements are released before the connection, which SQLite does not close normally while
  // some remain.
  insertion_ = RequeteSqlite();
  compte_ = RequeteSqlite();
  lecture_ = RequeteSqlite();
  derniere_ = RequeteSqlite();
  resumes_.clear();
  base_.ferme();
  return Statut::succes();
}

}  // namespace brumex
