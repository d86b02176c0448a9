// The ClimatIC sheet: reads the month file day by day (first daily summary,
// archive records of 09:00 and 15:00) and builds one typed row per day with
// records, in fixed units: °C, km/h, hPa, and the run's rain unit. The
// sheet's own CSV writer prints them in the service's fixed layout; the
// database writer stores them as any other table.
#include "conversion/climatic.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>

#include "base/time_base.h"
#include "conversion/output_files.h"
#include "results/result_file.h"
#include "writers/row_format.h"
#include "writers/row_writer.h"
#include "databases/sqlite_writer.h"
#include "rows/table_description.h"
#include "station/units.h"
#include "station/wlk_file.h"

namespace brumex {

namespace {

constexpr int kMinuteMatin = 9 * 60;
constexpr int kMinuteApresMidi = 15 * 60;
constexpr int kDecimalesClimatic = 1;
constexpr int kSecteurMax = 15;
constexpr int kUnitePrecipitationDuTraitement = -2;

// How the CSV sheet writes a column without a value: the run's missing-value
// text where the service expects a measure, an empty field where it reads
// "not observed", an empty quoted text for the comment.
enum class FormeManquante : std::uint8_t { texte_du_traitement, vide, guillemets };

struct ColonneFeuille {
  std::string_view nom;
  GenreChamp genre;
  int unite;  // -1: none; kUnitePrecipitationDuTraitement: the run's rain unit
  FormeManquante manquante;
  std::string_view libelle;
};

// The sheet's columns after its date, in its order.
constexpr std::array<ColonneFeuille, 13> kColonnesFeuille = {{
    {"tmin", GenreChamp::nombre, kUniteCelsius, FormeManquante::texte_du_traitement, "Temperature minimale du jour"},
    {"tmax", GenreChamp::nombre, kUniteCelsius, FormeManquante::texte_du_traitement, "Temperature maximale du jour"},
    {"vent_matin", GenreChamp::nombre, kUniteKmph, FormeManquante::vide, "Vitesse du vent a 09:00"},
    {"direction_vent_matin", GenreChamp::texte, kUniteSecteur, FormeManquante::vide, "Direction du vent a 09:00"},
    {"vent_apres_midi", GenreChamp::nombre, kUniteKmph, FormeManquante::vide, "Vitesse du vent a 15:00"},
    {"direction_vent_apres_midi", GenreChamp::texte, kUniteSecteur, FormeManquante::vide,
     "Direction du vent a 15:00"},
    {"pression_matin", GenreChamp::nombre, kUniteHpa, FormeManquante::vide, "Pression a 09:00"},
    {"pression_apres_midi", GenreChamp::nombre, kUniteHpa, FormeManquante::vide, "Pression a 15:00"},
    {"temps_omm_matin", GenreChamp::entier, -1, FormeManquante::vide, "Code OMM du temps a 09:00"},
    {"temps_omm_apres_midi", GenreChamp::entier, -1, FormeManquante::vide, "Code OMM du temps a 15:00"},
    {"precips", GenreChamp::nombre, kUnitePrecipitationDuTraitement, FormeManquante::texte_du_traitement,
     "Precipitations du jour"},
    {"neige", GenreChamp::nombre, -1, FormeManquante::vide, "Neige"},
    {"commentaire", GenreChamp::texte, -1, FormeManquante::guillemets, "Commentaire"},
}};

int litEntier(std::string_view texte) {
  int valeur = 0;
  std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return valeur;
}

Champ temperature(std::int16_t r) {
  if (isTemperatureAbsente(r)) return Champ::manquant();
  return Champ::nombre(getValeurTemperature(r, kUniteCelsius), kDecimalesClimatic);
}

// dailyRainTotal counts thousandths of an inch (no collector bits).
Champ precipitation(std::int16_t r, int unite) {
  const float valeur = r == kAbsent16 ? kValeurErreur : getValeurET(r, unite);
  if (valeur == kValeurErreur) return Champ::manquant();
  return Champ::nombre(valeur, kDecimalesClimatic);
}

// A record the day lacks, a speed or pressure at -32768 and a sector above 15
// all give missing fields.
void ajouteVent(LigneTypee& ligne, const std::optional<weatherDataRecord>& r, char locale) {
  ligne.ajoute(r && r->windSpeed != kAbsent16
                   ? Champ::nombre(getValeurVitesseVent(r->windSpeed, kUniteKmph), kDecimalesClimatic)
                   : Champ::manquant());
  ligne.ajoute(r && r->windDirection <= kSecteurMax ? Champ::deTexte(getNomDirection(r->windDirection, locale))
                                                    : Champ::manquant());
}

Champ pression(const std::optional<weatherDataRecord>& r) {
  if (!r || r->barometer == kAbsent16) return Champ::manquant();
  return Champ::nombre(getValeurPression(r->barometer, kUniteHpa), kDecimalesClimatic);
}

// The row of a day with n records (n > 0).
void ligneDuJour(LigneTypee& ligne, std::string_view station, const ConfigTraitement& cfg,
                 const PeriodeMois& periode, FichierWlk& fichier,
                 int jour, int n) {
  const int annee = litEntier(periode.annee), mois = litEntier(periode.mois);
  ligne.vide(SorteDonnees::climatic);
  if (cfg.avec_id_station) ligne.ajoute(Champ::deTexte(station));
  ligne.ajoute(Champ::date(annee, mois, jour, instantLocal(cfg.fuseau, annee, mois, jour, 0, 0)));

  Champ tmin, tmax, pluie;
  dailySummary1 ds;
  if (litDailySummary1(fichier, jour, ds)) {
    tmin = temperature(ds.lowOutTemp);
    tmax = temperature(ds.hiOutTemp);
    pluie = precipitation(ds.dailyRainTotal, cfg.unite_precipitation);
  }
  std::optional<weatherDataRecord> matin, apres_midi;
  weatherDataRecord r;
  for (int i = 0; i < n - 2; ++i) {
    if (!litWeatherDataRecord(fichier, jour, i, r)) break;
    if (r.packedTime == kMinuteMatin) matin = r;
    if (r.packedTime == kMinuteApresMidi) apres_midi = r;
  }
  ligne.ajoute(tmin);
  ligne.ajoute(tmax);
  ajouteVent(ligne, matin, cfg.locale);
  ajouteVent(ligne, apres_midi, cfg.locale);
  ligne.ajoute(pression(matin));
  ligne.ajoute(pression(apres_midi));
  ligne.ajoute(Champ::manquant());  // the weather codes: the station has none
  ligne.ajoute(Champ::manquant());
  ligne.ajoute(pluie);
  ligne.ajoute(Champ::manquant());  // snow
  ligne.ajoute(Champ::manquant());  // comment
}

std::string deuxChiffres(int n) {
  std::string texte = std::to_string(n);
  return n < 10 ? "0" + texte : texte;
}

// The service's CSV file: its fixed first line, then "aaaa-mm-jj," and the
// columns separated by commas, numbers with a point whatever the run's
// decimal mark. Station fields are not written: the station is in the name.
class EcrivainFeuilleCsv final : public EcrivainLignes {
 public:
  EcrivainFeuilleCsv(std::FILE* fichier, const ConfigTraitement& cfg) : fichier_(fichier) {
    prepareValeurManquante(ctx_, cfg);
    ctx_.separateur_valeurs.assign(1, ',');
  }

