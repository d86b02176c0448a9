// The libcurl uploads against real servers on 127.0.0.1, for each protocol:
// pyftpdlib plain and with explicit TLS, a paramiko SFTP server.
#include "delivery/upload_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "support/ftp_server.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;
using test::OptionsServeur;
using test::ServeurDeTest;

// A server of the protocol and the destination that reaches it.
struct Banc {
  // The Banc owns the server, so the server object lives exactly as long as the Banc. Keep the
  // Banc in scope while a session uses its destination.
  std::unique_ptr<ServeurDeTest> serveur;
  Destination destination;
};

// Reads the port and the credentials without checking that the server started, so each caller
// asserts enMarche() before it uses the result.
Banc monteBanc(Protocole protocole, OptionsServeur options = {}) {
  Banc banc;
  banc.serveur = test::serveurPour(nomProtocole(protocole), options);
  banc.destination.protocole = protocole;
  // fichierDeConfiance() feeds a different field for each protocol: the known_hosts path for SFTP,
  // the CA certificate for FTPS. Plain FTP sets neither.
  if (protocole == Protocole::sftp) banc.destination.known_hosts = banc.serveur->fichierDeConfiance().string();
  if (protocole == Protocole::ftps) banc.destination.certificat_ca = banc.serveur->fichierDeConfiance().string();
  banc.destination.hote = "127.0.0.1";
  banc.destination.port = banc.serveur->port();
  banc.destination.utilisateur = banc.serveur->utilisateur();
  banc.destination.motdepasse = banc.serveur->motdepasse();
  return banc;
}

// Every byte value, CR LF pairs and a lone LF (an ASCII-mode transfer would
// change them), then enough to take several blocks.
std::string contenuBinaire(std::size_t taille) {
  std::string c;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int i = 0; i < 256; ++i) c += static_cast<char>(i);
  c += "ligne\r\nautre\nfin\r";
  // The fixed seed gives the same bytes on each run, so a failure can be reproduced. The fixed
  // prefix is 256 + 17 = 273 bytes long, and a smaller taille still returns those 273 bytes.
  std::mt19937 alea(6);
  while (c.size() < taille) c += static_cast<char>(alea() & 0xff);
  return c;
}

// Each TEST_P below runs once per protocol, which it reads with GetParam().
class Transfer : public ::testing::TestWithParam<Protocole> {
 protected:
  // Returns the full path, ready for envoie(). The temporary stream is destroyed at the end of its
  // statement, which flushes and closes the file before the path is handed back.
  std::string ecritLocal(const std::string& nom, const std::string& contenu) const {
    std::ofstream(local.chemin() / nom, std::ios::binary) << contenu;
    return (local.chemin() / nom).string();
  }
  // gtest builds a new fixture for each test, so no local file carries over from one test or
  // protocol to the next.
  const test::DossierTemporaire local{"brumex-transfert-"};
};

TEST_P(Transfer, FilesArriveWholeUnderTheirFinalNamesAndReplaceOlderOnes) {
  Banc banc = monteBanc(GetParam());
  ASSERT_TRUE(banc.serveur->enMarche()) << banc.serveur->diagnostic();
  const ServeurDeTest& serveur = *banc.serveur;
  serveur.creeRepertoire("meteo");
  // The older r.csv has 10000 bytes and its replacement 6: an upload that wrote over it without
  // truncating would leave a tail of x's.
  std::ofstream(serveur.racine() / "meteo" / "r.csv") << std::string(10000, 'x');
  const std::string binaire = contenuBinaire(3 * 1024 * 1024);
  const std::string wdata = ecritLocal("2016-04_wdata.csv", binaire);
  const std::string resume = ecritLocal("r.csv", "court\n");
  std::ostringstream trace;
  // The session keeps using the trace stream through a pointer, so trace is declared first and
  // destroyed last.
  SessionTransfert session(banc.destination, &trace);
  EnvoiFichier envoi;
  envoi = session.envoie(wdata, "meteo");
  ASSERT_EQ(envoi.bilan, BilanEnvoi::ok) << envoi.raison;
  // A leading slash must lead to the same directory as "meteo": the file is looked for in
  // meteo/r.csv below.
  envoi = session.envoie(resume, "/meteo");
  ASSERT_EQ(envoi.bilan, BilanEnvoi::ok) << envoi.raison;
  // An empty directory means the server's root, checked below by listing ".".
  envoi = session.envoie(resume, "");
  ASSERT_EQ(envoi.bilan, BilanEnvoi::ok) << envoi.raison;
  // The comparison covers the whole listing, so a temporary name left behind by an upload would
  // fail it as surely as a missing file.
  EXPECT_EQ(serveur.fichiers("meteo"), (std::vector<std::string>{"2016-04_wdata.csv", "r.csv"}));
  // EXPECT_TRUE on == rather than EXPECT_EQ, which would print megabytes of binary on a mismatch.
  EXPECT_TRUE(serveur.litFichier("meteo/2016-04_wdata.csv") == binaire);
  EXPECT_EQ(serveur.litFichier("meteo/r.csv"), "court\n");
  EXPECT_EQ(serveur.fichiers("."), std::vector<std::string>{"r.csv"});
  // 3 * 1024 * 1024 = 3145728, the size announced for the binary file.
  EXPECT_NE(trace.str().find("put " + wdata + " -> meteo/2016-04_wdata.csv (3145728 octets) ...\n"),
            std::string::npos)
      << trace.str();
  EXPECT_EQ(trace.str().find(serveur.motdepasse()), std::string::npos);
}

