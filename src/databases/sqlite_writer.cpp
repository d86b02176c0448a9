// The database output: the layout of the tables, the check of an existing
// file against it, and the row inserts: the writers turn rows into packets
// of values ready to bind, the session's thread binds and inserts them
// through one prepared statement per table.
#include "databases/sqlite_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>

namespace brumex {

namespace {

inline constexpr std::string_view kReel = "REAL";
inline constexpr std::string_view kEntier = "INTEGER";
inline constexpr std::string_view kTexte = "TEXT";

const std::vector<ColonneSqlite>& colonnesDeLaTableColonnes() {
  static const std::vector<ColonneSqlite> colonnes = {
      {"nom_table", std::string(kTexte), {}, {}, {}, true},
      {"colonne", std::string(kTexte), {}, {}, {}, true},
      {"unite", std::string(kTexte), {}, {}, {}, false},
      {"description_unite", std::string(kTexte), {}, {}, {}, false},
      {"libelle", std::string(kTexte), {}, {}, {}, false},
      {"langue", std::string(kTexte), {}, {}, {}, false},
  };
  return colonnes;
}

// The SQLite type of a value column: the schema's type when the unit has
// one (a float, an int, a char), else what the field genre holds.
std::string typeValeur(const DescriptionColonne& c) {
  const std::string_view sql = c.type_sql;
  if (c.genre == GenreChamp::texte || c.genre == GenreChamp::heure || c.genre == GenreChamp::date ||
      c.genre == GenreChamp::date_heure)
    return std::string(kTexte);
  if (c.genre == GenreChamp::entier) return std::string(kEntier);
  if (sql.starts_with("float") || sql.starts_with("double")) return std::string(kReel);
  if (sql.starts_with("int") || sql.starts_with("smallint") || sql.starts_with("tinyint")) return std::string(kEntier);
  if (sql.starts_with("char") || sql.starts_with("varchar")) return std::string(kTexte);
  return std::string(c.decimales > 0 ? kReel : kEntier);
}

bool memeTexteSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto bas = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (bas(a[i]) != bas(b[i])) return false;
  }
  return true;
}

std::string listeNoms(const std::vector<std::string>& noms) {
  std::string texte;
  for (const std::string& n : noms) {
    if (!texte.empty()) texte += ", ";
    texte += n;
  }
  return texte;
}

Statut refusLayout(const BaseSqlite& base, std::string_view table, const std::string& ecarts) {
  return Statut::echec("Erreur : base SQLite '" + base.chemin() + "' : la table '" + std::string(table) +
                       "' a d'autres colonnes que celles de ce traitement (" + ecarts +
                       ") ; le fichier n'est pas modifie.\n");
}

// Whether `nom` names an object of the file (`existe`), and, when it is a
// table, how its columns differ from `attendues` (a refusal naming them).
// Columns may be in another order: inserts name them.
Statut compareTable(BaseSqlite& base, const std::string& nom, const std::vector<ColonneSqlite>& attendues,
                    bool& existe) {
  existe = false;
  RequeteSqlite objet;
  Statut s = base.prepare("SELECT type FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE", objet);
  if (!s) return s;
  objet.lieTexte(1, nom);
  const EtapeSqlite e = objet.execute();
  if (e == EtapeSqlite::erreur) return base.echec("lecture du schema impossible");
  if (e == EtapeSqlite::terminee) return Statut::succes();
  existe = true;
  if (objet.colonneTexte(0) != "table") return refusLayout(base, nom, "ce n'est pas une table mais un objet " + objet.colonneTexte(0));

  RequeteSqlite info;
  s = base.prepare("SELECT name, type, pk FROM pragma_table_info(?1)", info);
  if (!s) return s;
  info.lieTexte(1, nom);
  std::vector<std::string> en_trop, types, cles;
  std::set<std::string> vues;
  EtapeSqlite etape;
  while ((etape = info.execute()) == EtapeSqlite::ligne) {
    const std::string colonne = info.colonneTexte(0), type = info.colonneTexte(1);
    const bool cle = info.colonneEntier(2) != 0;
    vues.insert(colonne);
    const ColonneSqlite* attendue = nullptr;
    for (const ColonneSqlite& a : attendues)
      if (a.nom == colonne) attendue = &a;
    if (attendue == nullptr) {
      en_trop.push_back(colonne);
      continue;
    }
    if (!memeTexteSansCasse(type, attendue->type))
      types.push_back(colonne + " " + (type.empty() ? std::string("sans type") : type) + " au lieu de " + attendue->type);
    if (cle != attendue->cle) cles.push_back(colonne);
  }
  if (etape == EtapeSqlite::erreur) return base.echec("lecture des colonnes de la table '" + nom + "' impossible");
  std::vector<std::string> absentes;
  for (const ColonneSqlite& a : attendues)
    if (vues.count(a.nom) == 0) absentes.push_back(a.nom);

  std::string ecarts;
  const auto ajoute = [&ecarts](std::string_view quoi, const std::vector<std::string>& noms) {
    if (noms.empty()) return;
    if (!ecarts.empty()) ecarts += " ; ";
    ecarts += std::string(quoi) + " : " + listeNoms(noms);
  };
  ajoute("absentes de la base", absentes);
  ajoute("en trop dans la base", en_trop);
  ajoute("d'un autre type", types);
  ajoute("d'une autre cle primaire", cles);
  if (!ecarts.empty()) return refusLayout(base, nom, ecarts);
  return Statut::succes();
}