  Statut debut(const DescriptionTable& table) override {
    table_ = &table;
    std::fwrite(kPremiereLigneClimatic.data(), 1, kPremiereLigneClimatic.size(), fichier_);
    return Statut::succes();
  }

  Statut ligne(const LigneTypee& ligne) override {
    texte_.clear();
    std::size_t colonne = 0;
    for (std::size_t i = 0; i < ligne.champs.size(); ++i) {
      const Champ& c = ligne.champs[i];
      const RoleColonne role = table_->colonnes[i].role;
      if (role == RoleColonne::station) continue;
      if (role == RoleColonne::date) {
        texte_ += std::to_string(c.annee) + "-" + deuxChiffres(c.mois) + "-" + deuxChiffres(c.jour) + ",";
        continue;
      }
      ajouteChamp(c, kColonnesFeuille[colonne++]);
    }
    // The last column has no separator after it.
    if (!texte_.empty()) texte_.back() = '\n';
    std::fwrite(texte_.data(), 1, texte_.size(), fichier_);
    return Statut::succes();
  }

  // Write errors show when the owner closes the file.
  Statut fin(const BilanTable&) override { return Statut::succes(); }

 private:
  void ajouteChamp(const Champ& c, const ColonneFeuille& colonne) {
    switch (c.genre) {
      case GenreChamp::nombre: ajouteNombre(ctx_, texte_, c.decimales, c.valeur); return;
      case GenreChamp::entier: ajouteEntier(ctx_, texte_, static_cast<long>(c.valeur_entiere)); return;
      case GenreChamp::texte: ajouteTexte(ctx_, texte_, c.texte); return;
      default: break;
    }
    switch (colonne.manquante) {
      case FormeManquante::texte_du_traitement: ajouteValeurManquante(ctx_, texte_); break;
      case FormeManquante::vide: ajouteTexte(ctx_, texte_, ""); break;
      case FormeManquante::guillemets: texte_ += "\"\","; break;  // as it is, in any format
    }
  }

