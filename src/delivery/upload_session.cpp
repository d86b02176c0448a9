// libcurl uploads: URL and remote path building, session settings per
// protocol, upload under a temporary name, size check, rename, and removal
// of the temporary file after a failure.
#include "delivery/upload_session.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace brumex {

namespace {

constexpr long kDelaiConnexion = 30;  // seconds
constexpr long kDelaiReponse = 60;

std::string nomDeBase(const std::string& chemin) {
  const auto pos = chemin.find_last_of('/');
  return pos == std::string::npos ? chemin : chemin.substr(pos + 1);
}

std::string encode(CURL* curl, std::string_view segment) {
  char* e = curl_easy_escape(curl, segment.data(), static_cast<int>(segment.size()));
  std::string resultat = e != nullptr ? e : "";
  curl_free(e);
  return resultat;
}

// The directory's segments, without empty ones.
std::vector<std::string_view> segments(std::string_view chemin) {
  std::vector<std::string_view> morceaux;
  while (!chemin.empty()) {
    const auto pos = chemin.find('/');
    if (pos != 0) morceaux.push_back(chemin.substr(0, pos));
    if (pos == std::string_view::npos) break;
    chemin.remove_prefix(pos + 1);
  }
  return morceaux;
}

bool estAbsolu(const std::string& repertoire) { return !repertoire.empty() && repertoire.front() == '/'; }

// "<scheme>://host:port/<directory>/", encoded. FTP: a relative directory is
// from the login directory, and an absolute one starts with %2F so that the
// server's root is meant. SFTP: paths are from the root, "~/" is the home.
std::string urlRepertoire(CURL* curl, const Destination& d, const std::string& repertoire) {
  const bool ipv6 = d.hote.find(':') != std::string::npos;
  const bool sftp = d.protocole == Protocole::sftp;
  std::string url = std::string(sftp ? "sftp://" : "ftp://") + (ipv6 ? "[" + d.hote + "]" : d.hote) + ":" +
                    std::to_string(d.port != 0 ? d.port : portParDefaut(d.protocole)) + "/";
  if (estAbsolu(repertoire)) {
    if (!sftp) url += "%2F";
  } else if (sftp) {
    url += "~/";
  }
  for (std::string_view s : segments(repertoire)) url += encode(curl, s) + "/";
  return url;
}

// As the user wrote it, for the messages.
std::string cheminAffiche(const std::string& repertoire, const std::string& nom) {
  if (repertoire.empty()) return nom;
  return repertoire.back() == '/' ? repertoire + nom : repertoire + "/" + nom;
}

// An SFTP path for a quote command, quoted; a relative one is from the
// session's directory, the home.
std::string cheminSftp(const std::string& repertoire, const std::string& nom) {
  std::string chemin = estAbsolu(repertoire) ? std::string("/") : std::string();
  for (std::string_view s : segments(repertoire)) chemin += std::string(s) + "/";
  chemin += nom;
  std::string cite = "\"";
  for (char c : chemin) {
    if (c == '"' || c == '\\') cite += '\\';
    cite += c;
  }
  return cite + "\"";
}

// Replies and listings are not wanted: dropped.
std::size_t ignore(char*, std::size_t taille, std::size_t nombre, void*) { return taille * nombre; }

// Failures before anything was written on the server: no temporary file to
// remove, and no later file can fare better.
bool estFatale(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_WEIRD_SERVER_REPLY:
      return true;
    default:
      return false;
  }
}

const char* texteFrancais(CURLcode code, Protocole protocole) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return "serveur introuvable";
    case CURLE_COULDNT_CONNECT: return "connexion au serveur impossible";
    case CURLE_LOGIN_DENIED: return "identifiant ou mot de passe refuse par le serveur";
    case CURLE_USE_SSL_FAILED: return "le serveur ne propose pas de connexion chiffree (TLS)";
    case CURLE_PEER_FAILED_VERIFICATION:
      return protocole == Protocole::sftp ? "cle d'hote du serveur inconnue ou differente (voir ftp.sftp.known_hosts)"
                                          : "certificat du serveur non reconnu (voir ftp.certificat_ca)";
    case CURLE_SSL_CACERT_BADFILE: return "fichier de certificats illisible (voir ftp.certificat_ca)";
    case CURLE_SSL_CONNECT_ERROR: return "echec de la negociation TLS";
    case CURLE_SSH: return "echec de la session ssh";
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND: return "repertoire ou fichier distant absent ou interdit";
    case CURLE_UPLOAD_FAILED: return "envoi refuse par le serveur";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING: return "connexion coupee pendant l'envoi";
    case CURLE_OPERATION_TIMEDOUT: return "delai d'attente depasse";
    case CURLE_QUOTE_ERROR: return "commande refusee par le serveur";
    default: return "erreur de transfert";
  }
}

}  // namespace

