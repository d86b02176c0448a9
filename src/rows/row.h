// Typed rows: the fields a row builder produces (number with its decimals,
// integer, text, time of day, date, date-time, missing), the row that holds
// them with its kind, and the description of the columns of a table of one
// kind. The row writers (writers/row_writer.h) turn these into the syntax of
// a format; nothing here knows a format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "station/units.h"

namespace brumex {

// The kinds of rows, which are also the kinds of tables (result files):
// measured data, the three daily summaries, and the combined daily line
// (resume1, resume2 and resume3 of one day side by side); the ClimatIC
// sheet's daily rows, the climatological table's rows, the quality
// report's rows and the last forecast's row, last, are made apart from the
// other kinds.
enum class SorteDonnees : std::uint8_t {
  wdata, resume1, resume2, resume3, resume123, climatic, climato, climato_annuel, qualite, prevision
};

enum class GenreChamp : std::uint8_t {
  nombre,     // valeur with `decimales` decimals
  entier,     // valeur_entiere
  texte,      // texte
  heure,      // time of day: minutes since 00:00 (a writer prints hh:mm)
  date,       // annee, mois, jour, and instant (Unix time of the row)
  date_heure, // annee, mois, jour, minutes, and instant
  manquant,   // no value: the writer prints the run's missing-value text
};

// One field. A plain value, built and copied without any heap allocation:
// a row is built for every written row of a month of one-minute records.
struct Champ {
  GenreChamp genre = GenreChamp::manquant;
  // nombre: the written text is exactly printf "%.*f" of valeur promoted to
  // double, with `decimales` decimals (0 to 11), the writer choosing the
  // decimal mark.
  std::int8_t decimales = 0;
  std::uint8_t mois = 0, jour = 0;  // date, date_heure: 1-12, 1-31
  std::int16_t annee = 0;           // date, date_heure
  std::int32_t minutes = 0;         // heure, date_heure: hours * 60 + minutes
  float valeur = 0.0f;              // nombre
  // No genre uses both: sharing their room makes a field 40 bytes, where
  // 48 cost a third more stores for every field of every built row.
  union {
    std::int64_t valeur_entiere = 0;  // entier
    std::int64_t instant;             // date, date_heure: Unix time
  };
  // texte: the text as it is, unescaped. It must stay valid as long as the
  // row is (until the writer's ligne() returns) or for the whole run.
  std::string_view texte;

  // A conversion's error value is no measurement: the field is missing.
  static constexpr Champ nombre(float v, int decimales) {
    if (v == kValeurErreur) return manquant();
    Champ c;
    c.genre = GenreChamp::nombre;
    c.valeur = v;
    c.decimales = static_cast<std::int8_t>(decimales);
    return c;
  }
  static constexpr Champ entier(std::int64_t v) {
    Champ c;
    c.genre = GenreChamp::entier;
    c.valeur_entiere = v;
    return c;
  }
  static constexpr Champ deTexte(std::string_view t) {
    Champ c;
    c.genre = GenreChamp::texte;
    c.texte = t;
    return c;
  }
  static constexpr Champ heure(int minutes_du_jour) {
    Champ c;
    c.genre = GenreChamp::heure;
    c.minutes = minutes_du_jour;
    return c;
  }
  static constexpr Champ date(int a, int m, int j, std::int64_t instant_unix) {
    Champ c;
    c.genre = GenreChamp::date;
    c.annee = static_cast<std::int16_t>(a);
    c.mois = static_cast<std::uint8_t>(m);
    c.jour = static_cast<std::uint8_t>(j);
    c.instant = instant_unix;
    return c;
  }
  static constexpr Champ dateHeure(int a, int m, int j, int minutes_du_jour, std::int64_t instant_unix) {
    Champ c = date(a, m, j, instant_unix);
    c.genre = GenreChamp::date_heure;
    c.minutes = minutes_du_jour;
    return c;
  }
  static constexpr Champ manquant() { return Champ(); }
};
static_assert(std::is_trivially_copyable_v<Champ>, "a field is copied as plain bytes");
static_assert(sizeof(Champ) <= 40, "a field stays small: one is built per column of every row");

// One row: its kind and its fields, one per column of the table's
// description, start columns (station, date) included, in column order. A
// builder keeps one LigneTypee and refills it (vide, then ajoute): the
// vector's room is reused, so no allocation happens per row.
struct LigneTypee {
  SorteDonnees sorte = SorteDonnees::wdata;
  std::vector<Champ> champs;