// The units that `colonnes` already records for the table's columns must
// be those of the run: the same name in another unit is another column.
Statut compareUnites(BaseSqlite& base, const std::string& nom, const std::vector<ColonneSqlite>& attendues) {
  RequeteSqlite unites;
  Statut s = base.prepare("SELECT colonne, unite FROM " + identifiantSqlite(kTableColonnes) + " WHERE nom_table = ?1",
                          unites);
  if (!s) return s;
  unites.lieTexte(1, nom);
  std::vector<std::string> ecarts;
  EtapeSqlite etape;
  while ((etape = unites.execute()) == EtapeSqlite::ligne) {
    const std::string colonne = unites.colonneTexte(0), unite = unites.colonneTexte(1);
    for (const ColonneSqlite& a : attendues)
      if (a.nom == colonne && a.unite != unite) ecarts.push_back(colonne + " en " + unite + " au lieu de " + a.unite);
  }
  if (etape == EtapeSqlite::erreur) return base.echec("lecture de la table 'colonnes' impossible");
  if (!ecarts.empty()) return refusLayout(base, nom, "d'une autre unite : " + listeNoms(ecarts));
  return Statut::succes();
}

// A date key packed in one integer for the undo list: day number in
// aaaammjj, times 1440, plus the minutes of the day.
std::int64_t cleCompacte(const Champ& c) {
  const std::int64_t jour = (static_cast<std::int64_t>(c.annee) * 100 + c.mois) * 100 + c.jour;
  return jour * 1440 + (c.genre == GenreChamp::date_heure ? c.minutes : 0);
}

void deuxChiffres(char* p, int n) {
  p[0] = static_cast<char>('0' + n / 10 % 10);
  p[1] = static_cast<char>('0' + n % 10);
}

// "aaaa-mm-jj" or "aaaa-mm-jj hh:mm:ss" into `p` (room for 24), its length.
std::size_t texteCle(char* p, int annee, int mois, int jour, int minutes, bool avec_heure) {
  if (annee < 0 || annee > 9999 || minutes < 0 || minutes >= 100 * 60) {
    const int n = avec_heure ? std::snprintf(p, 24, "%04d-%02d-%02d %02d:%02d:00", annee, mois, jour, minutes / 60, minutes % 60)
                             : std::snprintf(p, 24, "%04d-%02d-%02d", annee, mois, jour);
    return n > 0 ? static_cast<std::size_t>(n < 24 ? n : 23) : 0;
  }
  deuxChiffres(p, annee / 100);
  deuxChiffres(p + 2, annee % 100);
  p[4] = '-';
  deuxChiffres(p + 5, mois);
  p[7] = '-';
  deuxChiffres(p + 8, jour);
  if (!avec_heure) return 10;
  p[10] = ' ';
  deuxChiffres(p + 11, minutes / 60);
  p[13] = ':';
  deuxChiffres(p + 14, minutes % 60);
  p[16] = ':';
  p[17] = '0';
  p[18] = '0';
  return 19;
}

inline constexpr std::array<double, 12> kPuissancesDeDix = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,
                                                            1e6, 1e7, 1e8, 1e9, 1e10, 1e11};

// The integer nearest to x, ties to even: what nearbyint gives in the
// default rounding mode, without its library call (a row binds a dozen
// numbers). Below 2^52, adding and taking back 2^52 leaves no fraction.
double arrondiAuPair(double x) {
  constexpr double k2p52 = 4503599627370496.0;
  const double a = std::fabs(x);
  if (!(a < k2p52)) return x;  // already whole, infinite or NaN
  return std::copysign((a + k2p52) - k2p52, x);
}

// The number that printf "%.*f" writes, as the nearest double. A float
// times 10^d (d <= 11) is exact in a double, so rounding it to an integer
// rounds the exact value as printf does; dividing that integer by 10^d is
// then the correctly rounded value of the printed digits.
double valeurEcrite(float valeur, int decimales) {
  const int d = decimales < 0 ? 0 : (decimales > 11 ? 11 : decimales);
  const double p = kPuissancesDeDix[static_cast<std::size_t>(d)];
  return arrondiAuPair(static_cast<double>(valeur) * p) / p;
}

