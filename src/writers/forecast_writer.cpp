/*
 * Turns one forecast row into a complete small text in the format of the settings and writes it to
 * the owner's file in one go. ligne() checks the row's length, gathers its first four fields into
 * a PrevisionDocument and hands it to contenu(), which picks the layout. CSV, SQL and HTML are
 * composed here, each with the escaping its syntax needs, while JSON and XML come from the
 * document functions of their own writers. Nothing is carried from one row to the next, and the
 * start and end calls add no text.
 */
#include "writers/forecast_writer.h"

#include <algorithm>
#include <cstdarg>
#include <utility>

#include "base/time_base.h"
#include "base/version.h"
#include "writers/document_text.h"
#include "writers/json_writer.h"
#include "writers/row_format.h"
#include "writers/xml_writer.h"

namespace brumex {

namespace {

// Holds at most 511 bytes. vsnprintf returns the length the whole text would have had, so the min
// keeps the copy inside `tampon` when the text was cut. Texts of free length, such as the message,
// are therefore joined outside it.
__attribute__((format(printf, 1, 2))) std::string formate(const char* modele, ...) {
  char tampon[512];
  va_list args;
  va_start(args, modele);
  const int n = std::vsnprintf(tampon, sizeof tampon, modele, args);
  va_end(args);
  if (n < 0) return {};
  return std::string(tampon, std::min(static_cast<std::size_t>(n), sizeof tampon - 1));
}

// The CSV message is a quoted field: a double quote inside it is doubled.
std::string echappeCsvGuillemets(std::string_view texte) {
  std::string sortie;
  for (const char c : texte) {
    sortie += c;
    if (c == '"') sortie += '"';
  }
  return sortie;
}

// The hour is not wrapped at midnight: 1440 minutes shows as 24:00 of the same day, unlike the SQL
// form.
std::string contenuHtml(const ReglagesPrevision& r, const PrevisionDocument& p) {
  const int hh = p.minutes / 60, mm = p.minutes % 60;
  const std::string_view s = r.separateur;
  std::string texte =
      "<html>\n<head>\n<title>Export fichier par Brumex</title>\n"
      "<meta name='generator' content='Brumex (version 1.2)'/>\n</head>\n<body>\n<div>\n";
  texte += "<meta http-equiv='Content-Type' content='text/html; charset=utf-8'>\n";
  texte += "<link rel='stylesheet' type='text/css' href='" + echappeHtml(r.style_html) + "'>\n";
  texte += "<div style='padding-left: 30px;' title='Propuls&eacute; par Brumex version ";
  texte += std::string(kVersionCourte) + "'>\n";
  if (r.locale == 'e') {
    texte += formate("<u>Weather trend for the next few hours</u> :: <small>estimation %02d/%02d/%04d at "
                     "%02d:%02d</small><br>\n",
                     p.mois, p.jour, p.annee, hh, mm);
  } else {
    // "%.*s" takes the length as an argument, so the separator's view needs no terminator.
    const std::string d = formate("%02d/%02d/%04d%.*s &agrave; %02d:%02d", p.jour, p.mois, p.annee,
                                  static_cast<int>(s.size()), s.data(), hh, mm);
    texte += "<u>Tendance pour les prochaines heures</u> :: <small>estimation du " + d +
             "</small><br>\n";
  }
  texte += echappeHtml(p.message) + ".\n";
  texte += "</div>\n";
  texte += "</div>\n</body>\n</html>\n";
  return texte;
}

// The SQL date of the kept time. A database has no hour 24: a record stamped
// 24:00 is written as 00:00 of the next day, as the wdata rows write it.
std::string dateHeureSql(int a, int m, int jour, int temps) {
  // For 2017-12-31 at 1440, temps becomes 0, day 32 passes the month's 31, month 13 passes 12, and
  // the result is 2018-01-01 00:00:00. The month's length is asked before m moves on.
  if (temps >= 24 * 60) {
    temps -= 24 * 60;
    if (++jour > dernierJourDuMois(a, m)) {
      jour = 1;
      if (++m > 12) {
        m = 1;
        ++a;
      }
    }
  }
  return formate("%04d-%02d-%02d %02d:%02d:00", a, m, jour, temps / 60, temps % 60);
}

std::string contenu(const ReglagesPrevision& r, const PrevisionDocument& p) {
  const std::string& s = r.separateur;
  const int hh = p.minutes / 60, mm = p.minutes % 60;
  switch (r.format) {
    case FormatExport::csv:
      // The separator also follows the closing quote, so the line ends with an empty last column.
      return formate("%02d/%02d/%04d%s%02d:%02d", p.jour, p.mois, p.annee, s.c_str(), hh, mm) + s +
             std::to_string(p.code) + s + "\"" + echappeCsvGuillemets(p.message) + "\"" + s + "\n";
    case FormatExport::sql:
      // Only the outer quotes are written here, so the separator must close one value and open the
      // next: with ',' between quotes, the tuple reads ('2017-10-05 00:00:00','200','...').
      return "('" + dateHeureSql(p.annee, p.mois, p.jour, p.minutes) + s + std::to_string(p.code) + s +
             echappeSqlTexte(p.message) + "');\n";
    case FormatExport::html: return contenuHtml(r, p);
    case FormatExport::json: {
      std::string texte;
      documentPrevisionJson(texte, p);
      return texte;
    }
    case FormatExport::xml: {
      std::string texte;
      documentPrevisionXml(texte, p);
      return texte;
    }
    case FormatExport::sqlite:  // refused before: a forecast is no table row
    case FormatExport::weewx:
    case FormatExport::svg:
      break;
  }
  return {};
}

}  // namespace

// The settings are kept by value, but the file is borrowed: it must stay open for as long as rows
// are written.
EcrivainPrevision::EcrivainPrevision(std::FILE* fichier, ReglagesPrevision reglages)
    : fichier_(fichier), reglages_(std::move(reglages)) {}

Statut EcrivainPrevision::ligne(const LigneTypee& ligne) {
  // Fields are taken by position: date, time, code, message. Further fields are ignored, and a
  // shorter row is refused before anything is written.
  if (ligne.champs.size() < 4) return Statut::echec("Erreur : ligne de prevision incomplete.\n");
  // The time comes from the second field, not from the minutes of the date field.
  const Champ& date = ligne.champs[0];
  const PrevisionDocument p{date.annee, date.mois, date.jour, ligne.champs[1].minutes,
                            static_cast<int>(ligne.champs[2].valeur_entiere), ligne.champs[3].texte};
  const std::string texte = contenu(reglages_, p);
  std::fwrite(texte.data(), 1, texte.size(), fichier_);
  return Statut::succes();
}

}  // namespace brumex
