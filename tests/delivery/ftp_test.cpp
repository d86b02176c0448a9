// FTP delivery: the checks before the run, the send list, the script text,
// and the client call seen from a stand-in client that records what it got.
#include "delivery/ftp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "run/run_settings.h"
#include "support/ftp_server.h"
#include "support/unit_support.h"

namespace brumex {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMotDePasse = "Grele#Orage-77";

// Creates the parent directories, replaces the content and then sets exactly these rights,
// whatever the umask or the rights of an existing file. Without the last argument the file is
// 0600. The stream is a temporary and is closed before the rights are changed.
void ecrit(const fs::path& chemin, const std::string& texte, fs::perms droits = fs::perms::owner_read |
                                                                                fs::perms::owner_write) {
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin, std::ios::binary | std::ios::trunc) << texte;
  fs::permissions(chemin, droits);
}

using test::litFichier;

struct Dossier : test::DossierTemporaire {
  Dossier() : DossierTemporaire("brumex-ftp-test-") {}
};

// ---------------------------------------------------------------- checks

struct CasVerification {
  const char* nom;
  bool commande_executable;
  const char* serveur;
  const char* utilisateur;
  const char* motdepasse;
  const char* lignes_attendues;  // the gathered text, "" when the checks pass
};

// The missing points are listed in a fixed order: program, server, login, password. '@' marks
// where the test puts the path of the program, known just at run time. programme_seul and
// serveur_et_identifiant set the password, so they also show that it is not quoted when something
// else is missing.
constexpr CasVerification kCasVerification[] = {
    {"tout_manque", false, "", "", "",
     "Envoi par ftp: Le programme '@' n'est pas executable.\n"
     "Envoi par ftp: Le nom du serveur distant est obligatoire (voir ligne 'ftp.serveur.nom=' du fichier de "
     "configuration conf/essai.conf).\n"
     "Envoi par ftp: L'identifiant de connexion est obligatoire (voir ligne 'ftp.utilisateur.nom=' du fichier de "
     "configuration conf/essai.conf).\n"
     "Envoi par ftp: Le mot de passe de connexion est obligatoire (voir ligne 'ftp.utilisateur.motdepasse=' du "
     "fichier de configuration conf/essai.conf).\n"},
    {"mot_de_passe_seul", true, "ftp.exemple.fr", "meteo", "",
     "Envoi par ftp: Le mot de passe de connexion est obligatoire (voir ligne 'ftp.utilisateur.motdepasse=' du "
     "fichier de configuration conf/essai.conf).\n"},
    {"programme_seul", false, "ftp.exemple.fr", "meteo", kMotDePasse,
     "Envoi par ftp: Le programme '@' n'est pas executable.\n"},
    {"serveur_et_identifiant", true, "", "", kMotDePasse,
     "Envoi par ftp: Le nom du serveur distant est obligatoire (voir ligne 'ftp.serveur.nom=' du fichier de "
     "configuration conf/essai.conf).\n"
     "Envoi par ftp: L'identifiant de connexion est obligatoire (voir ligne 'ftp.utilisateur.nom=' du fichier de "
     "configuration conf/essai.conf).\n"},
    {"complet", true, "ftp.exemple.fr", "meteo", kMotDePasse, ""},
};

class FtpCheck : public ::testing::TestWithParam<CasVerification> {};