// One parameter of a statement as the writer computed it: a NULL, an
// integer, a real, or a text held in its packet's text buffer.
struct ValeurLiee {
  enum class Sorte : std::uint8_t { nul, entier, reel, texte };
  Sorte sorte = Sorte::nul;
  std::uint32_t taille = 0;  // texte: its bytes
  union {
    std::int64_t entier = 0;
    double reel;
    std::size_t debut;  // texte: its offset in the packet's texts
  };
};

}  // namespace

std::vector<ColonneSqlite> colonnesSqlite(const DescriptionTable& table) {
  std::vector<ColonneSqlite> colonnes;
  bool a_date = false;
  for (const DescriptionColonne& c : table.colonnes) {
    switch (c.role) {
      case RoleColonne::station:
        colonnes.push_back({"station", std::string(kTexte), "id", {}, {}, true});
        break;
      case RoleColonne::date:
      case RoleColonne::date_heure: {
        const bool heure = c.role == RoleColonne::date_heure;
        colonnes.push_back({c.nom, std::string(kTexte), heure ? "aaaa-mm-jj hh:mm:ss" : "aaaa-mm-jj", {}, {}, !a_date});
        if (!a_date)
          colonnes.push_back({"tstamp", std::string(kEntier), "s", {}, "secondes depuis 1970-01-01 00:00 UTC", false});
        a_date = true;
        break;
      }
      case RoleColonne::valeur:
        colonnes.push_back({c.nom, typeValeur(c), c.texte_unite, c.nom_long, c.description_unite, c.cle});
        break;
      case RoleColonne::heure_extreme:
        colonnes.push_back({"T_" + c.nom_parametre, std::string(kTexte), "hh:mm", {}, {}, false});
        break;
    }
  }
  return colonnes;
}

// A table of the session: its description, its columns, the bound position
// of each described column, its statements, and the keys the committed
// months inserted (kept under `insert` only, to take the run back).
struct SessionSqlite::Table {
  DescriptionTable description;
  std::vector<ColonneSqlite> colonnes;
  std::vector<int> position;    // per described column: its parameter (1-based)
  std::vector<bool> en_entier;  // per described column: an INTEGER column
  int position_tstamp = 0;
  int position_station = 0;     // 0: no station column
  std::size_t indice_date = 0;  // described column of the date key
  bool avec_station = false, cle_horaire = false;
  bool creee = false;
  RequeteSqlite insertion;  // one row
  RequeteSqlite paquet;     // lignes_par_paquet rows
  // 2^k rows for k of 1 and more, prepared when first needed: the rows of
  // a month that do not fill a packet go in a few statements.
  std::array<RequeteSqlite, 10> morceaux;
  std::string tete;  // "INSERT ... VALUES "
  int lignes_par_paquet = 1;
  std::vector<std::int64_t> cles_mois, cles_validees;
};

// Rows of one table as the statement takes them: `lignes` rows of one value
// per parameter, and under `insert` the key of each row.
struct SessionSqlite::Paquet {
  Table* table = nullptr;
  std::vector<ValeurLiee> valeurs;
  std::string textes;
  std::vector<std::int64_t> cles;
  std::size_t lignes = 0;
  Statut statut;  // how its rows went in, once the session's thread is done

  void vide() {
    lignes = 0;
    textes.clear();
    cles.clear();
  }
  std::string_view texte(std::size_t ligne, int position) const {
    const ValeurLiee& v = valeurs[ligne * table->colonnes.size() + static_cast<std::size_t>(position - 1)];
    if (v.sorte != ValeurLiee::Sorte::texte) return {};
    return std::string_view(textes.data() + v.debut, v.taille);
  }
};

// The session's thread: it inserts the packets handed over, one at a time,
// while the writers fill the next ones. The connection belongs to this
// thread from soumet() until the packet is done, to the others otherwise.
class SessionSqlite::FilEcriture {
 public:
  explicit FilEcriture(SessionSqlite& session) : session_(session), fil_([this] { boucle(); }) {}
  ~FilEcriture() {
    {
      const std::lock_guard<std::mutex> garde(verrou_);
      arret_ = true;
    }
    signal_.notify_all();
    fil_.join();
  }
  FilEcriture(const FilEcriture&) = delete;
  FilEcriture& operator=(const FilEcriture&) = delete;

  void soumet(Paquet& paquet) {
    std::unique_lock<std::mutex> garde(verrou_);
    signal_.wait(garde, [this] { return en_cours_ == nullptr; });
    en_cours_ = &paquet;
    garde.unlock();
    signal_.notify_all();
  }

  void attends() {
    std::unique_lock<std::mutex> garde(verrou_);
    signal_.wait(garde, [this] { return en_cours_ == nullptr; });
  }