struct CasEchec {
  const char* nom;
  OptionsServeur options;
  std::string motdepasse;  // empty: the right one
  std::string repertoire;
  BilanEnvoi issue;
  const char* indice;  // part of the reason
};

// Each case gets a server of its own, so a failure in one cannot colour the next. Only the wrong
// password is expected to be fatale; the absent directory and the cut connection give echec, which
// concerns the one file.
TEST_P(Transfer, FailuresGiveTheReasonAndLeaveNoFileOnTheServer) {
  const CasEchec cas[] = {
      {"mot de passe faux", {}, "Faux-Secret-77", "meteo", BilanEnvoi::fatale,
       "identifiant ou mot de passe refuse par le serveur (libcurl : "},
      {"repertoire absent", {}, "", "absent", BilanEnvoi::echec, "echec de l'envoi de '"},
      {"coupure pendant l'envoi", {false, true, -1, 0}, "", "meteo", BilanEnvoi::echec, "echec de l'envoi de '"},
  };
  const std::string gros = ecritLocal("gros.csv", contenuBinaire(2 * 1024 * 1024));
  for (const CasEchec& c : cas) {
    Banc banc = monteBanc(GetParam(), c.options);
    ASSERT_TRUE(banc.serveur->enMarche()) << banc.serveur->diagnostic();
    // Created in every case, including the one that aims at "absent", so that the listing of meteo
    // below always has a directory to read.
    banc.serveur->creeRepertoire("meteo");
    // Changes the destination only; the server still expects its own password.
    if (!c.motdepasse.empty()) banc.destination.motdepasse = c.motdepasse;
    std::ostringstream trace;
    SessionTransfert session(banc.destination, &trace);
    EnvoiFichier envoi;
    envoi = session.envoie(gros, c.repertoire);
    EXPECT_EQ(envoi.bilan, c.issue) << c.nom << " : " << envoi.raison;
    EXPECT_NE(envoi.raison.find(c.indice), std::string::npos) << c.nom << " : " << envoi.raison;
    EXPECT_TRUE(banc.serveur->fichiers("meteo").empty()) << c.nom;
    // The root holds the meteo directory and yet must list as empty: fichiers() is relied on to
    // report files, not directories.
    EXPECT_TRUE(banc.serveur->fichiers(".").empty()) << c.nom;
    // The upload must not create the missing directory on its own.
    EXPECT_FALSE(banc.serveur->existe("absent")) << c.nom;
    // With the wrong password the two strings differ, and neither the one sent nor the right one
    // may show up in the reason or the trace. In the other cases they are equal.
    for (const std::string& secret : {banc.destination.motdepasse, banc.serveur->motdepasse()}) {
      EXPECT_EQ(envoi.raison.find(secret), std::string::npos) << c.nom;
      EXPECT_EQ(trace.str().find(secret), std::string::npos) << c.nom;
    }
  }
}

TEST_P(Transfer, MissingLocalFileOrNameWithALineEndFailsAloneWithoutConnecting) {
  // The port has no server behind it, so an attempt to connect would give a connection error
  // instead of the reasons expected below. The braces fill Destination by position: protocol,
  // host, port, user, password, CA certificate, known_hosts, limits.
  SessionTransfert session(Destination{GetParam(), "127.0.0.1", test::portSansServeur(), "u", "p", "", "/dev/null", {}},
                           nullptr);
  EnvoiFichier envoi;
  envoi = session.envoie((local.chemin() / "absent.csv").string(), "");
  EXPECT_EQ(envoi.bilan, BilanEnvoi::echec);
  EXPECT_NE(envoi.raison.find("absent.csv' illisible"), std::string::npos) << envoi.raison;
  // It would end the rename command and start another one.
  envoi = session.envoie(ecritLocal("a.csv\r\nDELE index.html", "a\n"), "");
  EXPECT_EQ(envoi.bilan, BilanEnvoi::echec);
  // Compared whole, unlike the other reasons: the message must not repeat the name, whose line end
  // would split it.
  EXPECT_EQ(envoi.raison, "nom de fichier local invalide (caractere de controle)");
}