using Horloge = std::chrono::steady_clock;

struct SessionTransfert::Etat {
  Destination destination;
  std::ostream* trace = nullptr;
  CURL* curl = nullptr;
  char tampon[CURL_ERROR_SIZE] = {};
  Horloge::time_point fin;  // of the file being sent: every step of it shares its deadline
  // The slowest pace, checked here rather than by libcurl, whose own check
  // leaves out the wait for the server's answer after the data (up to a
  // minute): the moment and count from which vitesse_min x delai_lent bytes
  // must have gone, and whether a step was given up for it.
  Horloge::time_point repere;
  curl_off_t octets_au_repere = 0;
  bool trop_lent = false;

  // libcurl's progress callback: called many times a second while data
  // move, and about once a second while a reply is awaited. Non-zero ends
  // the step.
  static int progression(void* donnees, curl_off_t, curl_off_t, curl_off_t, curl_off_t envoyes) {
    Etat& e = *static_cast<Etat*>(donnees);
    const LimitesEnvoi& l = e.destination.limites;
    if (l.vitesse_min <= 0) return 0;
    const Horloge::time_point maintenant = Horloge::now();
    if (envoyes - e.octets_au_repere >= static_cast<curl_off_t>(l.vitesse_min) * l.delai_lent) {
      e.repere = maintenant;
      e.octets_au_repere = envoyes;
      return 0;
    }
    if (maintenant - e.repere < std::chrono::seconds(l.delai_lent)) return 0;
    e.trop_lent = true;
    return 1;
  }

  // A fresh set of options on the same handle: the connection is kept.
  void configure() {
    curl_easy_reset(curl);
    tampon[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ignore);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignore);
    curl_easy_setopt(curl, CURLOPT_USERNAME, destination.utilisateur.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, destination.motdepasse.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, tampon);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kDelaiConnexion);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, kDelaiReponse);
    // libcurl bounds each step by what is left of the file's time, and
    // reads a zero as "no bound": at least a millisecond is left.
    const auto reste = std::chrono::ceil<std::chrono::milliseconds>(fin - Horloge::now()).count();
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<decltype(reste)>(reste, 1)));
    // Each step counts its bytes from zero.
    repere = Horloge::now();
    octets_au_repere = 0;
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progression);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (destination.protocole == Protocole::sftp) {
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
      curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
      // Without a key callback libcurl refuses a host that is not in the file.
      curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, destination.known_hosts.c_str());
      return;
    }
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // Passive mode (EPSV, then PASV) and binary transfers are libcurl's
    // defaults; said here so that nobody has to know it.
    curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    if (destination.protocole == Protocole::ftps) {
      curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
      if (!destination.certificat_ca.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, destination.certificat_ca.c_str());
    }
  }

  // libcurl counts the time left from its own start of each step, in whole
  // milliseconds: its deadline may come a little before ours.
  bool delaiEcoule() const { return Horloge::now() + std::chrono::milliseconds(10) >= fin; }

  // Whether a step ended on a time bound: the file's deadline, its slowest
  // pace, or a step's own wait (connection, reply).
  static bool estBorne(CURLcode code) { return code == CURLE_OPERATION_TIMEDOUT || code == CURLE_ABORTED_BY_CALLBACK; }

  // Which bound a step passed.
  std::string texteBorne() const {
    const LimitesEnvoi& l = destination.limites;
    if (trop_lent)
      return "moins de " + std::to_string(l.vitesse_min) + " octets/s pendant " + std::to_string(l.delai_lent) +
             " s (voir ftp.vitesse_min et ftp.delai_lent)";
    if (delaiEcoule())
      return "delai de " + std::to_string(l.delai) + " s depasse pour ce fichier (voir ftp.delai)";
    return texteFrancais(CURLE_OPERATION_TIMEDOUT, destination.protocole);
  }

  std::string raison(CURLcode code) const {
    const std::string francais = estBorne(code) ? texteBorne() : texteFrancais(code, destination.protocole);
    std::string texte = francais + " (libcurl : " + curl_easy_strerror(code);
    if (tampon[0] != '\0') texte += " : " + std::string(tampon);
    return masqueSecret(texte + ")", destination.motdepasse);
  }

  // Commands run on the server in `url_repertoire` (FTP: after the change
  // of directory), nothing transferred.
  CURLcode commandes(const std::string& url_repertoire, const std::vector<std::string>& liste) {
    configure();
    curl_slist* lignes = nullptr;
    for (const std::string& l : liste) lignes = curl_slist_append(lignes, l.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_repertoire.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, lignes);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(lignes);
    return code;
  }

  // The size the server reports for a file; -1 if it says nothing.
  curl_off_t tailleDistante(const std::string& url) {
    configure();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_off_t taille = -1;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &taille);
    return taille;
  }

  std::vector<std::string> commandesRenommage(const std::string& repertoire, const std::string& temporaire,
                                              const std::string& nom, bool remplace) const {
    std::vector<std::string> liste;
    if (destination.protocole == Protocole::sftp) {
      if (remplace) liste.push_back("*rm " + cheminSftp(repertoire, nom));
      liste.push_back("rename " + cheminSftp(repertoire, temporaire) + " " + cheminSftp(repertoire, nom));
    } else {
      if (remplace) liste.push_back("*DELE " + nom);
      liste.push_back("RNFR " + temporaire);
      liste.push_back("RNTO " + nom);
    }
    return liste;
  }

  // Many servers rename over an existing file; those that refuse (SFTP as
  // OpenSSH speaks it) get the old file removed first, which leaves a short
  // moment without the file but never a partial one.
  CURLcode renomme(const std::string& url_repertoire, const std::string& repertoire, const std::string& temporaire,
                   const std::string& nom) {
    CURLcode code = commandes(url_repertoire, commandesRenommage(repertoire, temporaire, nom, false));
    if (code == CURLE_QUOTE_ERROR) code = commandes(url_repertoire, commandesRenommage(repertoire, temporaire, nom, true));
    return code;
  }

  void supprime(const std::string& url_repertoire, const std::string& repertoire, const std::string& temporaire) {
    const std::string commande = destination.protocole == Protocole::sftp
                                     ? "*rm " + cheminSftp(repertoire, temporaire)
                                     : "*DELE " + temporaire;
    commandes(url_repertoire, {commande});
  }
};

