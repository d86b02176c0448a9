// CSV lines: the separator after every field, the last one included; the
// date-time of a measured row is two fields (date, hh:mm).
#include "writers/csv_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "writers/field_text.h"
#include "writers/row_format.h"
#include "station/units.h"

namespace brumex {

namespace {

// Each line is written in place into room sized for it beforehand: no
// check per character, this runs for every field of every row.
char* deuxChiffres(char* p, int n) {
  p[0] = static_cast<char>('0' + n / 10);
  p[1] = static_cast<char>('0' + n % 10);
  return p + 2;
}

char* copie(char* p, std::string_view texte) {
  if (texte.size() == 1) {
    *p = texte[0];
    return p + 1;
  }
  std::memcpy(p, texte.data(), texte.size());
  return p + texte.size();
}

// A text that holds the separator, a quote or a line break goes between
// quotes, its quotes doubled (RFC 4180): otherwise it would shift every
// field after it or split the line. At most twice its size and two quotes.
bool isEntreGuillemets(std::string_view texte, std::string_view separateur) {
  if (texte.find_first_of("\"\r\n") != std::string_view::npos) return true;
  return !separateur.empty() && texte.find(separateur) != std::string_view::npos;
}

char* copieTexte(char* p, std::string_view texte, std::string_view separateur) {
  if (!isEntreGuillemets(texte, separateur)) [[likely]] {
    std::memcpy(p, texte.data(), texte.size());
    return p + texte.size();
  }
  *p++ = '"';
  for (const char c : texte) {
    if (c == '"') *p++ = '"';
    *p++ = c;
  }
  *p++ = '"';
  return p;
}

std::string texteCsv(std::string_view texte, std::string_view separateur) {
  std::string t(2 * texte.size() + 2, '\0');
  t.resize(static_cast<std::size_t>(copieTexte(t.data(), texte, separateur) - t.data()));
  return t;
}

char* dateFr(char* p, const Champ& c) {
  if (c.annee < 0 || c.annee > 9999) {
    // Out of the four digits: the shared text keeps printf's "%04d".
    std::string texte;
    texteDateFr(texte, c);
    return copie(p, texte);
  }
  p = deuxChiffres(p, c.jour % 100);
  *p++ = '/';
  p = deuxChiffres(p, c.mois % 100);
  *p++ = '/';
  p = deuxChiffres(p, c.annee / 100);
  return deuxChiffres(p, c.annee % 100);
}

// The date, the separator and hh:mm of a date-time field.
char* dateHeure(char* p, const Champ& c, std::string_view separateur) {
  p = dateFr(p, c);
  p = copie(p, separateur);
  p = deuxChiffres(p, (c.minutes / 60) % 100);
  *p++ = ':';
  return deuxChiffres(p, (c.minutes % 60) % 100);
}

// The lines are handed to the file in blocks of this size or a little more:
// a write to the system per block, where the stream's own buffer would make
// one every 4 KiB.
constexpr std::size_t kTailleBloc = 64 * 1024;

// Decimals of the units (0 to 3) and all those the integer path of the
// numbers takes: the room of such a number is bounded once for the line.
constexpr int kDecimalesCourantes = 11;

// Room for the text of one field (an integer, a date and time, a time of
// day outside 0..99 hours).
constexpr std::size_t kPlaceChamp = 32;

std::size_t placeLigne(const LigneTypee& ligne, const ReglagesEcriture& reglages) {
  // One bound for every field but the texts and the numbers of unusual
  // decimals: a test per field, where a switch over the genre cost as much
  // as writing some of them.
  const std::size_t fixe = std::max({placeNombre(kDecimalesCourantes), kPlaceChamp,
                                     reglages.valeur_manquante.size()});
  std::size_t place = 1 + (2 * reglages.separateur.size() + fixe) * ligne.champs.size();
  // The text of every field is counted whatever its genre, twice and two
  // quotes should it need quoting: the builders
  // leave it empty but in texts, and a bound too large is still a bound,
  // while testing the genre first cost a test per field.
  for (const Champ& c : ligne.champs) {
    place += 2 * c.texte.size() + 2;
    if (static_cast<std::uint8_t>(c.decimales) > kDecimalesCourantes) [[unlikely]] {
      place += placeNombre(c.decimales);
    }
  }
  return place;
}

char* ecritLigne(char* p, const LigneTypee& ligne, const ReglagesEcriture& reglages) {
  // Taken once: every byte written through p might otherwise alias them.
  const std::string_view s = reglages.separateur;
  const std::string_view manquant = reglages.valeur_manquante;
  const char marque = reglages.marque_decimale;
  // Most fields are numbers and most separators one character: both tested
  // first, ahead of the general cases.
  const bool separateur_simple = s.size() == 1;
  const char separateur = s.empty() ? '\0' : s[0];
  const Champ* const fin = ligne.champs.data() + ligne.champs.size();
  for (const Champ* champ = ligne.champs.data(); champ != fin; ++champ) {
    const Champ& c = *champ;
    if (c.genre == GenreChamp::nombre) {
      p = ecritNombre(p, c.decimales, c.valeur, marque);
      if (separateur_simple) {
        *p++ = separateur;
      } else {
        p = copie(p, s);
      }
      continue;
    }
    switch (c.genre) {
      case GenreChamp::nombre: break;
      case GenreChamp::entier: p = std::to_chars(p, p + kPlaceChamp, c.valeur_entiere).ptr; break;
      case GenreChamp::texte: p = copieTexte(p, c.texte, s); break;
      case GenreChamp::heure: {
        std::string texte;
        texteHeure(texte, c.minutes);
        p = copie(p, texte);
        break;
      }
      case GenreChamp::date: p = dateFr(p, c); break;
      case GenreChamp::date_heure: p = dateHeure(p, c, s); break;
      case GenreChamp::manquant: p = copie(p, manquant); break;
    }
    p = copie(p, s);
  }
  *p++ = '\n';
  return p;
}

}  // namespace

namespace {

void separe(LigneCsvEnPlace& ligne) {
  const std::string_view s = ligne.reglages->separateur;
  ligne.p = copie(ligne.p, s);
}

}  // namespace

void ajouteDateHeure(LigneCsvEnPlace& ligne, int annee, int mois, int jour, int minutes, std::int64_t instant) {
  ligne.p = dateHeure(ligne.p, Champ::dateHeure(annee, mois, jour, minutes, instant), ligne.reglages->separateur);
  separe(ligne);
}

void ajouteNombre(LigneCsvEnPlace& ligne, int decimales, float valeur) {
  // As Champ::nombre: a conversion's error value is written missing.
  if (valeur == kValeurErreur) {
    ajouteValeurManquante(ligne);
    return;
  }
  ligne.p = ecritNombre(ligne.p, decimales, valeur, ligne.reglages->marque_decimale);
  separe(ligne);
}

void ajouteEntier(LigneCsvEnPlace& ligne, std::int64_t valeur) {
  ligne.p = std::to_chars(ligne.p, ligne.p + kPlaceChamp, valeur).ptr;
  separe(ligne);
}

void ajouteTexte(LigneCsvEnPlace& ligne, std::string_view texte) {
  ligne.p = copieTexte(ligne.p, texte, ligne.reglages->separateur);
  separe(ligne);
}

void ajouteValeurManquante(LigneCsvEnPlace& ligne) {
  ligne.p = copie(ligne.p, ligne.reglages->valeur_manquante);
  separe(ligne);
}

std::size_t placeChampCsv(const ReglagesEcriture& reglages) {
  return std::max({placeNombre(kDecimalesCourantes), kPlaceChamp, reglages.valeur_manquante.size()});
}

EcrivainCsv::EcrivainCsv(FichierResultat& fichier, const ReglagesEcriture& reglages)
    : fichier_(fichier), reglages_(reglages) {}

Statut EcrivainCsv::debut(const DescriptionTable& table) {
  const std::string& s = reglages_.separateur;
  std::string noms, unites;
  for (const DescriptionColonne& c : table.colonnes) {
    switch (c.role) {
      case RoleColonne::station: noms += "Station" + s; unites += "id" + s; break;
      case RoleColonne::date: noms += "Date" + s; unites += "jj/mm/aaaa" + s; break;
      case RoleColonne::date_heure:
        noms += "Date" + s + "Heure" + s;
        unites += "jj/mm/aaaa" + s + "hh:mm" + s;
        break;
      case RoleColonne::valeur:
      case RoleColonne::heure_extreme: noms += texteCsv(c.nom, s) + s; unites += texteCsv(c.texte_unite, s) + s; break;
    }
  }
  if (reglages_.entete_noms) ecritResultat(fichier_, noms + "\n");
  if (reglages_.entete_unites) ecritResultat(fichier_, unites + "\n");
  return Statut::succes();
}

void texteLigneCsv(std::string& t, const LigneTypee& ligne, const ReglagesEcriture& reglages) {
  const std::size_t debut = t.size();
  t.resize(debut + placeLigne(ligne, reglages));
  const char* fin = ecritLigne(t.data() + debut, ligne, reglages);
  t.resize(static_cast<std::size_t>(fin - t.data()));
}

Statut EcrivainCsv::ligne(const LigneTypee& ligne) {
  const std::size_t place = placeLigne(ligne, reglages_);
  if (rempli_ + place > tampon_.size()) {
    vide();
    if (tampon_.size() < kTailleBloc + place) tampon_.resize(kTailleBloc + place);
  }
  const char* fin = ecritLigne(tampon_.data() + rempli_, ligne, reglages_);
  rempli_ = static_cast<std::size_t>(fin - tampon_.data());
  return Statut::succes();
}

void EcrivainCsv::vide() {
  ecritResultat(fichier_, std::string_view(tampon_.data(), rempli_));
  rempli_ = 0;
}

Statut EcrivainCsv::lignesEnTexte(std::string_view texte) {
  vide();
  ecritResultat(fichier_, texte);
  return Statut::succes();
}

Statut EcrivainCsv::fin(const BilanTable&) {
  vide();
  return Statut::succes();
}

}  // namespace brumex
