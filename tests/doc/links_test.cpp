// Every relative link of the README and of the doc/ pages leads to a file of
// the project (and, with a #fragment, to a heading of that page): a page
// moved or renamed breaks the test, not the reader's click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRacine = BRUMEX_SOURCE_DIR;

std::string litFichier(const fs::path& chemin) {
  std::ifstream entree(chemin, std::ios::binary);
  std::ostringstream texte;
  texte << entree.rdbuf();
  return texte.str();
}

// The pages a reader reaches from the README.
std::vector<fs::path> pagesDocumentation() {
  std::vector<fs::path> pages = {kRacine / "README.md", kRacine / "bench" / "README.md"};
  for (const auto& entree : fs::directory_iterator(kRacine / "doc"))
    if (entree.path().extension() == ".md") pages.push_back(entree.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

// The anchor a heading gets on the forge: lower case, blanks to hyphens,
// everything but letters, digits, hyphens and underscores dropped.
std::string ancre(const std::string& titre) {
  std::string resultat;
  for (unsigned char c : titre) {
    if (std::isalnum(c) || c == '-' || c == '_')
      resultat += static_cast<char>(std::tolower(c));
    else if (c == ' ')
      resultat += '-';
  }
  return resultat;
}

std::set<std::string> ancresDe(const fs::path& page) {
  std::set<std::string> ancres;
  std::istringstream lignes(litFichier(page));
  std::string ligne;
  bool dans_code = false;
  while (std::getline(lignes, ligne)) {
    if (ligne.rfind("```", 0) == 0) dans_code = !dans_code;
    if (dans_code || ligne.empty() || ligne[0] != '#') continue;
    const std::size_t debut = ligne.find_first_not_of('#');
    if (debut == std::string::npos) continue;
    ancres.insert(ancre(ligne.substr(ligne.find_first_not_of(' ', debut))));
  }
  return ancres;
}

// The text of a page without its fenced code blocks, where "](" is code.
std::string texteHorsCode(const fs::path& page) {
  std::istringstream lignes(litFichier(page));
  std::string ligne;
  std::string texte;
  bool dans_code = false;
  while (std::getline(lignes, ligne)) {
    if (ligne.rfind("```", 0) == 0) {
      dans_code = !dans_code;
      continue;
    }
    if (!dans_code) texte += ligne + '\n';
  }
  return texte;
}

TEST(DocumentationLinks, EveryRelativeLinkLeadsToAFileOfTheProjectAndToAHeading) {
  const std::regex lien(R"(\]\(([^)\s]+)\))");
  int liens = 0;
  for (const fs::path& page : pagesDocumentation()) {
    const std::string texte = texteHorsCode(page);
    for (auto it = std::sregex_iterator(texte.begin(), texte.end(), lien); it != std::sregex_iterator(); ++it) {
      const std::string cible = (*it)[1];
      if (cible.find("://") != std::string::npos || cible.rfind("mailto:", 0) == 0) continue;
      ++liens;
      const std::size_t diese = cible.find('#');
      const std::string fichier = cible.substr(0, diese);
      const std::string fragment = diese == std::string::npos ? "" : cible.substr(diese + 1);
      const fs::path vise = fichier.empty() ? page : fs::weakly_canonical(page.parent_path() / fichier);
      SCOPED_TRACE(page.string() + ": " + cible);
      // A link out of the project would break in a clone without its
      // neighbours.
      const auto [fin_racine, _] = std::mismatch(kRacine.begin(), kRacine.end(), vise.begin(), vise.end());
      EXPECT_EQ(fin_racine, kRacine.end()) << "lien hors du projet";
      EXPECT_TRUE(fs::exists(vise)) << "cible absente";
      if (!fragment.empty() && fs::exists(vise)) {
        EXPECT_TRUE(ancresDe(vise).count(fragment)) << "titre absent";
      }
    }
  }
  EXPECT_GT(liens, 20);
}

TEST(DocumentationLinks, TheReadmeStaysShortAndReachesEveryPageOfDoc) {
  const std::string readme = litFichier(kRacine / "README.md");
  EXPECT_LE(std::count(readme.begin(), readme.end(), '\n'), 200);
  for (const auto& entree : fs::directory_iterator(kRacine / "doc")) {
    if (entree.path().extension() != ".md") continue;
    const std::string nom = "doc/" + entree.path().filename().string();
    EXPECT_NE(readme.find("](" + nom), std::string::npos) << nom << " n'est pas cite par le README";
  }
}

}  // namespace