 private:
  void boucle() {
    std::unique_lock<std::mutex> garde(verrou_);
    for (;;) {
      signal_.wait(garde, [this] { return arret_ || en_cours_ != nullptr; });
      if (en_cours_ == nullptr) return;
      Paquet& paquet = *en_cours_;
      garde.unlock();
      paquet.statut = session_.ecritPaquet(paquet);
      garde.lock();
      en_cours_ = nullptr;
      signal_.notify_all();
    }
  }

  SessionSqlite& session_;
  std::mutex verrou_;
  std::condition_variable signal_;
  Paquet* en_cours_ = nullptr;
  bool arret_ = false;
  std::thread fil_;  // last: it starts once the members above exist
};

SessionSqlite::SessionSqlite() = default;

SessionSqlite::~SessionSqlite() {
  fil_.reset();
  base_.annuleTransaction();
}

Statut SessionSqlite::prepareTable(const DescriptionTable& description, Table*& table) {
  table = nullptr;
  std::vector<ColonneSqlite> colonnes = colonnesSqlite(description);
  std::string cle_nom = description.nom_table;
  for (char& c : cle_nom)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (memeTexteSansCasse(description.nom_table, kTableColonnes))
    return Statut::echec("Erreur : base SQLite '" + base_.chemin() + "' : le nom de table '" + description.nom_table +
                         "' est reserve a la description des colonnes.\n");
  const auto trouvee = tables_.find(cle_nom);
  if (trouvee != tables_.end()) {
    Table& t = *trouvee->second;
    bool memes = t.colonnes.size() == colonnes.size();
    for (std::size_t i = 0; memes && i < colonnes.size(); ++i)
      memes = t.colonnes[i].nom == colonnes[i].nom && t.colonnes[i].type == colonnes[i].type &&
              t.colonnes[i].unite == colonnes[i].unite;
    if (!memes)
      return Statut::echec("Erreur : base SQLite '" + base_.chemin() + "' : deux sortes de lignes vont dans la table '" +
                           description.nom_table + "' avec des colonnes differentes.\n");
    table = &t;
    return Statut::succes();
  }

  auto t = std::make_unique<Table>();
  t->description = description;
  t->colonnes = std::move(colonnes);
  int position = 0;
  bool a_date = false;
  for (std::size_t i = 0; i < description.colonnes.size(); ++i) {
    const DescriptionColonne& c = description.colonnes[i];
    t->position.push_back(++position);
    t->en_entier.push_back(t->colonnes[static_cast<std::size_t>(position - 1)].type == kEntier);
    if (c.role == RoleColonne::station) {
      t->avec_station = true;
      t->position_station = position;
    }
    if ((c.role == RoleColonne::date || c.role == RoleColonne::date_heure) && !a_date) {
      a_date = true;
      t->indice_date = i;
      t->cle_horaire = c.role == RoleColonne::date_heure;
      t->position_tstamp = ++position;
    }
  }
  if (!a_date)
    return Statut::echec("Erreur : base SQLite '" + base_.chemin() + "' : la table '" + description.nom_table +
                         "' n'a pas de colonne de date pour cle.\n");
  table = t.get();
  tables_.emplace(std::move(cle_nom), std::move(t));
  return Statut::succes();
}

Statut SessionSqlite::ouvre(const std::string& chemin, InsertionSqlite mode,
                            const std::vector<DescriptionTable>& tables) {
  mode_ = mode;
  base_.ferme();
  tables_.clear();
  Statut s;
  // The checks read a file that must not change when it is refused: a
  // read-only connection cannot write it, not even its journal mode.
  if (!estFichierAbsentOuVide(chemin)) {
    BaseSqlite lecture;
    s = lecture.ouvre(chemin, AccesSqlite::lecture, kAttenteSqliteMs);
    if (!s) return s;
    bool existe = false;
    s = compareTable(lecture, std::string(kTableColonnes), colonnesDeLaTableColonnes(), existe);
    const bool avec_colonnes = existe;
    for (std::size_t i = 0; s && i < tables.size(); ++i) {
      s = compareTable(lecture, tables[i].nom_table, colonnesSqlite(tables[i]), existe);
      if (s && avec_colonnes) s = compareUnites(lecture, tables[i].nom_table, colonnesSqlite(tables[i]));
    }
    if (!s) return s;
  }
  base_ = BaseSqlite();
  for (const DescriptionTable& d : tables) {
    Table* t = nullptr;
    s = prepareTable(d, t);
    if (!s) return s;
  }
  s = base_.ouvre(chemin, AccesSqlite::ecriture, kAttenteSqliteMs);
  // Pages of 16 KiB (a new file only) and a cache that holds a month of
  // rows: fewer page splits and no spill before the commit.
  const bool nouvelle = estFichierAbsentOuVide(chemin);
  if (s && nouvelle) s = base_.execute("PRAGMA page_size=16384");
  if (s) s = base_.execute("PRAGMA cache_size=-65536");
  // In WAL mode a commit then writes the month's frames without waiting for
  // the disk; the journal is synced before each checkpoint and the file
  // after it (ferme() folds everything in, so a finished run is on disk).
  // A killed run loses nothing committed, and a power cut can only lose
  // whole committed months: a frame counts only up to the last commit
  // mark whose checksums hold, so no month is ever half there.
  if (s) s = base_.execute("PRAGMA synchronous=NORMAL");
  if (s) s = base_.activeWal();
  if (!s) base_.ferme();
  return s;
}