std::optional<Protocole> lisProtocole(std::string_view texte) {
  std::string v(texte);
  for (char& c : v)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (v == "ftp") return Protocole::ftp;
  if (v == "ftps") return Protocole::ftps;
  if (v == "sftp") return Protocole::sftp;
  return std::nullopt;
}

const char* nomProtocole(Protocole protocole) {
  switch (protocole) {
    case Protocole::ftps: return "ftps";
    case Protocole::sftp: return "sftp";
    case Protocole::ftp: break;
  }
  return "ftp";
}

int portParDefaut(Protocole protocole) { return protocole == Protocole::sftp ? 22 : 21; }

bool protocoleDisponible(Protocole protocole) {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  if (info == nullptr) return false;
  if (protocole == Protocole::ftps) return (info->features & CURL_VERSION_SSL) != 0;
  const std::string_view cherche = protocole == Protocole::sftp ? "sftp" : "ftp";
  for (const char* const* p = info->protocols; p != nullptr && *p != nullptr; ++p)
    if (cherche == *p) return true;
  return false;
}

std::string nomTemporaire(const std::string& nom) { return "." + nom + ".part"; }

std::string masqueSecret(std::string_view texte, std::string_view secret) {
  std::string resultat(texte);
  if (secret.empty()) return resultat;
  for (auto pos = resultat.find(secret); pos != std::string::npos; pos = resultat.find(secret, pos + 4))
    resultat.replace(pos, secret.size(), "****");
  return resultat;
}

SessionTransfert::SessionTransfert(Destination destination, std::ostream* trace) : etat_(new Etat) {
  etat_->destination = std::move(destination);
  etat_->trace = trace;
  // curl_easy_init would initialise the library itself, but not safely
  // from two threads at once; a static's initialisation is. Never cleaned
  // up: the process ends with it.
  static const CURLcode initialisation = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (initialisation == CURLE_OK) etat_->curl = curl_easy_init();
}

SessionTransfert::~SessionTransfert() {
  if (etat_->curl != nullptr) curl_easy_cleanup(etat_->curl);
  delete etat_;
}

