// Escaping for the JSON and XML documents. Runs of plain ASCII are copied in
// one append: these run for every text field and every key of every row.
#include "writers/document_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "base/time_base.h"

namespace brumex {

namespace {

constexpr std::string_view kRemplacement = "\xEF\xBF\xBD";  // U+FFFD's UTF-8

// A continuation byte has 10 as its top two bits, so it lies in 0x80..0xBF.
bool isSuite(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence of two to four bytes at `i`
// (RFC 3629: no overlong form, no surrogate, nothing past U+10FFFF), or 0.
std::size_t longueurUtf8(std::string_view t, std::size_t i) {
  // Unsigned, because a plain char may be signed and a byte such as 0xC3 would then compare as
  // negative. The lambda checks no bound: each caller tests `reste` first and relies on
  // short-circuit evaluation.
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
  const unsigned char c = octet(0);
  const std::size_t reste = t.size() - i;
  // The range starts at 0xC2 because 0xC0 and 0xC1 could only begin overlong forms of ASCII. A
  // continuation byte standing alone matches no range and ends at the last return 0.
  if (c >= 0xC2 && c <= 0xDF) return reste >= 2 && isSuite(octet(1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (reste < 3 || !isSuite(octet(1)) || !isSuite(octet(2))) return 0;
    // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, which has a shorter
    // form. After 0xED one above 0x9F would encode a surrogate, U+D800 to U+DFFF.
    if (c == 0xE0 && octet(1) < 0xA0) return 0;
    if (c == 0xED && octet(1) > 0x9F) return 0;
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (reste < 4 || !isSuite(octet(1)) || !isSuite(octet(2)) || !isSuite(octet(3))) return 0;
    // The same limits for four bytes: after 0xF0, below 0x90 is a value under U+10000; after 0xF4,
    // above 0x8F is past U+10FFFF.
    if (c == 0xF0 && octet(1) < 0x90) return 0;
    if (c == 0xF4 && octet(1) > 0x8F) return 0;
    return 4;
  }
  return 0;
}

// Appends the non-ASCII sequence at `i` (or U+FFFD for one byte that starts
// none) and returns the position after it. XML 1.0 has no U+FFFE, U+FFFF.
std::size_t ajouteNonAscii(std::string& sortie, std::string_view t, std::size_t i, bool xml) {
  const std::size_t l = longueurUtf8(t, i);
  if (l == 0) {
    sortie += kRemplacement;
    // Moves one byte only, so that valid text after a cut sequence is kept: E2 82 followed by 'A'
    // gives two U+FFFD, then the 'A'.
    return i + 1;
  }
  const std::string_view sequence = t.substr(i, l);
  // Both are well-formed UTF-8, so longueurUtf8 accepts them and XML needs this test of its own.
  // One U+FFFD then stands for the three bytes.
  if (xml && (sequence == "\xEF\xBF\xBE" || sequence == "\xEF\xBF\xBF")) {
    sortie += kRemplacement;
  } else {
    sortie += sequence;
  }
  return i + l;
}

void ajouteEchappementJson(std::string& sortie, unsigned char c) {
  switch (c) {
    case '"': sortie += "\\\""; return;
    case '\\': sortie += "\\\\"; return;
    case '\n': sortie += "\\n"; return;
    case '\r': sortie += "\\r"; return;
    case '\t': sortie += "\\t"; return;
    case '\b': sortie += "\\b"; return;
    case '\f': sortie += "\\f"; return;
    default: break;
  }
  constexpr char kHexa[] = "0123456789abcdef";
  sortie += "\\u00";
  sortie.push_back(kHexa[c >> 4]);
  sortie.push_back(kHexa[c & 0xF]);
}

void ajouteEchappementXml(std::string& sortie, unsigned char c, bool attribut) {
  switch (c) {
    case '&': sortie += "&amp;"; return;
    case '<': sortie += "&lt;"; return;
    case '>': sortie += "&gt;"; return;
    case '"': sortie += "&quot;"; return;
    case '\'': sortie += "&apos;"; return;
    case '\r': sortie += "&#13;"; return;
    case '\n':
      if (attribut) sortie += "&#10;"; else sortie.push_back('\n');
      return;
    case '\t':
      if (attribut) sortie += "&#9;"; else sortie.push_back('\t');
      return;
    // Reached by the control characters below 0x20 that have no case above; 0x7F counts as simple
    // and is copied unchanged.
    default: sortie += kRemplacement; return;
  }
}

bool isSimpleJson(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }
bool isSimpleXml(unsigned char c) {
  return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
}

}  // namespace

void ajouteChaineJson(std::string& sortie, std::string_view texte) {
  sortie.push_back('"');
  // `copie` is the start of the run not yet appended, `i` the byte under test. With a"b the run
  // "a" is appended when i is 1, then the escaped quote, and copie becomes 2; the "b" is appended
  // after the loop.
  std::size_t i = 0, copie = 0;
  while (i < texte.size()) {
    const auto c = static_cast<unsigned char>(texte[i]);
    if (isSimpleJson(c)) {
      ++i;
      continue;
    }
    sortie.append(texte.data() + copie, i - copie);
    if (c < 0x80) {
      ajouteEchappementJson(sortie, c);
      ++i;
    } else {
      i = ajouteNonAscii(sortie, texte, i, false);
    }
    copie = i;
  }
  sortie.append(texte.data() + copie, texte.size() - copie);
  sortie.push_back('"');
}

void ajouteTexteXml(std::string& sortie, std::string_view texte, bool attribut) {
  std::size_t i = 0, copie = 0;
  while (i < texte.size()) {
    const auto c = static_cast<unsigned char>(texte[i]);
    if (isSimpleXml(c)) {
      ++i;
      continue;
    }
    // The pending run must go out before the escape, or the output would lose its order. It is
    // empty when two special bytes follow each other.
    sortie.append(texte.data() + copie, i - copie);
    if (c < 0x80) {
      ajouteEchappementXml(sortie, c, attribut);
      ++i;
    } else {
      i = ajouteNonAscii(sortie, texte, i, true);
    }
    copie = i;
  }
  sortie.append(texte.data() + copie, texte.size() - copie);
}

// The names are fixed text, not always the enumerator's spelling: climato_annuel gives
// "climatoAnnuel" and prevision "lastForecast". A value outside the enumerators gives an empty
// name.
std::string_view nomSorte(SorteDonnees sorte) {
  switch (sorte) {
    case SorteDonnees::wdata: return "wdata";
    case SorteDonnees::resume1: return "resume1";
    case SorteDonnees::resume2: return "resume2";
    case SorteDonnees::resume3: return "resume3";
    case SorteDonnees::resume123: return "resume123";
    case SorteDonnees::climatic: return "climatic";
    case SorteDonnees::climato: return "climato";
    case SorteDonnees::climato_annuel: return "climatoAnnuel";
    case SorteDonnees::qualite: return "qualite";
    case SorteDonnees::prevision: return "lastForecast";
  }
  return {};
}

std::string dateHeureIso(std::string_view t, const FuseauHoraire& fuseau) {
  if (t.size() != 12) return {};
  // With digits alone let through, `nombre` can subtract '0' without a check of its own.
  for (const char c : t) {
    if (c < '0' || c > '9') return {};
  }
  const auto nombre = [t](std::size_t debut, std::size_t longueur) {
    int n = 0;
    for (std::size_t i = debut; i < debut + longueur; ++i) n = n * 10 + (t[i] - '0');
    return n;
  };
  const int annee = nombre(0, 4), mois = nombre(4, 2), jour = nombre(6, 2), heure = nombre(8, 2),
            minute = nombre(10, 2);
  // The reading counted as if it were UTC, normalised (24:00 is the next
  // day's 00:00): its distance to the instant is the offset.
  const std::int64_t lecture = instantUTC(annee, mois, jour, heure, minute);
  // For "202407011200" on a clock two hours ahead of UTC, lecture is 12:00 UTC and instant 10:00
  // UTC. The difference of 7200 seconds makes 120 minutes, printed as "+02:00".
  const std::int64_t instant = instantLocal(fuseau, annee, mois, jour, heure, minute);
  const std::time_t secondes = static_cast<std::time_t>(lecture);
  std::tm champs{};
  if (gmtime_r(&secondes, &champs) == nullptr) return {};
  const std::int64_t decalage_minutes = (lecture - instant) / 60;
  // The sign is printed apart, so hours and minutes are both taken from the absolute value: -210
  // minutes gives "-03:30", where dividing -210 itself would put a minus on each part.
  const std::int64_t absolu = decalage_minutes < 0 ? -decalage_minutes : decalage_minutes;
  char texte[40];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02dT%02d:%02d%c%02d:%02d", champs.tm_year + 1900, champs.tm_mon + 1,
                champs.tm_mday, champs.tm_hour, champs.tm_min, decalage_minutes < 0 ? '-' : '+',
                static_cast<int>(absolu / 60), static_cast<int>(absolu % 60));
  return texte;
}

// cle_heure is filled for a date-time column only, and libelle for values and extreme times only;
// elsewhere they stay empty.
ClesColonne clesDeColonne(const DescriptionColonne& colonne) {
  ClesColonne c;
  switch (colonne.role) {
    case RoleColonne::station:
      c.cle = "Station";
      c.unite = "id";
      break;
    case RoleColonne::date:
      c.cle = "Date";
      c.unite = "aaaa-mm-jj";
      break;
    case RoleColonne::date_heure:
      c.cle = "Date";
      c.unite = "aaaa-mm-jj";
      c.cle_heure = "Heure";
      break;
    case RoleColonne::valeur:
      c.cle = colonne.nom;
      c.unite = colonne.texte_unite;
      c.libelle = colonne.nom_long;
      break;
    case RoleColonne::heure_extreme:
      c.cle = "T_" + colonne.nom_parametre;
      c.unite = "hh:mm";
      c.libelle = colonne.nom;
      break;
  }
  return c;
}

// texte_ points at this object's own buffer, so a member-wise copy would write into the buffer of
// the object it came from. The reserve goes 8 KiB past kSeuil because deverse writes only once the
// threshold is reached: text added between two calls can pass it without a reallocation.
SortieDocument::SortieDocument(std::FILE* fichier, std::string nom)
    : fichier_(fichier), nom_(std::move(nom)), texte_(&tampon_) {
  tampon_.reserve(kSeuil + 8 * 1024);
}

// fichier_ stays null, which makes deverse and termine succeed without writing. The owner's string
// must outlive this object.
SortieDocument::SortieDocument(std::string& texte_proprietaire) : texte_(&texte_proprietaire) {}

// Called only when fichier_ is set, as both callers test it. errno is cleared first so that an old
// value is not reported as the cause; if fwrite falls short without setting it, EIO stands in. An
// empty buffer succeeds without a write.
Statut SortieDocument::ecrit() {
  errno = 0;
  if (!tampon_.empty() && std::fwrite(tampon_.data(), 1, tampon_.size(), fichier_) != tampon_.size()) {
    const int numero = errno != 0 ? errno : EIO;
    return Statut::echec("Erreur d'ecriture sur fichier " + nom_ + ".\nArret du programme!\n" + nom_ + ": " +
                         std::strerror(numero) + "\n");
  }
  // clear() leaves the string usable at once through texte(), whose reference stays valid after a
  // write.
  tampon_.clear();
  return Statut::succes();
}

}  // namespace brumex
