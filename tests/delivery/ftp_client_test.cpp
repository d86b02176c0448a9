// brumex-ftp: the script reader, and uploads to a real FTP server (pyftpdlib
// on 127.0.0.1) through the built executable.
#include "delivery/ftp_client.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "delivery/ftp.h"
#include "run/run_settings.h"
#include "support/ftp_server.h"
// The server helper is compiled into this test (see tests/support).
#include "support/ftp_server.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;
using test::litFichier;
using test::ServeurFtp;

constexpr const char* kMotDePasse = "Brouillard%Givre-19";

// ---------------------------------------------------------------- script reader

TEST(ScriptParsing, ScriptWrittenByTheRunIsReadBack) {
  // Server and port travel as one text, "ftp.exemple.fr 2121", and come back as a host and the
  // number 2121. Writer and reader are tested against each other, so a change of format in one has
  // to be made in the other too.
  const std::string texte =
      texteScriptFtp("ftp.exemple.fr 2121", "meteo", kMotDePasse, "www/donnees", {"./sortie/a.csv", "sortie/b c.csv"});
  const Bilan<ScriptFtp> lu = analyseScriptFtp(texte);
  ASSERT_TRUE(lu) << lu.message();
  const ScriptFtp& s = lu.valeur();
  EXPECT_EQ(s.hote, "ftp.exemple.fr");
  EXPECT_EQ(s.port, 2121);
  EXPECT_EQ(s.utilisateur, "meteo");
  EXPECT_EQ(s.motdepasse, kMotDePasse);
  ASSERT_EQ(s.envois.size(), 2u);
  EXPECT_EQ(s.envois[0].fichier_local, "./sortie/a.csv");
  EXPECT_EQ(s.envois[1].fichier_local, "sortie/b c.csv");
  EXPECT_EQ(s.envois[1].repertoire_distant, "www/donnees");
}

TEST(ScriptParsing, WindowsLineEndsCaseAndSuccessiveCdAreUnderstood) {
  // Empty lines before open and between commands are skipped and command words match in either
  // case, but the two lines after open are taken by position as login and password. The empty line
  // after BYE must not count as a command after the end.
  const Bilan<ScriptFtp> lu =
      analyseScriptFtp("\r\nOPEN Serveur.Local\r\nmeteo\r\n  mot de passe  \r\nPROMPT OFF\r\nBIN\r\n\r\n"
                       "CD /racine\r\nput x\r\ncd sous dossier\r\nput y\r\ncd /autre\r\nput z\r\nBYE\r\n\r\n");
  ASSERT_TRUE(lu) << lu.message();
  const ScriptFtp& s = lu.valeur();
  EXPECT_EQ(s.hote, "Serveur.Local");
  EXPECT_EQ(s.port, 21);
  EXPECT_EQ(s.motdepasse, "  mot de passe  ");  // taken as written, only the line end cut
  ASSERT_EQ(s.envois.size(), 3u);
  EXPECT_EQ(s.envois[0].repertoire_distant, "/racine");
  EXPECT_EQ(s.envois[1].repertoire_distant, "/racine/sous dossier");
  // A relative cd is joined to the directory in force, as above; an absolute one replaces it.
  // Joined in the same way, it would give /racine/sous dossier/autre.
  EXPECT_EQ(s.envois[2].repertoire_distant, "/autre");
}

struct ScriptMalForme {
  // Becomes the last part of the test name, so it must be unique and made of letters, digits and
  // underscores.
  const char* nom;
  std::string texte;
  const char* indice;  // part of the expected message
};

const std::string kDebut = std::string("open h\nmeteo\n") + kMotDePasse + "\n";