TEST_P(FtpCheck, MissingSettingsAreGatheredInOrder) {
  const CasVerification& cas = GetParam();
  Dossier d;
  // A blank in the path: the program is checked (and run) as given.
  const fs::path programme = d.chemin() / "client ftp" / "envoi";
  // The file exists in both cases and its mode is 0700 or 0600, so a refusal comes from the
  // missing execute right.
  ecrit(programme, "#!/bin/sh\nexit 0\n",
        cas.commande_executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
  ConfigTraitement cfg;
  cfg.ftp = true;
  cfg.fichier_conf = "conf/essai.conf";
  cfg.ftp_commande = programme.string();
  cfg.ftp_serveur = cas.serveur;
  cfg.ftp_utilisateur = cas.utilisateur;
  cfg.ftp_motdepasse = cas.motdepasse;

  const Statut verification = verifieParametresFtp(reglagesEnvoi(cfg));

  std::string lignes = cas.lignes_attendues;
  // Replaces the first '@' alone, so an expected text can hold one at most.
  if (const auto pos = lignes.find('@'); pos != std::string::npos) lignes.replace(pos, 1, cfg.ftp_commande);
  EXPECT_EQ(verification.reussi(), lignes.empty());
  if (lignes.empty())
    EXPECT_EQ(verification.message(), "");
  else
    EXPECT_EQ(verification.message(), "Vous demandez l'envoi du resultat vers un serveur distant par ftp. Mais ...\n" +
                                          lignes + "\nArret du programme!\n");
  EXPECT_EQ(verification.message().find(kMotDePasse), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cas, FtpCheck, ::testing::ValuesIn(kCasVerification),
                         [](const auto& cas) { return std::string(cas.param.nom); });

TEST(FtpClientProgram, DirectoryOrMissingPathIsNotExecutable) {
  Dossier d;
  // A directory normally carries the execute right, so testing that right alone would accept it as
  // a program.
  for (const std::string& chemin : {d.chemin().string(), (d.chemin() / "absent").string()}) {
    ConfigTraitement cfg;
    cfg.ftp = true;
    cfg.ftp_commande = chemin;
    cfg.ftp_serveur = "s";
    cfg.ftp_utilisateur = "u";
    cfg.ftp_motdepasse = "p";
    const Statut verification = verifieParametresFtp(reglagesEnvoi(cfg));
    EXPECT_FALSE(verification) << chemin;
    EXPECT_NE(verification.message().find("Le programme '" + chemin + "' n'est pas executable."), std::string::npos);
  }
}

TEST(FtpClientProgram, NothingIsCheckedWhenFtpIsOff) {
  ConfigTraitement cfg;  // default client path does not exist here, all texts empty
  // Empty server and login texts are refused once ftp is on, as serveur_et_identifiant shows, so
  // passing here rests on the switch.
  const Statut verification = verifieParametresFtp(reglagesEnvoi(cfg));
  EXPECT_TRUE(verification);
  EXPECT_EQ(verification.message(), "");
}

// ---------------------------------------------------------------- send list and script

TEST(FtpFileList, EachKindSendsItsFilesInOrder) {
  struct Cas {
    TypeExport type;
    std::vector<std::string> attendu;
  };
  // all gives four files and leaves out r123.csv, which goes with resume123. climatic gives an
  // empty list. The order is part of the result, since the script puts the files in list order.
  const Cas cas[] = {
      {TypeExport::all, {"w.csv", "r1.csv", "r2.csv", "r3.csv"}},
      {TypeExport::resume123, {"r123.csv"}},
      {TypeExport::resume1, {"r1.csv"}},
      {TypeExport::resume2, {"r2.csv"}},
      {TypeExport::resume3, {"r3.csv"}},
      {TypeExport::wdata, {"w.csv"}},
      {TypeExport::climatic, {}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(listeFichiersAEnvoyer(getProductions(c.type), "w.csv", "r1.csv", "r2.csv", "r3.csv", "r123.csv"),
              c.attendu)
        << libelleType(c.type);
}

TEST(FtpScript, LinesAreExactWithRemoteDirectory) {
  // Login and password have no command word: the script reader takes them by their place, right
  // after open. binary comes before the first put so that the transfers leave line ends alone, and
  // cd comes before the puts it applies to.
  EXPECT_EQ(texteScriptFtp("ftp.exemple.fr", "meteo", kMotDePasse, "www/donnees", {"./a.csv", "./b.csv"}),
            std::string("open ftp.exemple.fr\nmeteo\n") + kMotDePasse +
                "\nprompt off\nbinary\ncd www/donnees\nput ./a.csv\nput ./b.csv\nquit\n");
}

TEST(FtpScript, EmptyRemoteDirectoryWritesNoCdLine) {
  // The script reader of brumex-ftp refuses a cd without a directory, so for an empty directory
  // the whole line has to be left out.
  EXPECT_EQ(texteScriptFtp("h", "u", "p", "", {"x"}), "open h\nu\np\nprompt off\nbinary\nput x\nquit\n");
}

TEST(FtpScript, EveryFileOfTheListIsPutEmptyEntriesSkipped) {
  std::vector<std::string> fichiers;
  std::string puts;
  for (int i = 1; i <= 13; ++i) {
    fichiers.push_back("./2017-" + std::to_string(i) + "_resume1.csv");
    puts += "put " + fichiers.back() + "\n";
    // An empty entry goes in after the second file, so the list has 14 entries for 13 put lines. A
    // bare put would lack its argument.
    if (i == 2) fichiers.push_back("");
  }
  EXPECT_EQ(texteScriptFtp("h", "u", "p", "", fichiers), "open h\nu\np\nprompt off\nbinary\n" + puts + "quit\n");
}

TEST(FtpScript, FilesNotSentAreNamedInListOrder) {
  EXPECT_EQ(texteNonEnvoyes({"./a.csv", "./b.csv"}), "fichier(s) non envoye(s) : ./a.csv, ./b.csv");
}

TEST(FtpScript, NameCarriesTheProcessIdentifier) {
  // Two runs at the same time have different process identifiers and so do not write to the same
  // script. The path is relative to the current directory.
  EXPECT_EQ(nomScriptFtp(), "tmp/tmp_" + std::to_string(getpid()) + ".tmp");
}

struct CasServeur {
  const char* nom;
  const char* commande;  // "@": an executable client; "": in-process
  const char* protocole;
  const char* serveur;
  const char* port;
  const char* lignes_attendues;
};

TEST(FtpServerCheck, ProtocolPortAndServerNameAreCheckedForTheWayOfSending) {
  // An empty command and the Windows path both mean that the program sends by itself; '@' means an
  // external client, for which ftps is refused. The case of the protocol name does not matter:
  // FTPS passes. A port may stand in the server name, in the port key, or in both if they agree:
  // "::1 2222" with 2222 passes, 2121 against 21 does not. 70000 is past the limit of 65535. A
  // user or a path in the server name is refused, since it would change the address.
  const CasServeur cas[] = {
      {"interne_complet", "", "FTPS", "ftp.exemple.fr", "990", ""},
      {"interne_par_defaut", "C:\\Windows\\system32\\ftp.exe", "sftp", "::1 2222", "2222", ""},
      {"client_port_dans_le_nom", "@", "ftp", "ftp.exemple.fr 2121", "", ""},
      {"protocole_inconnu", "", "ftsp", "ftp.exemple.fr", "",
       "Envoi par ftp: Le protocole 'ftsp' est inconnu ('ftp', 'ftps' ou 'sftp' attendu)"
       " (voir ligne 'ftp.protocole=' du fichier de configuration conf/essai.conf).\n"},
      {"chiffrement_par_un_client", "@", "ftps", "ftp.exemple.fr", "",
       "Envoi par ftp: Le protocole 'ftps' n'est possible que pour l'envoi par le programme lui-meme (laisser "
       "vide la ligne 'ftp.commande=') (voir ligne 'ftp.protocole=' du fichier de configuration "
       "conf/essai.conf).\n"},
      {"port_invalide", "", "ftp", "ftp.exemple.fr", "70000",
       "Envoi par ftp: Le port '70000' est invalide (1 a 65535) (voir ligne 'ftp.serveur.port=' du fichier de "
       "configuration conf/essai.conf).\n"},
      {"deux_ports", "", "ftp", "ftp.exemple.fr 2121", "21",
       "Envoi par ftp: Le port '2121' du nom du serveur differe du port '21' (voir ligne 'ftp.serveur.port=' du "
       "fichier de configuration conf/essai.conf).\n"},
      {"nom_qui_changerait_l_adresse", "", "ftp", "moi@ftp.exemple.fr/x", "",
       "Envoi par ftp: Le nom du serveur distant 'moi@ftp.exemple.fr/x' est invalide (nom [port]) (voir ligne "
       "'ftp.serveur.nom=' du fichier de configuration conf/essai.conf).\n"},
      {"trop_de_mots", "@", "ftp", "ftp.exemple.fr 21 x", "",
       "Envoi par ftp: Le nom du serveur distant 'ftp.exemple.fr 21 x' est invalide (nom [port]) (voir ligne "
       "'ftp.serveur.nom=' du fichier de configuration conf/essai.conf).\n"},
  };
  Dossier d;
  const fs::path programme = d.chemin() / "envoi";
  ecrit(programme, "#!/bin/sh\nexit 0\n", fs::perms::owner_all);
  for (const CasServeur& c : cas) {
    ConfigTraitement cfg;
    cfg.ftp = true;
    cfg.fichier_conf = "conf/essai.conf";
    cfg.ftp_commande = std::string(c.commande) == "@" ? programme.string() : c.commande;
    cfg.ftp_protocole = c.protocole;
    cfg.ftp_serveur = c.serveur;
    cfg.ftp_port = c.port;
    cfg.ftp_utilisateur = "meteo";
    cfg.ftp_motdepasse = kMotDePasse;
    const std::string lignes = c.lignes_attendues;
    const Statut verification = verifieParametresFtp(reglagesEnvoi(cfg));
    EXPECT_EQ(verification.reussi(), lignes.empty()) << c.nom;
    EXPECT_EQ(verification.message(), lignes.empty() ? ""
                                           : "Vous demandez l'envoi du resultat vers un serveur distant par ftp. "
                                             "Mais ...\n" + lignes + "\nArret du programme!\n")
        << c.nom;
  }
}

TEST(FtpDestination, ServerNamePortAndTrustFilesMakeTheDestination) {
  ConfigTraitement cfg;
  cfg.ftp_serveur = "ftp.exemple.fr 2121";
  cfg.ftp_protocole = "ftps";
  cfg.ftp_utilisateur = "meteo";
  cfg.ftp_motdepasse = kMotDePasse;
  cfg.ftp_certificat_ca = "/etc/ca.pem";
  std::optional<Destination> lue = destinationFtp(reglagesEnvoi(cfg));
  ASSERT_TRUE(lue);
  Destination d = *lue;
  EXPECT_EQ(d.hote, "ftp.exemple.fr");
  EXPECT_EQ(d.port, 2121);
  EXPECT_EQ(d.protocole, Protocole::ftps);
  EXPECT_EQ(d.motdepasse, kMotDePasse);
  EXPECT_EQ(d.certificat_ca, "/etc/ca.pem");
  // The same cfg is used again: login, password and certificate stay as they were. The new name
  // has no port and the port key is still not set.
  cfg.ftp_serveur = "sftp.exemple.fr";
  cfg.ftp_protocole = "sftp";
  lue = destinationFtp(reglagesEnvoi(cfg));
  ASSERT_TRUE(lue);
  d = *lue;
  EXPECT_EQ(d.port, 0);  // the protocol's own
  const char* maison = std::getenv("HOME");
  // The default file depends on HOME, so it is checked just where HOME is set and not empty.
  if (maison != nullptr && *maison != '\0') {
    EXPECT_EQ(d.known_hosts, std::string(maison) + "/.ssh/known_hosts");
  }
  cfg.ftp_known_hosts = "/srv/known_hosts";
  cfg.ftp_port = "2222";
  lue = destinationFtp(reglagesEnvoi(cfg));
  ASSERT_TRUE(lue);
  d = *lue;
  EXPECT_EQ(d.known_hosts, "/srv/known_hosts");
  EXPECT_EQ(d.port, 2222);
}

TEST(InProcessSend, EmptyOrDefaultCommandMeansTheProgramSendsByItself) {
  ConfigTraitement cfg;
  // A configuration left untouched holds a default client path, which counts like an empty one. A
  // client is run when another command is set, as in the last case.
  EXPECT_TRUE(envoiInterne(reglagesEnvoi(cfg)));
  cfg.ftp_commande.clear();
  EXPECT_TRUE(envoiInterne(reglagesEnvoi(cfg)));
  cfg.ftp_commande = "/usr/bin/brumex-ftp";
  EXPECT_FALSE(envoiInterne(reglagesEnvoi(cfg)));
}

TEST(InProcessSend, FirstReasonGoesToTheCallerEveryOneToTheJournal) {
  Dossier d;
  ConfigTraitement cfg;
  cfg.ftp = true;
  cfg.ftp_serveur = "127.0.0.1";
  // Nothing should answer on this port, so the send fails at the connection, before any login.
  cfg.ftp_port = std::to_string(test::portSansServeur());
  cfg.ftp_utilisateur = "meteo";
  cfg.ftp_motdepasse = kMotDePasse;
  ecrit(d.chemin() / "a.csv", "a\n");
  const CheminsFtp chemins{"", (d.chemin() / "ftp.log").string()};
  const std::vector<std::string> fichiers = {(d.chemin() / "a.csv").string(), (d.chemin() / "a.csv").string()};

  const BilanFtp envoi = envoieFichiersFtp(reglagesEnvoi(cfg), fichiers, chemins);

  EXPECT_EQ(envoi.statut, 1);
  // Checks the beginning alone: the rest is libcurl's own text, which can differ from one version
  // of the library to another.
  EXPECT_EQ(envoi.raison.rfind("echec de l'envoi de '" + fichiers[0] + "' : connexion au serveur impossible (libcurl : ",
                               0),
            0u)
      << envoi.raison;
  EXPECT_EQ(envoi.messages.texte(Flux::erreur), "");
  EXPECT_EQ(envoi.messages.texte(Flux::sortie), "Echec de la transmission ftp !! (erreur=1)\n");
  // Both entries are reported, the one that was tried and the one that was not, even though they
  // name the same file: duplicates are kept.
  EXPECT_EQ(envoi.non_envoyes, fichiers);
  // The connection failure ends the send: the second file is not tried.
  EXPECT_EQ(litFichier(chemins.journal), "open 127.0.0.1 " + cfg.ftp_port + " (ftp, utilisateur 'meteo')\nput " +
                                             fichiers[0] + " -> a.csv (2 octets) ...\n" + envoi.raison +
                                             "\nquit : 0 fichier(s) envoye(s) sur 2\n");
}

// ---------------------------------------------------------------- the client call

// A stand-in client that records its arguments, the mode and text of the
// script it was given, writes on both streams and ends with the status
// found in statut.txt. Its directory name holds a blank and shell syntax:
// a shell would split or interpret it.
class FtpSend : public ::testing::Test {
 protected:
  void SetUp() override {
    repertoire_client = d.chemin() / "client ftp;$(false)";
    client = repertoire_client / "envoi";
    // The script path is the third argument without its -s: prefix. The records are placed next to
    // the client itself, found from $0, so they do not depend on the current directory. Mode and
    // text are copied during the run because the script is removed afterwards. The two echo lines
    // run one after the other, which gives the journal a known order.
    ecrit(client,
          "#!/bin/sh\n"
          "d=\"$(dirname \"$0\")\"\n"
          "printf '%s\\n' \"$@\" > \"$d/arguments.txt\"\n"
          "s=\"${3#-s:}\"\n"
          "stat -c %a \"$s\" > \"$d/mode.txt\"\n"
          "cat \"$s\" > \"$d/script_vu.txt\"\n"
          "echo \"sortie du client\"\n"
          "echo \"erreur du client\" >&2\n"
          "exit $(cat \"$d/statut.txt\")\n",
          fs::perms::owner_all);
    // statut.txt has to exist before the client runs, as its last line reads the exit status from
    // it. The status is 0 unless a test changes it.
    statut(0);
    // tmp and log are made beforehand because the send does not create them: the tests with
    // sans_tmp and sans_log rely on that.
    fs::create_directories(d.chemin() / "tmp");
    fs::create_directories(d.chemin() / "log");
    chemins.script = (d.chemin() / "tmp" / "tmp_1234.tmp").string();
    chemins.journal = (d.chemin() / "log" / "ftp.log").string();
    cfg.ftp = true;
    cfg.ftp_commande = client.string();
    cfg.ftp_serveur = "ftp.exemple.fr";
    cfg.ftp_utilisateur = "meteo";
    cfg.ftp_motdepasse = kMotDePasse;
    cfg.ftp_repertoire = "donnees";
  }
  void statut(int s) { ecrit(repertoire_client / "statut.txt", std::to_string(s) + "\n"); }
  std::string vu(const char* nom) const { return litFichier(repertoire_client / nom); }
  // The send's status; what it had to say goes to sortie and erreur.
  int envoie(const std::vector<std::string>& fichiers) {
    // Uses cfg and chemins as they are at the call, so a test changes them first. raison and
    // non_envoyes are not kept; a test that needs them calls envoieFichiersFtp itself.
    const BilanFtp envoi = envoieFichiersFtp(reglagesEnvoi(cfg), fichiers, chemins);
    sortie = envoi.messages.texte(Flux::sortie);
    erreur = envoi.messages.texte(Flux::erreur);
    return envoi.statut;
  }

  Dossier d;
  fs::path repertoire_client, client;
  CheminsFtp chemins;
  ConfigTraitement cfg;
  std::string sortie, erreur;
};

TEST_F(FtpSend, ClientGetsOwnerOnlyScriptAndItsThreeArguments) {
  ASSERT_EQ(envoie({"a.csv", "b.csv"}), 0);
  // The client writes one argument per line, so an exact match also rules out a fourth. That the
  // file exists shows that the client was started by its exact path, with the blank and $(false)
  // in it.
  EXPECT_EQ(vu("arguments.txt"), "-i\n-v\n-s:" + chemins.script + "\n");
  // The mode as seen during the run. The script holds the password in clear, so it is open to its
  // owner alone, and it is gone once the send returns.
  EXPECT_EQ(vu("mode.txt"), "600\n");
  EXPECT_EQ(vu("script_vu.txt"), texteScriptFtp("ftp.exemple.fr", "meteo", kMotDePasse, "donnees",
                                                {"a.csv", "b.csv"}));
  EXPECT_FALSE(fs::exists(chemins.script));
  EXPECT_EQ(sortie, "Fin de la transmission ftp ok !\n");
}

TEST_F(FtpSend, PortKeyGoesOnTheOpenLine) {
  cfg.ftp_port = "2121";
  ASSERT_EQ(envoie({"a.csv"}), 0);
  // 25 characters make up the whole first line: "open " 5, the name 14, " 2121" 5 and the line end
  // 1. With the line end included, a longer port would not match.
  EXPECT_EQ(vu("script_vu.txt").substr(0, 25), "open ftp.exemple.fr 2121\n");
}

TEST_F(FtpSend, FailedClientReportsItsStatusAndLeavesNoScript) {
  statut(3);
  const BilanFtp envoi = envoieFichiersFtp(reglagesEnvoi(cfg), {"a.csv", "b.csv"}, chemins);
  EXPECT_EQ(envoi.statut, 3);
  EXPECT_FALSE(fs::exists(chemins.script));
  EXPECT_EQ(envoi.messages.texte(Flux::sortie), "Echec de la transmission ftp !! (erreur=3)\n");
  // The client says nothing of each file: none is taken as sent.
  EXPECT_EQ(envoi.non_envoyes, (std::vector<std::string>{"a.csv", "b.csv"}));
}

TEST_F(FtpSend, ClientOutputReplacesTheJournal) {
  ecrit(chemins.journal, "ancien contenu d'un envoi precedent\n");
  ASSERT_EQ(envoie({"a.csv"}), 0);
  // Both streams of the client go to the same journal in the order written, and the old text is
  // gone: the journal is replaced, not appended to.
  EXPECT_EQ(litFichier(chemins.journal), "sortie du client\nerreur du client\n");
}

TEST_F(FtpSend, PasswordIsNeitherShownNorLogged) {
  statut(1);
  envoie({"a.csv"});
  EXPECT_EQ(sortie.find(kMotDePasse), std::string::npos);
  EXPECT_EQ(erreur.find(kMotDePasse), std::string::npos);
  EXPECT_EQ(litFichier(chemins.journal).find(kMotDePasse), std::string::npos);
  EXPECT_FALSE(fs::exists(chemins.script));
}

TEST_F(FtpSend, LeftoverScriptOfSameNameIsReplacedOwnerOnly) {
  // Mode 0604: opening this file and writing over it would leave it readable by others, since the
  // mode given to open applies just to a file that it creates.
  ecrit(chemins.script, "open ancien\n", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ASSERT_EQ(envoie({"a.csv"}), 0);
  EXPECT_EQ(vu("mode.txt"), "600\n");
  EXPECT_EQ(vu("script_vu.txt").rfind("open ftp.exemple.fr\n", 0), 0u);
}

TEST_F(FtpSend, ScriptThatCannotBeCreatedFailsWithoutRunningTheClient) {
  chemins.script = (d.chemin() / "sans_tmp" / "tmp_1234.tmp").string();
  // -1 cannot be the exit status of a client, which lies between 0 and 255, so it tells that none
  // was run.
  EXPECT_EQ(envoie({"a.csv"}), -1);
  // The client writes arguments.txt before its other records, so its absence shows that it was not
  // started.
  EXPECT_FALSE(fs::exists(repertoire_client / "arguments.txt"));
  EXPECT_EQ(erreur, "Erreur d'ecriture dans le fichier " + chemins.script + ".\nArret du programme!\n" +
                              chemins.script + ": No such file or directory\n");
}

TEST_F(FtpSend, ClientThatCannotStartIsAFailureAndScriptIsRemoved) {
  cfg.ftp_commande = (d.chemin() / "absent").string();
  const int s = envoie({"a.csv"});
  EXPECT_NE(s, 0);
  EXPECT_FALSE(fs::exists(chemins.script));
  EXPECT_NE(sortie.find("Echec de la transmission ftp !! (erreur=" + std::to_string(s) + ")"),
            std::string::npos);
}

TEST_F(FtpSend, JournalThatCannotBeCreatedIsAFailureAndScriptIsRemoved) {
  // The script can be created here, unlike the journal, so it has to be removed although the
  // client does not start.
  chemins.journal = (d.chemin() / "sans_log" / "ftp.log").string();
  EXPECT_NE(envoie({"a.csv"}), 0);
  EXPECT_FALSE(fs::exists(repertoire_client / "arguments.txt"));
  EXPECT_FALSE(fs::exists(chemins.script));
  EXPECT_NE(erreur.find(chemins.journal + ": No such file or directory"), std::string::npos);
}

TEST_F(FtpSend, ClientKilledBySignalIsAFailure) {
  // $$ is the shell's own process: the client is ended by the signal before it can return a
  // status, and the expected 128 + 9 is 137, the form shells use for this.
  ecrit(client, "#!/bin/sh\nkill -9 $$\n", fs::perms::owner_all);
  EXPECT_EQ(envoie({"a.csv"}), 128 + 9);
  EXPECT_FALSE(fs::exists(chemins.script));
}

}  // namespace
}  // namespace brumex
