// FTP delivery: checks before the run, send list, script file and the call
// of the FTP client program.
#include "delivery/ftp.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace brumex {

namespace {

// The client is started as given, so the check looks at that very path: a
// regular file the user may execute (a directory is "executable" too).
bool estExecutable(const std::string& chemin) {
  struct stat etat {};
  if (chemin.empty() || stat(chemin.c_str(), &etat) != 0) return false;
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
  constexpr int kDrapeaux = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(nom.c_str(), kDrapeaux, 0600);
  if (fd < 0 && errno == EEXIST && unlink(nom.c_str()) == 0) fd = open(nom.c_str(), kDrapeaux, 0600);
  return fd;
}

// 0 when written; otherwise the errno of the failure (the file is gone).
int ecritScript(const std::string& nom, const std::string& texte) {
  const int fd = creeScript(nom);
  if (fd < 0) return errno;
  const bool ecrit = ecritTout(fd, texte);
  int erreur = ecrit ? 0 : errno;
  if (close(fd) != 0 && erreur == 0) erreur = errno;
  if (erreur != 0) unlink(nom.c_str());
  return erreur;
}

int attendFin(pid_t pid) {
  int etat = 0;
  while (waitpid(pid, &etat, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(etat)) return WEXITSTATUS(etat);
  if (WIFSIGNALED(etat)) return 128 + WTERMSIG(etat);
  return -1;
}

}  // namespace

bool verifieParametresFtp(const ConfigTraitement& cfg, Console& console) {
  if (!cfg.ftp) return true;
  std::string texte;
  if (!estExecutable(cfg.ftp_commande))
    texte += "Envoi par ftp: Le programme '" + cfg.ftp_commande + "' n'est pas executable.\n";
  if (cfg.ftp_serveur.empty())
    ajouteMessageObligatoire(texte, "Le nom du serveur distant", "ftp.serveur.nom=", cfg.fichier_conf);
  if (cfg.ftp_utilisateur.empty())
    ajouteMessageObligatoire(texte, "L'identifiant de connexion", "ftp.utilisateur.nom=", cfg.fichier_conf);
  if (cfg.ftp_motdepasse.empty())
    ajouteMessageObligatoire(texte, "Le mot de passe de connexion", "ftp.utilisateur.motdepasse=",
                             cfg.fichier_conf);
  if (texte.empty()) return true;
  console.erreur << "Vous demandez l'envoi du resultat vers un serveur distant par ftp. Mais ...\n"
                 << texte << "\nArret du programme!\n";
  return false;
}

std::vector<std::string> listeFichiersAEnvoyer(const Productions& productions, const std::string& wdata,
                                               const std::string& resume1, const std::string& resume2,
                                               const std::string& resume3, const std::string& resume123) {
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
  std::string texte = "open " + serveur + "\n" + utilisateur + "\n" + motdepasse + "\n";
  texte += "prompt off\nbinary\n";
  if (!repertoire.empty()) texte += "cd " + repertoire + "\n";
  std::size_t n = 0;
  for (const std::string& fichier : fichiers) {
    if (fichier.empty() || n == kNombreMaxFichiersFtp) break;
    texte += "put " + fichier + "\n";
    ++n;
  }
  texte += "quit\n";
  return texte;
}

std::string nomScriptFtp() { return "tmp/tmp_" + std::to_string(getpid()) + ".tmp"; }

int lanceClientFtp(const std::string& commande, const std::string& script, const std::string& journal,
                   Console& console) {
  const int fd_journal = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_journal < 0) {
    ecritErreurSysteme(console, journal, errno);
    return -1;
  }
  std::string arg0 = commande, arg1 = "-i", arg2 = "-v", arg3 = "-s:" + script;
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), arg3.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fd_journal, 1);
  posix_spawn_file_actions_adddup2(&actions, fd_journal, 2);
  pid_t pid = 0;
  const int erreur = posix_spawn(&pid, commande.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fd_journal);
  if (erreur != 0) {
    ecritErreurSysteme(console, commande, erreur);
    return 127;
  }
  return attendFin(pid);
}

int envoieFichiersFtp(const ConfigTraitement& cfg, const std::vector<std::string>& fichiers, Console& console) {
  return envoieFichiersFtp(cfg, fichiers, CheminsFtp{}, console);
}

int envoieFichiersFtp(const ConfigTraitement& cfg, const std::vector<std::string>& fichiers,
                      const CheminsFtp& chemins, Console& console) {
  console.sortie << "\nDebut de la transmission ...\n";
  const std::string script = chemins.script.empty() ? nomScriptFtp() : chemins.script;
  const std::string texte =
      texteScriptFtp(cfg.ftp_serveur, cfg.ftp_utilisateur, cfg.ftp_motdepasse, cfg.ftp_repertoire, fichiers);
  if (const int erreur = ecritScript(script, texte); erreur != 0) {
    console.erreur << "Erreur d'ecriture dans le fichier " << script << ".\nArret du programme!\n";
    ecritErreurSysteme(console, script, erreur);
    return -1;
  }
  const int statut = lanceClientFtp(cfg.ftp_commande, script, chemins.journal, console);
  unlink(script.c_str());
  if (statut != 0)
    console.sortie << "Echec de la transmission ftp !! (erreur=" << statut << ")\n";
  else
    console.sortie << "Fin de la transmission ftp ok !\n";
  return statut;
}

}  // namespace brumex