EnvoiFichier SessionTransfert::envoie(const std::string& fichier_local, const std::string& repertoire) {
  Etat& e = *etat_;
  std::string raison;
  if (e.curl == nullptr) {
    raison = "initialisation de libcurl impossible";
    return {BilanEnvoi::fatale, std::move(raison)};
  }
  if (e.destination.protocole == Protocole::sftp && access(e.destination.known_hosts.c_str(), R_OK) != 0) {
    raison = "fichier des cles d'hote connues '" + e.destination.known_hosts + "' illisible : " +
             std::strerror(errno) + " (voir ftp.sftp.known_hosts)";
    return {BilanEnvoi::fatale, std::move(raison)};
  }
  std::FILE* fichier = std::fopen(fichier_local.c_str(), "rb");
  struct stat etat {};
  if (fichier == nullptr || fstat(fileno(fichier), &etat) != 0 || !S_ISREG(etat.st_mode)) {
    const int numero = errno;
    raison = "fichier local '" + fichier_local +
             "' illisible : " + (fichier == nullptr ? std::strerror(numero) : "pas un fichier");
    if (fichier != nullptr) std::fclose(fichier);
    return {BilanEnvoi::echec, std::move(raison)};
  }
  const curl_off_t taille = etat.st_size;
  const std::string nom = nomDeBase(fichier_local);
  // The name goes into server commands, where a line end would start another.
  for (char c : nom) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      std::fclose(fichier);
      raison = "nom de fichier local invalide (caractere de controle)";
      return {BilanEnvoi::echec, std::move(raison)};
    }
  }
  const std::string temporaire = nomTemporaire(nom);
  const std::string url_repertoire = urlRepertoire(e.curl, e.destination, repertoire);
  const std::string url_temporaire = url_repertoire + encode(e.curl, temporaire);
  const std::string distant = cheminAffiche(repertoire, nom);
  if (e.trace != nullptr)
    *e.trace << "put " << fichier_local << " -> " << distant << " (" << taille << " octets) ..." << std::endl;

  e.fin = Horloge::now() + std::chrono::seconds(e.destination.limites.delai);
  e.trop_lent = false;
  e.configure();
  curl_easy_setopt(e.curl, CURLOPT_URL, url_temporaire.c_str());
  curl_easy_setopt(e.curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(e.curl, CURLOPT_READDATA, fichier);
  curl_easy_setopt(e.curl, CURLOPT_INFILESIZE_LARGE, taille);
  const CURLcode code = curl_easy_perform(e.curl);
  curl_off_t envoye = 0;
  curl_easy_getinfo(e.curl, CURLINFO_SIZE_UPLOAD_T, &envoye);
  std::fclose(fichier);
  if (code != CURLE_OK) {
    raison = "echec de l'envoi de '" + fichier_local + "' : " + e.raison(code);
    if (estFatale(code) || Etat::estBorne(code)) return {BilanEnvoi::fatale, std::move(raison)};
    e.supprime(url_repertoire, repertoire, temporaire);
    return {BilanEnvoi::echec, std::move(raison)};
  }
  const curl_off_t recu = e.tailleDistante(url_temporaire);
  if (e.trop_lent || e.delaiEcoule()) {
    raison = "echec de l'envoi de '" + fichier_local + "' : " + e.raison(CURLE_OPERATION_TIMEDOUT);
    return {BilanEnvoi::fatale, std::move(raison)};
  }
  if (envoye != taille || (recu >= 0 && recu != taille)) {
    raison = "'" + distant + "' incomplet sur le serveur (" + std::to_string(recu >= 0 ? recu : envoye) +
             " octets sur " + std::to_string(taille) + ")";
    e.supprime(url_repertoire, repertoire, temporaire);
    return {BilanEnvoi::echec, std::move(raison)};
  }
  if (const CURLcode renommage = e.renomme(url_repertoire, repertoire, temporaire, nom); renommage != CURLE_OK) {
    raison = "echec du renommage de '" + cheminAffiche(repertoire, temporaire) + "' en '" + distant +
             "' : " + e.raison(renommage);
    if (Etat::estBorne(renommage)) return {BilanEnvoi::fatale, std::move(raison)};
    e.supprime(url_repertoire, repertoire, temporaire);
    return {BilanEnvoi::echec, std::move(raison)};
  }
  if (e.trace != nullptr)
    *e.trace << "  ok, " << (recu >= 0 ? recu : envoye) << " octets sur le serveur"
             << (recu >= 0 ? "" : " (taille distante non communiquee)") << std::endl;
  return {};
}

}  // namespace brumex
