// FTP delivery: checks before the run, send list, the in-process send, the
// script file and the call of the FTP client program. Nothing here prints:
// each send hands back its outcome and its lines for the console.
#include "delivery/ftp.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pwd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>

// Checks the upload settings before a run, then sends result files either through an in-process
// transfer session or by starting an external client on a generated script. envoieFichiersFtp
// picks the path with envoiInterne, the same test verifieParametresFtp uses, so checks and send
// agree on the mode. The in-process path builds a Destination and feeds the files one by one to a
// single session. The client path writes the script, starts the client, waits for it and deletes
// the script. Both return a BilanFtp whose outcome line comes from avecBilan, and
// supprimeScriptsAbandonnes clears scripts that a killed run left behind.
extern char** environ;

namespace brumex {

namespace {

// The client is started as given, so the check looks at that very path: a
// regular file the user may execute (a directory is "executable" too).
bool estExecutable(const std::string& chemin) {
  struct stat etat {};
  if (chemin.empty() || stat(chemin.c_str(), &etat) != 0) return false;
  // stat follows symbolic links, so a link to an executable file is accepted. access tests the
  // permission for the real user, not the effective one.
  return S_ISREG(etat.st_mode) && access(chemin.c_str(), X_OK) == 0;
}

void ajouteMessageObligatoire(std::string& texte, const char* quoi, const char* cle, const std::string& conf) {
  texte += "Envoi par ftp: ";
  texte += quoi;
  texte += " est obligatoire (voir ligne '";
  texte += cle;
  texte += "' du fichier de configuration ";
  texte += conf;
  texte += ").\n";
}

// Loops because write may accept fewer bytes than asked: with 100 bytes and a first write of 60,
// the second starts at offset 60. A call interrupted by a signal is retried. On false, errno still
// holds the reason, which ecritScript reads straight away.
bool ecritTout(int fd, const std::string& texte) {
  std::size_t fait = 0;
  while (fait < texte.size()) {
    const ssize_t n = write(fd, texte.data() + fait, texte.size() - fait);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    fait += static_cast<std::size_t>(n);
  }
  return true;
}

// Owner-only from its creation: the script holds the password in clear. A
// file of that name can only be left over by an earlier process of the same
// identifier; it is replaced rather than kept (it may hold an old password).
int creeScript(const std::string& nom) {
  // O_EXCL makes open fail when the name exists, even as a symbolic link, so the password is not
  // written into a file somebody else prepared or already holds open. O_CLOEXEC keeps the
  // descriptor out of the client started later.
  constexpr int kDrapeaux = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(nom.c_str(), kDrapeaux, 0600);
  // The second open keeps O_EXCL: if the name reappears after the unlink, creation fails instead
  // of reusing the file. When unlink itself fails, fd stays negative and errno tells why.
  if (fd < 0 && errno == EEXIST && unlink(nom.c_str()) == 0) fd = open(nom.c_str(), kDrapeaux, 0600);
  return fd;
}

// 0 when written; otherwise the errno of the failure (the file is gone).
int ecritScript(const std::string& nom, const std::string& texte) {
  const int fd = creeScript(nom);
  if (fd < 0) return errno;
  const bool ecrit = ecritTout(fd, texte);
  // errno is saved before close, which may overwrite it. A close failure counts as well, since
  // some file systems report a failed write at that point, but it does not replace an earlier
  // error.
  int erreur = ecrit ? 0 : errno;
  if (close(fd) != 0 && erreur == 0) erreur = errno;
  // A partly written script may already contain the password, so it is removed on failure too.
  if (erreur != 0) unlink(nom.c_str());
  return erreur;
}

// Turns the wait status into one number the way shells do: an exit code is kept, a death by signal
// gives 128 plus the signal, so SIGKILL (9) becomes 137. A wait interrupted by a signal is
// resumed; -1 means the end could not be learnt.
int attendFin(pid_t pid) {
  int etat = 0;
  while (waitpid(pid, &etat, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(etat)) return WEXITSTATUS(etat);
  if (WIFSIGNALED(etat)) return 128 + WTERMSIG(etat);
  return -1;
}

// The words of ftp.serveur.nom: the host, then an optional port.
std::vector<std::string> mots(const std::string& texte) {
  std::vector<std::string> liste;
  std::size_t i = 0;
  while (i < texte.size()) {
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
    const std::size_t debut = i;
    while (i < texte.size() && texte[i] != ' ' && texte[i] != '\t') ++i;
    // Runs of blanks give no empty word, so " srv   2121 " yields exactly "srv" and "2121".
    if (i > debut) liste.push_back(texte.substr(debut, i - debut));
  }
  return liste;
}

// 0 when the text is not a port (1 to 65535).
int lisPort(const std::string& texte) {
  // At most five digits keeps the value under 100000, so the int cannot overflow. "65536" gets
  // past this test and is refused by the range check at the end; "0" also gives 0 and so counts as
  // no port.
  if (texte.empty() || texte.size() > 5) return 0;
  int valeur = 0;
  for (char c : texte) {
    if (c < '0' || c > '9') return 0;
    valeur = valeur * 10 + (c - '0');
  }
  return valeur <= 65535 ? valeur : 0;
}

// A host name, an IPv4 or an IPv6 address: nothing that could change the
// meaning of the URL built from it.
bool hoteValide(const std::string& hote) {
  if (hote.empty()) return false;
  for (char c : hote) {
    // The colon is admitted for IPv6. Characters such as '/', '@', '?', '#' and '%' are refused
    // because they delimit or encode parts of a URL.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_' || c == ':';
    if (!ok) return false;
  }
  return true;
}

std::string knownHostsParDefaut() {
  const char* maison = std::getenv("HOME");
  // An unset or empty HOME falls back to the home folder in the account database, as happens for a
  // process started with a bare environment.
  if (maison == nullptr || *maison == '\0') {
    const passwd* compte = getpwuid(getuid());
    maison = compte != nullptr ? compte->pw_dir : nullptr;
  }
  return std::string(maison != nullptr ? maison : "") + "/.ssh/known_hosts";
}

void ajouteMessageCle(std::string& texte, const std::string& quoi, const char* cle, const std::string& conf) {
  texte += "Envoi par ftp: " + quoi + " (voir ligne '" + cle + "' du fichier de configuration " + conf + ").\n";
}

// The settings an in-process send needs beyond the account, in the order
// of their keys.
void verifieDestination(const ReglagesEnvoi& cfg, std::string& texte) {
  const std::string& conf = cfg.fichier_conf;
  const std::optional<Protocole> lu = lisProtocole(cfg.protocole);
  // An unknown protocol is read as ftp just to give the branches below a value; the first branch
  // has already taken that case. The chain reports at most one protocol problem per check.
  const Protocole protocole = lu.value_or(Protocole::ftp);
  if (!lu)
    ajouteMessageCle(texte, "Le protocole '" + cfg.protocole + "' est inconnu ('ftp', 'ftps' ou 'sftp' attendu)",
                     "ftp.protocole=", conf);
  else if (envoiInterne(cfg) && !protocoleDisponible(protocole))
    ajouteMessageCle(texte, "La bibliotheque libcurl de ce systeme ne sait pas envoyer en '" + cfg.protocole + "'",
                     "ftp.protocole=", conf);
  else if (protocole != Protocole::ftp && !envoiInterne(cfg))
    ajouteMessageCle(texte,
                     "Le protocole '" + cfg.protocole +
                         "' n'est possible que pour l'envoi par le programme lui-meme (laisser vide la ligne "
                         "'ftp.commande=')",
                     "ftp.protocole=", conf);
  // An empty port is valid and leaves the choice to the server name or to the protocol, so only a
  // port that was filled in is checked.
  if (!cfg.port.empty() && lisPort(cfg.port) == 0)
    ajouteMessageCle(texte, "Le port '" + cfg.port + "' est invalide (1 a 65535)", "ftp.serveur.port=", conf);
  const std::vector<std::string> m = mots(cfg.serveur);
  // Without a word there is no m[0] to examine, so the function must leave before the tests below.
  if (m.empty()) return;
  // The host characters are checked just for an in-process send, where the name goes into a URL.
  // Two ports given in both places must agree as numbers: "srv 0021" with port "21" passes, "srv
  // 2121" with port "21" is refused.
  if (m.size() > 2 || (envoiInterne(cfg) && !hoteValide(m[0])) || (m.size() == 2 && lisPort(m[1]) == 0))
    ajouteMessageCle(texte, "Le nom du serveur distant '" + cfg.serveur + "' est invalide (nom [port])",
                     "ftp.serveur.nom=", conf);
  else if (m.size() == 2 && !cfg.port.empty() && lisPort(m[1]) != lisPort(cfg.port))
    ajouteMessageCle(texte, "Le port '" + m[1] + "' du nom du serveur differe du port '" + cfg.port + "'",
                     "ftp.serveur.port=", conf);
}

// The files a send is asked for: the list without its empty entries.
std::vector<std::string> fichiersDeLaListe(const std::vector<std::string>& fichiers) {
  std::vector<std::string> liste;
  for (const std::string& f : fichiers)
    if (!f.empty()) liste.push_back(f);
  return liste;
}

// The outcome line of a send, after whatever it already had to say.
BilanFtp avecBilan(BilanFtp bilan, int statut) {
  // Overwrites the status so that it matches the line printed, and appends that line last, behind
  // errors already recorded.
  bilan.statut = statut;
  if (statut != 0)
    bilan.messages.sortie("Echec de la transmission ftp !! (erreur=" + std::to_string(statut) + ")\n");
  else
    bilan.messages.sortie("Fin de la transmission ftp ok !\n");
  return bilan;
}

// The server as the client's "open" line takes it: "host [port]".
std::string serveurDuScript(const ReglagesEnvoi& cfg) {
  // The separate port is added when the name is a single word: "srv" with port "2121" gives "srv
  // 2121". A name that already carries its port is passed as written.
  if (cfg.port.empty() || mots(cfg.serveur).size() != 1) return cfg.serveur;
  return cfg.serveur + " " + cfg.port;
}

BilanFtp envoieParClient(const ReglagesEnvoi& cfg, const std::vector<std::string>& fichiers,
                         const CheminsFtp& chemins) {
  // Writes the script, runs the client on it and removes it. An empty chemins.script means the
  // per-process name, which keeps simultaneous runs apart.
  const std::string script = chemins.script.empty() ? nomScriptFtp() : chemins.script;
  const std::string texte =
      texteScriptFtp(serveurDuScript(cfg), cfg.utilisateur, cfg.motdepasse, cfg.repertoire, fichiers);
  if (const int erreur = ecritScript(script, texte); erreur != 0) {
    BilanFtp bilan;
    bilan.statut = -1;
    // Nothing was started, so the whole list is reported as not sent. This path returns without
    // avecBilan: the caller gets the error text but no outcome line.
    bilan.non_envoyes = fichiersDeLaListe(fichiers);
    bilan.messages.erreur("Erreur d'ecriture dans le fichier " + script + ".\nArret du programme!\n" +
                          texteErreurSysteme(script, erreur));
    return bilan;
  }
  BilanFtp bilan = lanceClientFtp(cfg.commande, script, chemins.journal);
  // Removed whatever the client's status, before anything else is done with the result, because
  // the script holds the password.
  unlink(script.c_str());
  const int statut = bilan.statut;
  // The client's status is all that is known, so a failure puts every file in the unsent list even
  // if some did arrive.
  if (statut != 0) bilan.non_envoyes = fichiersDeLaListe(fichiers);
  return avecBilan(std::move(bilan), statut);
}

// The password stays in memory: no script, and neither the journal nor the
// reasons hold it.
BilanFtp envoieEnInterne(const ReglagesEnvoi& cfg, const std::vector<std::string>& fichiers,
                         const CheminsFtp& chemins) {
  BilanFtp bilan;
  // Keeps the first reason and ignores later ones; the following failures are still written to the
  // journal by the loop.
  const auto signale = [&](const std::string& raison) {
    if (bilan.raison.empty()) bilan.raison = raison;
  };
  const std::vector<std::string> prevus = fichiersDeLaListe(fichiers);
  // The journal is opened before the settings are turned into a destination, so a run that cannot
  // log ends with -1 and sends nothing. It is declared before the session that holds its address,
  // and so outlives it.
  std::ofstream journal(chemins.journal, std::ios::trunc);
  if (!journal) {
    bilan.non_envoyes = prevus;
    bilan.messages.erreur(texteErreurSysteme(chemins.journal, errno));
    return avecBilan(std::move(bilan), -1);
  }
  const std::optional<Destination> serveur = destinationFtp(cfg);
  if (!serveur) {
    bilan.non_envoyes = prevus;
    signale("parametres du serveur distant invalides");
    return avecBilan(std::move(bilan), 1);
  }
  const Destination& destination = *serveur;
  // A port of 0 means the protocol's usual one, and the journal shows the resolved number.
  // std::endl flushes the line, so it can be read while the transfers are still going on.
  journal << "open " << destination.hote << " "
          << (destination.port != 0 ? destination.port : portParDefaut(destination.protocole)) << " ("
          << nomProtocole(destination.protocole) << ", utilisateur '" << destination.utilisateur << "')"
          << std::endl;
  // One session serves the whole list.
  SessionTransfert session(std::move(destination), &journal);
  std::size_t reussis = 0;
  for (std::size_t i = 0; i < prevus.size(); ++i) {
    // A failure that is not fatal is recorded and the loop goes on with the next file; a fatal one
    // ends the send.
    const EnvoiFichier envoi = session.envoie(prevus[i], cfg.repertoire);
    if (envoi.bilan == BilanEnvoi::ok) {
      ++reussis;
      continue;
    }
    journal << envoi.raison << std::endl;
    signale(envoi.raison);
    bilan.non_envoyes.push_back(prevus[i]);
    if (envoi.bilan == BilanEnvoi::fatale) {
      // The files after the failed one were not tried but must be reported as well. With four
      // files and a fatal failure at i = 1, file 1 was just added, files 2 and 3 are added here,
      // and the loop stops.
      bilan.non_envoyes.insert(bilan.non_envoyes.end(), prevus.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                               prevus.end());
      break;
    }
  }
  journal << "quit : " << reussis << " fichier(s) envoye(s) sur " << prevus.size() << std::endl;
  // Success means each planned file was sent. An empty list therefore succeeds, as 0 equals 0.
  return avecBilan(std::move(bilan), reussis == prevus.size() ? 0 : 1);
}

}  // namespace

bool envoiInterne(const ReglagesEnvoi& cfg) {
  // The comparison is exact: any other non-empty text, even the same path in another case, selects
  // the external client.
  return cfg.commande.empty() || cfg.commande == kCommandeFtpParDefaut;
}

std::optional<Destination> destinationFtp(const ReglagesEnvoi& cfg) {
  const std::vector<std::string> m = mots(cfg.serveur);
  const std::optional<Protocole> protocole = lisProtocole(cfg.protocole);
  // The host is tested again here, so a destination is not built from a malformed name even if the
  // caller skipped verifieParametresFtp.
  if (m.empty() || m.size() > 2 || !hoteValide(m[0]) || !protocole) return std::nullopt;
  Destination destination;
  destination.protocole = *protocole;
  destination.hote = m[0];
  destination.port = m.size() == 2 ? lisPort(m[1]) : 0;
  // The separate port setting takes precedence over the one in the server name. The checks refuse
  // a pair that differs, so after them both hold the same number.
  if (!cfg.port.empty()) destination.port = lisPort(cfg.port);
  // A second word was given, yet no usable port came out of it: refuse rather than fall back
  // silently to the usual port.
  if (m.size() == 2 && destination.port == 0) return std::nullopt;
  destination.utilisateur = cfg.utilisateur;
  destination.motdepasse = cfg.motdepasse;
  destination.certificat_ca = cfg.certificat_ca;
  destination.known_hosts = cfg.known_hosts.empty() ? knownHostsParDefaut() : cfg.known_hosts;
  destination.limites = LimitesEnvoi{cfg.delai, cfg.vitesse_min, cfg.delai_lent};
  return destination;
}

Statut verifieParametresFtp(const ReglagesEnvoi& cfg) {
  // Problems are accumulated in texte instead of stopping at the first, so one run shows the user
  // the whole list of settings to correct.
  if (!cfg.actif) return Statut::succes();
  std::string texte;
  if (!envoiInterne(cfg) && !estExecutable(cfg.commande))
    texte += "Envoi par ftp: Le programme '" + cfg.commande + "' n'est pas executable.\n";
  if (cfg.serveur.empty())
    ajouteMessageObligatoire(texte, "Le nom du serveur distant", "ftp.serveur.nom=", cfg.fichier_conf);
  if (cfg.utilisateur.empty())
    ajouteMessageObligatoire(texte, "L'identifiant de connexion", "ftp.utilisateur.nom=", cfg.fichier_conf);
  if (cfg.motdepasse.empty())
    ajouteMessageObligatoire(texte, "Le mot de passe de connexion", "ftp.utilisateur.motdepasse=",
                             cfg.fichier_conf);
  verifieDestination(cfg, texte);
  if (texte.empty()) return Statut::succes();
  return Statut::echec("Vous demandez l'envoi du resultat vers un serveur distant par ftp. Mais ...\n" + texte +
                       "\nArret du programme!\n");
}

std::vector<std::string> listeFichiersAEnvoyer(const Productions& productions, const std::string& wdata,
                                               const std::string& resume1, const std::string& resume2,
                                               const std::string& resume3, const std::string& resume123) {
  // The combined file excludes the others: when it was produced, the remaining flags are not
  // looked at.
  if (productions.resume123) return {resume123};
  std::vector<std::string> fichiers;
  if (productions.wdata) fichiers.push_back(wdata);
  if (productions.resume1) fichiers.push_back(resume1);
  if (productions.resume2) fichiers.push_back(resume2);
  if (productions.resume3) fichiers.push_back(resume3);
  return fichiers;
}

std::string texteScriptFtp(const std::string& serveur, const std::string& utilisateur,
                           const std::string& motdepasse, const std::string& repertoire,
                           const std::vector<std::string>& fichiers) {
  // The user name and password stand alone on the two lines after "open", where they answer the
  // client's login questions. analyseScriptFtp reads them by that position, so nothing may be
  // inserted between these lines.
  std::string texte = "open " + serveur + "\n" + utilisateur + "\n" + motdepasse + "\n";
  texte += "prompt off\nbinary\n";
  // An empty folder leaves the client in the login folder. The "cd" has to come before the "put"
  // lines, as it applies to the ones that follow it.
  if (!repertoire.empty()) texte += "cd " + repertoire + "\n";
  for (const std::string& fichier : fichiersDeLaListe(fichiers)) texte += "put " + fichier + "\n";
  texte += "quit\n";
  return texte;
}

std::string texteNonEnvoyes(const std::vector<std::string>& fichiers) {
  std::string texte = "fichier(s) non envoye(s) :";
  for (std::size_t i = 0; i < fichiers.size(); ++i) texte += (i == 0 ? " " : ", ") + fichiers[i];
  return texte;
}

std::string nomScriptFtp() { return "tmp/tmp_" + std::to_string(getpid()) + ".tmp"; }

namespace {

// The process identifier of a script's name, as nomScriptFtp writes it (no
// leading zero, no sign); 0 for any other name.
pid_t pidDuScript(std::string_view nom) {
  constexpr std::string_view kDebut = "tmp_", kFin = ".tmp";
  // The strict size test guarantees at least one character between the prefix and the suffix,
  // which front() below needs. For "tmp_4312.tmp", 12 characters minus 4 and 4 leaves "4312".
  if (nom.size() <= kDebut.size() + kFin.size() || nom.substr(0, kDebut.size()) != kDebut ||
      nom.substr(nom.size() - kFin.size()) != kFin)
    return 0;
  const std::string_view chiffres = nom.substr(kDebut.size(), nom.size() - kDebut.size() - kFin.size());
  // Nine digits give at most 999999999, which fits a 32-bit pid_t. A leading zero is refused, so
  // "tmp_042.tmp" is not taken for process 42.
  if (chiffres.size() > 9 || chiffres.front() == '0') return 0;
  pid_t pid = 0;
  for (char c : chiffres) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

}  // namespace

void supprimeScriptsAbandonnes(const std::string& dossier) {
  DIR* repertoire = opendir(dossier.c_str());
  if (repertoire == nullptr) return;
  // The checks and the deletion go through this descriptor, so they act on the folder that was
  // opened even if its path is renamed meanwhile. closedir releases it too.
  const int fd = dirfd(repertoire);
  while (const dirent* entree = readdir(repertoire)) {
    const pid_t pid = pidDuScript(entree->d_name);
    // Skips foreign names, and keeps 0 away from kill, where it would mean the whole process
    // group.
    if (pid <= 0) continue;
    struct stat etat {};
    // AT_SYMLINK_NOFOLLOW examines the entry itself, so a symbolic link is not a regular file and
    // is left alone.
    if (fstatat(fd, entree->d_name, &etat, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(etat.st_mode) ||
        etat.st_uid != geteuid())
      continue;
    // A process that runs, even under another user (EPERM), may be sending.
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    unlinkat(fd, entree->d_name, 0);
  }
  closedir(repertoire);
}

BilanFtp lanceClientFtp(const std::string& commande, const std::string& script, const std::string& journal) {
  BilanFtp bilan;
  // Readable by the owner alone when newly created. O_CLOEXEC means the client receives the
  // journal just through the copies made on descriptors 1 and 2, since dup2 clears that flag on
  // them.
  const int fd_journal = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_journal < 0) {
    bilan.statut = -1;
    bilan.messages.erreur(texteErreurSysteme(journal, errno));
    return bilan;
  }
  // posix_spawn wants writable char pointers, hence these named strings; they must stay alive and
  // unchanged until the call returns. Each argument is passed whole, so blanks in a path need no
  // quoting.
  std::string arg0 = commande, arg1 = "-i", arg2 = "-v", arg3 = "-s:" + script;
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), arg3.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as input, a client that asks a question reads end of file instead of waiting on
  // the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Both outputs are copies of one descriptor and share its file position, so they follow each
  // other in the journal instead of overwriting.
  posix_spawn_file_actions_adddup2(&actions, fd_journal, 1);
  posix_spawn_file_actions_adddup2(&actions, fd_journal, 2);
  pid_t pid = 0;
  // Returns the error number itself rather than setting errno. The path is used as given, without
  // a search in PATH, which matches what estExecutable checked.
  const int erreur = posix_spawn(&pid, commande.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies, so the parent's descriptor is released on success and on failure
  // alike.
  close(fd_journal);
  if (erreur != 0) {
    bilan.statut = 127;
    bilan.messages.erreur(texteErreurSysteme(commande, erreur));
    return bilan;
  }
  bilan.statut = attendFin(pid);
  return bilan;
}

BilanFtp envoieFichiersFtp(const ReglagesEnvoi& cfg, const std::vector<std::string>& fichiers,
                           const CheminsFtp& chemins) {
  return envoiInterne(cfg) ? envoieEnInterne(cfg, fichiers, chemins) : envoieParClient(cfg, fichiers, chemins);
}

}  // namespace brumex
