// brumex-ftp: reads the command script the run writes ("open", user name,
// password, "prompt off", "binary", "cd", "put" lines, "quit") and hands the
// uploads to the shared libcurl transfer (passive mode, binary, each file
// checked on the server by its size and renamed into place).
#include "delivery/ftp_client.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace brumex {

namespace {

// Parses an FTP command script and carries out the uploads it describes. clientFtp drives the
// stages in order: arguments, reading the text, analysis, execution; the first refusal ends the
// run before any transfer. The analysis splits the text into numbered lines, takes the server and
// the account by position, then turns the remaining commands into a list of uploads, each with its
// remote folder. Execution gives that list to one transfer session and collects output and errors
// in sequence. The bound here is 1048576 bytes, checked while reading.
constexpr std::size_t kTailleMaxScript = 1 << 20;

// The text is a view into the script, so the script string must outlive its lines. Results that
// last longer, such as the fields of ScriptFtp, are copied into strings.
struct Ligne {
  std::string_view texte;  // without its line end (\n or \r\n)
  int numero = 0;
};

// Numbers lines from 1, blank ones included, so that messages match what an editor shows.
// "a\r\nb\n" gives "a" (1) and "b" (2): the final line end does not add an empty line.
std::vector<Ligne> decoupeLignes(std::string_view texte) {
  std::vector<Ligne> lignes;
  int numero = 0;
  while (!texte.empty()) {
    const auto fin = texte.find('\n');
    // Without a line end, fin is npos and substr takes all that remains, so an unterminated last
    // line is kept.
    std::string_view l = texte.substr(0, fin);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lignes.push_back({l, ++numero});
    if (fin == std::string_view::npos) break;
    texte.remove_prefix(fin + 1);
  }
  return lignes;
}

bool estBlanc(char c) { return c == ' ' || c == '\t'; }

std::string_view sansBlancs(std::string_view s) {
  while (!s.empty() && estBlanc(s.front())) s.remove_prefix(1);
  while (!s.empty() && estBlanc(s.back())) s.remove_suffix(1);
  return s;
}

// First word (lower case) and the rest of the line, trimmed.
std::pair<std::string, std::string_view> coupeCommande(std::string_view ligne) {
  ligne = sansBlancs(ligne);
  std::size_t i = 0;
  while (i < ligne.size() && !estBlanc(ligne[i])) ++i;
  // The word is a lower-case copy while the rest is a view into the original line, case intact.
  // "PUT  Mon Fichier.txt " gives "put" and "Mon Fichier.txt". A blank line gives two empty parts.
  std::string mot(ligne.substr(0, i));
  for (char& c : mot)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return {mot, sansBlancs(ligne.substr(i))};
}

// The cast matters where char is signed: the bytes of an accented UTF-8 letter would be negative
// and pass for control characters. A tab counts as one, so it is refused inside an argument
// although it may separate words.
bool contientControle(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

// A host name, an IPv4 or an IPv6 address: nothing that could change the
// meaning of the URL built from it.
bool hoteValide(std::string_view hote) {
  if (hote.empty()) return false;
  for (char c : hote) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == '_' || c == ':';
    if (!ok) return false;
  }
  return true;
}

// port is written on success alone, so the caller's default survives a refusal. The length limit
// keeps the sum within 99999, and "0" is refused.
bool lisPort(std::string_view texte, int& port) {
  if (texte.empty() || texte.size() > 5) return false;
  int valeur = 0;
  for (char c : texte) {
    if (c < '0' || c > '9') return false;
    valeur = valeur * 10 + (c - '0');
  }
  if (valeur < 1 || valeur > 65535) return false;
  port = valeur;
  return true;
}

// Callers pass fixed descriptions and not the content of the line, which might be the password.
std::string erreurLigne(int numero, std::string_view quoi) {
  return "ligne " + std::to_string(numero) + " : " + std::string(quoi);
}

// Applies coupeCommande repeatedly: "open Srv 2121" yields "open", then "srv", then "2121", and
// whatever is left over in encore is an error.
Statut analyseOpen(const Ligne& ligne, ScriptFtp& script) {
  const auto [mot, reste] = coupeCommande(ligne.texte);
  if (mot != "open") {
    return Statut::echec(erreurLigne(ligne.numero, "la premiere commande doit etre 'open <serveur> [port]'"));
  }
  const auto [hote, suite] = coupeCommande(reste);
  const auto [port, encore] = coupeCommande(suite);
  // hote was lowered, so its length is used to cut the original spelling from reste, which starts
  // at the host because it is trimmed. A missing host gives an empty cut, which hoteValide
  // refuses.
  if (!hoteValide(reste.substr(0, hote.size()))) {
    return Statut::echec(erreurLigne(ligne.numero, "nom de serveur absent ou invalide apres 'open'"));
  }
  script.hote = std::string(reste.substr(0, hote.size()));  // case kept
  // The FTP control port applies when the line names none; lisPort replaces it if a port follows.
  script.port = 21;
  if (!port.empty() && !lisPort(port, script.port)) {
    return Statut::echec(erreurLigne(ligne.numero, "numero de port invalide (1 a 65535)"));
  }
  if (!encore.empty()) {
    return Statut::echec(erreurLigne(ligne.numero, "trop d'arguments pour 'open <serveur> [port]'"));
  }
  return Statut::succes();
}

// Follows successive "cd" lines: from "a", "b" gives "a/b", while "/c" starts again from "/c". The
// parts are joined as text, so ".." is kept for the server to resolve.
std::string joinRepertoire(const std::string& courant, std::string_view cd) {
  if (!cd.empty() && cd.front() == '/') return std::string(cd);
  if (courant.empty()) return std::string(cd);
  if (courant.back() == '/') return courant + std::string(cd);
  return courant + "/" + std::string(cd);
}

// The commands after the password. None of these lines is quoted in a
// message: a misplaced line may be the password.
Statut analyseCommandes(const std::vector<Ligne>& lignes, std::size_t debut, ScriptFtp& script) {
  // The folder in force at this point of the script. Each "put" stores a copy, so a later "cd"
  // affects just the uploads after it.
  std::string repertoire;
  bool fin = false;
  for (std::size_t i = debut; i < lignes.size(); ++i) {
    const Ligne& ligne = lignes[i];
    const auto [mot, reste] = coupeCommande(ligne.texte);
    if (mot.empty()) continue;
    // Tested before the command is interpreted, so after "quit" nothing but blank lines is
    // accepted.
    if (fin) {
      return Statut::echec(erreurLigne(ligne.numero, "commande apres 'quit'"));
    }
    if (contientControle(reste)) {
      return Statut::echec(erreurLigne(ligne.numero, "caractere de controle dans la commande"));
    }
    // Accepted without effect, as the transfer asks no questions and is binary anyway. The
    // argument goes through coupeCommande, so "OFF" works too.
    if (mot == "prompt" && (reste.empty() || coupeCommande(reste).first == "off")) continue;
    if ((mot == "binary" || mot == "bin") && reste.empty()) continue;
    if ((mot == "quit" || mot == "bye") && reste.empty()) {
      fin = true;
      continue;
    }
    if (mot == "ascii") {
      return Statut::echec(erreurLigne(ligne.numero, "le mode ascii n'est pas pris en charge (envoi en binaire seulement)"));
    }
    if (mot == "cd" && !reste.empty()) {
      repertoire = joinRepertoire(repertoire, reste);
      continue;
    }
    if (mot == "put" && !reste.empty()) {
      // The whole rest of the line is the local path, so a name with inner spaces needs no quotes.
      script.envois.push_back({std::string(reste), repertoire});
      continue;
    }
    // Reached just when the argument is empty, since the complete forms were handled above.
    if (mot == "cd" || mot == "put") {
      return Statut::echec(erreurLigne(ligne.numero, "'" + mot + "' demande un argument"));
    }
    return Statut::echec(erreurLigne(ligne.numero, "commande inconnue (attendu : prompt off, binary, cd, put ou quit)"));
  }
  // A script cut short lacks its "quit". Refusing it here, before any transfer, avoids sending
  // part of the list as if it were complete.
  if (!fin) {
    return Statut::echec("le script ne se termine pas par 'quit'");
  }
  return Statut::succes();
}

Bilan<std::string> litScript(const std::string& chemin) {
  std::ifstream in(chemin, std::ios::binary);
  if (!in) return Statut::echec("impossible de lire le script '" + chemin + "' : " + std::strerror(errno));
  std::string texte;
  char tampon[4096];
  // The last block is usually shorter than the buffer: read then fails, but gcount still tells how
  // many bytes arrived. The following read yields 0 and ends the loop. A file of 5000 bytes gives
  // 4096, then 904.
  while (in.read(tampon, sizeof tampon) || in.gcount() > 0) {
    texte.append(tampon, static_cast<std::size_t>(in.gcount()));
    if (texte.size() > kTailleMaxScript) return Statut::echec("le script '" + chemin + "' est trop long");
  }
  return texte;
}

constexpr const char* kUsage = "usage : brumex-ftp [-i] [-v] -s:<script>\n";

}  // namespace