Statut SessionSqlite::creeTable(Table& t) {
  // Checked again under the write lock: another run may have created the
  // table since ouvre().
  bool existe = false;
  Statut s = compareTable(base_, std::string(kTableColonnes), colonnesDeLaTableColonnes(), existe);
  if (s && existe) s = compareUnites(base_, t.description.nom_table, t.colonnes);
  if (s) s = compareTable(base_, t.description.nom_table, t.colonnes, existe);
  if (!s) return s;

  const std::string nom = identifiantSqlite(t.description.nom_table);
  std::string cle, liste, parametres;
  std::string sql = "CREATE TABLE IF NOT EXISTS " + nom + " (";
  for (std::size_t i = 0; i < t.colonnes.size(); ++i) {
    const ColonneSqlite& c = t.colonnes[i];
    const std::string id = identifiantSqlite(c.nom);
    sql += id + " " + c.type + (c.cle ? " NOT NULL, " : ", ");
    if (c.cle) cle += (cle.empty() ? "" : ", ") + id;
    liste += (i == 0 ? "" : ", ") + id;
    parametres += i == 0 ? "?" : ", ?";
  }
  sql += "PRIMARY KEY (" + cle + ")) WITHOUT ROWID";
  s = base_.execute(sql);
  if (s) {
    s = base_.execute("CREATE TABLE IF NOT EXISTS " + identifiantSqlite(kTableColonnes) +
                      " (nom_table TEXT NOT NULL, colonne TEXT NOT NULL, unite TEXT, description_unite TEXT, "
                      "libelle TEXT, langue TEXT, PRIMARY KEY (nom_table, colonne)) WITHOUT ROWID");
  }
  RequeteSqlite description;
  if (s)
    s = base_.prepare("INSERT OR REPLACE INTO " + identifiantSqlite(kTableColonnes) +
                          " (nom_table, colonne, unite, description_unite, libelle, langue) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                      description);
  const std::string langue = t.description.locale == 'e' ? "en" : "fr";
  for (const ColonneSqlite& c : t.colonnes) {
    if (!s) break;
    description.lieTexte(1, t.description.nom_table);
    description.lieTexte(2, c.nom);
    const std::array<const std::string*, 3> textes = {&c.unite, &c.description_unite, &c.libelle};
    for (std::size_t i = 0; i < textes.size(); ++i) {
      if (textes[i]->empty()) {
        description.lieNul(static_cast<int>(i) + 3);
      } else {
        description.lieTexte(static_cast<int>(i) + 3, *textes[i]);
      }
    }
    description.lieTexte(6, langue);
    if (description.execute() != EtapeSqlite::terminee) s = base_.echec("ecriture de la table 'colonnes' impossible");
    description.reinitialise();
  }
  if (s && !t.insertion.valide()) {
    const char* verbe = mode_ == InsertionSqlite::replace  ? "INSERT OR REPLACE INTO "
                        : mode_ == InsertionSqlite::ignore ? "INSERT OR IGNORE INTO "
                                                           : "INSERT INTO ";
    t.tete = verbe + nom + " (" + liste + ") VALUES ";
    s = base_.prepare(t.tete + "(" + parametres + ")", t.insertion);
    // Several rows per statement: the statement's own work (its program,
    // the journal of the pages it changes) is shared by all of them.
    const int nombre = static_cast<int>(t.colonnes.size());
    t.lignes_par_paquet = std::max(1, std::min(kLignesParPaquet, base_.limiteParametres() / nombre));
    if (s) s = base_.prepare(texteInsertion(t, t.lignes_par_paquet), t.paquet);
  }
  if (s) t.creee = true;
  return s;
}

Statut SessionSqlite::ferme() {
  if (!base_.ouverte()) return Statut::succes();
  attendsPaquets();
  const Statut annule = mois_ouvert_ ? abandonneMois() : Statut::succes();
  Statut s = base_.execute("PRAGMA wal_checkpoint(TRUNCATE)");
  base_.ferme();
  return annule ? s : annule;
}

Statut SessionSqlite::debutMois() {
  if (!base_.ouverte()) return Statut::echec("Erreur : base SQLite non ouverte.\n");
  attendsPaquets();
  Statut s = base_.debutTransaction();
  if (!s) return s;
  mois_ouvert_ = true;
  doublon_ = false;
  lignes_mois_ = 0;
  for (auto& [nom, t] : tables_) {
    t->cles_mois.clear();
    if (!t->creee) s = creeTable(*t);
    if (!s) return abandonneApres(std::move(s));
  }
  return s;
}

Statut SessionSqlite::finMois() {
  if (!mois_ouvert_) return Statut::echec("Erreur : base SQLite '" + base_.chemin() + "' : aucun mois en cours.\n");
  attendsPaquets();
  Statut s = base_.valideTransaction();
  if (!s) return abandonneApres(std::move(s));
  mois_ouvert_ = false;
  lignes_validees_ += lignes_mois_;
  for (auto& [nom, t] : tables_) {
    if (mode_ == InsertionSqlite::insert)
      t->cles_validees.insert(t->cles_validees.end(), t->cles_mois.begin(), t->cles_mois.end());
    t->cles_mois.clear();
  }
  return s;
}

void SessionSqlite::gardeMoisValides() {
  for (auto& [nom, t] : tables_) t->cles_validees.clear();
}

Statut SessionSqlite::abandonneMois() {
  attendsPaquets();
  base_.annuleTransaction();
  mois_ouvert_ = false;
  if (!base_.ouverte()) return Statut::succes();
  Statut bilan = Statut::succes();
  for (auto& [nom, t] : tables_) {
    t->cles_mois.clear();
    // A table created in the rolled-back month no longer exists. Unread, it
    // is taken as still there: the next month's insert then names it.
    if (t->creee) {
      bool existe = true;
      Statut lu = compareTable(base_, t->description.nom_table, t->colonnes, existe);
      if (lu) t->creee = existe;
      else if (bilan) bilan = std::move(lu);
    }
  }
  const bool doublon = doublon_;
  doublon_ = false;
  if (doublon && mode_ == InsertionSqlite::insert) {
    Statut efface = effaceMoisValides();
    if (bilan) bilan = std::move(efface);
  }
  return bilan;
}

Statut SessionSqlite::abandonneApres(Statut echec) {
  const Statut annule = abandonneMois();
  if (annule) return echec;
  return Statut::echec(echec.message() + annule.message());
}

Statut SessionSqlite::effaceMoisValides() {
  bool reste = false;
  for (auto& [nom, t] : tables_) reste = reste || !t->cles_validees.empty();
  if (!reste) return Statut::succes();
  Statut s = base_.debutTransaction();
  for (auto& [nom, t] : tables_) {
    if (!s || t->cles_validees.empty()) continue;
    std::string sql = "DELETE FROM " + identifiantSqlite(t->description.nom_table) + " WHERE ";
    const std::string& date = t->colonnes[t->avec_station ? 1 : 0].nom;
    sql += t->avec_station ? "station = ?2 AND " : "";
    sql += identifiantSqlite(date) + " = ?1";
    RequeteSqlite effacement;
    s = base_.prepare(sql, effacement);
    if (t->avec_station) effacement.lieTexte(2, t->description.station);
    for (std::size_t i = 0; s && i < t->cles_validees.size(); ++i) {
      const std::int64_t cle = t->cles_validees[i];
      const std::int64_t jour = cle / 1440;
      std::array<char, 24> texte{};
      const std::size_t n = texteCle(texte.data(), static_cast<int>(jour / 10000), static_cast<int>(jour / 100 % 100),
                                     static_cast<int>(jour % 100), static_cast<int>(cle % 1440), t->cle_horaire);
      effacement.lieTexte(1, std::string_view(texte.data(), n));
      if (effacement.execute() != EtapeSqlite::terminee) s = base_.echec("effacement des mois deja ecrits impossible");
      effacement.reinitialise();
    }
    if (s) t->cles_validees.clear();
  }
  if (s) s = base_.valideTransaction();
  if (!s) base_.annuleTransaction();
  return s;
}

Statut SessionSqlite::refuseDoublon(const Table& t, std::string_view cle) {
  doublon_ = true;
  return Statut::echec("Erreur : base SQLite '" + base_.chemin() + "' : la table '" + t.description.nom_table +
                       "' contient deja la ligne de cle " + std::string(cle) +
                       " (sql.insertion=insert) ; rien de ce traitement n'est ecrit.\n");
}

void SessionSqlite::soumetPaquet(Paquet& paquet) {
  if (!fil_) fil_ = std::make_unique<FilEcriture>(*this);
  fil_->soumet(paquet);
}

void SessionSqlite::attendsPaquets() {
  if (fil_) fil_->attends();
}

namespace {

// The packet's rows [de, a) into the parameters of `r`, from the first.
void lieLignes(RequeteSqlite& r, const SessionSqlite::Paquet& p, std::size_t colonnes, std::size_t de,
               std::size_t a) {
  const ValeurLiee* v = p.valeurs.data() + de * colonnes;
  const int nombre = static_cast<int>((a - de) * colonnes);
  for (int i = 1; i <= nombre; ++i, ++v) {
    switch (v->sorte) {
      case ValeurLiee::Sorte::nul: r.lieNul(i); break;
      case ValeurLiee::Sorte::entier: r.lieEntier(i, v->entier); break;
      case ValeurLiee::Sorte::reel: r.lieReel(i, v->reel); break;
      case ValeurLiee::Sorte::texte: r.lieTexte(i, std::string_view(p.textes.data() + v->debut, v->taille)); break;
    }
  }
}

}  // namespace

// A full packet in one statement, the rest of a month in statements of
// 2^k rows, the largest first. A failed statement leaves none of its rows;
// row by row then finds the row at fault.
Statut SessionSqlite::ecritPaquet(Paquet& p) {
  Table& t = *p.table;
  const std::size_t colonnes = t.colonnes.size();
  for (std::size_t fait = 0; fait < p.lignes;) {
    const std::size_t reste = p.lignes - fait;
    RequeteSqlite* requete = &t.paquet;
    std::size_t n = reste;
    if (reste != static_cast<std::size_t>(t.lignes_par_paquet)) {
      const std::size_t k = std::min<std::size_t>(std::bit_width(reste) - 1, t.morceaux.size() - 1);
      n = std::size_t{1} << k;
      requete = k == 0 ? &t.insertion : &t.morceaux[k];
      if (!requete->valide()) {
        const Statut s = base_.prepare(texteInsertion(t, static_cast<int>(n)), *requete);
        if (!s) return s;
      }
    }
    lieLignes(*requete, p, colonnes, fait, fait + n);
    const EtapeSqlite e = requete->execute();
    requete->reinitialise();
    if (e != EtapeSqlite::terminee) {
      for (std::size_t l = fait; l < fait + n; ++l) {
        lieLignes(t.insertion, p, colonnes, l, l + 1);
        const EtapeSqlite une = t.insertion.execute();
        t.insertion.reinitialise();
        if (une != EtapeSqlite::terminee) return echecLigne(t, p, l);
      }
    }
    compteLignes(t, p, fait, fait + n);
    fait += n;
  }
  return Statut::succes();
}

std::string SessionSqlite::texteInsertion(const Table& t, int lignes) {
  std::string sql = t.tete;
  const std::size_t colonnes = t.colonnes.size();
  sql.reserve(sql.size() + static_cast<std::size_t>(lignes) * (colonnes * 3 + 4));
  for (int l = 0; l < lignes; ++l) {
    sql += l == 0 ? "(" : ", (";
    for (std::size_t i = 0; i < colonnes; ++i) sql += i == 0 ? "?" : ", ?";
    sql += ")";
  }
  return sql;
}

void SessionSqlite::compteLignes(Table& t, const Paquet& p, std::size_t de, std::size_t a) {
  if (mode_ == InsertionSqlite::insert)
    t.cles_mois.insert(t.cles_mois.end(), p.cles.begin() + static_cast<std::ptrdiff_t>(de),
                       p.cles.begin() + static_cast<std::ptrdiff_t>(a));
  lignes_mois_ += a - de;
}

Statut SessionSqlite::echecLigne(const Table& t, const Paquet& p, std::size_t ligne) {
  if (!base_.doublonDeCle())
    return base_.echec("ecriture dans la table '" + t.description.nom_table + "' impossible");
  std::string cle;
  if (t.avec_station) cle += "station '" + std::string(p.texte(ligne, t.position_station)) + "', ";
  cle += t.colonnes[t.avec_station ? 1 : 0].nom + " '" + std::string(p.texte(ligne, t.position[t.indice_date])) + "'";
  return refuseDoublon(t, cle);
}

// The writer of one table. Each row becomes the values its parameters
// take, in one of two packets: while the session's thread inserts one, the
// writer fills the other. The rows left at fin() go as a last, shorter packet.
class EcrivainSqlite final : public EcrivainLignes {
 public:
  explicit EcrivainSqlite(SessionSqlite& session) : session_(session) {}
  // The session's thread may still be reading a packet of this writer.
  ~EcrivainSqlite() override { session_.attendsPaquets(); }
  EcrivainSqlite(const EcrivainSqlite&) = delete;
  EcrivainSqlite& operator=(const EcrivainSqlite&) = delete;

  Statut debut(const DescriptionTable& description) override {
    if (!session_.mois_ouvert_)
      return Statut::echec("Erreur : base SQLite '" + session_.base_.chemin() + "' : aucun mois en cours.\n");
    session_.attendsPaquets();
    Statut s = session_.prepareTable(description, table_);
    if (s && !table_->creee) s = session_.creeTable(*table_);
    if (!s) return s;
    const std::size_t lignes = static_cast<std::size_t>(table_->lignes_par_paquet);
    for (SessionSqlite::Paquet& p : paquets_) {
      p.table = table_;
      p.valeurs.assign(lignes * table_->colonnes.size(), {});
      p.vide();
      p.statut = Statut::succes();
    }
    courant_ = 0;
    return s;
  }

  Statut ligne(const LigneTypee& ligne) override {
    const SessionSqlite::Table& t = *table_;
    if (ligne.champs.size() != t.position.size())
      return Statut::echec("Erreur : base SQLite '" + session_.base_.chemin() + "' : une ligne de la table '" +
                           t.description.nom_table + "' n'a pas autant de champs que de colonnes.\n");
    SessionSqlite::Paquet& p = paquets_[courant_];
    ValeurLiee* valeurs = p.valeurs.data() + p.lignes * t.colonnes.size();
    for (std::size_t i = 0; i < ligne.champs.size(); ++i) metChamp(p, t, i, ligne.champs[i], valeurs);
    if (session_.mode_ == InsertionSqlite::insert) p.cles.push_back(cleCompacte(ligne.champs[t.indice_date]));
    if (++p.lignes < static_cast<std::size_t>(t.lignes_par_paquet)) return Statut::succes();
    return envoie();
  }

  Statut fin(const BilanTable&) override {
    Statut s = paquets_[courant_].lignes > 0 ? envoie() : Statut::succes();
    session_.attendsPaquets();
    if (s) s = paquets_[courant_ ^ 1U].statut;
    return s;
  }

 private:
  // The full packet to the session's thread once the one sent before is in
  // (a failure there sends nothing more); the other one, done with, then
  // becomes the one to fill.
  Statut envoie() {
    session_.attendsPaquets();
    SessionSqlite::Paquet& precedent = paquets_[courant_ ^ 1U];
    if (!precedent.statut) return precedent.statut;
    session_.soumetPaquet(paquets_[courant_]);
    courant_ ^= 1U;
    paquets_[courant_].vide();
    return Statut::succes();
  }

  static ValeurLiee texte(SessionSqlite::Paquet& p, std::string_view texte) {
    ValeurLiee v;
    v.sorte = ValeurLiee::Sorte::texte;
    v.debut = p.textes.size();
    v.taille = static_cast<std::uint32_t>(texte.size());
    p.textes.append(texte);
    return v;
  }

  static ValeurLiee entier(std::int64_t n) {
    ValeurLiee v;
    v.sorte = ValeurLiee::Sorte::entier;
    v.entier = n;
    return v;
  }

  // Field i of a row into the values of its row in the packet, as the
  // column's type takes it.
  static void metChamp(SessionSqlite::Paquet& p, const SessionSqlite::Table& t, std::size_t i, const Champ& c,
                       ValeurLiee* valeurs) {
    ValeurLiee& v = valeurs[t.position[i] - 1];
    std::array<char, 24> tampon{};
    switch (c.genre) {
      case GenreChamp::nombre: {
        const double x = valeurEcrite(c.valeur, c.decimales);
        if (!std::isfinite(x)) {
          v = ValeurLiee{};
        } else if (t.en_entier[i] && c.decimales <= 0 && std::fabs(x) < 9.0e15) {
          v = entier(static_cast<std::int64_t>(x));
        } else {
          v = ValeurLiee{};
          v.sorte = ValeurLiee::Sorte::reel;
          v.reel = x;
        }
        break;
      }
      case GenreChamp::entier: v = entier(c.valeur_entiere); break;
      case GenreChamp::texte: v = texte(p, c.texte); break;
      case GenreChamp::heure: {
        std::size_t n = 0;
        if (c.minutes >= 0 && c.minutes < 100 * 60) {
          deuxChiffres(tampon.data(), c.minutes / 60);
          tampon[2] = ':';
          deuxChiffres(tampon.data() + 3, c.minutes % 60);
          n = 5;
        } else {
          const int l = std::snprintf(tampon.data(), tampon.size(), "%02d:%02d", c.minutes / 60, c.minutes % 60);
          n = l > 0 ? static_cast<std::size_t>(l) : 0;
        }
        v = texte(p, std::string_view(tampon.data(), n));
        break;
      }
      case GenreChamp::date:
      case GenreChamp::date_heure: {
        const std::size_t n =
            texteCle(tampon.data(), c.annee, c.mois, c.jour, c.minutes, c.genre == GenreChamp::date_heure);
        v = texte(p, std::string_view(tampon.data(), n));
        if (i == t.indice_date) valeurs[t.position_tstamp - 1] = entier(c.instant);
        break;
      }
      case GenreChamp::manquant:
        v = ValeurLiee{};
        if (i == t.indice_date) valeurs[t.position_tstamp - 1] = ValeurLiee{};
        break;
    }
  }

  SessionSqlite& session_;
  SessionSqlite::Table* table_ = nullptr;
  std::array<SessionSqlite::Paquet, 2> paquets_;
  unsigned courant_ = 0;
};

std::unique_ptr<EcrivainLignes> SessionSqlite::ecrivain() { return std::make_unique<EcrivainSqlite>(*this); }

}  // namespace brumex
