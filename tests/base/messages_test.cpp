// The messages a lower layer hands back: kept in order, each on its stream
// when printed, and the texts of one stream joined.
#include "base/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "base/console.h"

namespace brumex {
namespace {

// Writes each text to a shared record as it reaches a stream, the way both
// streams of a program land in one file.
class Enregistreur : public std::stringbuf {
 public:
  Enregistreur(std::string& commun, const char* nom) : commun_(commun), nom_(nom) {}

 protected:
  int sync() override {
    if (!str().empty()) commun_ += nom_ + str();
    str("");
    return 0;
  }

 private:
  std::string& commun_;
  std::string nom_;
};

TEST(ConsoleMessages, EachTextGoesToItsStreamInTheOrderGiven) {
  Messages m;
  m.sortie("\nDebut\n");
  m.erreur("a.csv: No such file or directory\n");
  m.sortie("");  // nothing to say is no message
  m.sortie("Echec\n");
  m.erreur("raison\n");
  ASSERT_EQ(m.liste().size(), 4u);
  EXPECT_EQ(m.texte(Flux::sortie), "\nDebut\nEchec\n");
  EXPECT_EQ(m.texte(Flux::erreur), "a.csv: No such file or directory\nraison\n");

  std::string commun;
  Enregistreur tampon_sortie(commun, "[sortie]"), tampon_erreur(commun, "[erreur]");
  std::ostream sortie(&tampon_sortie), erreur(&tampon_erreur);
  erreur.setf(std::ios::unitbuf);  // as standard error
  Console console{sortie, erreur};
  afficheMessages(m, console);
  sortie.flush();
  EXPECT_EQ(commun, "[sortie]\nDebut\n[erreur]a.csv: No such file or directory\n[sortie]Echec\n[erreur]raison\n");
}

TEST(ConsoleMessages, SystemErrorTextNamesTheFile) {
  EXPECT_EQ(texteErreurSysteme("log/ftp.log", ENOENT), "log/ftp.log: No such file or directory\n");
}

}  // namespace
}  // namespace brumex