Bilan<ScriptFtp> analyseScriptFtp(std::string_view texte) {
  // The values are later handed to C interfaces, where a zero byte would cut a string short.
  if (texte.find('\0') != std::string_view::npos) return Statut::echec("le script contient un octet nul");
  const std::vector<Ligne> lignes = decoupeLignes(texte);
  std::size_t i = 0;
  while (i < lignes.size() && sansBlancs(lignes[i].texte).empty()) ++i;
  if (i == lignes.size())
    return Statut::echec("script vide (attendu : 'open <serveur> [port]', identifiant, mot de passe, commandes, 'quit')");
  ScriptFtp script;
  Statut s = analyseOpen(lignes[i], script);
  if (!s) return s;
  // Two lines must exist after "open": with i = 0, at least three lines in total. They are taken
  // by position, so a blank line there is read as the user name or the password and is not
  // skipped.
  if (i + 2 >= lignes.size()) return Statut::echec("l'identifiant et le mot de passe doivent suivre la ligne 'open'");
  const Ligne& utilisateur = lignes[i + 1];
  const Ligne& motdepasse = lignes[i + 2];
  if (sansBlancs(utilisateur.texte).empty() || contientControle(utilisateur.texte))
    return Statut::echec(erreurLigne(utilisateur.numero, "identifiant de connexion absent ou invalide"));
  if (contientControle(motdepasse.texte))
    return Statut::echec(erreurLigne(motdepasse.numero, "mot de passe invalide (caractere de controle)"));
  // Both values are copied untrimmed, because blanks at either end may belong to them.
  script.utilisateur = std::string(utilisateur.texte);
  script.motdepasse = std::string(motdepasse.texte);
  s = analyseCommandes(lignes, i + 3, script);
  if (!s) return s;
  return script;
}