// The lambda names each instance after its protocol. gtest accepts only letters, digits and
// underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Protocoles, Transfer, ::testing::Values(Protocole::ftp, Protocole::ftps, Protocole::sftp),
                         [](const auto& cas) { return std::string(nomProtocole(cas.param)); });

// ---------------------------------------------------------------- trust

struct CasConfiance {
  const char* nom;
  Protocole protocole;
  // Passed as the first field of OptionsServeur when the case's server is built.
  bool serveur_tls;
  std::string certificat_ca;  // "*": the server's own
  const char* indice;
};

TEST(Trust, UntrustedOrPlainServersAreRefusedBeforeAnyFileIsWritten) {
  const test::DossierTemporaire local{"brumex-confiance-"};
  const std::string fichier = (local.chemin() / "a.csv").string();
  std::ofstream(fichier) << "a\n";
  const CasConfiance cas[] = {
      {"ftps vers un serveur sans TLS", Protocole::ftps, false, "*",
       "le serveur ne propose pas de connexion chiffree (TLS)"},
      {"certificat auto-signe non fourni", Protocole::ftps, true, "",
       "certificat du serveur non reconnu (voir ftp.certificat_ca)"},
      {"ftp simple vers un serveur qui exige TLS", Protocole::ftp, true, "", "echec de l'envoi de '"},
  };
  for (const CasConfiance& c : cas) {
    test::ServeurFtp serveur("meteo", "Pluie-42!secret", OptionsServeur{c.serveur_tls, false, -1, 0});
    ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
    // "*" is resolved here because the certificate's path is known only once the case's server
    // exists. The first case supplies it too, so that the refusal can come only from the missing
    // TLS.
    Destination d{c.protocole, "127.0.0.1", serveur.port(), serveur.utilisateur(), serveur.motdepasse(),
                  c.certificat_ca == "*" ? serveur.certificat().string() : c.certificat_ca, "", {}};
    SessionTransfert session(d, nullptr);
    EnvoiFichier envoi;
    envoi = session.envoie(fichier, "");
    // Either kind of failure is accepted; the reason tells the cases apart.
    EXPECT_NE(envoi.bilan, BilanEnvoi::ok) << c.nom;
    EXPECT_NE(envoi.raison.find(c.indice), std::string::npos) << c.nom << " : " << envoi.raison;
    EXPECT_TRUE(serveur.fichiers(".").empty()) << c.nom;
  }
}

TEST(Trust, SftpHostNotInKnownHostsOrUnreadableFileIsRefused) {
  const test::DossierTemporaire local{"brumex-confiance-"};
  const std::string fichier = (local.chemin() / "a.csv").string();
  std::ofstream(fichier) << "a\n";
  test::ServeurSftp serveur;
  ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
  test::ServeurSftp autre;  // its key is not the first server's
  ASSERT_TRUE(autre.enMarche()) << autre.diagnostic();
  std::string connus = test::litFichier(autre.knownHosts());
  // Puts the first server's port in the second server's entry, so the address matches and only the
  // key is wrong. This tests a differing key, where the empty file below tests an unknown host.
  connus.replace(connus.find(std::to_string(autre.port())), std::to_string(autre.port()).size(),
                 std::to_string(serveur.port()));
  const std::string faux = (local.chemin() / "known_hosts_faux").string();
  std::ofstream(faux) << connus;
  const std::string vide = (local.chemin() / "known_hosts_vide").string();
  // Creates the file with no entry in it, as opposed to the third case, whose file does not exist.
  std::ofstream(vide) << "";
  const std::pair<std::string, const char*> cas[] = {
      {faux, "cle d'hote du serveur inconnue ou differente (voir ftp.sftp.known_hosts)"},
      {vide, "cle d'hote du serveur inconnue ou differente (voir ftp.sftp.known_hosts)"},
      {(local.chemin() / "absent").string(), "' illisible : "},
  };
  for (const auto& [known_hosts, indice] : cas) {
    Destination d{Protocole::sftp, "127.0.0.1", serveur.port(), serveur.utilisateur(), serveur.motdepasse(), "",
                  known_hosts, {}};
    SessionTransfert session(d, nullptr);
    EnvoiFichier envoi;
    envoi = session.envoie(fichier, "");
    // All three are fatale, even the missing known_hosts file, whereas a missing local file to
    // send gives only echec.
    EXPECT_EQ(envoi.bilan, BilanEnvoi::fatale) << known_hosts;
    EXPECT_NE(envoi.raison.find(indice), std::string::npos) << known_hosts << " : " << envoi.raison;
    EXPECT_TRUE(serveur.fichiers(".").empty()) << known_hosts;
  }
}

// ---------------------------------------------------------------- time bounds

