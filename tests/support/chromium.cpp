// Headless Chromium for the tests.
#include "support/chromium.h"

#include "support/unit_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

namespace brumex::e2e {
namespace fs = std::filesystem;

// The environment override wins only when access() grants execution on it; otherwise the search
// falls through to PATH, so a stale override does not hide an installed browser. dumpDom and
// captureEcran both start here and give up on an empty result before they create anything in /tmp.
std::string trouveChromium() {
  if (const char* choisi = std::getenv("BRUMEX_CHROMIUM"); choisi != nullptr && access(choisi, X_OK) == 0)
    return choisi;
  const char* path = std::getenv("PATH");
  std::stringstream dossiers(path != nullptr ? path : "/usr/bin");
  std::string dossier;
  // Both names are tried in one directory before the next: PATH=/a:/b gives /a/chromium,
  // /a/chromium-browser, /b/chromium, /b/chromium-browser.
  while (std::getline(dossiers, dossier, ':'))
    for (const char* nom : {"chromium", "chromium-browser"}) {
      const std::string candidat = dossier + "/" + nom;
      if (access(candidat.c_str(), X_OK) == 0) return candidat;
    }
  return {};
}

namespace {

// Runs Chromium (args[0]) to its end, its standard output into `sortie`,
// its standard error dropped.
void lanceChromium(std::vector<std::string>& args, const std::string& sortie) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int nul = open("/dev/null", O_WRONLY);
    dup2(out, 1);
    dup2(nul, 2);
    std::vector<char*> argv;
    // argv borrows the buffers of the strings in args, hence the non-const reference; execv finds
    // the end of the list by the null entry.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit ends the child without flushing the stdio buffers it
    // inherited from the test process.
    _exit(127);
  }
  int etat = 0;
  waitpid(pid, &etat, 0);
}

}  // namespace

std::string dumpDom(const std::string& fichier_html) {
  const std::string chromium = trouveChromium();
  if (chromium.empty()) return {};
  // mkdtemp rewrites the X's in place, so the template must be a writable array. Each call gets
  // its own profile, shared with no other run.
  char modele[] = "/tmp/brumex-chromium-XXXXXX";
  if (mkdtemp(modele) == nullptr) return {};
  const std::string profil = modele;
  const std::string sortie = profil + "/dom.html";
  const std::string url = "file://" + fs::absolute(fichier_html).string();

  std::vector<std::string> args = {chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--user-data-dir=" + profil + "/profil"};
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("--dump-dom");
  args.push_back(url);

  lanceChromium(args, sortie);
  // The output lies inside the profile directory, so it has to be read before remove_all.
  std::string texte = test::litFichier(sortie);
  std::error_code ec;
  fs::remove_all(profil, ec);
  return texte;
}

bool captureEcran(const std::string& fichier, int largeur, int hauteur, const std::string& png) {
  const std::string chromium = trouveChromium();
  if (chromium.empty()) return false;
  char modele[] = "/tmp/brumex-chromium-XXXXXX";
  if (mkdtemp(modele) == nullptr) return false;
  const std::string profil = modele;
  std::error_code ec;
  // A picture left by an earlier run would otherwise pass the size check at the end.
  fs::remove(png, ec);
  std::vector<std::string> args = {chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--hide-scrollbars", "--user-data-dir=" + profil + "/profil",
                                   "--window-size=" + std::to_string(largeur) + "," + std::to_string(hauteur),
                                   "--screenshot=" + fs::absolute(png).string()};
  if (geteuid() == 0) args.push_back("--no-sandbox");
  args.push_back("file://" + fs::absolute(fichier).string());
  lanceChromium(args, "/dev/null");
  fs::remove_all(profil, ec);
  // On error file_size returns the largest uintmax_t, which is above 0, so ec must be tested as
  // well. The call resets ec on success, so a failed clean-up just before does not count.
  return fs::file_size(png, ec) > 0 && !ec;
}

std::vector<std::vector<std::string>> cellulesDesLignes(const std::string& dom) {
  // [\s\S] also crosses line breaks, which a dot would not, and the lazy *? stops at the first
  // closing tag instead of swallowing the following rows.
  static const std::regex ligne(R"(<tr[^>]*>([\s\S]*?)</tr>)");
  static const std::regex cellule(R"(<t[hd][^>]*>([\s\S]*?)</t[hd]>)");
  std::vector<std::vector<std::string>> lignes;
  for (auto it = std::sregex_iterator(dom.begin(), dom.end(), ligne); it != std::sregex_iterator(); ++it) {
    // The inner iterators point into this string, so it needs a name that outlives the loop.
    const std::string contenu = (*it)[1];
    std::vector<std::string> cellules;
    for (auto c = std::sregex_iterator(contenu.begin(), contenu.end(), cellule); c != std::sregex_iterator(); ++c)
      cellules.push_back((*c)[1]);
    // A row without cells still adds an empty entry, which keeps indexes equal to row positions.
    lignes.push_back(std::move(cellules));
  }
  return lignes;
}

}  // namespace brumex::e2e