Bilan<OptionsClientFtp> analyseArgumentsClientFtp(const std::vector<std::string>& arguments) {
  OptionsClientFtp options;
  for (const std::string& a : arguments) {
    if (a == "-v") {
      options.verbeux = true;
    } else if (a == "-i") {
      options.sans_questions = true;
    } else if (a.rfind("-s:", 0) == 0 && a.size() > 3) {
      options.script = a.substr(3);
    } else {
      return Statut::echec("argument inconnu '" + a + "'");
    }
  }
  if (options.script.empty()) return Statut::echec("le script est obligatoire (-s:<script>)");
  return options;
}

// Sends the uploads in script order through one session and builds the messages as it goes;
// nothing is printed here.
BilanClientFtp executeScriptFtp(const ScriptFtp& script, bool verbeux) {
  BilanClientFtp bilan;
  if (verbeux)
    bilan.messages.sortie("open " + script.hote + " " + std::to_string(script.port) + " (utilisateur '" +
                          script.utilisateur + "', mode passif, binaire)\n");
  // Leaves before a session is created, so a script without "put" does not contact the server.
  if (script.envois.empty()) {
    if (verbeux) bilan.messages.sortie("Aucun fichier a envoyer.\nquit\n");
    return bilan;
  }
  Destination destination;
  destination.hote = script.hote;
  destination.port = script.port;
  destination.utilisateur = script.utilisateur;
  destination.motdepasse = script.motdepasse;
  // The steps of each file are taken before its failure: both keep the
  // order in which they happened.
  std::ostringstream etapes;
  SessionTransfert session(std::move(destination), verbeux ? &etapes : nullptr);
  std::size_t reussis = 0;
  for (const EnvoiFtp& envoi : script.envois) {
    const EnvoiFichier envoye = session.envoie(envoi.fichier_local, envoi.repertoire_distant);
    bilan.messages.sortie(etapes.str());
    // Emptied after each file, otherwise the next one would repeat the steps already passed on.
    etapes.str("");
    if (envoye.bilan == BilanEnvoi::ok) {
      ++reussis;
      continue;
    }
    bilan.messages.erreur("brumex-ftp: " + envoye.raison + "\n");
    // A fatal failure makes further attempts pointless. With three files and a fatal failure on
    // the second, the closing line reports 1 of 3 and the status is 1; other failures let the loop
    // continue.
    if (envoye.bilan == BilanEnvoi::fatale) break;
  }
  if (verbeux)
    bilan.messages.sortie("quit : " + std::to_string(reussis) + " fichier(s) envoye(s) sur " +
                          std::to_string(script.envois.size()) + "\n");
  bilan.statut = reussis == script.envois.size() ? 0 : 1;
  return bilan;
}

BilanClientFtp clientFtp(const std::vector<std::string>& arguments) {
  BilanClientFtp refus;
  // Status 2 marks a refusal before any transfer, distinct from the 1 that executeScriptFtp gives
  // when files were not sent.
  refus.statut = 2;
  const Bilan<OptionsClientFtp> options = analyseArgumentsClientFtp(arguments);
  if (!options) {
    refus.messages.erreur("brumex-ftp: " + options.message() + "\n" + kUsage);
    return refus;
  }
  const Bilan<std::string> texte = litScript(options.valeur().script);
  if (!texte) {
    refus.messages.erreur("brumex-ftp: " + texte.message() + "\n");
    return refus;
  }
  // texte must stay alive during this call, since the analysis works on views into it; the
  // resulting script owns its strings.
  const Bilan<ScriptFtp> script = analyseScriptFtp(texte.valeur());
  if (!script) {
    refus.messages.erreur("brumex-ftp: script '" + options.valeur().script + "' refuse, " + script.message() + "\n");
    return refus;
  }
  return executeScriptFtp(script.valeur(), options.valeur().verbeux);
}

}  // namespace brumex
