// The manual pages: groff renders them without a warning, and brumex(1)
// has an entry for every option of the program's table that names each of
// its values.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "run/option_table.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

const fs::path kPages = fs::path(BRUMEX_SOURCE_DIR) / "man";

// What a command prints on both streams, and its status.
std::string sortieDe(const std::string& commande, int& statut) {
  std::string texte;
  std::FILE* flux = ::popen((commande + " 2>&1").c_str(), "r");
  if (flux == nullptr) {
    statut = -1;
    return texte;
  }
  char morceau[4096];
  for (std::size_t n; (n = std::fread(morceau, 1, sizeof morceau, flux)) > 0;) texte.append(morceau, n);
  statut = ::pclose(flux);
  return texte;
}

TEST(ManualPages, GroffRendersEachWithoutAWarning) {
  if (!fs::exists("/usr/bin/groff")) GTEST_SKIP() << "groff absent (tools/install_deps.sh test l'installe)";
  for (const char* page : {"brumex.1", "brumex-ftp.1", "brumex-init.1"}) {
    int statut = 0;
    const std::string messages =
        sortieDe("LC_ALL=C.UTF-8 groff -man -ww -Tutf8 '" + (kPages / page).string() + "' >/dev/null", statut);
    EXPECT_EQ(statut, 0) << page;
    EXPECT_EQ(messages, "") << page;
  }
}

// The page as words: roff's escaped hyphens made plain, font changes gone.
std::string texteSimple(std::string roff) {
  roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
  roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
  return roff;
}

bool nommeMot(const std::string& texte, std::string_view mot) {
  const std::regex motif("(^|[^A-Za-z0-9_])" + std::string(mot) + "([^A-Za-z0-9_]|$)");
  return std::regex_search(texte, motif);
}

// The entries of the OPTIONS section: a .TP, its tag line, its paragraph.
std::vector<std::string> entreesDesOptions(const std::string& page) {
  const std::size_t debut = page.find("\n.SH OPTIONS");
  const std::size_t fin = page.find("\n.SH ", debut + 1);
  const std::string section = page.substr(debut, fin - debut);
  std::vector<std::string> entrees;
  for (std::size_t p = section.find("\n.TP\n"); p != std::string::npos;) {
    const std::size_t suivante = section.find("\n.TP\n", p + 1);
    entrees.push_back(section.substr(p + 5, suivante == std::string::npos ? std::string::npos : suivante - p - 5));
    p = suivante;
  }
  return entrees;
}

TEST(ManualPages, BrumexHasAnEntryForEveryOptionNamingEachValue) {
  const std::vector<std::string> entrees = entreesDesOptions(texteSimple(test::litFichier(kPages / "brumex.1")));
  ASSERT_GT(entrees.size(), 20u);
  for (const DescriptionOption& option : optionsLigneDeCommande()) {
    for (std::string_view nom : {option.nom, option.alias}) {
      if (nom.empty()) continue;
      const std::string* entree = nullptr;
      for (const std::string& e : entrees) {
        const std::string etiquette = e.substr(0, e.find('\n'));
        if (nommeMot(etiquette, nom)) entree = &e;
      }
      ASSERT_NE(entree, nullptr) << "man/brumex.1 n'a pas d'entree pour " << nom;
      for (const ValeurOption& valeur : option.valeurs)
        EXPECT_TRUE(nommeMot(*entree, valeur.nom)) << nom << " " << valeur.nom << ":\n" << *entree;
    }
  }
}

// Every key of the configuration's reference page has its place in the
// CONFIGURATION section of brumex(1).
TEST(ManualPages, BrumexNamesEveryConfigurationKey) {
  const std::string page = texteSimple(test::litFichier(kPages / "brumex.1"));
  const std::size_t debut = page.find("\n.SH CONFIGURATION");
  ASSERT_NE(debut, std::string::npos);
  const std::string section = page.substr(debut, page.find("\n.SH ", debut + 1) - debut);
  const std::regex rangee(R"(^\| `([A-Za-z_.0-9]+)`)");
  int cles = 0;
  for (const std::string& ligne : test::lignes(test::litFichier(fs::path(BRUMEX_SOURCE_DIR) / "doc/configuration.md"))) {
    std::smatch m;
    if (!std::regex_search(ligne, m, rangee)) continue;
    ++cles;
    EXPECT_TRUE(nommeMot(section, std::regex_replace(m[1].str(), std::regex(R"(\.)"), R"(\.)"))) << m[1];
  }
  EXPECT_GT(cles, 60);
}

}  // namespace
}  // namespace brumex
