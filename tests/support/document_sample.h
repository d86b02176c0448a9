// Typed tables for the tests of the document writers (JSON, XML): a daily
// table whose station and column names hold quotes, <, & and non-ASCII
// letters, with every field genre, missing and non-finite values and texts
// that are not UTF-8; a measured-data table with its date-time column; and
// the value each field should show, worked out with printf.
#pragma once

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rows/row.h"

namespace brumex::test {

struct TableExemple {
  DescriptionTable table;
  std::vector<LigneTypee> lignes;
};

inline DescriptionColonne colonneDe(RoleColonne role, GenreChamp genre, std::string nom) {
  DescriptionColonne c;
  c.role = role;
  c.genre = genre;
  c.nom = std::move(nom);
  return c;
}

inline DescriptionColonne valeurDe(std::string nom, GenreChamp genre, std::string unite, int decimales = 0,
                                   std::string nom_long = {}) {
  DescriptionColonne c = colonneDe(RoleColonne::valeur, genre, std::move(nom));
  c.texte_unite = std::move(unite);
  c.decimales = decimales;
  c.nom_long = std::move(nom_long);
  return c;
}

inline DescriptionColonne heureDe(std::string parametre, std::string nom = "Heure") {
  DescriptionColonne c = colonneDe(RoleColonne::heure_extreme, GenreChamp::heure, std::move(nom));
  c.nom_parametre = std::move(parametre);
  return c;
}

inline constexpr std::string_view kStationExemple = "St \"A\" <&> \xC3\xA9t\xC3\xA9";
inline constexpr std::string_view kNomUtilisateur = "Vent \"fort\" <&> \xCE\xA9";
// A text that is not UTF-8 (a lone 0xFF, a cut sequence) with a control
// character, quotes and markup.
inline constexpr std::string_view kTexteBrut = "a\"b<c&d>e'\x01\xFF\xC3 \xC3\xA9\t\n\r";
// The same as a parser gives it back: every bad byte as U+FFFD; XML has no
// U+0001 either.
inline constexpr std::string_view kTexteBrutJson = "a\"b<c&d>e'\x01\xEF\xBF\xBD\xEF\xBF\xBD \xC3\xA9\t\n\r";
inline constexpr std::string_view kTexteBrutXml =
    "a\"b<c&d>e'\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xC3\xA9\t\n\r";

inline TableExemple resume1Exemple() {
  TableExemple e;
  DescriptionTable& t = e.table;
  t.sorte = SorteDonnees::resume1;
  t.station = std::string(kStationExemple);
  t.debut_periode = "2017-10-01T00:00+02:00";
  t.fin_periode = "2017-11-01T00:00+01:00";
  t.fuseau = "Europe/Paris";
  t.colonnes = {
      colonneDe(RoleColonne::station, GenreChamp::texte, "station"),
      colonneDe(RoleColonne::date, GenreChamp::date, "jour"),
      valeurDe("TabriMax", GenreChamp::nombre, "deg.C", 1, "Temp\xC3\xA9rature maximale"),
      heureDe("TabriMax"),
      valeurDe(std::string(kNomUtilisateur), GenreChamp::nombre, "km/h", 3),
      valeurDe("Nb", GenreChamp::entier, "n"),
      valeurDe("Dir", GenreChamp::texte, "secteur"),
  };
  const auto ligne = [&](int jour, Champ a, Champ b, Champ c, Champ d, Champ f) {
    LigneTypee l;
    l.vide(SorteDonnees::resume1);
    l.ajoute(Champ::deTexte(kStationExemple));
    l.ajoute(Champ::date(2017, 10, jour, 0));
    for (const Champ& x : {a, b, c, d, f}) l.ajoute(x);
    e.lignes.push_back(l);
  };
  ligne(1, Champ::nombre(18.4f, 1), Champ::heure(14 * 60 + 35), Champ::nombre(0.125f, 3), Champ::entier(3),
        Champ::deTexte("NNE"));
  ligne(2, Champ::manquant(), Champ::manquant(), Champ::nombre(std::numeric_limits<float>::quiet_NaN(), 3),
        Champ::manquant(), Champ::deTexte(kTexteBrut));
  ligne(31, Champ::nombre(-0.04f, 1), Champ::heure(24 * 60), Champ::nombre(1e20f, 3),
        Champ::entier(std::numeric_limits<std::int64_t>::min()), Champ::manquant());
  return e;
}

// `n` one-minute rows from 2017-10-01 00:00, no station.
inline TableExemple wdataExemple(int n) {
  TableExemple e;
  DescriptionTable& t = e.table;
  t.sorte = SorteDonnees::wdata;
  t.colonnes = {colonneDe(RoleColonne::date_heure, GenreChamp::date_heure, "jourHeure"),
                valeurDe("Tabri", GenreChamp::nombre, "deg.C", 1), valeurDe("Pluie", GenreChamp::nombre, "mm", 2)};
  for (int i = 0; i < n; ++i) {
    LigneTypee l;
    l.vide(SorteDonnees::wdata);
    const int jour = 1 + i / 1440, minute = i % 1440 + 1;  // 1..1440: the day's last record is 24:00
    l.ajoute(Champ::dateHeure(2017, 10, jour, minute, 0));
    l.ajoute(Champ::nombre(static_cast<float>(i % 700) / 10.0f - 20.0f, 1));
    l.ajoute(i % 7 == 0 ? Champ::manquant() : Champ::nombre(static_cast<float>(i) * 0.254f, 2));
    e.lignes.push_back(l);
  }
  return e;
}

// What a document shows for a field that is a single value: the printf text
// of a number, the text of a time or date, nothing for a missing value.
inline std::optional<std::string> texteAttendu(const Champ& c) {
  char tampon[512];
  switch (c.genre) {
    case GenreChamp::nombre:
      if (!std::isfinite(c.valeur)) return std::nullopt;
      std::snprintf(tampon, sizeof tampon, "%.*f", c.decimales, static_cast<double>(c.valeur));
      return std::string(tampon);
    case GenreChamp::entier: return std::to_string(c.valeur_entiere);
    case GenreChamp::texte: return std::string(c.texte);
    case GenreChamp::heure:
      std::snprintf(tampon, sizeof tampon, "%02d:%02d", c.minutes / 60, c.minutes % 60);
      return std::string(tampon);
    case GenreChamp::date:
    case GenreChamp::date_heure:
      std::snprintf(tampon, sizeof tampon, "%04d-%02d-%02d", c.annee, c.mois, c.jour);
      return std::string(tampon);
    case GenreChamp::manquant: break;
  }
  return std::nullopt;
}

}  // namespace brumex::test