const ScriptMalForme kScriptsMalFormes[] = {
    {"vide", "", "script vide"},
    {"blancs_seulement", "\n  \n", "script vide"},
    {"sans_open", std::string("meteo\n") + kMotDePasse + "\nput a\nquit\n", "ligne 1"},
    {"open_sans_serveur", "open\nu\np\nquit\n", "nom de serveur"},
    {"serveur_avec_barre", "open h/x\nu\np\nquit\n", "nom de serveur"},
    {"serveur_avec_arobase", "open u@h\nu\np\nquit\n", "nom de serveur"},
    {"port_non_numerique", "open h vingt\nu\np\nquit\n", "port"},
    {"port_trop_grand", "open h 65536\nu\np\nquit\n", "port"},
    {"open_trop_long", "open h 21 x\nu\np\nquit\n", "trop d'arguments"},
    {"sans_mot_de_passe", "open h\nmeteo\n", "mot de passe"},
    {"identifiant_vide", std::string("open h\n\n") + kMotDePasse + "\nquit\n", "ligne 2"},
    {"commande_inconnue", kDebut + "prompt off\nbinary\nmget *\nquit\n", "ligne 6 : commande inconnue"},
    // One line too many before the password: the password lands among the
    // commands and must not be quoted back.
    {"mot_de_passe_deplace", std::string("open h\nmeteo\n\n") + kMotDePasse + "\nquit\n", "ligne 4"},
    {"put_sans_fichier", kDebut + "put\nquit\n", "'put' demande un argument"},
    {"cd_sans_repertoire", kDebut + "cd   \nput a\nquit\n", "'cd' demande un argument"},
    {"mode_ascii", kDebut + "ascii\nput a\nquit\n", "ascii"},
    {"sans_quit", kDebut + "put a\n", "quit"},
    {"commande_apres_quit", kDebut + "quit\nput a\n", "apres 'quit'"},
    {"octet_nul", kDebut + std::string("put a\0b\nquit\n", 13), "octet nul"},
    {"controle_dans_put", kDebut + "put a\x1b[2Jb\nquit\n", "controle"},
};

class MalformedScript : public ::testing::TestWithParam<ScriptMalForme> {};

TEST_P(MalformedScript, IsRefusedWithoutQuotingThePassword) {
  // indice is a fragment, so the wording around it can change. The password is searched for in
  // each case, since a reader that quoted the offending line would show it as soon as the lines
  // are shifted.
  const ScriptMalForme& cas = GetParam();
  const Bilan<ScriptFtp> lu = analyseScriptFtp(cas.texte);
  ASSERT_FALSE(lu);
  EXPECT_NE(lu.message().find(cas.indice), std::string::npos) << lu.message();
  EXPECT_EQ(lu.message().find(kMotDePasse), std::string::npos) << lu.message();
}

INSTANTIATE_TEST_SUITE_P(Cas, MalformedScript, ::testing::ValuesIn(kScriptsMalFormes),
                         [](const auto& cas) { return std::string(cas.param.nom); });

TEST(ClientArguments, ScriptIsRequiredAndUnknownArgumentsRefused) {
  const Bilan<OptionsClientFtp> o = analyseArgumentsClientFtp({"-i", "-v", "-s:tmp/tmp_12.tmp"});
  ASSERT_TRUE(o) << o.message();
  EXPECT_TRUE(o.valeur().verbeux);
  EXPECT_EQ(o.valeur().script, "tmp/tmp_12.tmp");
  const Bilan<OptionsClientFtp> blanc = analyseArgumentsClientFtp({"-s:dossier avec blanc/s.tmp"});
  ASSERT_TRUE(blanc) << blanc.message();
  EXPECT_FALSE(blanc.valeur().verbeux);
  EXPECT_EQ(blanc.valeur().script, "dossier avec blanc/s.tmp");
  // Refused in turn: no argument, no script, an empty script path, a word too many, an unknown
  // option.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"-i", "-v"}, {"-s:"}, {"-s:x", "serveur"}, {"-s:x", "-d"}}) {
    const Bilan<OptionsClientFtp> refus = analyseArgumentsClientFtp(args);
    EXPECT_FALSE(refus) << args.size();
    EXPECT_FALSE(refus.message().empty()) << args.size();
  }
}

TEST(SecretMasking, EveryOccurrenceIsHidden) {
  EXPECT_EQ(masqueSecret("530 pw refused for pw", "pw"), "530 **** refused for ****");
  // Four stars per occurrence, whatever the length of the secret: "aaaa" holds "aa" twice without
  // overlap, hence eight stars.
  EXPECT_EQ(masqueSecret("aaaa", "aa"), "********");
  // An empty secret has to leave the text alone: a plain search would find it at each position.
  EXPECT_EQ(masqueSecret("rien", ""), "rien");
}

// ---------------------------------------------------------------- against a real server

