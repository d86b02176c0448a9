// The configuration reader: the key table in its test order, the reading of
// each value, the version check and the checks of the file itself.
#include "run/config_file.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>

#include "base/input_file.h"
#include "writers/svg_chart.h"
#include "rows/weewx_records.h"
#include "station/plausibility.h"
#include "station/units.h"

namespace brumex {

namespace {

enum class Lecture {
  version,     // must be "1.2"
  texte,       // as it stands
  texte_2,     // as it stands when at least 2 characters
  manquante,   // 1 to 9 characters
  oui_mot,     // evalBoolean
  lettre_o,    // first character o or O
  non_mot,     // evalNegation
  unite,       // getUnitFromString
  unite_vent,  // ... and the wind distance unit that follows it
  unite_pluie, // ... and the rain rate unit that follows it
  nombre,      // leading digits
  locale,      // 'e' or 'f'
  separateur,  // "espace", "tab" or the value, lower-cased
  capteur,     // evalBoolean into capteur_present
  insertion,   // insert / replace / ignore, nothing else
  protocole,   // ftp / ftps / sftp, nothing else
  unites_weewx,  // US / METRIC / METRICWX, nothing else
  fuseau,      // a zone name of the system's time zone database
  taille_svg,  // "LARGEURxHAUTEUR" in pixels
  parallele,   // months converted at once, 0 to kParalleleMax
  sans_effet,  // known by name only (below)
  secondes,    // a whole number of seconds, 1 to kSecondesMax
  attente,     // a whole number of seconds, 0 to kSecondesMax
  jours,       // a whole number of days, 0 to kJoursMax
  debit,       // a whole number of bytes per second, 0 to kDebitMax
  reel,        // a decimal number (point or comma), into `reel`
  unites_noaa, // "metrique" or "us"
  limite_qc,   // qc.limite.<grandeur>=min:max
  saut_qc,     // qc.saut.<grandeur>=step
  bloque_qc,   // qc.bloque.heures=hours
  action_qc,   // signaler / manquant
};

// What a value longer than its field does: cut to the field, or stop the
// run. Paths and the FTP account stop it, since a cut value would name
// another file, directory, server or account than the one written.
enum class Debord { coupe, refus };

using Texte = std::string ConfigTraitement::*;
using Booleen = bool ConfigTraitement::*;
using Entier = int ConfigTraitement::*;
using Reel = double ConfigTraitement::*;

struct Cle {
  std::string_view nom;
  Lecture lecture;
  Texte texte = nullptr;
  Booleen booleen = nullptr;
  Entier entier = nullptr;
  int capteur = -1;
  std::size_t limite = 0;
  Debord debord = Debord::coupe;
  std::string_view prefixe = {};
  bool secret = false;  // never shown in a message
  FamilleUnite famille = FamilleUnite::temperature;  // of a unit key
  bool famille_de_cles = false;  // `nom` is the start of every key of a family
  Reel reel = nullptr;
};

constexpr Cle texte(std::string_view nom, Texte champ, std::size_t limite) {
  return Cle{nom, Lecture::texte, champ, nullptr, nullptr, -1, limite};
}
constexpr Cle chemin(std::string_view nom, Texte champ) {
  return Cle{nom, Lecture::texte, champ, nullptr, nullptr, -1, kLimiteChemin, Debord::refus};
}
constexpr Cle texte2(std::string_view nom, Texte champ, std::size_t limite,
                     Debord debord = Debord::coupe, std::string_view prefixe = {},
                     bool secret = false) {
  return Cle{nom, Lecture::texte_2, champ, nullptr, nullptr, -1, limite, debord, prefixe, secret};
}
constexpr Cle manquante(std::string_view nom, Texte champ) {
  return Cle{nom, Lecture::manquante, champ, nullptr, nullptr, -1, kLimiteValeurManquante};
}
constexpr Cle booleen(std::string_view nom, Lecture lecture, Booleen champ) {
  return Cle{nom, lecture, nullptr, champ};
}
constexpr Cle entier(std::string_view nom, Lecture lecture, Entier champ) {
  return Cle{nom, lecture, nullptr, nullptr, champ};
}
constexpr Cle unite(std::string_view nom, Lecture lecture, Entier champ, FamilleUnite famille) {
  return Cle{nom, lecture, nullptr, nullptr, champ, -1, 0, Debord::coupe, {}, false, famille};
}
constexpr Cle reel(std::string_view nom, Reel champ) {
  Cle cle{nom, Lecture::reel};
  cle.reel = champ;
  return cle;
}
constexpr Cle capteur(std::string_view nom, int numero) {
  return Cle{nom, Lecture::capteur, nullptr, nullptr, nullptr, numero};
}
constexpr Cle sansEffet(std::string_view nom, bool famille_de_cles = false) {
  Cle cle{nom, Lecture::sans_effet};
  cle.famille_de_cles = famille_de_cles;
  return cle;
}

using C = ConfigTraitement;

// Every key the file may hold, the one place where a key is added. A line's
// key is the part before its first '=', which must end with a name of this
// table (text may stand before it, after a blank); the order is free.
constexpr Cle mes_cles[] = {
    {"brumex.version", Lecture::version},
    chemin("repertoire.wlk", &C::repertoire_wlk),
    chemin("repertoire.destination", &C::repertoire_destination),
    chemin("sqlite.fichier", &C::sqlite_fichier),
    chemin("weewx.fichier", &C::weewx_fichier),
    {"weewx.unites", Lecture::unites_weewx, &C::weewx_unites, nullptr, nullptr, -1, 15},
    booleen("parametres.wlk_en_UTC", Lecture::lettre_o, &C::wlk_en_utc),
    booleen("parametres.decalage_horaire_ete_hiver", Lecture::lettre_o, &C::decalage_ete_hiver),
    texte("parametres.resume1", &C::parametres_resume1, kLimiteListe),
    texte("parametres.resume2", &C::parametres_resume2, kLimiteListe),
    texte("parametres.resume3", &C::parametres_resume3, kLimiteListeResume3),
    texte("parametres.weatherdata", &C::parametres_wdata, kLimiteListe),
    texte("parametresExclus.resume1", &C::exclus_resume1, kLimiteListe),
    texte("parametresExclus.resume2", &C::exclus_resume2, kLimiteListe),
    texte("parametresExclus.resume3", &C::exclus_resume3, kLimiteListeResume3),
    texte("parametresExclus.weatherdata", &C::exclus_wdata, kLimiteListe),
    unite("unite.temperature", Lecture::unite, &C::unite_temperature, FamilleUnite::temperature),
    unite("unite.humidite", Lecture::unite, &C::unite_humidite, FamilleUnite::humidite),
    unite("unite.pression", Lecture::unite, &C::unite_pression, FamilleUnite::pression),
    unite("unite.vent.force", Lecture::unite_vent, &C::unite_vent_force, FamilleUnite::vent_force),
    unite("unite.vent.direction", Lecture::unite, &C::unite_vent_direction, FamilleUnite::vent_direction),
    unite("unite.precipitation", Lecture::unite_pluie, &C::unite_precipitation, FamilleUnite::precipitation),
    booleen("export.confirmer", Lecture::non_mot, &C::mode_automatique),
    booleen("export.entete.nom_parametres", Lecture::oui_mot, &C::entete_noms),
    booleen("export.entete.unite_parametres", Lecture::oui_mot, &C::entete_unites),
    booleen("export.resume.heure_des_extremes", Lecture::oui_mot, &C::heure_extremes),
    entier("export.wheatherdata.intervalle", Lecture::nombre, &C::intervalle_wdata),
    {"csv.separateur", Lecture::separateur, &C::csv_separateur, nullptr, nullptr, -1, kLimiteSeparateur},
    manquante("csv.valeur_manquante", &C::csv_valeur_manquante),
    texte("html.style", &C::html_style, kLimiteStyleHtml),
    booleen("html.afficheUnTitre", Lecture::oui_mot, &C::html_titre),
    manquante("html.valeur_manquante", &C::html_valeur_manquante),
    booleen("export.traceAll", Lecture::oui_mot, &C::trace_all),
    capteur("capteur.temperature_ext", 0),
    capteur("capteur.temperature_int", 1),
    capteur("capteur.humidite_ext", 4),
    capteur("capteur.humidite_int", 5),
    capteur("capteur.pression", 3),
    capteur("capteur.vent.force", 6),
    capteur("capteur.vent.direction", 7),
    capteur("capteur.precipitation", 2),
    capteur("capteur.radiation_solaire", 8),
    capteur("capteur.radiation_UV", 9),
    capteur("capteur.prevision", 10),
    capteur("capteur.transmission", 11),
    capteur("sonde.temperature_feuille1", 12),
    capteur("sonde.temperature_feuille2", 13),
    capteur("sonde.temperature_feuille3", 14),
    capteur("sonde.temperature_feuille4", 15),
    capteur("sonde.humidite_feuille1", 16),
    capteur("sonde.humidite_feuille2", 17),
    capteur("sonde.humidite_feuille3", 18),
    capteur("sonde.humidite_feuille4", 19),
    capteur("sonde.temperature_sol1", 20),
    capteur("sonde.temperature_sol2", 21),
    capteur("sonde.temperature_sol3", 22),
    capteur("sonde.temperature_sol4", 23),
    capteur("sonde.temperature_sol5", 24),
    capteur("sonde.temperature_sol6", 25),
    capteur("sonde.humidite_sol1", 26),
    capteur("sonde.humidite_sol2", 27),
    capteur("sonde.humidite_sol3", 28),
    capteur("sonde.humidite_sol4", 29),
    capteur("sonde.humidite_sol5", 30),
    capteur("sonde.humidite_sol6", 31),
    capteur("sonde.temperature_extra1", 32),
    capteur("sonde.temperature_extra2", 33),
    capteur("sonde.temperature_extra3", 34),
    capteur("sonde.temperature_extra4", 35),
    capteur("sonde.temperature_extra5", 36),
    capteur("sonde.temperature_extra6", 37),
    capteur("sonde.temperature_extra7", 38),
    capteur("sonde.humidite_extra1", 39),
    capteur("sonde.humidite_extra2", 40),
    capteur("sonde.humidite_extra3", 41),
    capteur("sonde.humidite_extra4", 42),
    capteur("sonde.humidite_extra5", 43),
    capteur("sonde.humidite_extra6", 44),
    capteur("sonde.humidite_extra7", 45),
    texte2("sql.table.weatherData", &C::sql_table_wdata, kLimiteTableSql),
    texte2("sql.table.resume123", &C::sql_table_resume123, kLimiteTableSql),
    texte2("sql.table.resume1", &C::sql_table_resume1, kLimiteTableSql),
    texte2("sql.table.resume2", &C::sql_table_resume2, kLimiteTableSql),
    texte2("sql.table.resume3", &C::sql_table_resume3, kLimiteTableSql),
    manquante("sql.valeur_manquante", &C::sql_valeur_manquante),
    {"export.locale", Lecture::locale},
    texte2("export.mes_noms_de_parametres.fichier", &C::fichier_noms_parametres, kLimiteChemin,
           Debord::refus, "conf/"),
    booleen("export.mes_noms_de_parametres", Lecture::oui_mot, &C::avec_noms_parametres),
    booleen("export.ftp", Lecture::oui_mot, &C::ftp),
    texte2("ftp.serveur.nom", &C::ftp_serveur, kLimiteTexteFtp, Debord::refus),
    texte2("ftp.serveur.repertoire", &C::ftp_repertoire, kLimiteTexteFtp, Debord::refus),
    texte2("ftp.utilisateur.nom", &C::ftp_utilisateur, kLimiteTexteFtp, Debord::refus),
    texte2("ftp.utilisateur.motdepasse", &C::ftp_motdepasse, kLimiteTexteFtp, Debord::refus, {}, true),
    texte2("ftp.commande", &C::ftp_commande, kLimiteChemin, Debord::refus),
    {"sql.insertion", Lecture::insertion},
    {"ftp.protocole", Lecture::protocole, &C::ftp_protocole, nullptr, nullptr, -1, kLimiteTexteFtp},
    {"ftp.serveur.port", Lecture::texte, &C::ftp_port, nullptr, nullptr, -1, kLimiteTexteFtp, Debord::refus},
    chemin("ftp.certificat_ca", &C::ftp_certificat_ca),
    chemin("ftp.sftp.known_hosts", &C::ftp_known_hosts),
    {"station.fuseau_horaire", Lecture::fuseau},
    booleen("csv.virgule_decimale", Lecture::oui_mot, &C::csv_virgule_decimale),
    {"svg.taille", Lecture::taille_svg},
    texte2("sql.table.climatic", &C::sql_table_climatic, kLimiteTableSql),
    texte2("sql.table.climato_annuel", &C::sql_table_climato_annuel, kLimiteTableSql),
    texte2("sql.table.climato", &C::sql_table_climato, kLimiteTableSql),
    reel("climato.base_dju", &C::climato_base_dju),
    reel("noaa.base_dju", &C::noaa_base_dju),
    {"noaa.unites", Lecture::unites_noaa},
    texte("station.nom", &C::station_nom, kLimiteTexteFtp),
    texte("station.altitude", &C::station_altitude, kLimiteTexteFtp),
    texte("station.latitude", &C::station_latitude, kLimiteTexteFtp),
    texte("station.longitude", &C::station_longitude, kLimiteTexteFtp),
    {"traitement.parallele", Lecture::parallele},
    entier("traitement.attente", Lecture::attente, &C::attente_verrou),
    entier("ftp.delai_lent", Lecture::secondes, &C::ftp_delai_lent),
    entier("ftp.delai", Lecture::secondes, &C::ftp_delai),
    entier("ftp.vitesse_min", Lecture::debit, &C::ftp_vitesse_min),
    booleen("export.silencieux", Lecture::oui_mot, &C::silencieux),
    entier("journal.conserver", Lecture::jours, &C::journal_conserver),
    {"qc.limite.", Lecture::limite_qc, nullptr, nullptr, nullptr, -1, 0, Debord::coupe, {}, false,
     FamilleUnite::temperature, true},
    {"qc.saut.", Lecture::saut_qc, nullptr, nullptr, nullptr, -1, 0, Debord::coupe, {}, false,
     FamilleUnite::temperature, true},
    {"qc.bloque.heures", Lecture::bloque_qc},
    {"qc.action", Lecture::action_qc},
    // Keys of features being added beside this reader: known by name so
    // that a file naming them is not warned about. Each becomes a key of
    // its own reading above when its feature comes (the check below stops
    // a build that holds a name twice).
    sansEffet("noaa.", true),
};

constexpr bool nomsUniques() {
  for (std::size_t i = 0; i < std::size(mes_cles); ++i)
    for (std::size_t j = i + 1; j < std::size(mes_cles); ++j)
      if (mes_cles[i].nom == mes_cles[j].nom) return false;
  return true;
}
static_assert(nomsUniques(), "a key of the configuration file is listed twice in mes_cles");

inline constexpr long long kSecondesMax = 86400;
inline constexpr long long kDebitMax = 1000000000;
inline constexpr long long kJoursMax = 36500;

struct ModeInsertion {
  std::string_view nom;
  InsertionSql mode;
};
inline constexpr std::array<ModeInsertion, 3> mes_modes_insertion = {{
    {"insert", InsertionSql::insert},
    {"replace", InsertionSql::replace},
    {"ignore", InsertionSql::ignore},
}};
inline constexpr std::array<std::string_view, 3> mes_protocoles = {"ftp", "ftps", "sftp"};

bool isCaractereDeCle(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// Whether the part of a line before its '=' ends with the key's whole name
// (blanks just before the '=' aside): the name is the whole part or
// follows a character that no name holds.
bool isCleDeLaPartie(const Cle& cle, std::string_view partie) {
  partie = partie.substr(0, partie.find_last_not_of(" \t") + 1);
  if (cle.famille_de_cles) {
    std::size_t debut = partie.size();
    while (debut > 0 && isCaractereDeCle(partie[debut - 1])) --debut;
    return partie.substr(debut).starts_with(cle.nom) && partie.size() - debut > cle.nom.size();
  }
  if (!partie.ends_with(cle.nom)) return false;
  const std::size_t debut = partie.size() - cle.nom.size();
  return debut == 0 || !isCaractereDeCle(partie[debut - 1]);
}

// The key of a line, from the part before its first '=' only: nothing of
// a value (a password, a path) can choose a key.
// A key of its own name wins over a family that holds it, wherever each
// stands in the table.
const Cle* chercheCle(std::string_view ligne) {
  const std::string_view partie = ligne.substr(0, ligne.find('='));
  const Cle* famille = nullptr;
  for (const Cle& cle : mes_cles) {
    if (!isCleDeLaPartie(cle, partie)) continue;
    if (!cle.famille_de_cles) return &cle;
    famille = &cle;
  }
  return famille;
}

bool isCommentaire(std::string_view ligne) { return !ligne.empty() && ligne[0] == '#'; }

bool isLignePrise(std::string_view ligne) {
  return ligne.size() >= 10 && !isCommentaire(ligne) && ligne.find('=') != std::string_view::npos;
}

void ecritArret(Console& console) { console.erreur << "Arret du programme!\n"; }

BilanEtape refuseValeurTropLongue(const Cle& cle, std::string_view valeur, const ConfigTraitement& cfg,
                                  Console& console) {
  console.erreur << "Valeur trop longue pour la cle '" << cle.nom << "' du fichier de configuration '"
                 << cfg.fichier_conf << "' (" << cle.limite << " caracteres au plus)";
  if (!cle.secret) console.erreur << " : '" << valeur << "'";
  console.erreur << ".\n";
  ecritArret(console);
  return BilanEtape{Suite::terminer, -1};
}

// Written to console.sortie, where the other refusals here use console.erreur, and flushed before
// the run ends.
BilanEtape refuseVersion(std::string_view valeur, const ConfigTraitement& cfg, Console& console) {
  console.sortie << "Veuillez mettre a jour votre fichier de configuration '" << cfg.fichier_conf << "'.\n"
                 << "La version detectee est incorrecte (version '" << valeur << "' au lieu de '"
                 << kVersionCourte << "' attendue).\n"
                 << "Arret du programme.\n";
  console.sortie.flush();
  return BilanEtape{Suite::terminer, -1};
}

// A value outside the closed list of a key that chooses a mode would run
// another mode than the one asked for, and say so only later if ever.
BilanEtape refuseChoix(const Cle& cle, std::string_view valeur, std::string_view possibles,
                       const ConfigTraitement& cfg, Console& console) {
  console.erreur << "Erreur : valeur '" << valeur << "' inconnue pour " << cle.nom << " du fichier de configuration '"
                 << cfg.fichier_conf << "' (valeurs possibles : " << possibles << ")\n";
  return BilanEtape{Suite::terminer, -1};
}

// "a, b, c": the names that `nom` gives of the accepted values.
template <typename Liste, typename Nom>
std::string listeDesValeurs(const Liste& valeurs, Nom nom) {
  std::string liste;
  for (const auto& v : valeurs) liste += (liste.empty() ? "" : ", ") + std::string(nom(v));
  return liste;
}

// A unit outside its family would write the error value in every row.
BilanEtape refuseUnite(const Cle& cle, std::string_view valeur, const ConfigTraitement& cfg, Console& console) {
  console.erreur << "Erreur : unite '" << valeur << "' inconnue pour " << cle.nom << " du fichier de configuration '"
                 << cfg.fichier_conf << "' (unites possibles : " << unitesPossibles(cle.famille) << ")\n";
  return BilanEtape{Suite::terminer, -1};
}

// Stores a text value by its key's rule; refuses a value that would not fit
// where cutting it would change what it names.
BilanEtape stockeTexte(const Cle& cle, std::string_view valeur, ConfigTraitement& cfg, Console& console) {
  if (cle.lecture == Lecture::texte_2 && valeur.size() < 2) return kContinuer;
  const std::string complet = std::string(cle.prefixe) + std::string(valeur);
  if (cle.debord == Debord::refus && complet.size() > cle.limite)
    return refuseValeurTropLongue(cle, valeur, cfg, console);
  cfg.*cle.texte = copieLimitee(complet, cle.limite);
  return kContinuer;
}

// The result is a view into the argument and lives no longer than its text. A value of blanks only
// gives an empty view. For " ab ", the first kept position is 1 and the last 2, hence a length of
// 2 - 1 + 1 = 2.
std::string_view sansEspaces(std::string_view valeur) {
  const std::size_t debut = valeur.find_first_not_of(" \t");
  if (debut == std::string_view::npos) return {};
  return valeur.substr(debut, valeur.find_last_not_of(" \t") - debut + 1);
}

// The zone is looked up once, here: an unknown name stops the run before
// anything is written. An empty value leaves the machine's zone.
BilanEtape stockeFuseau(const Cle& cle, std::string_view valeur, ConfigTraitement& cfg,
                        Console& console) {
  const std::string_view nom = sansEspaces(valeur);
  if (nom.empty()) {
    // Resets the zone rather than leaving it alone, so an empty line also undoes a zone named on
    // an earlier line.
    cfg.fuseau = FuseauHoraire{};
    return kContinuer;
  }
  // Looked up into a local: cfg.fuseau changes only once the name is known to exist.
  std::optional<FuseauHoraire> fuseau = FuseauHoraire::nomme(nom);
  if (!fuseau) {
    console.erreur << "Fuseau horaire inconnu pour la cle '" << cle.nom << "' du fichier de configuration '"
                   << cfg.fichier_conf << "' : '" << nom
                   << "' (nom de la base des fuseaux horaires du systeme attendu, par exemple Europe/Paris).\n";
    ecritArret(console);
    return BilanEtape{Suite::terminer, -1};
  }
  cfg.fuseau = std::move(*fuseau);
  return kContinuer;
}

// A size the charts cannot be drawn at stops the run before anything is
// written; an empty value keeps the default.
BilanEtape stockeTailleSvg(const Cle& cle, std::string_view valeur, ConfigTraitement& cfg, Console& console) {
  const std::string_view texte = sansEspaces(valeur);
  if (texte.empty()) return kContinuer;
  const std::optional<TailleSvg> taille = litTailleSvg(texte);
  if (!taille) {
    console.erreur << "Taille incorrecte pour la cle '" << cle.nom << "' du fichier de configuration '"
                   << cfg.fichier_conf << "' : '" << texte << "' (largeur x hauteur en pixels attendues, de "
                   << kTailleSvgMin << " a " << kTailleSvgMax << ", par exemple 1200x600).\n";
    ecritArret(console);
    return BilanEtape{Suite::terminer, -1};
  }
  cfg.svg_largeur = taille->largeur;
  cfg.svg_hauteur = taille->hauteur;
  return kContinuer;
}

// A number of months the pool cannot take stops the run before anything is
// written; an empty value keeps the default (one month per core).
BilanEtape stockeParallele(const Cle& cle, std::string_view valeur, ConfigTraitement& cfg, Console& console) {
  const std::string_view texte = sansEspaces(valeur);
  if (texte.empty()) return kContinuer;
  if (const std::optional<int> parallele = litParallele(texte)) {
    cfg.parallele = *parallele;
    return kContinuer;
  }
  console.erreur << "Valeur incorrecte pour la cle '" << cle.nom << "' du fichier de configuration '"
                 << cfg.fichier_conf << "' : '" << texte << "' (nombre de mois convertis a la fois attendu, de 0 a "
                 << kParalleleMax << ", 0 pour un par coeur).\n";
  ecritArret(console);
  return BilanEtape{Suite::terminer, -1};
}

// A bound of the uploads, the wait for the destination or the days of logs
// kept outside its range stops the run before anything is written (read by
// leading digits, "1 min" would wait one second and "abc" not at all); an
// empty value keeps the default.
BilanEtape stockeEntierBorne(const Cle& cle, std::string_view valeur, long long minimum, long long maximum,
                             const char* attendu, ConfigTraitement& cfg, Console& console) {
  const std::string_view texte = sansEspaces(valeur);
  if (texte.empty()) return kContinuer;
  long long n = 0;
  bool lu = texte.size() <= 10;
  for (char c : texte) {
    if (!lu) break;
    lu = c >= '0' && c <= '9';
    n = n * 10 + (c - '0');
  }
  if (lu && n >= minimum && n <= maximum) {
    cfg.*cle.entier = static_cast<int>(n);
    return kContinuer;
  }
  console.erreur << "Valeur incorrecte pour la cle '" << cle.nom << "' du fichier de configuration '"
                 << cfg.fichier_conf << "' : '" << texte << "' (" << attendu << " attendu, de " << minimum
                 << " a " << maximum << ").\n";
  ecritArret(console);
  return BilanEtape{Suite::terminer, -1};
}

BilanEtape stockeReel(const Cle& cle, std::string_view valeur, ConfigTraitement& cfg, Console& console) {
  std::string texte(sansEspaces(valeur));
  if (texte.empty()) return kContinuer;
  for (char& c : texte)
    if (c == ',') c = '.';
  char* fin = nullptr;
  errno = 0;
  const double v = std::strtod(texte.c_str(), &fin);
  if (errno == 0 && fin == texte.c_str() + texte.size() && std::isfinite(v) && v > -100.0 && v < 100.0) {
    cfg.*cle.reel = v;
    return kContinuer;
  }
  console.erreur << "Valeur incorrecte pour la cle '" << cle.nom << "' du fichier de configuration '"
                 << cfg.fichier_conf << "' : '" << texte << "' (nombre de degres Celsius attendu, par exemple 18).\n";
  ecritArret(console);
  return BilanEtape{Suite::terminer, -1};
}

BilanEtape stockeUnitesNoaa(const Cle& cle, std::string_view valeur, ConfigTraitement& cfg, Console& console) {
  const std::string texte = enMinuscules(sansEspaces(valeur));
  if (texte.empty() || texte == "metrique" || texte == "us") {
    cfg.noaa_unites_us = texte == "us";
    return kContinuer;
  }
  return refuseChoix(cle, texte, "metrique, us", cfg, console);
}

// --- The plausibility checks (qc.*) ----------------------------------------

// The unit each quantity's limits and step are written in.
inline constexpr std::array<std::string_view, kNombreGrandeurs> kUnitesControles = {
    "degres Celsius",      "degres Celsius",        "pourcent", "hectopascals (niveau de la mer)",
    "metres par seconde", "millimetres par heure", "watts par metre carre", "indice UV"};
static_assert(kNombreGrandeurs == kNombreGrandeursControlees);

inline constexpr double kBloqueHeuresMax = 720.0;

std::optional<double> litDecimal(std::string_view texte) {
  std::string t(sansEspaces(texte));
  if (t.empty()) return std::nullopt;
  for (char& c : t)
    if (c == ',') c = '.';
  char* fin = nullptr;
  errno = 0;
  const double v = std::strtod(t.c_str(), &fin);
  if (errno != 0 || fin != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

BilanEtape refuseControle(std::string_view cle, int numero, std::string_view valeur, std::string_view attendu,
                          const ConfigTraitement& cfg, Console& console) {
  console.erreur << "Valeur incorrecte pour la cle '" << cle << "' a la ligne " << numero
                 << " du fichier de configuration '" << cfg.fichier_conf << "' : '" << valeur << "' (" << attendu
                 << ").\n";
  ecritArret(console);
  return BilanEtape{Suite::terminer, -1};
}

// The quantity a family key names after its prefix (qc.limite.pression),
// among those the key takes; -1 otherwise.
int grandeurDeLaCle(std::string_view cle, std::string_view prefixe, bool saut) {
  const std::string_view nom = cle.substr(prefixe.size());
  for (std::size_t q = 0; q < kNombreGrandeurs; ++q)
    if (kNomsGrandeurs[q] == nom && (!saut || kAvecSaut[q])) return static_cast<int>(q);
  return -1;
}

std::string grandeursPossibles(bool saut) {
  std::string liste;
  for (std::size_t q = 0; q < kNombreGrandeurs; ++q)
    if (!saut || kAvecSaut[q]) liste += (liste.empty() ? "" : ", ") + std::string(kNomsGrandeurs[q]);
  return liste;
}

// A check that would not run as written stops the run before anything is
// written, naming the key and its line; an empty value keeps the default.
BilanEtape stockeControle(const Cle& cle, std::string_view partie, int numero, std::string_view brute,
                          ConfigTraitement& cfg, Console& console) {
  const std::string_view valeur = sansEspaces(brute);
  const std::size_t debut = partie.rfind(cle.nom);
  const std::string_view nom = debut == std::string_view::npos ? cle.nom : partie.substr(debut);
  switch (cle.lecture) {
    case Lecture::action_qc: {
      const std::string v = enMinuscules(valeur);
      if (v.empty() || v == "signaler" || v == "manquant") {
        cfg.qc_manquant = v == "manquant";
        return kContinuer;
      }
      return refuseControle(nom, numero, valeur, "signaler ou manquant attendu", cfg, console);
    }
    case Lecture::bloque_qc: {
      if (valeur.empty()) return kContinuer;
      const std::optional<double> h = litDecimal(valeur);
      if (h && *h > 0.0 && *h <= kBloqueHeuresMax) {
        cfg.qc_bloque_heures = *h;
        return kContinuer;
      }
      return refuseControle(nom, numero, valeur, "nombre d'heures attendu, plus de 0 et 720 au plus, par exemple 6",
                            cfg, console);
    }
    default: break;
  }
  const bool saut = cle.lecture == Lecture::saut_qc;
  const int q = grandeurDeLaCle(nom, cle.nom, saut);
  if (q < 0)
    return refuseControle(nom, numero, valeur, "grandeur inconnue, grandeurs possibles : " + grandeursPossibles(saut),
                          cfg, console);
  if (valeur.empty()) return kContinuer;
  const std::string_view unite = kUnitesControles[static_cast<std::size_t>(q)];
  if (saut) {
    const std::optional<double> pas = litDecimal(valeur);
    if (pas && *pas >= 0.0) {
      cfg.qc_sauts[static_cast<std::size_t>(q)] = *pas;
      return kContinuer;
    }
    return refuseControle(nom, numero, valeur,
                          "ecart en " + std::string(unite) + " attendu, 0 ou plus (0 : pas de controle des sauts)",
                          cfg, console);
  }
  const std::size_t deux_points = valeur.find(':');
  std::optional<double> bas, haut;
  if (deux_points != std::string_view::npos) {
    bas = litDecimal(valeur.substr(0, deux_points));
    haut = litDecimal(valeur.substr(deux_points + 1));
  }
  if (bas && haut && *bas < *haut) {
    cfg.qc_limites[static_cast<std::size_t>(q)] = std::pair{*bas, *haut};
    return kContinuer;
  }
  return refuseControle(nom, numero, valeur,
                        "min:max en " + std::string(unite) + " attendu, min plus petit que max, par exemple " +
                            (q == 0 ? "-40:65" : "0:100"),
                        cfg, console);
}

// The two words exist because a blank or a tab is hard to see in the file. The value is not
// trimmed: "Tab" gives a tab, ";" stays ";", and an empty value gives an empty separator. The
// caller applies the length limit.
std::string litSeparateur(std::string_view valeur) {
  const std::string v = enMinuscules(valeur);
  if (v == "espace") return " ";
  if (v == "tab") return "\t";
  return v;
}

BilanEtape stockeValeur(const Cle& cle, std::string_view valeur, ConfigTraitement& cfg, Console& console) {
  switch (cle.lecture) {
    case Lecture::version:
      if (valeur != kVersionCourte) return refuseVersion(valeur, cfg, console);
      break;
    case Lecture::texte:
    case Lecture::texte_2:
      return stockeTexte(cle, valeur, cfg, console);
    case Lecture::manquante:
      if (!valeur.empty() && valeur.size() <= kLimiteValeurManquante) cfg.*cle.texte = std::string(valeur);
      break;
    case Lecture::oui_mot: cfg.*cle.booleen = evalBoolean(valeur); break;
    case Lecture::lettre_o: cfg.*cle.booleen = !valeur.empty() && (valeur[0] == 'o' || valeur[0] == 'O'); break;
    case Lecture::non_mot: cfg.*cle.booleen = evalNegation(valeur); break;
    case Lecture::unite:
    case Lecture::unite_vent:
    case Lecture::unite_pluie: {
      const int code = getUnitFromString(valeur);
      if (!isUniteDeLaFamille(code, cle.famille)) return refuseUnite(cle, valeur, cfg, console);
      cfg.*cle.entier = code;
      if (cle.lecture == Lecture::unite_vent) cfg.unite_vent_distance = getUnitDistanceFromUnit(code);
      if (cle.lecture == Lecture::unite_pluie) cfg.unite_intensite_pluie = getUnitIntensitePluieFromUnit(code);
      break;
    }
    case Lecture::nombre: cfg.*cle.entier = chiffresEnTete(valeur); break;
    case Lecture::locale: {
      const std::string v = enMinuscules(valeur);
      cfg.locale = (!v.empty() && v[0] == 'e') ? 'e' : 'f';
      break;
    }
    case Lecture::separateur: cfg.*cle.texte = copieLimitee(litSeparateur(valeur), cle.limite); break;
    case Lecture::capteur: cfg.capteur_present[static_cast<std::size_t>(cle.capteur)] = evalBoolean(valeur); break;
    case Lecture::insertion: {
      const std::string v = enMinuscules(valeur);
      for (const ModeInsertion& mode : mes_modes_insertion)
        if (mode.nom == v) {
          cfg.sql_insertion = mode.mode;
          return kContinuer;
        }
      return refuseChoix(cle, valeur,
                         listeDesValeurs(mes_modes_insertion, [](const ModeInsertion& m) { return m.nom; }),
                         cfg, console);
    }
    case Lecture::protocole: {
      const std::string v = enMinuscules(valeur);
      for (std::string_view protocole : mes_protocoles)
        if (protocole == v) return stockeTexte(cle, valeur, cfg, console);
      return refuseChoix(cle, valeur,
                         listeDesValeurs(mes_protocoles, [](std::string_view p) { return p; }),
                         cfg, console);
    }
    case Lecture::unites_weewx: {
      if (systemeUnitesWeewx(valeur)) return stockeTexte(cle, valeur, cfg, console);
      constexpr std::array systemes = {SystemeUnitesWeewx::us, SystemeUnitesWeewx::metric,
                                       SystemeUnitesWeewx::metricwx};
      return refuseChoix(cle, valeur, listeDesValeurs(systemes, nomSystemeUnites), cfg, console);
    }
    case Lecture::sans_effet: break;
    case Lecture::fuseau: return stockeFuseau(cle, valeur, cfg, console);
    case Lecture::taille_svg: return stockeTailleSvg(cle, valeur, cfg, console);
    case Lecture::parallele: return stockeParallele(cle, valeur, cfg, console);
    case Lecture::secondes:
      return stockeEntierBorne(cle, valeur, 1, kSecondesMax, "nombre de secondes", cfg, console);
    case Lecture::debit:
      return stockeEntierBorne(cle, valeur, 0, kDebitMax, "nombre d'octets par seconde", cfg, console);
    case Lecture::reel: return stockeReel(cle, valeur, cfg, console);
    case Lecture::unites_noaa: return stockeUnitesNoaa(cle, valeur, cfg, console);
    case Lecture::attente:
      return stockeEntierBorne(cle, valeur, 0, kSecondesMax, "nombre de secondes", cfg, console);
    case Lecture::limite_qc:
    case Lecture::saut_qc:
    case Lecture::bloque_qc:
    case Lecture::action_qc:
      break;  // read by stockeControle, which knows the line
    case Lecture::jours:
      return stockeEntierBorne(cle, valeur, 0, kJoursMax, "nombre de jours", cfg, console);
  }
  return kContinuer;
}

// The key part of a line as a message shows it.
std::string_view partieCle(std::string_view ligne) { return sansEspaces(ligne.substr(0, ligne.find('='))); }

// What of the file's lines calls for a look at who else may read or write it.
struct ContenuSensible {
  bool mot_de_passe = false;  // a password is written in it
  bool commande = false;      // it names a program the run starts
};

BilanEtape litLignes(std::FILE* fichier, ConfigTraitement& cfg, Console& console, ContenuSensible& sensible) {
  std::string lue;
  bool trop_longue = false;
  int prises = 0;
  for (int numero = 1; prises < kMaxLignesPrises && litLigneEntree(fichier, lue, trop_longue); ++numero) {
    if (isCommentaire(lue)) continue;
    if (trop_longue) {
      console.erreur << "Attention : ligne " << numero << " du fichier de configuration '" << cfg.fichier_conf
                     << "' ignoree (plus de " << kLongueurMaxLigne << " caracteres)\n";
      continue;
    }
    // A zero byte ends the text, as it would a C string.
    const std::string_view ligne = coupeFinDeLigne(std::string_view(lue).substr(0, lue.find('\0')));
    if (!isLignePrise(ligne)) continue;
    ++prises;
    const Cle* cle = chercheCle(ligne);
    if (cle == nullptr) {
      console.erreur << "Attention : cle inconnue '" << partieCle(ligne) << "' a la ligne " << numero
                     << " du fichier de configuration '" << cfg.fichier_conf << "', ligne ignoree\n";
      continue;
    }
    const std::string_view valeur = ligne.substr(getPosSeparateur(ligne));
    if (cle->secret && !valeur.empty()) sensible.mot_de_passe = true;
    if (cle->texte == &C::ftp_commande && valeur.size() >= 2) sensible.commande = true;
    const bool controle = cle->lecture == Lecture::limite_qc || cle->lecture == Lecture::saut_qc ||
                          cle->lecture == Lecture::bloque_qc || cle->lecture == Lecture::action_qc;
    const BilanEtape issue = controle ? stockeControle(*cle, partieCle(ligne), numero, valeur, cfg, console)
                                      : stockeValeur(*cle, valeur, cfg, console);
    if (issue.suite == Suite::terminer) return issue;
  }
  return kContinuer;
}

std::string droitsEnOctal(mode_t mode) {
  char texte[8];
  std::snprintf(texte, sizeof texte, "%04o", static_cast<unsigned>(mode & 07777));
  return texte;
}

// The file may name a program that the run starts (ftp.commande): anyone
// who may change it may have that program run under this account, so such
// a file must be writable by its owner alone. A password that others may
// read is only told.
BilanEtape verifieDroits(std::FILE* fichier, const ContenuSensible& sensible, const ConfigTraitement& cfg,
                         Console& console) {
  struct stat etat {};
  if (fstat(fileno(fichier), &etat) != 0) return kContinuer;
  if (sensible.commande && (etat.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    console.erreur << "Erreur : le fichier de configuration '" << cfg.fichier_conf
                   << "' nomme un programme a lancer (ftp.commande) et d'autres utilisateurs que son "
                      "proprietaire peuvent le modifier (droits "
                   << droitsEnOctal(etat.st_mode) << ") : retirez-leur ce droit (chmod go-w " << cfg.fichier_conf
                   << ").\n";
    ecritArret(console);
    return BilanEtape{Suite::terminer, -1};
  }
  if (sensible.mot_de_passe && (etat.st_mode & (S_IRGRP | S_IROTH)) != 0)
    console.erreur << "Attention : le fichier de configuration '" << cfg.fichier_conf
                   << "' contient un mot de passe (ftp.utilisateur.motdepasse) que d'autres utilisateurs que son "
                      "proprietaire peuvent lire (droits "
                   << droitsEnOctal(etat.st_mode) << ") : chmod go-r " << cfg.fichier_conf << "\n";
  return kContinuer;
}

// The error number is a parameter because the messages written first could change errno before
// ecritErreurSysteme uses it.
BilanEtape refuseLecture(const std::string& chemin, bool donne_en_argument, int numero_erreur,
                         Console& console) {
  if (donne_en_argument)
    console.erreur << "Echec de lecture du fichier de configuration defini en argument -conf " << chemin << "\n";
  else
    console.erreur << "Echec de lecture du fichier de configuration '" << chemin << "'\n";
  ecritArret(console);
  ecritErreurSysteme(console, chemin, numero_erreur);
  return BilanEtape{Suite::terminer, -1};
}

}  // namespace

std::string_view coupeFinDeLigne(std::string_view ligne) {
  ligne = ligne.substr(0, ligne.find('\n'));
  return ligne.substr(0, ligne.find('\r'));
}

// Gives the name as written in the table, whose text outlives the line, or an empty view without a
// key. isLignePrise is not applied: a line commented out with '#' still gives its key.
std::string_view cleDeLaLigne(std::string_view ligne) {
  const Cle* cle = chercheCle(ligne);
  return cle == nullptr ? std::string_view{} : cle->nom;
}

// Position just after the first '='. A caller must rule out npos before handing it to substr,
// which throws on it.
std::size_t getPosSeparateur(std::string_view ligne) {
  const std::size_t egal = ligne.find('=');
  return egal == std::string_view::npos ? std::string_view::npos : egal + 1;
}

BilanEtape verifieFichierConfiguration(const std::string& chemin, bool donne_en_argument,
                                       Console& console) {
  if (chemin.size() > kLimiteChemin) {
    console.erreur << "Chemin du fichier de configuration trop long (" << chemin.size() << " caracteres, "
                   << kLimiteChemin << " au plus) : '" << chemin << "'\n";
    ecritArret(console);
    return BilanEtape{Suite::terminer, -1};
  }
  int numero_erreur = 0;
  std::FILE* fichier = ouvreFichierEntree(chemin, numero_erreur);
  if (fichier == nullptr) return refuseLecture(chemin, donne_en_argument, numero_erreur, console);
  std::fclose(fichier);
  return kContinuer;
}

BilanEtape litFichierConfiguration(ConfigTraitement& cfg, bool avec_message, Console& console) {
  if (avec_message) {
    console.sortie << "\nLecture du fichier de configuration '" << cfg.fichier_conf << "' ...\n";
    console.sortie.flush();
  }
  int numero_erreur = 0;
  std::FILE* fichier = ouvreFichierEntree(cfg.fichier_conf, numero_erreur);
  if (fichier == nullptr) return refuseLecture(cfg.fichier_conf, false, numero_erreur, console);
  ContenuSensible sensible;
  BilanEtape issue = litLignes(fichier, cfg, console, sensible);
  if (issue.suite != Suite::terminer) issue = verifieDroits(fichier, sensible, cfg, console);
  std::fclose(fichier);
  // Files kept in UTC need no zone: their stamps are the UTC times.
  if (cfg.wlk_en_utc && !cfg.fuseau.isMachine()) cfg.fuseau = FuseauHoraire::utc();
  return issue;
}

}  // namespace brumex