  void vide(SorteDonnees s) {
    sorte = s;
    champs.clear();
  }
  // The growth of the vector kept out of line: inlined into every builder,
  // it made each of them save and restore registers for every field.
  void ajoute(const Champ& c) {
    if (champs.size() != champs.capacity()) [[likely]] {
      champs.push_back(c);
    } else {
      ajouteEnAgrandissant(c);
    }
  }

 private:
  [[gnu::noinline]] void ajouteEnAgrandissant(const Champ& c) { champs.push_back(c); }
};

// What a column is in the table.
enum class RoleColonne : std::uint8_t {
  station,        // the station identifier (text), first when the run has one
  date,           // the day of a daily row (GenreChamp::date)
  date_heure,     // the stamp of a measured-data row (GenreChamp::date_heure)
  valeur,         // a parameter's value
  heure_extreme,  // the time of the extreme of the value column before it
};

// One column. Everything the header rows and the SQL schema print comes
// from here; a field of the column is of its genre or missing.
struct DescriptionColonne {
  RoleColonne role = RoleColonne::valeur;
  GenreChamp genre = GenreChamp::nombre;
  int decimales = 0;  // nombre: the decimals of the unit
  // station: "station"; date: the key name of the day ("jour" or "recdat");
  // date_heure: that of the stamp ("jourHeure" or "recdatTZ"); valeur: the
  // run's column name (a user name when the run uses them, else the short
  // name of the locale); heure_extreme: "Heure", "Time" or (resume3) "UTC".
  std::string nom;
  // valeur: the long name of the locale (may be empty).
  std::string nom_long;
  // heure_extreme: the name of the value column it belongs to (the SQL
  // column is "T_" followed by it).
  std::string nom_parametre;
  // valeur: the catalogue's name of the parameter ("outsideTemp"), the one
  // the parameter-name file renames.
  std::string parametre;
  // valeur: the code of the run's unit (station/units.h), its symbol as the
  // unit row prints it, its description and its SQL column type. Empty for
  // the other roles.
  int unite = -1;
  std::string texte_unite;
  std::string description_unite;
  std::string type_sql;
  // The kind whose builder makes the field: in a resume123 table, the part
  // of the line the column belongs to; elsewhere the table's kind.
  SorteDonnees origine = SorteDonnees::wdata;
  // valeur: part of the table's key, after the station and the date (a
  // closing row's label).
  bool cle = false;
};

// The columns of a table of one kind, in row order, start columns included,
// and what names the table. Built once per run, before the first row.
struct DescriptionTable {
  SorteDonnees sorte = SorteDonnees::wdata;
  std::vector<DescriptionColonne> colonnes;
  // The settings' SQL table name for this kind (unescaped).
  std::string nom_table;
  // The station identifier when the rows carry it (empty otherwise) and the
  // text of the exported period (HTML titles).
  std::string station;
  std::string texte_periode;
  // 'f' French, 'e' English: the language of the fixed texts of a file.
  char locale = 'f';
  // The exported period on the station clock, "AAAA-MM-JJTHH:MM+HH:MM" with
  // the UTC offset of each bound (an end at the end of a day is the next
  // day's "T00:00"), and the name of the zone of that clock
  // ("UTC", a zone of the time zone database, or the machine's zone): what
  // the JSON and XML documents state. Empty when not known.
  std::string debut_periode, fin_periode;
  std::string fuseau;
};

}  // namespace brumex