struct Execution {
  int statut = -1;
  std::string sortie, erreur;
};

class ClientAgainstServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the tests need not check for
    // themselves that the server is up.
    ASSERT_TRUE(serveur.enMarche()) << serveur.diagnostic();
    local = temporaire.chemin();
    serveur.creeRepertoire("meteo");
  }

  std::string ecritLocal(const std::string& nom, const std::string& contenu) const {
    std::ofstream(local / nom, std::ios::binary) << contenu;
    return nom;
  }

  // An empty password and port 0 mean the server's own values, so a test gives just the value it
  // wants to be wrong.
  std::string script(const std::vector<std::string>& fichiers, const std::string& repertoire = "meteo",
                     const std::string& motdepasse = "", int port = 0) const {
    return texteScriptFtp("127.0.0.1 " + std::to_string(port != 0 ? port : serveur.port()), serveur.utilisateur(),
                          motdepasse.empty() ? serveur.motdepasse() : motdepasse, repertoire, fichiers);
  }

  // Runs build/brumex-ftp in the local directory with the script, as the
  // run does.
  Execution lance(const std::string& texte_script) const {
    ecritLocal("script.tmp", texte_script);
    // The child changes directory before execl, so a relative path here would be looked up from
    // local.
    const std::string programme = std::string(BRUMEX_BINARY_DIR) + "/brumex-ftp";
    const pid_t pid = fork();
    if (pid == 0) {
      // The change of directory is made in the child, so the test process keeps its own. _exit
      // leaves without flushing the stream buffers copied from the test process or running its
      // exit handlers; 126 and 127 then show up as the client's status.
      if (chdir(local.c_str()) != 0) _exit(126);
      dup2(open(".sortie", O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      dup2(open(".erreur", O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      // The argument list is variadic and must end with a null of pointer type, hence the cast.
      // execl returns just when it fails.
      execl(programme.c_str(), programme.c_str(), "-i", "-v", "-s:script.tmp", static_cast<char*>(nullptr));
      _exit(127);
    }
    int etat = 0;
    waitpid(pid, &etat, 0);
    Execution e;
    // A client killed by signal 9 gives 137, so a crash cannot pass for status 0.
    e.statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
    e.sortie = litFichier(local / ".sortie");
    e.erreur = litFichier(local / ".erreur");
    return e;
  }

  // The secret is an argument because one test logs in with a wrong one. It must not be empty: an
  // empty text is found at position 0 and the check would fail.
  void attendSansMotDePasse(const Execution& e, const std::string& motdepasse) const {
    EXPECT_EQ(e.sortie.find(motdepasse), std::string::npos) << e.sortie;
    EXPECT_EQ(e.erreur.find(motdepasse), std::string::npos) << e.erreur;
  }

  ServeurFtp serveur;
  const test::DossierTemporaire temporaire{"brumex-ftp-local-"};
  fs::path local;
};

// Every byte value, CR LF pairs and a lone LF (an ASCII-mode transfer would
// change them), then a few megabytes.
std::string contenuBinaire() {
  std::string c;
  for (int i = 0; i < 256; ++i) c += static_cast<char>(i);
  c += "ligne\r\nautre\nfin\r";
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 alea(6);
  for (int i = 0; i < 3 * 1024 * 1024; ++i) c += static_cast<char>(alea() & 0xff);
  return c;
}

TEST_F(ClientAgainstServer, FilesArriveByteForByte) {
  const std::string binaire = contenuBinaire();
  ecritLocal("2016-04_wdata.csv", binaire);
  ecritLocal("resume 1.csv", "jour;tmin\n01;3.2\n");
  // The second path starts with ./ and holds a blank: it must reach the server as "resume 1.csv",
  // the last part of the path and in one piece.
  const Execution e = lance(script({"2016-04_wdata.csv", "./resume 1.csv"}));
  ASSERT_EQ(e.statut, 0) << e.erreur;
  EXPECT_EQ(serveur.fichiers("meteo"), (std::vector<std::string>{"2016-04_wdata.csv", "resume 1.csv"}));
  // Compared with == so that a difference does not print megabytes of binary data.
  EXPECT_TRUE(serveur.litFichier("meteo/2016-04_wdata.csv") == binaire);
  EXPECT_EQ(serveur.litFichier("meteo/resume 1.csv"), "jour;tmin\n01;3.2\n");
  EXPECT_NE(e.sortie.find("put 2016-04_wdata.csv"), std::string::npos) << e.sortie;
  EXPECT_NE(e.sortie.find("put ./resume 1.csv"), std::string::npos) << e.sortie;
  attendSansMotDePasse(e, serveur.motdepasse());
}

TEST_F(ClientAgainstServer, LongerFileOnServerIsReplacedWhole) {
  // If the upload wrote over the old file without truncating it, its 6 bytes would be followed by
  // 9994 x.
  std::ofstream(serveur.racine() / "meteo" / "r.csv") << std::string(10000, 'x');
  ecritLocal("r.csv", "court\n");
  ASSERT_EQ(lance(script({"r.csv"})).statut, 0);
  EXPECT_EQ(serveur.litFichier("meteo/r.csv"), "court\n");
}

TEST_F(ClientAgainstServer, EmptyRemoteDirectorySendsToLoginDirectory) {
  ecritLocal("a.csv", "a\n");
  const std::string texte = script({"a.csv"}, "");
  EXPECT_EQ(texte.find("\ncd"), std::string::npos);
  ASSERT_EQ(lance(texte).statut, 0);
  EXPECT_EQ(serveur.litFichier("a.csv"), "a\n");
}

TEST_F(ClientAgainstServer, AbsoluteRemoteDirectoryIsFromTheServerRoot) {
  ecritLocal("a.csv", "a\n");
  ASSERT_EQ(lance(script({"a.csv"}, "/meteo")).statut, 0);
  EXPECT_EQ(serveur.litFichier("meteo/a.csv"), "a\n");
}

TEST_F(ClientAgainstServer, WrongPasswordFailsAndIsNotShown) {
  ecritLocal("a.csv", "a\n");
  const Execution e = lance(script({"a.csv"}, "meteo", "Faux-Mot-De-Passe"));
  EXPECT_NE(e.statut, 0);
  EXPECT_TRUE(serveur.fichiers("meteo").empty());
  EXPECT_NE(e.erreur.find("a.csv"), std::string::npos) << e.erreur;
  attendSansMotDePasse(e, "Faux-Mot-De-Passe");
  attendSansMotDePasse(e, serveur.motdepasse());
}

TEST_F(ClientAgainstServer, ServerThatIsNotThereFails) {
  ecritLocal("a.csv", "a\n");
  const Execution e = lance(script({"a.csv", "a.csv"}, "meteo", "", test::portSansServeur()));
  EXPECT_NE(e.statut, 0);
  EXPECT_NE(e.erreur.find("echec de l'envoi de 'a.csv'"), std::string::npos) << e.erreur;
  attendSansMotDePasse(e, serveur.motdepasse());
}

TEST_F(ClientAgainstServer, MissingRemoteDirectoryFails) {
  ecritLocal("a.csv", "a\n");
  const Execution e = lance(script({"a.csv"}, "absent"));
  EXPECT_NE(e.statut, 0);
  // When the cd fails, the file must not fall back to the login directory, and the missing
  // directory must not be created.
  EXPECT_FALSE(serveur.existe("a.csv"));
  EXPECT_FALSE(serveur.existe("absent"));
}

TEST_F(ClientAgainstServer, MissingLocalFileFailsWhileTheOthersArrive) {
  ecritLocal("b.csv", "b\n");
  // The missing file comes first, so b.csv arrives just if the client goes on after a failure. The
  // status still has to report that failure.
  const Execution e = lance(script({"absent.csv", "b.csv"}));
  EXPECT_NE(e.statut, 0);
  EXPECT_NE(e.erreur.find("absent.csv"), std::string::npos);
  EXPECT_EQ(serveur.fichiers("meteo"), std::vector<std::string>{"b.csv"});
}

// The run gives the client one journal for both its streams: a failure
// must come between the steps of the files before and after it.
TEST_F(ClientAgainstServer, StepsAndFailuresAreHandedBackInTheirOrder) {
  ecritLocal("b.csv", "b\n");
  // The client code runs inside the test process here, whose current directory is not set to
  // local, so the paths are absolute.
  const Bilan<ScriptFtp> lu = analyseScriptFtp(script({(local / "absent.csv").string(), (local / "b.csv").string()}));
  ASSERT_TRUE(lu) << lu.message();
  const BilanClientFtp bilan = executeScriptFtp(lu.valeur(), true);
  EXPECT_EQ(bilan.statut, 1);
  const std::vector<Message>& liste = bilan.messages.liste();
  ASSERT_EQ(liste.size(), 4u);
  EXPECT_EQ(liste[0].flux, Flux::sortie);
  EXPECT_EQ(liste[0].texte, "open 127.0.0.1 " + std::to_string(serveur.port()) + " (utilisateur '" +
                                serveur.utilisateur() + "', mode passif, binaire)\n");
  EXPECT_EQ(liste[1].flux, Flux::erreur);
  // rfind from position 0 tests the beginning alone; the reason that follows is left free.
  EXPECT_EQ(liste[1].texte.rfind("brumex-ftp: fichier local '" + (local / "absent.csv").string() + "' illisible", 0), 0u)
      << liste[1].texte;
  EXPECT_EQ(liste[2].flux, Flux::sortie);
  EXPECT_EQ(liste[2].texte, "put " + (local / "b.csv").string() + " -> meteo/b.csv (2 octets) ...\n"
                            "  ok, 2 octets sur le serveur\n");
  EXPECT_EQ(liste[3].texte, "quit : 1 fichier(s) envoye(s) sur 2\n");
  attendSansMotDePasse({bilan.statut, bilan.messages.texte(Flux::sortie), bilan.messages.texte(Flux::erreur)},
                       serveur.motdepasse());
}

TEST_F(ClientAgainstServer, MalformedScriptIsRefusedBeforeConnecting) {
  ecritLocal("a.csv", "a\n");
  std::string texte = script({"a.csv"});
  // Cuts from the last quit to the end, which leaves a script that is valid but for its missing
  // end.
  texte.erase(texte.rfind("quit\n"));
  const Execution e = lance(texte);
  // 2 is a refused script; a send that failed gives 1, as in the test above.
  EXPECT_EQ(e.statut, 2);
  EXPECT_NE(e.erreur.find("refuse"), std::string::npos) << e.erreur;
  // The put line was valid by itself, so the script has to be read whole before anything is sent.
  EXPECT_TRUE(serveur.fichiers("meteo").empty());
  attendSansMotDePasse(e, serveur.motdepasse());
}

// Both halves together: the run's send with brumex-ftp as the configured
// client, its output in the journal.
TEST_F(ClientAgainstServer, RunSendWithBrumexFtpDeliversAndLogsNoPassword) {
  const std::string binaire = contenuBinaire();
  ecritLocal("w.csv", binaire);
  ConfigTraitement cfg;
  cfg.ftp = true;
  cfg.ftp_commande = std::string(BRUMEX_BINARY_DIR) + "/brumex-ftp";
  cfg.ftp_serveur = "127.0.0.1 " + std::to_string(serveur.port());
  cfg.ftp_utilisateur = serveur.utilisateur();
  cfg.ftp_motdepasse = serveur.motdepasse();
  cfg.ftp_repertoire = "meteo";
  CheminsFtp chemins{(local / "tmp_1.tmp").string(), (local / "ftp.log").string()};
  const Statut verification = verifieParametresFtp(reglagesEnvoi(cfg));
  ASSERT_TRUE(verification) << verification.message();
  const BilanFtp envoi = envoieFichiersFtp(reglagesEnvoi(cfg), {(local / "w.csv").string()}, chemins);
  EXPECT_EQ(envoi.statut, 0) << litFichier(chemins.journal);
  EXPECT_TRUE(serveur.litFichier("meteo/w.csv") == binaire);
  // The script holds the password in clear, so it must be gone once the send returns.
  EXPECT_FALSE(fs::exists(chemins.script));
  const std::string journal = litFichier(chemins.journal);
  EXPECT_NE(journal.find("put " + (local / "w.csv").string()), std::string::npos) << journal;
  EXPECT_EQ(journal.find(serveur.motdepasse()), std::string::npos);
  EXPECT_EQ(envoi.messages.texte(Flux::sortie).find(serveur.motdepasse()), std::string::npos);
}

}  // namespace
}  // namespace brumex
