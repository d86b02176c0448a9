// The command-line pass and the choice of the configuration file.
#include "run/options.h"

#include <array>
#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

#include "run/option_table.h"
#include "run/texts.h"
#include "station/units.h"

namespace brumex {

namespace {

// The trailing slash belongs to the value: choisitFichierConfiguration joins the two parts as they
// stand, so "conf/" and "Brumex.conf" give "conf/Brumex.conf".
inline constexpr std::string_view kRepertoireConf = "conf/";
inline constexpr std::string_view kFichierConfParDefaut = "Brumex.conf";

// One row of a name table, shared by the formats and the export kinds so that chercheCode can
// search both.
template <typename Code>
struct NomCode {
  // A view, not a copy: it must point to text that outlives the table, as the string literals
  // below do.
  std::string_view nom;
  Code code;
};

// Names stand in capitals because chercheCode compares them with the value put in capitals; a name
// with a small letter would never be found. More rows than kNombreFormats do not compile, but
// fewer would leave rows with an empty name, which an empty value could match.
inline constexpr std::array<NomCode<FormatExport>, kNombreFormats> mes_formats = {{
    {"CSV", FormatExport::csv}, {"SQL", FormatExport::sql}, {"HTML", FormatExport::html}, {"JSON", FormatExport::json}, {"XML", FormatExport::xml}, {"SQLITE", FormatExport::sqlite},
    {"SVG", FormatExport::svg}, {"WEEWX", FormatExport::weewx}}};

// Same rules as mes_formats: names in capitals, and as many rows as kNombreTypesExport says.
inline constexpr std::array<NomCode<TypeExport>, kNombreTypesExport> mes_types = {{
    {"RESUME1", TypeExport::resume1}, {"RESUME2", TypeExport::resume2}, {"RESUME3", TypeExport::resume3},
    {"RESUME123", TypeExport::resume123}, {"WDATA", TypeExport::wdata}, {"ALL", TypeExport::all},
    {"LASTFORECAST", TypeExport::last_forecast}, {"CLIMATIC", TypeExport::climatic},
    {"CLIMATO", TypeExport::climato}, {"CLIMATOANNUEL", TypeExport::climato_annuel}, {"NOAA", TypeExport::noaa},
    {"QUALITE", TypeExport::qualite}}};

// Finds the code of a name whatever its case: "csv" and "Csv" both become "CSV" and give
// FormatExport::csv. Only a whole name matches, so "RESUME" finds nothing. The empty optional lets
// the caller print the message, since the option's name is not known here.
template <typename Code, std::size_t N>
std::optional<Code> chercheCode(const std::array<NomCode<Code>, N>& table, std::string_view valeur) {
  const std::string majuscules = enMajuscules(valeur);
  for (const NomCode<Code>& entree : table)
    if (entree.nom == majuscules) return entree.code;
  return std::nullopt;
}

// The option that takes the next argument as its value; nullptr otherwise.
const DescriptionOption* chercheOption(std::string_view argument) {
  // An unknown argument and an option without a value both give nullptr; a caller that must tell
  // them apart looks the argument up again, as litOptions does for "-q".
  const DescriptionOption* option = chercheDescriptionOption(argument);
  return option != nullptr && prendUneValeur(option->champ) ? option : nullptr;
}

// Takes an unsigned char on purpose: where char is signed, the bytes of an accented letter are
// negative and would pass for control characters below 0x20.
bool isCaractereDeControle(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The identifier as the message shows it: control characters as \xNN, so
// that the message cannot act on the terminal, and every byte past ASCII
// too when the text is not UTF-8.
std::string identifiantAffichable(std::string_view identifiant) {
  // Judged once on the whole text, since a single byte past ASCII says nothing by itself: the
  // bytes C3 A9 stay as they are in a valid text, while a lone E9 makes the text invalid and is
  // shown as \xE9.
  const bool utf8 = isUtf8Valide(identifiant);
  std::string texte;
  for (char c : identifiant) {
    const auto octet = static_cast<unsigned char>(c);
    if (isCaractereDeControle(octet) || (!utf8 && octet >= 0x80)) {
      // Each escape takes four characters and the final zero, so eight are enough.
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", octet);
      texte += code;
    } else {
      texte += c;
    }
  }
  return texte;
}

// What an option value does to the run.
enum class Verdict { accepte, ligne_invalide, arret };

// Gives ligne_invalide and not arret, so litOptions goes on and reports the other faults of the
// line before the help text.
Verdict refuseValeur(std::string_view option, std::string_view valeur, Console& console) {
  console.erreur << "Erreur : valeur '" << valeur << "' inconnue pour l'option " << option << "\n";
  return Verdict::ligne_invalide;
}

// A unit of another family, or no unit at all, would turn every value of
// the column into the error value: the run stops before writing anything.
Verdict stockeUnite(int& champ, FamilleUnite famille, std::string_view option, const std::string& valeur,
                    Console& console) {
  // The code is checked against the family before it is stored, so a refused unit leaves the field
  // as it was.
  const int code = getUnitFromString(valeur);
  if (!isUniteDeLaFamille(code, famille)) {
    console.erreur << "Erreur : unite '" << valeur << "' inconnue pour " << option << " (unites possibles : "
                   << unitesPossibles(famille) << ")\n";
    return Verdict::arret;
  }
  champ = code;
  return Verdict::accepte;
}

// Relies on litOptions having refused an identifier with control characters or invalid UTF-8: the
// text is cut and printed here without another check. The length is counted in characters, not
// bytes, and going past it only warns: the run continues with the cut identifier.
void stockeIdentifiant(const std::string& valeur, ConfigTraitement& cfg, Console& console) {
  cfg.id_station = coupeIdStation(valeur);
  cfg.avec_id_station = true;
  if (nombreCaracteresUtf8(valeur) > kLimiteIdStation)
    console.erreur << "Attention : identifiant de station '" << valeur << "' trop long (" << kLimiteIdStation
                   << " caracteres au plus), coupe en '" << cfg.id_station << "'\n";
}

// Stores one option value.
Verdict appliqueValeur(const DescriptionOption& option, const std::string& valeur, ConfigTraitement& cfg,
                       Console& console) {
  // There is no default, so a compiler that checks switches over an enum can point out a new
  // ChampOption without its case.
  switch (option.champ) {
    case ChampOption::format: {
      const auto code = chercheCode(mes_formats, valeur);
      if (!code) return refuseValeur(option.nom, valeur, console);
      cfg.format_export = *code;
      return Verdict::accepte;
    }
    case ChampOption::type: {
      const auto code = chercheCode(mes_types, valeur);
      if (!code) return refuseValeur(option.nom, valeur, console);
      cfg.type_export = *code;
      return Verdict::accepte;
    }
    // No value is refused at this point: "30min" gives 30 and "abc" gives 0, and the interval
    // check judges the number later.
    case ChampOption::intervalle: cfg.intervalle_wdata = chiffresEnTete(valeur); return Verdict::accepte;
    case ChampOption::unite_t:
      return stockeUnite(cfg.unite_temperature, FamilleUnite::temperature, option.nom, valeur, console);
    case ChampOption::unite_u:
      return stockeUnite(cfg.unite_humidite, FamilleUnite::humidite, option.nom, valeur, console);
    case ChampOption::unite_p:
      return stockeUnite(cfg.unite_pression, FamilleUnite::pression, option.nom, valeur, console);
    case ChampOption::unite_v: {
      const Verdict v = stockeUnite(cfg.unite_vent_force, FamilleUnite::vent_force, option.nom, valeur, console);
      // Must follow stockeUnite, which writes the force unit read here; otherwise the distance
      // would follow the previous unit. After a refusal it is derived from the unchanged unit, and
      // the run stops anyway.
      cfg.unite_vent_distance = getUnitDistanceFromUnit(cfg.unite_vent_force);
      return v;
    }
    case ChampOption::unite_d:
      return stockeUnite(cfg.unite_vent_direction, FamilleUnite::vent_direction, option.nom, valeur, console);
    case ChampOption::unite_r: {
      const Verdict v =
          stockeUnite(cfg.unite_precipitation, FamilleUnite::precipitation, option.nom, valeur, console);
      // The rain rate has no option of its own: it follows the rain unit just stored, hence the
      // order.
      cfg.unite_intensite_pluie = getUnitIntensitePluieFromUnit(cfg.unite_precipitation);
      return v;
    }
    case ChampOption::date_debut: cfg.date_debut = copieLimitee(valeur, kLimiteDate); return Verdict::accepte;
    case ChampOption::date_fin: cfg.date_fin = copieLimitee(valeur, kLimiteDate); return Verdict::accepte;
    case ChampOption::identifiant: stockeIdentifiant(valeur, cfg, console); return Verdict::accepte;
    // The option speaks of confirmation and the field of automatic mode, two opposite senses,
    // hence evalNegation where its neighbours use evalBoolean.
    case ChampOption::confirmation: cfg.mode_automatique = evalNegation(valeur); return Verdict::accepte;
    case ChampOption::heure_extremes: cfg.heure_extremes = evalBoolean(valeur); return Verdict::accepte;
    case ChampOption::ftp: cfg.ftp = evalBoolean(valeur); return Verdict::accepte;
    case ChampOption::locale:
      // An empty value has no first character: the locale stays as it was.
      if (!valeur.empty()) cfg.locale = enMinuscules(valeur)[0];
      return Verdict::accepte;
    case ChampOption::conf: return Verdict::accepte;  // used by the driver before the file was read
    case ChampOption::decimale: {
      const std::string v = enMinuscules(valeur);
      // Both words are tested before storing, otherwise a misspelt "virgule" would silently mean
      // the point.
      if (v != "virgule" && v != "point") return refuseValeur(option.nom, valeur, console);
      cfg.csv_virgule_decimale = v == "virgule";
      return Verdict::accepte;
    }
    case ChampOption::parallele:
      // Tests whether a number was read, not the number itself: "0" is accepted and stored as 0.
      if (const std::optional<int> parallele = litParallele(valeur)) {
        cfg.parallele = *parallele;
        return Verdict::accepte;
      }
      return refuseValeur(option.nom, valeur, console);
    case ChampOption::silencieux:
    case ChampOption::licence:
    case ChampOption::version:
    case ChampOption::aide:
    case ChampOption::aide_batch: return Verdict::accepte;  // no value: never here
  }
  return Verdict::accepte;
}

// Prints the text of an immediate option; false for any other argument.
bool afficheTexteImmediat(std::string_view argument, Console& console) {
  // Only the four options that print a text answer true. An unknown argument, "-q" or an option
  // with a value prints nothing and gives false, so the caller can go on with it.
  const DescriptionOption* option = chercheDescriptionOption(argument);
  if (option == nullptr) return false;
  switch (option->champ) {
    case ChampOption::licence: afficheLicence(console); return true;
    case ChampOption::version: afficheVersion(console); return true;
    case ChampOption::aide_batch: afficheAide(true, console); return true;
    case ChampOption::aide: afficheAide(false, console); return true;
    default: return false;
  }
}

// Prints the help text but no reason: the caller must have written its message first.
BilanEtape refuseLigneDeCommande(Console& console) {
  afficheAide(false, console);
  return BilanEtape{Suite::terminer, -1};
}

}  // namespace

// A number too large for an int stays at INT_MAX, which the interval check
// refuses like any value outside its list.
int chiffresEnTete(std::string_view valeur) {
  // Wider than int so that the test can see the excess: n is at most INT_MAX before each step, so
  // n * 10 + 9 fits. With "9999999999", the tenth digit passes INT_MAX and ends the reading.
  long long n = 0;
  for (char c : valeur) {
    // Stops at the first other character, a sign included: "-5" gives 0.
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(n);
}

std::string choisitFichierConfiguration(const std::vector<std::string>& arguments,
                                        bool& donne_en_argument) {
  donne_en_argument = false;
  std::string chemin = std::string(kRepertoireConf) + std::string(kFichierConfParDefaut);
  // The bound keeps i + 1 inside the list: a "-conf" at the very end is passed over here, and
  // litOptions reports its missing value. There is no early exit, so with "-conf a -conf b" the
  // last one wins and gives "conf/b".
  for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] != "-conf") continue;
    const std::string& valeur = arguments[i + 1];
    chemin = (!valeur.empty() && valeur[0] == '/') ? valeur : std::string(kRepertoireConf) + valeur;
    donne_en_argument = true;
  }
  return chemin;
}

