// The run's copy of the parameter tables, the column selection and the
// name lookups of the catalogue.
#include "station/catalogue.h"

#include <algorithm>
#include <initializer_list>

namespace brumex {

namespace {

// Builds a catalogue that a run can modify from the constant parameter tables, then decides which
// columns are kept and in which unit. creeCatalogue must come first: it copies the four tables
// with every parameter included and no user name. selectionneColonnes then applies the settings to
// that copy, table by table, and the name functions read the result when headings are needed. The
// constant tables themselves are never changed.
template <std::size_t N>
void copieTable(const std::array<DefinitionParametre, N>& table, std::array<Parametre, N>& copie) {
  for (std::size_t i = 0; i < N; ++i) {
    const DefinitionParametre& d = table[i];
    Parametre& p = copie[i];
    p.nom = d.nom;
    p.nom_court_fr = d.nom_court_fr;
    p.nom_long_fr = d.nom_long_fr;
    p.nom_long_en = d.nom_long_en;
    p.nom_utilisateur.clear();
    p.capteur = d.capteur;
    p.source = d.source;
    p.unite_fixe = d.unite_fixe;
    p.inclus = true;
    // A provisional value: selectionneTable replaces it with the unit chosen for the parameter's
    // source.
    p.unite = d.unite_fixe;
  }
}

// A list names a parameter when "/nom/" occurs in it.
bool listeNomme(const std::string& liste, std::string_view nom) {
  std::string motif;
  motif.reserve(nom.size() + 2);
  motif += '/';
  motif += nom;
  motif += '/';
  // The slashes force a whole-name match: "Temp" is not found in "/TempOut/Hum/", whereas "Hum"
  // is. The first and last names therefore need their outer slashes too.
  return liste.find(motif) != std::string::npos;
}

// Two characters or fewer cannot frame a name between slashes, so "" and "//" both count as no
// list.
bool listeActive(const std::string& liste) { return liste.size() > 2; }

template <std::size_t N>
void selectionneTable(std::array<Parametre, N>& table, const ReglagesCatalogue& cfg,
                      const std::string& inclusion, const std::string& exclusion,
                      std::initializer_list<std::size_t> jamais) {
  for (std::size_t i = 0; i < N; ++i) {
    Parametre& p = table[i];
    // Tested first and followed by continue, so no inclusion list can bring these positions back.
    if (std::find(jamais.begin(), jamais.end(), i) != jamais.end()) {
      p.inclus = false;
      continue;
    }
    // A sensor code outside the range means no sensor decides, and inclus keeps its earlier value.
    if (p.capteur >= 0 && p.capteur < kNombreCapteurs) p.inclus = cfg.capteur_present[static_cast<std::size_t>(p.capteur)];
    p.unite = getUniteDuParametre(p, cfg);
    if (listeActive(exclusion) && listeNomme(exclusion, p.nom)) p.inclus = false;
    // Comes last and overrides the sensor and the exclusion list: a parameter named here is kept
    // even if its sensor is absent or it is also excluded, and one not named is dropped.
    if (listeActive(inclusion)) p.inclus = listeNomme(inclusion, p.nom);
  }
}

}  // namespace

Catalogue creeCatalogue() {
  Catalogue catalogue;
  copieTable(mes_parametres_res1, catalogue.res1);
  copieTable(mes_parametres_res2, catalogue.res2);
  copieTable(mes_parametres_res3, catalogue.res3);
  copieTable(mes_parametres_wdata, catalogue.wdata);
  return catalogue;
}

int getUniteDuParametre(const Parametre& p, const ReglagesCatalogue& cfg) {
  switch (p.source) {
    case SourceUnite::fixe: return p.unite_fixe;
    case SourceUnite::temperature: return cfg.unite_temperature;
    case SourceUnite::humidite: return cfg.unite_humidite;
    case SourceUnite::pression: return cfg.unite_pression;
    case SourceUnite::vent_force: return cfg.unite_vent_force;
    case SourceUnite::vent_distance: return cfg.unite_vent_distance;
    case SourceUnite::vent_direction: return cfg.unite_vent_direction;
    case SourceUnite::precipitation: return cfg.unite_precipitation;
    case SourceUnite::intensite_pluie: return cfg.unite_intensite_pluie;
  }
  // Reached only if source holds a value outside the enumeration; the fixed unit then serves as
  // fallback.
  return p.unite_fixe;
}

void selectionneColonnes(Catalogue& catalogue, const ReglagesCatalogue& cfg) {
  selectionneTable(catalogue.res1, cfg, cfg.parametres_resume1, cfg.exclus_resume1, {kPositionDataSpan});
  selectionneTable(catalogue.res2, cfg, cfg.parametres_resume2, cfg.exclus_resume2, {});
  selectionneTable(catalogue.res3, cfg, cfg.parametres_resume3, cfg.exclus_resume3, {});
  selectionneTable(catalogue.wdata, cfg, cfg.parametres_wdata, cfg.exclus_wdata,
                   {kPositionPackedTime, kPositionExtraRad});
}

std::string getNomCourtDuParametre(const Parametre& p, char locale, bool avec_noms_utilisateur) {
  // An empty user name means none was given, so the choice falls back to the locale, where
  // anything but 'f' selects nom.
  if (avec_noms_utilisateur && !p.nom_utilisateur.empty()) return p.nom_utilisateur;
  return std::string(locale == 'f' ? p.nom_court_fr : p.nom);
}

std::string getNomLongDuParametre(const Parametre& p, char locale) {
  return std::string(locale == 'f' ? p.nom_long_fr : p.nom_long_en);
}

bool isParamQuotAvecHeure(int code) {
  static constexpr std::array<int, 31> codes = {
      1,    2,    4,    5,    7,    8,    10,   11,   13,   14,   16,   17,   18,   19,   21, 24,
      28,   30,   1002, 1006, 1007, 1009, 1010, 1011, 1012, 1015, 1016, 100,  101,  103,  104};
  // Only exact codes match: 17 gives true, while 20, which is not listed, gives false.
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace brumex
