// The opening of the files a run reads: a regular file is read, anything
// else is refused at once with the system error a caller prints, a FIFO
// without a writer included.
#include "base/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "support/unit_support.h"

namespace brumex {
namespace {

TEST(InputFile, OnlyARegularFileIsOpened) {
  const test::DossierTemporaire temporaire("entree_");
  const std::filesystem::path rep = temporaire.chemin();
  std::ofstream(rep / "mois.wlk", std::ios::binary) << "WDAT5.3";
  std::filesystem::create_directory(rep / "dossier");
  test::FifoGardee fifo(rep / "fifo");

  int erreur = 0;
  std::FILE* flux = ouvreFichierEntree((rep / "mois.wlk").string(), erreur);
  ASSERT_NE(flux, nullptr) << std::strerror(erreur);
  char octets[8] = {};
  EXPECT_EQ(std::fread(octets, 1, sizeof octets, flux), 7u);
  EXPECT_STREQ(octets, "WDAT5.3");
  std::fclose(flux);

  struct Cas {
    std::string chemin;
    int erreur;
  };
  for (const Cas& c : {Cas{(rep / "absent").string(), ENOENT}, Cas{(rep / "dossier").string(), EISDIR},
                       Cas{(rep / "fifo").string(), EINVAL}, Cas{"/dev/null", EINVAL}}) {
    SCOPED_TRACE(c.chemin);
    erreur = 0;
    flux = ouvreFichierEntree(c.chemin, erreur);
    EXPECT_EQ(flux, nullptr);
    if (flux != nullptr) std::fclose(flux);
    EXPECT_EQ(erreur, c.erreur) << std::strerror(erreur);
  }
  EXPECT_FALSE(fifo.lecteurLibere()) << "the FIFO held the open until the guard let it go";
}

}  // namespace
}  // namespace brumex