BilanEtape traiteOptionImmediate(const std::vector<std::string>& arguments, Console& console) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // Without this skip, "-conf -v" would print the version instead of naming a file. When the
    // option comes last, i passes the end and the loop stops; the missing value is left to
    // litOptions.
    if (chercheOption(arguments[i]) != nullptr) {
      ++i;  // its value, whatever it looks like
      continue;
    }
    if (afficheTexteImmediat(arguments[i], console)) return BilanEtape{Suite::terminer, 0};
  }
  return kContinuer;
}

bool demandeSilence(const std::vector<std::string>& arguments) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    // Unknown arguments are passed over without a message, as litOptions reports them.
    const DescriptionOption* option = chercheDescriptionOption(arguments[i]);
    if (option == nullptr) continue;
    if (prendUneValeur(option->champ))
      ++i;  // its value, whatever it looks like
    else if (option->champ == ChampOption::silencieux)
      return true;
  }
  return false;
}

// "." and ".." are refused only as the whole identifier, so "a.b" passes. An empty one passes too,
// as do bytes past ASCII, whose UTF-8 validity litOptions checks separately.
bool isIdentifiantStationValide(const std::string& identifiant) {
  if (identifiant == "." || identifiant == "..") return false;
  for (char c : identifiant) {
    if (c == '/' || c == '\\' || c == ' ' || isCaractereDeControle(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

BilanEtape litOptions(const std::vector<std::string>& arguments, ConfigTraitement& cfg,
                      Console& console) {
  // These three fields lose whatever cfg held before; the others keep their value unless an option
  // replaces it.
  cfg.type_export = TypeExport::wdata;
  cfg.format_export = FormatExport::csv;
  cfg.avec_id_station = false;
  bool valide = true;

  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (const DescriptionOption* option = chercheOption(argument)) {
      // Tested before i moves on, so the read below stays inside the list.
      if (i + 1 >= arguments.size()) {
        console.erreur << "Erreur : l'option " << argument << " attend une valeur\n";
        return refuseLigneDeCommande(console);
      }
      const std::string& valeur = arguments[++i];
      // Comes before appliqueValeur, so a refused identifier never reaches cfg.
      if (option->champ == ChampOption::identifiant && !isIdentifiantStationValide(valeur)) {
        console.erreur << "Identifiant de station '" << identifiantAffichable(valeur)
                       << "' refuse : il fait partie des noms de fichiers et ne doit contenir ni '/', "
                          "ni '\\', ni espace, ni caractere de controle, ni valoir '.' ou '..'.\n"
                          "Arret du programme!\n";
        return BilanEtape{Suite::terminer, -1};
      }
      if (option->champ == ChampOption::identifiant && !isUtf8Valide(valeur)) {
        console.erreur << "Identifiant de station '" << identifiantAffichable(valeur)
                       << "' refuse : ce n'est pas un texte UTF-8 valide.\nArret du programme!\n";
        return BilanEtape{Suite::terminer, -1};
      }
      const Verdict verdict = appliqueValeur(*option, valeur, cfg, console);
      // The message is already printed, and the help text is left out, unlike for an invalid line.
      if (verdict == Verdict::arret) return BilanEtape{Suite::terminer, -1};
      if (verdict == Verdict::ligne_invalide) valide = false;
    } else if (const DescriptionOption* drapeau = chercheDescriptionOption(argument);
               drapeau != nullptr && drapeau->champ == ChampOption::silencieux) {
      cfg.silencieux = true;
    } else if (afficheTexteImmediat(argument, console)) {
      // Status 0 even if an earlier argument was faulty: valide is not consulted here.
      return BilanEtape{Suite::terminer, 0};
    } else {
      console.erreur << "\nWarning: argument inconnu '" << argument << "'.\n\n";
      console.erreur.flush();
      valide = false;
    }
  }
  if (!valide) return refuseLigneDeCommande(console);
  // Known only once the whole line is read: the format, and so whether the
  // identifier lands in CSV fields, where the separator would shift every
  // field after it (the ClimatIC sheet has no station field).
  const bool en_csv = cfg.format_export == FormatExport::csv && cfg.type_export != TypeExport::climatic;
  // The empty separator is ruled out first because find("") succeeds at position 0 and would
  // refuse every identifier. The test reads the identifier after its cut: with the separator ";",
  // "a;b" is refused.
  if (cfg.avec_id_station && en_csv && !cfg.csv_separateur.empty() &&
      cfg.id_station.find(cfg.csv_separateur) != std::string::npos) {
    console.erreur << "Identifiant de station '" << identifiantAffichable(cfg.id_station)
                   << "' refuse : il contient le separateur csv '" << cfg.csv_separateur
                   << "' (csv.separateur), qui decalerait tous les champs du fichier.\nArret du programme!\n";
    return BilanEtape{Suite::terminer, -1};
  }
  return kContinuer;
}

}  // namespace brumex
