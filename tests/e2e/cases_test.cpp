// Runner of the end-to-end cases kept as folders under tests/e2e/cases/: each
// folder gives the command line, the configuration, an optional
// parameter-name file and the fixture month; its expected/ folder holds the
// whole console output, exit status and every result file the run must
// leave. With BRUMEX_REGENERE_CAS=1 the runner rewrites expected/ from the
// run instead (tools/regenerate_e2e_cases.sh); the new files are then read
// by hand before they are committed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

fs::path dossierDesCas() { return fs::path(BRUMEX_SOURCE_DIR) / "tests" / "e2e" / "cases"; }

std::string litTexte(const fs::path& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void ecritTexte(const fs::path& chemin, const std::string& texte) {
  std::ofstream out(chemin, std::ios::binary | std::ios::trunc);
  out << texte;
}

// A small January month whose summaries hold round values and absent values,
// so that every field of the expected files can be checked by hand:
//  - day 1: plausible summaries with rain (120/1000 in, 0.50 in/h at 10:00) and
//    24 hourly records;
//  - day 2: every summary field absent, 24 records with every field absent;
//  - day 3: no record at all;
//  - day 4: both summaries only (no archive record), with the two outside
//    temperature extremes at the other no-data marker each.
MoisFixture moisAbsences() {
  MoisFixture m;
  m.jours[1] = jourComplet(60);
  m.jours[1].ds1.dailyRainTotal = 120;
  m.jours[1].ds1.hiRainRate_Q = 50;
  ecritHeureExtreme(m.jours[1].ds1, 16, 600);
  m.jours[1].ds1.dailyUVDose = 3;
  m.jours[1].ds1.hiUV_Q = 2;
  ecritHeureExtreme(m.jours[1].ds1, 17, 780);
  m.jours[2] = jourComplet(60);
  m.jours[2].ds1 = resume1Vide();
  m.jours[2].ds2 = resume2Vide();
  for (auto& r : m.jours[2].enregistrements) r = enregistrementVide(r.packedTime);
  m.jours[4] = jourComplet(60);
  m.jours[4].enregistrements.clear();
  m.jours[4].ds1.hiOutTemp = 32767;
  m.jours[4].ds1.lowOutTemp = -32768;
  return m;
}

// Writes the fixture month a case names; false for an unknown name.
bool ecritMoisDuCas(const std::string& nom, const DossierTravail& dossier) {
  if (nom == "exemple") return ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple());
  if (nom == "absences") return ecritMois(dossier.chemin("2018-01.wlk").string(), moisAbsences());
  return false;
}

std::string premiereLigne(const std::string& texte) {
  const auto fin = texte.find('\n');
  return fin == std::string::npos ? texte : texte.substr(0, fin);
}

// The SQL banner carries the time of the run.
std::string masqueDateDuJour(const std::string& texte) {
  static const std::regex date(R"(\d\d/\d\d/\d\d\d\d \d\d:\d\d:\d\d UTC)");
  return std::regex_replace(texte, date, "JJ/MM/AAAA hh:mm:ss UTC");
}

std::vector<std::string> nomsDesCas() {
  std::vector<std::string> noms;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dossierDesCas(), ec))
    if (e.is_directory()) noms.push_back(e.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// What one run of a case gives: file name -> whole content.
struct BilanCas {
  std::vector<std::pair<std::string, std::string>> fichiers;
  std::vector<std::string> restes_tmp;
};

BilanCas lanceCas(const fs::path& cas) {
  DossierTravail dossier(fs::exists(cas / "Brumex.conf") ? litTexte(cas / "Brumex.conf") : "");
  if (fs::exists(cas / "nom_des_parametres.conf"))
    dossier.ecritFichier("conf/nom_des_parametres.conf", litTexte(cas / "nom_des_parametres.conf"));
  const std::string mois = premiereLigne(litTexte(cas / "mois"));
  BilanCas bilan;
  if (!ecritMoisDuCas(mois, dossier)) {
    ADD_FAILURE() << "mois de fixture inconnu: '" << mois << "'";
    return bilan;
  }
  const std::vector<std::string> arguments = lignes(litTexte(cas / "arguments"));
  const std::string entree = fs::exists(cas / "entree") ? litTexte(cas / "entree") : "o\n";
  const Resultat r = dossier.lance(arguments, entree);
  bilan.fichiers.emplace_back("console.txt", r.sortie);
  bilan.fichiers.emplace_back("erreur.txt", r.erreur);
  bilan.fichiers.emplace_back("statut.txt", std::to_string(r.statut) + "\n");
  for (const std::string& nom : dossier.fichiers(".")) {
    if (nom.ends_with(".wlk")) continue;
    bilan.fichiers.emplace_back(nom, masqueDateDuJour(dossier.litFichier(nom)));
  }
  bilan.restes_tmp = dossier.fichiers("tmp");
  return bilan;
}

class Cases : public ::testing::TestWithParam<std::string> {};

TEST_P(Cases, WholeResultFilesAndConsoleMatchTheCase) {
  const fs::path cas = dossierDesCas() / GetParam();
  const fs::path attendu = cas / "expected";
  const BilanCas bilan = lanceCas(cas);
  EXPECT_TRUE(bilan.restes_tmp.empty()) << "fichiers laisses dans tmp/";

  if (std::getenv("BRUMEX_REGENERE_CAS") != nullptr) {
    fs::remove_all(attendu);
    fs::create_directories(attendu);
    for (const auto& [nom, contenu] : bilan.fichiers) ecritTexte(attendu / nom, contenu);
    return;
  }

  std::vector<std::string> noms_attendus;
  for (const auto& e : fs::directory_iterator(attendu)) noms_attendus.push_back(e.path().filename().string());
  std::vector<std::string> noms_obtenus;
  for (const auto& f : bilan.fichiers) noms_obtenus.push_back(f.first);
  std::sort(noms_attendus.begin(), noms_attendus.end());
  std::sort(noms_obtenus.begin(), noms_obtenus.end());
  EXPECT_EQ(noms_obtenus, noms_attendus) << "fichiers produits";
  for (const auto& [nom, contenu] : bilan.fichiers) {
    if (!fs::exists(attendu / nom)) continue;
    const auto attendues = lignes(litTexte(attendu / nom));
    const auto obtenues = lignes(contenu);
    // Line by line first, so that a difference names its line.
    for (std::size_t i = 0; i < std::min(attendues.size(), obtenues.size()); ++i)
      EXPECT_EQ(obtenues[i], attendues[i]) << nom << ", ligne " << i + 1;
    EXPECT_EQ(obtenues.size(), attendues.size()) << nom << ": nombre de lignes";
    EXPECT_EQ(contenu, litTexte(attendu / nom)) << nom << ": contenu entier";
  }
}

INSTANTIATE_TEST_SUITE_P(Cas, Cases, ::testing::ValuesIn(nomsDesCas()),
                         [](const ::testing::TestParamInfo<std::string>& cas) { return cas.param; });

}  // namespace
}  // namespace brumex::e2e
