// Result files: names, one writer per file, the combined resume123 lines,
// closing messages. A write error removes the temporary file and stops the
// run.
#include "conversion/output_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "base/text.h"
#include "writers/csv_writer.h"
#include "writers/document_text.h"
#include "writers/html_writer.h"
#include "writers/json_writer.h"
#include "writers/sql_writer.h"
#include "writers/svg_writer.h"
#include "writers/xml_writer.h"
#include "rows/table_description.h"

namespace brumex {

namespace {

// The refusal text in verifieIntervalleWdata spells out the same values, so the two lists change
// together. The size must equal the number of values: a larger one would fill up with zeros and
// make 0 an accepted interval.
inline constexpr std::array<int, 15> kIntervallesWdata = {1,  2,  3,  5,   10,  15,  20, 30,
                                                          60, 120, 180, 240, 360, 720, 1440};

// The enum value serves directly as a position in noms_, which has five places, and recoit
// subtracts resume1's position from it. The kinds must therefore stay within 0 to 4, with resume1,
// resume2 and resume3 consecutive.
std::size_t indice(SorteDonnees sorte) { return static_cast<std::size_t>(sorte); }

// One run can write several files, so each announcement takes its label from the file's own kind
// rather than from the run's type_.
TypeExport typeDuFichier(SorteDonnees sorte) {
  switch (sorte) {
    case SorteDonnees::resume1: return TypeExport::resume1;
    case SorteDonnees::resume2: return TypeExport::resume2;
    case SorteDonnees::resume3: return TypeExport::resume3;
    case SorteDonnees::resume123: return TypeExport::resume123;
    default: return TypeExport::wdata;
  }
}

}  // namespace

std::unique_ptr<EcrivainLignes> creeEcrivain(FormatExport format, FichierResultat& f, const ReglagesEcriture& r) {
  switch (format) {
    case FormatExport::csv: return std::make_unique<EcrivainCsv>(f, r);
    case FormatExport::sql: return std::make_unique<EcrivainSql>(f, r);
    case FormatExport::html: return std::make_unique<EcrivainHtml>(f, r);
    case FormatExport::svg: return std::make_unique<EcrivainSvg>(f.fichier, f.nom, TailleSvg{r.largeur_svg, r.hauteur_svg});
    case FormatExport::json: return std::make_unique<EcrivainJson>(f.fichier, f.nom);
    case FormatExport::xml: return std::make_unique<EcrivainXml>(f.fichier, f.nom);
    case FormatExport::sqlite:  // the database session writes the rows, not a file writer
    case FormatExport::weewx: break;
  }
  // The two formats without a file writer end here. prepare turns to ouvreBase for sqlite before
  // it would ask for a writer.
  return nullptr;
}

// UTC storage wins over a configured zone, and TZ is read only when the settings leave the zone to
// the machine.
std::string nomDuFuseau(const ReglagesConversion& cfg) {
  if (cfg.wlk_en_utc) return "UTC";
  if (!cfg.fuseau.isMachine()) return cfg.fuseau.nom();
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return {};
  std::string_view nom(tz);
  // POSIX lets TZ start with a colon: ":Europe/Paris" is given as "Europe/Paris".
  if (!nom.empty() && nom.front() == ':') nom.remove_prefix(1);
  return std::string(nom);
}

namespace {

std::string texteSucces(TypeExport type, std::string_view lieu, const std::string& nom) {
  return "\nLes " + std::string(libelleType(type)) + " sont enregistrees dans " + std::string(lieu) + " " +
         nom + " !!\n";
}

// A column as the refusal of a duplicate names it.
std::string designeColonne(const DescriptionColonne& c) {
  if (!c.parametre.empty()) return "le parametre '" + c.parametre + "'";
  if (c.role == RoleColonne::heure_extreme) return "l'heure du parametre '" + c.nom_parametre + "'";
  return "la colonne '" + c.nom + "'";
}

// A time column is compared under the name SQL gives it, not under its own nom. With nom_parametre
// "Temp" it becomes "T_Temp", which clashes with a parameter named "t_temp" once both are in lower
// case.
std::string nomSqlDeColonne(const DescriptionColonne& c) {
  return c.role == RoleColonne::heure_extreme ? "T_" + c.nom_parametre : c.nom;
}

}  // namespace

// Each column is compared with those before it, and the first clash ends the check. With "Temp" at
// 1 and "TEMP" at 4, the clash is found at i = 4, j = 1: the message designates column 1 first and
// quotes the spelling of column 4.
Statut verifieNomsDeColonnes(const DescriptionTable& table, const ReglagesConversion& cfg) {
  const std::vector<DescriptionColonne>& colonnes = table.colonnes;
  for (std::size_t i = 0; i < colonnes.size(); ++i) {
    const std::string nom = enMinuscules(nomSqlDeColonne(colonnes[i]));
    for (std::size_t j = 0; j < i; ++j) {
      if (enMinuscules(nomSqlDeColonne(colonnes[j])) != nom) continue;
      std::string fichier;
      // The parameter-name file is mentioned only when the run uses one, since the clash may then
      // come from it.
      if (cfg.avec_noms_parametres) fichier = " (fichier des noms de parametres '" + cfg.fichier_noms_parametres + "')";
      return Statut::echec("Erreur : " + designeColonne(colonnes[j]) + " et " + designeColonne(colonnes[i]) +
                           " portent le meme nom de colonne '" + nomSqlDeColonne(colonnes[i]) + "'" + fichier +
                           " dans les donnees " + std::string(suffixeDuFichier(table.sorte)) +
                           " : chaque colonne doit avoir son propre nom.\nArret du programme!\n");
    }
  }
  return Statut::succes();
}

// The descriptions are built for this check alone and dropped. prepare and ouvreBase build theirs
// again and repeat the check on them.
Statut verifieNomsDeColonnes(const Catalogue& cat, const ReglagesConversion& cfg, const PeriodeMois& periode) {
  const ReglagesLignes& lignes = cfg.lignes;
  for (const SorteDonnees s : fichiersDuType(cfg.type_export)) {
    if (Statut noms = verifieNomsDeColonnes(decritTable(s, cat, lignes, periode), cfg); !noms) return noms;
  }
  return Statut::succes();
}

bool isIntervalleWdataValide(int minutes) {
  return std::find(kIntervallesWdata.begin(), kIntervallesWdata.end(), minutes) != kIntervallesWdata.end();
}

bool isLigneProduite(TypeExport type, SorteDonnees sorte) {
  const Productions p = getProductions(type);
  switch (sorte) {
    case SorteDonnees::resume1: return p.resume1 || p.resume123;
    case SorteDonnees::resume2: return p.resume2 || p.resume123;
    case SorteDonnees::resume3: return p.resume3 || p.resume123;
    case SorteDonnees::resume123: return p.resume123;
    default: return p.wdata;
  }
}

ReglagesNoms reglagesNoms(const ReglagesConversion& cfg) {
  ReglagesNoms r;
  r.repertoire_destination = cfg.repertoire_destination;
  r.format = cfg.format_export;
  r.avec_station = cfg.avec_id_station;
  r.id_station = cfg.id_station;
  r.sqlite_fichier = cfg.sqlite_fichier;
  r.weewx_fichier = cfg.weewx_fichier;
  return r;
}

// This calls the overload that takes ReglagesNoms, not itself; the type of the argument decides.
std::string nomBaseSqlite(const ReglagesConversion& cfg) { return nomBaseSqlite(reglagesNoms(cfg)); }

std::string nomBaseWeewx(const ReglagesConversion& cfg) { return nomBaseWeewx(reglagesNoms(cfg)); }

InsertionSqlite insertionSqlite(const ReglagesConversion& cfg) {
  switch (cfg.sql_insertion) {
    case InsertionSql::replace: return InsertionSqlite::replace;
    case InsertionSql::ignore: return InsertionSqlite::ignore;
    default: return InsertionSqlite::insert;
  }
}

std::string nomFichierFinal(const ReglagesConversion& cfg, const PeriodeMois& periode, SorteDonnees sorte) {
  return nomFichierFinal(reglagesNoms(cfg), periode, sorte);
}

// An export destroyed before termine, for instance on an early return of its caller, still has its
// temporary results removed.
SortiesExport::~SortiesExport() { abandonne(); }

Statut SortiesExport::ouvre(const ReglagesConversion& cfg, const PeriodeMois& periode, ResultatsEnMemoire* memoire) {
  periode_ = &periode;
  memoire_ = memoire;
  type_ = cfg.type_export;
  format_ = cfg.format_export;
  suite_de_ligne = type_ == TypeExport::resume123;
  // Names are made for all five kinds, whatever the run writes, so that nomFinal can answer for
  // any of them.
  for (const SorteDonnees s : {SorteDonnees::wdata, SorteDonnees::resume1, SorteDonnees::resume2,
                               SorteDonnees::resume3, SorteDonnees::resume123}) {
    noms_[indice(s)] = nomFichierFinal(cfg, periode, s);
  }
  for (const SorteDonnees s : fichiersDuType(type_)) {
    Resultat& r = resultats_.emplace_back();
    r.sorte = s;
    if (format_ == FormatExport::sqlite) continue;  // the database is opened once the tables are known
    Statut ouvert = memoire_ != nullptr ? memoire_->ouvre(r.fichier, noms_[indice(s)])
                                        : ouvreResultat(r.fichier, noms_[indice(s)]);
    // The result that failed to open is removed first, so abandonne deals only with those opened
    // before it. If the third fails, the first two are dropped.
    if (!ouvert) {
      resultats_.pop_back();
      abandonne();
      return ouvert;
    }
  }
  // Coming after the opening, this check lets a file that cannot be opened be reported ahead of a
  // bad interval, and it has open results to drop when it refuses.
  if (Statut intervalle = verifieIntervalleWdata(cfg); !intervalle) {
    abandonne();
    return intervalle;
  }
  return Statut::succes();
}

// A run that makes no wdata rows passes whatever its interval, even 0 or 45.
Statut verifieIntervalleWdata(const ReglagesConversion& cfg) {
  if (!isLigneProduite(cfg.type_export, SorteDonnees::wdata) || isIntervalleWdataValide(cfg.intervalle_wdata))
    return Statut::succes();
  return Statut::echec("L'intervalle de temps entre 2 mesures est invalide ('-intervalWdata " +
                       std::to_string(cfg.intervalle_wdata) +
                       "').\n"
                       "Les valeurs autorisées en minutes sont 1,2,3,5,10,15,20,30,60,120,180,240,360,720 ou 1440.\n"
                       "Arret du programme!\n");
}

// Needs ouvre first, for periode_ and the results. On the file path a failure returns with the
// results still open: the caller's abandonne or the destructor drops them.
Statut SortiesExport::prepare(const Catalogue& cat, const ReglagesConversion& cfg, std::string horodatage,
                              SessionSqlite* base) {
  reglages_ = reglagesEcriture(cfg.sortie, std::move(horodatage));
  lignes_ = cfg.lignes;
  if (cfg.avec_id_station) {
    // The shortened id is kept in the deque because its strings stay in place while recoit adds
    // the texts of rows after it. In a vector, growth could move them.
    textes_.push_back(coupeIdStation(cfg.id_station));
    station = textes_.back();
  }
  if (format_ == FormatExport::sqlite) return ouvreBase(cat, cfg, base);
  const FuseauHoraire utc = FuseauHoraire::utc();
  for (Resultat& r : resultats_) {
    r.table = decritTable(r.sorte, cat, lignes_, *periode_);
    if (Statut noms = verifieNomsDeColonnes(r.table, cfg); !noms) return noms;
    // The bounds are readings of the clock the document names: UTC for
    // files kept in UTC.
    const FuseauHoraire& horloge = cfg.wlk_en_utc ? utc : cfg.fuseau;
    // The bounds and the zone are filled in before debut, which receives the table to write the
    // head.
    r.table.debut_periode = dateHeureIso(periode_->date_debut, horloge);
    r.table.fin_periode = dateHeureIso(periode_->date_fin, horloge);
    r.table.fuseau = nomDuFuseau(cfg);
    r.ecrivain = creeEcrivain(format_, r.fichier, reglages_);
    Statut s = r.ecrivain->debut(r.table);
    if (!s) return s;
    // The width of each part is noted now for joinsResume123, which fills a missing part with that
    // many values.
    if (r.sorte == SorteDonnees::resume123) {
      colonnes_parties_ = {nombreColonnesValeurs(r.table, SorteDonnees::resume1),
                           nombreColonnesValeurs(r.table, SorteDonnees::resume2),
                           nombreColonnesValeurs(r.table, SorteDonnees::resume3)};
    }
  }
  return Statut::succes();
}

void SortiesExport::ecritWdataEnTexte(const Catalogue& cat, const ReglagesConversion& cfg) {
  Resultat* r = resultat(SorteDonnees::wdata);
  // When any of these conditions fails, wdata_csv_ stays null, faiseurWdata returns null, and
  // wdata rows go through recoit as typed rows.
  if (r == nullptr || r->ecrivain->reglagesCsv() == nullptr || cfg.intervalle_wdata <= 0) return;
  wdata_csv_ = std::make_unique<LignesWdataCsv>(contexteWdata(cat, lignes_, *periode_, station), *r->ecrivain->reglagesCsv(),
                                                *r->ecrivain);
}

// Every table is checked against the file before anything is written, and
// the month's rows of all kinds go in one transaction.
Statut SortiesExport::ouvreBase(const Catalogue& cat, const ReglagesConversion& cfg, SessionSqlite* partagee) {
  // The descriptions are gathered for every kind before the session is touched. A refused name
  // returns while base_ is still null, so there is no month to take back.
  std::vector<DescriptionTable> tables;
  const FuseauHoraire utc = FuseauHoraire::utc();
  for (Resultat& r : resultats_) {
    r.table = decritTable(r.sorte, cat, lignes_, *periode_);
    if (Statut noms = verifieNomsDeColonnes(r.table, cfg); !noms) return noms;
    tables.push_back(r.table);
  }
  if (partagee == nullptr) base_propre_ = std::make_unique<SessionSqlite>();
  base_ = partagee != nullptr ? partagee : base_propre_.get();
  // In a shared session, the month that opens it passes its tables to ouvre; later months find it
  // open and go straight to debutMois.
  Statut s = base_->ouverte() ? Statut::succes() : base_->ouvre(nomBaseSqlite(cfg), insertionSqlite(cfg), tables);
  if (s) s = base_->debutMois();
  for (std::size_t i = 0; s && i < resultats_.size(); ++i) {
    Resultat& r = resultats_[i];
    r.ecrivain = base_->ecrivain();
    s = r.ecrivain->debut(r.table);
    if (s && r.sorte == SorteDonnees::resume123) {
      colonnes_parties_ = {nombreColonnesValeurs(r.table, SorteDonnees::resume1),
                           nombreColonnesValeurs(r.table, SorteDonnees::resume2),
                           nombreColonnesValeurs(r.table, SorteDonnees::resume3)};
    }
  }
  // base_ is set by now, so abandonne takes the month back and closes a session of its own. The
  // failure is held in s and survives that.
  if (!s) abandonne();
  return s;
}

// The kinds succeed or fail together: announcements are added only after finMois, so a failure
// returns none, unlike the file path of termine, which announces each file as it closes.
BilanSorties SortiesExport::termineBase() {
  BilanSorties bilan;
  Statut s;
  for (Resultat& r : resultats_) {
    if (r.ecrivain == nullptr) continue;
    if (r.sorte == SorteDonnees::resume123) joinsResume123(r);
    // Read after the join, which can itself fail. It also brings up a failure that recoit stored
    // while rows were arriving.
    s = r.statut;
    if (s) s = r.ecrivain->fin(BilanTable{decalage_utc_minutes, r.nombre_lignes});
    if (!s) break;
  }
  if (s) s = base_->finMois();
  if (s && base_propre_ != nullptr) s = base_->ferme();
  // A shared session stays open for the next month. The months already finished are settled here,
  // so that a later refusal takes back only its own month.
  if (s && base_propre_ == nullptr) base_->gardeMoisValides();
  if (!s) {
    abandonne();
    bilan.statut = s;
    return bilan;
  }
  for (Resultat& r : resultats_) {
    // The writers came from the session, so they are released before base_propre_ is reset below.
    r.ecrivain.reset();
    bilan.annonces.push_back(texteSucces(typeDuFichier(r.sorte), "la base", noms_[indice(r.sorte)]));
  }
  base_propre_.reset();
  base_ = nullptr;
  return bilan;
}

// A result counts only while it has a writer: before prepare and after its closing this gives
// null, and recoit then ignores the row.
SortiesExport::Resultat* SortiesExport::resultat(SorteDonnees sorte) {
  for (Resultat& r : resultats_) {
    if (r.sorte == sorte && r.ecrivain != nullptr) return &r;
  }
  return nullptr;
}

bool SortiesExport::attend(SorteDonnees sorte) const {
  // The builders are asked for the three parts, not for the combined row, which is put together at
  // the end from what recoit kept.
  if (type_ == TypeExport::resume123) {
    return sorte == SorteDonnees::resume1 || sorte == SorteDonnees::resume2 || sorte == SorteDonnees::resume3;
  }
  for (const Resultat& r : resultats_) {
    if (r.sorte == sorte && r.ecrivain != nullptr) return true;
  }
  return false;
}

void SortiesExport::recoit(const LigneTypee& ligne) {
  if (type_ == TypeExport::resume123) {
    if (ligne.sorte == SorteDonnees::wdata || ligne.sorte == SorteDonnees::resume123) return;
    // Gives 0, 1 or 2 for resume1, resume2 or resume3, the order in which the parts are joined.
    const std::size_t partie = indice(ligne.sorte) - indice(SorteDonnees::resume1);
    LigneTypee& gardee = parties_[partie].emplace_back(ligne);
    // The kept row outlives this call, so its texts are copied into textes_ and its fields refer
    // to those copies.
    for (Champ& c : gardee.champs) {
      if (c.genre == GenreChamp::texte) c.texte = textes_.emplace_back(c.texte);
    }
    return;
  }
  Resultat* r = resultat(ligne.sorte);
  // Nothing can be returned from here, so the first failure stays in r->statut, later rows of that
  // result are skipped, and termine reports it. The row that failed is counted too, without
  // effect, since fin is then not called.
  if (r == nullptr || !r->statut) return;
  r->statut = r->ecrivain->ligne(ligne);
  ++r->nombre_lignes;
}

// Line i of the combined file: resume1 row i, then resume2 row i and
// resume3 row i, a missing part given as missing values.
void SortiesExport::joinsResume123(Resultat& r) {
  LigneTypee jointe;
  // resume1 sets the number of lines; the loop also stops at the first line the writer refuses.
  for (std::size_t i = 0; i < parties_[0].size() && r.statut; ++i) {
    jointe.vide(SorteDonnees::resume123);
    jointe.champs = parties_[0][i].champs;
    for (std::size_t p = 1; p < 3; ++p) {
      if (i < parties_[p].size()) {
        jointe.champs.insert(jointe.champs.end(), parties_[p][i].champs.begin(), parties_[p][i].champs.end());
      } else {
        jointe.champs.insert(jointe.champs.end(), static_cast<std::size_t>(colonnes_parties_[p]), Champ::manquant());
      }
    }
    r.statut = r.ecrivain->ligne(jointe);
    ++r.nombre_lignes;
  }
}

BilanSorties SortiesExport::termine() {
  if (base_ != nullptr) return termineBase();
  BilanSorties bilan;
  for (Resultat& r : resultats_) {
    if (r.ecrivain == nullptr) continue;
    if (r.sorte == SorteDonnees::resume123) joinsResume123(r);
    // The CSV rows still pending go out before fin closes the document, and their number joins the
    // total given to it. The maker is then released, ahead of the writer it refers to.
    if (r.sorte == SorteDonnees::wdata && wdata_csv_ != nullptr) {
      if (r.statut) r.statut = wdata_csv_->termine();
      r.nombre_lignes += wdata_csv_->nombreLignes();
      wdata_csv_.reset();
    }
    if (r.statut) r.statut = r.ecrivain->fin(BilanTable{decalage_utc_minutes, r.nombre_lignes});
    if (r.statut) {
      // The writer refers to the file, so it goes before the file is closed and renamed.
      r.ecrivain.reset();
      r.statut = memoire_ != nullptr ? memoire_->termine(r.fichier) : termineResultat(r.fichier);
    }
    if (!r.statut) {
      // The failure is copied out before the rest is dropped. If the second of three files fails,
      // the first stays in place with its announcement.
      bilan.statut = r.statut;
      abandonne();
      return bilan;
    }
    bilan.annonces.push_back(texteSucces(typeDuFichier(r.sorte), "le fichier", r.fichier.nom));
  }
  return bilan;
}

// Can run more than once, as after a failed ouvre and again in the destructor: base_ is cleared
// the first time, and results without an open file are passed over.
void SortiesExport::abandonne() {
  // Goes first, because it writes to the wdata writer released below.
  wdata_csv_.reset();
  if (base_ != nullptr) {
    for (Resultat& r : resultats_) r.ecrivain.reset();
    // A refused key under insert takes back nothing more than this month:
    // its own session holds no other, the run's keeps none (termineBase).
    // The failure that brought us here is the one reported; a rollback that
    // fails leaves an uncommitted month, which the database drops anyway.
    (void)base_->abandonneMois();
    base_propre_.reset();
    base_ = nullptr;
  }
  for (Resultat& r : resultats_) {
    r.ecrivain.reset();
    // Also covers -to sqlite, whose results have no file opened.
    if (r.fichier.fichier == nullptr) continue;
    if (memoire_ != nullptr)
      memoire_->abandonne(r.fichier);
    else
      abandonneResultat(r.fichier);
  }
}

const std::string& SortiesExport::nomFinal(SorteDonnees sorte) const { return noms_[indice(sorte)]; }

}  // namespace brumex