Destination destinationFtp(const test::ServeurFtp& serveur, LimitesEnvoi limites) {
  return Destination{Protocole::ftp, "127.0.0.1", serveur.port(), serveur.utilisateur(), serveur.motdepasse(),
                     "", "", limites};
}

// A server that stops reading mid-file: the upload ends at the bound that
// passed, named in the reason, and the session's caller is told to stop.
// Nothing arrives under the final name.
TEST(TimeBounds, StalledServerEndsTheUploadAtTheBoundThatPassed) {
  struct Cas {
    const char* nom;
    std::size_t taille;
    // In order: the deadline for a file in seconds, the minimum speed in bytes/s, and the seconds
    // allowed below that speed.
    LimitesEnvoi limites;
    const char* indice;
  };
  constexpr std::size_t kPetit = 64 * 1024;         // held whole by the sockets' buffers: libcurl awaits the reply
  constexpr std::size_t kGros = 32 * 1024 * 1024;  // beyond them: the upload itself stops moving
  const char* delai = "' : delai de 1 s depasse pour ce fichier (voir ftp.delai) (libcurl : ";
  // Each case leaves one bound within reach: {1, 0, 20} has a 1 s deadline and no minimum speed,
  // {60, 1024, 1} trips on speed long before its 60 s deadline.
  const Cas cas[] = {
      {"delai, petit fichier", kPetit, {1, 0, 20}, delai},
      {"delai, gros fichier", kGros, {1, 0, 20}, delai},
      {"vitesse, petit fichier", kPetit, {60, 1024, 1},
       "' : moins de 1024 octets/s pendant 1 s (voir ftp.vitesse_min et ftp.delai_lent) (libcurl : "},
      {"vitesse, gros fichier", kGros, {60, 1024, 1},
       "' : moins de 1024 octets/s pendant 1 s (voir ftp.vitesse_min et ftp.delai_lent) (libcurl : "},
  };
  const test::DossierTemporaire local{"brumex-transfert-"};
  // The third option is 0 here, which makes the server stop reading; the tests that want normal
  // reading pass -1. The four cases share this server, so it must still accept a connection after
  // a stalled one.
  test::ServeurFtp serveur("meteo", "Pluie-42!secret", OptionsServeur{false, false, 0, 0});
  ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
  for (const Cas& c : cas) {
    const std::string fichier = (local.chemin() / (std::to_string(c.taille) + ".csv")).string();
    std::ofstream(fichier, std::ios::binary) << std::string(c.taille, 'x');
    SessionTransfert session(destinationFtp(serveur, c.limites), nullptr);
    EnvoiFichier envoi;
    envoi = session.envoie(fichier, "");
    EXPECT_EQ(envoi.bilan, BilanEnvoi::fatale) << c.nom << " : " << envoi.raison;
    // rfind(..., 0) == 0 means "starts with": the reason is fixed up to "(libcurl : ", and
    // libcurl's own wording after it is left free.
    EXPECT_EQ(envoi.raison.rfind("echec de l'envoi de '" + fichier + c.indice, 0), 0u) << c.nom << " : " << envoi.raison;
    EXPECT_FALSE(serveur.existe(std::to_string(c.taille) + ".csv")) << c.nom;
  }
}

// A slow server that keeps moving (1 MB/s): each file keeps within its own
// deadline although the files together take longer, and the pace never
// falls under the minimum long enough to end one, not even while the last
// of a file's data wait in the sockets' buffers for the server's answer.
TEST(TimeBounds, ServerThatKeepsMovingTakesEveryFileWhateverTheirTotalTime) {
  const test::DossierTemporaire local{"brumex-transfert-"};
  test::ServeurFtp serveur("meteo", "Pluie-42!secret", OptionsServeur{false, false, -1, 1024 * 1024});
  ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
  // Four files at about 1 s each take some 4 s, more than the 3 s deadline. A deadline counted
  // from the start of the session would therefore end the last one, so all four must go through
  // this single session.
  SessionTransfert session(destinationFtp(serveur, LimitesEnvoi{3, 1024, 3}), nullptr);
  const std::string contenu = contenuBinaire(1024 * 1024);  // a second each
  std::vector<std::string> noms;
  for (int i = 1; i <= 4; ++i) {
    noms.push_back("2017-0" + std::to_string(i) + "_wdata.csv");
    const std::string fichier = (local.chemin() / noms.back()).string();
    std::ofstream(fichier, std::ios::binary) << contenu;
    EnvoiFichier envoi;
    envoi = session.envoie(fichier, "");
    ASSERT_EQ(envoi.bilan, BilanEnvoi::ok) << noms.back() << " : " << envoi.raison;
  }
  // The names are built in ascending order, which is the order the listing is expected in.
  EXPECT_EQ(serveur.fichiers("."), noms);
  for (const std::string& nom : noms) EXPECT_TRUE(serveur.litFichier(nom) == contenu) << nom;
}

}  // namespace
}  // namespace brumex