  std::FILE* fichier_;
  ContexteExport ctx_;
  const DescriptionTable* table_ = nullptr;
  std::string texte_;
};

// Every day of the month through the writer, between its debut() and fin().
Statut ecritLesJours(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier,
                     const DescriptionTable& table,
                     EcrivainLignes& ecrivain, std::vector<std::string>& annonces) {
  Statut s = ecrivain.debut(table);
  LigneTypee ligne;
  std::size_t lignes = 0;
  // The file has 31 day entries whatever the month: only the month's own
  // days are reported (the run warns of data in the others).
  const int jours_du_mois = dernierJourDuMois(litEntier(periode.annee), litEntier(periode.mois));
  const int dernier_jour = jours_du_mois > 0 ? jours_du_mois : 31;
  for (int jour = 1; s && jour <= dernier_jour; ++jour) {
    const int n = nbEnregistrementsDuJour(fichier, jour);
    if (n <= 0) {
      annonces.push_back("Aucun enregistrement trouve le " + std::to_string(jour) + " pour ClimatIC\n");
      continue;
    }
    ligneDuJour(ligne, table.station, cfg, periode, fichier, jour, n);
    s = ecrivain.ligne(ligne);
    ++lignes;
  }
  if (s) s = ecrivain.fin(BilanTable{0, lignes});
  return s;
}

BilanSorties exporteFeuilleCsv(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier) {
  BilanSorties bilan;
  FichierResultat res;
  bilan.statut = ouvreResultat(res, nomFichierClimatic(cfg, periode));
  if (!bilan.statut) return bilan;
  const DescriptionTable table = decritTableClimatic(cfg, periode);
  EcrivainFeuilleCsv ecrivain(res.fichier, cfg);
  bilan.statut = ecritLesJours(cfg, periode, fichier, table, ecrivain, bilan.annonces);
  if (!bilan.statut) {
    abandonneResultat(res);
    return bilan;
  }
  bilan.statut = termineResultat(res);
  if (bilan.statut) bilan.annonces.push_back("\nLe fichier ClimatIC est termine: " + res.nom + "\n");
  return bilan;
}

// The month in one transaction: a failure leaves the database as it was.
BilanSorties exporteFeuilleBase(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier) {
  BilanSorties bilan;
  const DescriptionTable table = decritTableClimatic(cfg, periode);
  const std::string nom = nomBaseSqlite(cfg);
  SessionSqlite session;
  Statut s = session.ouvre(nom, insertionSqlite(cfg), {table});
  if (s) s = session.debutMois();
  if (s) {
    const std::unique_ptr<EcrivainLignes> ecrivain = session.ecrivain();
    s = ecritLesJours(cfg, periode, fichier, table, *ecrivain, bilan.annonces);
  }
  if (s) s = session.finMois();
  if (s) s = session.ferme();
  if (!s) s = session.abandonneApres(std::move(s));
  bilan.statut = s;
  if (s)
    bilan.annonces.push_back("\nLes " + std::string(libelleType(TypeExport::climatic)) +
                             " sont enregistrees dans la base " + nom + " !!\n");
  return bilan;
}

}  // namespace

std::string nomFichierClimatic(const ConfigTraitement& cfg, const PeriodeMois& periode) {
  std::string nom = cfg.repertoire_destination + "/";
  if (cfg.avec_id_station) nom += coupeIdStation(cfg.id_station) + "_";
  return nom + periode.annee + "-" + periode.mois + "_climatIC.csv";
}

DescriptionTable decritTableClimatic(const ConfigTraitement& cfg, const PeriodeMois& periode) {
  DescriptionTable t;
  t.sorte = SorteDonnees::climatic;
  t.nom_table = cfg.sql_table_climatic;
  if (cfg.avec_id_station) t.station = coupeIdStation(cfg.id_station);
  t.texte_periode = periode.texte_periode;
  // The column names are the service's, French whatever the run's locale.
  t.locale = 'f';
  ajouteColonnesDeDebut(t, SorteDonnees::climatic, cfg.avec_id_station, t.locale);
  for (const ColonneFeuille& f : kColonnesFeuille) {
    DescriptionColonne c;
    c.role = RoleColonne::valeur;
    c.genre = f.genre;
    c.decimales = f.genre == GenreChamp::nombre ? kDecimalesClimatic : 0;
    c.nom = f.nom;
    c.nom_long = f.libelle;
    c.unite = f.unite == kUnitePrecipitationDuTraitement ? cfg.unite_precipitation : f.unite;
    if (c.unite >= 0) c.texte_unite = getNomUnite(c.unite);
    c.origine = SorteDonnees::climatic;
    t.colonnes.push_back(std::move(c));
  }
  return t;
}

BilanSorties exporteClimatic(const ConfigTraitement& cfg, const PeriodeMois& periode, FichierWlk& fichier) {
  BilanSorties bilan = cfg.format_export == FormatExport::sqlite ? exporteFeuilleBase(cfg, periode, fichier)
                                                                 : exporteFeuilleCsv(cfg, periode, fichier);
  fermeFichierWlk(fichier);
  return bilan;
}

}  // namespace brumex
