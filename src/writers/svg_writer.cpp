// The SVG writer: which parameters each kind charts, how the columns of a
// table are recognised, and the gathering of their values row by row.
#include "writers/svg_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "writers/field_text.h"
#include "station/catalogue.h"
#include "station/units.h"

namespace brumex {

namespace {

constexpr double kJour = 86400.0;
constexpr double kManquant = std::numeric_limits<double>::quiet_NaN();

// `moyenne`: the parameter's value in the table's closing Moyenne row,
// drawn level across the whole period.
enum class Dessin : unsigned char { ligne, bande, barres, cumul, moyenne };

// One series of a kind's chart: the catalogue name of its parameter (and of
// the band's lower edge), the panel it goes on, how and in which colour.
struct Trace {
  std::size_t panneau;
  std::string_view parametre;
  std::string_view parametre_bas;
  Dessin dessin;
  std::string_view couleur;
};

constexpr std::array kTracesWdata = {
    Trace{0, "hiOutsideTemp", "lowOutsideTemp", Dessin::bande, kCouleurVermillon},
    Trace{0, "outsideTemp", "", Dessin::ligne, kCouleurVermillon},
    Trace{1, "outsideHum", "", Dessin::ligne, kCouleurVert},
    Trace{2, "barometer", "", Dessin::ligne, kCouleurPourpre},
    Trace{3, "rain", "", Dessin::barres, kCouleurBleuCiel},
    Trace{3, "rain", "", Dessin::cumul, kCouleurBleu},
    Trace{4, "windSpeed", "", Dessin::ligne, kCouleurVert},
    Trace{4, "hiWindSpeed", "", Dessin::ligne, kCouleurOrange},
};
constexpr std::array kTracesResume1 = {
    Trace{0, "hiOutTemp", "", Dessin::ligne, kCouleurVermillon},
    Trace{0, "lowOutTemp", "", Dessin::ligne, kCouleurBleu},
    Trace{1, "dailyRainTotal", "", Dessin::barres, kCouleurBleuCiel},
    Trace{1, "dailyRainTotal", "", Dessin::cumul, kCouleurBleu},
    Trace{2, "avgSpeed", "", Dessin::ligne, kCouleurVert},
    Trace{2, "hiSpeed", "", Dessin::ligne, kCouleurOrange},
};
constexpr std::array kTracesResume2 = {
    Trace{0, "hiHeat", "", Dessin::ligne, kCouleurVermillon},
    Trace{0, "lowHeat", "", Dessin::ligne, kCouleurBleu},
    Trace{1, "hiSolar", "", Dessin::ligne, kCouleurOrange},
    Trace{2, "dailyETTotal", "", Dessin::barres, kCouleurBleuCiel},
    Trace{2, "dailyETTotal", "", Dessin::cumul, kCouleurBleu},
};
constexpr std::array kTracesResume3 = {
    Trace{0, "Tx_0606", "", Dessin::ligne, kCouleurVermillon},
    Trace{0, "Tn_1818", "", Dessin::ligne, kCouleurBleu},
    Trace{1, "RR_0606", "", Dessin::barres, kCouleurBleuCiel},
    Trace{1, "RR_0606", "", Dessin::cumul, kCouleurBleu},
};

// The climatological table's columns the chart draws, named as the table
// names them (rows/climato_rows): the day's Tn-Tx band and Tm, the rain
// with its running total, the gust, and the month's mean Tn and Tx that
// the days are read against.
constexpr std::array<DefinitionParametre, 5> kParametresClimato = {{
    {"Tx", "Tx", "Temperature maximale (06-06 UTC)", "High temperature (06-06 UTC)", 0, SourceUnite::temperature, 3},
    {"Tn", "Tn", "Temperature minimale (18-18 UTC)", "Low temperature (18-18 UTC)", 0, SourceUnite::temperature, 3},
    {"Tm", "Tm", "Temperature moyenne (Tn+Tx)/2", "Mean temperature (Tn+Tx)/2", 0, SourceUnite::temperature, 3},
    {"RR", "RR", "Precipitations (06-06 UTC)", "Rainfall (06-06 UTC)", 2, SourceUnite::precipitation, 28},
    {"Rafale", "Rafale", "Rafale maximale", "Highest gust", 6, SourceUnite::vent_force, 16},
}};
constexpr std::array kTracesClimato = {
    Trace{0, "Tx", "Tn", Dessin::bande, kCouleurVermillon},
    Trace{0, "Tm", "", Dessin::ligne, kCouleurVermillon},
    Trace{0, "Tx", "", Dessin::moyenne, kCouleurPourpre},
    Trace{0, "Tn", "", Dessin::moyenne, kCouleurBleu},
    Trace{1, "RR", "", Dessin::barres, kCouleurBleuCiel},
    Trace{1, "RR", "", Dessin::cumul, kCouleurBleu},
    Trace{2, "Rafale", "", Dessin::ligne, kCouleurOrange},
};

// The year's table: the months' mean Tn, Tx and Tm, their rain, and their
// frost and summer days.
constexpr std::array<DefinitionParametre, 6> kParametresClimatoAnnuel = {{
    {"Tx", "Tx", "Moyenne des Tx", "Mean of Tx", 0, SourceUnite::temperature, 3},
    {"Tn", "Tn", "Moyenne des Tn", "Mean of Tn", 0, SourceUnite::temperature, 3},
    {"Tm", "Tm", "Moyenne des Tm", "Mean of Tm", 0, SourceUnite::temperature, 3},
    {"RR", "RR", "Total des precipitations", "Total rainfall", 2, SourceUnite::precipitation, 28},
    {"NbTn<=0", "NbTn<=0", "Nombre de jours de gel", "Frost days", 0, SourceUnite::fixe, 45},
    {"NbTx>=25", "NbTx>=25", "Nombre de jours d'ete", "Summer days", 0, SourceUnite::fixe, 45},
}};
constexpr std::array kTracesClimatoAnnuel = {
    Trace{0, "Tx", "", Dessin::ligne, kCouleurVermillon},
    Trace{0, "Tm", "", Dessin::ligne, kCouleurOrange},
    Trace{0, "Tn", "", Dessin::ligne, kCouleurBleu},
    Trace{1, "RR", "", Dessin::barres, kCouleurBleuCiel},
    Trace{2, "NbTn<=0", "", Dessin::barres, kCouleurBleu},
    Trace{2, "NbTx>=25", "", Dessin::barres, kCouleurVermillon},
};

// The traces of a kind and the catalogue table their parameters belong to;
// the combined daily line is charted as its first summary.
std::span<const Trace> tracesDe(SorteDonnees sorte) {
  switch (sorte) {
    case SorteDonnees::wdata: return kTracesWdata;
    case SorteDonnees::resume2: return kTracesResume2;
    case SorteDonnees::resume3: return kTracesResume3;
    case SorteDonnees::climato: return kTracesClimato;
    case SorteDonnees::climato_annuel: return kTracesClimatoAnnuel;
    case SorteDonnees::resume1:
    case SorteDonnees::resume123:
    case SorteDonnees::climatic:
    case SorteDonnees::qualite:
    case SorteDonnees::prevision: break;
  }
  return kTracesResume1;
}
SorteDonnees tableDesTraces(SorteDonnees sorte) {
  return sorte == SorteDonnees::resume123 ? SorteDonnees::resume1 : sorte;
}

std::span<const DefinitionParametre> definitionsDe(SorteDonnees sorte) {
  switch (sorte) {
    case SorteDonnees::wdata: return mes_parametres_wdata;
    case SorteDonnees::resume2: return mes_parametres_res2;
    case SorteDonnees::resume3: return mes_parametres_res3;
    case SorteDonnees::climato: return kParametresClimato;
    case SorteDonnees::climato_annuel: return kParametresClimatoAnnuel;
    case SorteDonnees::resume1:
    case SorteDonnees::resume123:
    case SorteDonnees::climatic:
    case SorteDonnees::qualite:
    case SorteDonnees::prevision: break;
  }
  return mes_parametres_res1;
}

// The column of a parameter: recognised by its long name in either language
// (which user names do not change), else by its short name or catalogue
// name; -1 when the run did not select it.
int colonneDu(const DescriptionTable& table, SorteDonnees origine, std::string_view parametre) {
  const auto defs = definitionsDe(origine);
  const auto def = std::find_if(defs.begin(), defs.end(), [&](const auto& d) { return d.nom == parametre; });
  if (def == defs.end()) return -1;
  const auto meme = [](const std::string& texte, std::string_view nom) { return !nom.empty() && texte == nom; };
  for (int passe = 0; passe < 2; ++passe) {
    for (std::size_t i = 0; i < table.colonnes.size(); ++i) {
      const DescriptionColonne& c = table.colonnes[i];
      if (c.role != RoleColonne::valeur || c.origine != origine) continue;
      const bool trouve = passe == 0 ? meme(c.nom_long, def->nom_long_fr) || meme(c.nom_long, def->nom_long_en)
                                     : meme(c.nom, def->nom_court_fr) || meme(c.nom, def->nom);
      if (trouve) return static_cast<int>(i);
    }
  }
  return -1;
}

std::string avecUnite(std::string nom, const DescriptionColonne& c) {
  if (!c.texte_unite.empty()) nom += " (" + c.texte_unite + ")";
  return nom;
}

std::string nomDeSerie(const Trace& t, const DescriptionColonne& c, char locale) {
  switch (t.dessin) {
    case Dessin::bande:
      return avecUnite(locale == 'f' ? "Mini-maxi de l'intervalle" : "Interval low-high", c);
    case Dessin::cumul:
      return avecUnite(locale == 'f' ? "Cumul" : "Running total", c);
    case Dessin::moyenne:
      return avecUnite(locale == 'f' ? "Moyenne " + std::string(t.parametre) + " du mois"
                                     : "Month's mean " + std::string(t.parametre),
                       c);
    case Dessin::ligne:
    case Dessin::barres: break;
  }
  return avecUnite(c.nom_long.empty() ? c.nom : c.nom_long, c);
}

std::string_view libelleSorte(SorteDonnees sorte, char locale) {
  const bool fr = locale == 'f';
  switch (sorte) {
    case SorteDonnees::wdata: return fr ? "Donnees mesurees" : "Measured data";
    case SorteDonnees::resume1: return fr ? "Donnees quotidiennes Resume 1" : "Daily data (resume1)";
    case SorteDonnees::resume2: return fr ? "Donnees quotidiennes Resume 2" : "Daily data (resume2)";
    case SorteDonnees::resume3: return fr ? "Donnees quotidiennes Resume 3" : "Daily data (resume3)";
    case SorteDonnees::resume123: break;
    case SorteDonnees::climatic: return fr ? "Donnees quotidiennes pour ClimatIC" : "Daily data for ClimatIC";
    case SorteDonnees::climato: return fr ? "Tableau climatologique" : "Climatological summary";
    case SorteDonnees::climato_annuel: return fr ? "Tableau climatologique annuel" : "Yearly climatological summary";
    case SorteDonnees::qualite: return fr ? "Rapport de qualite des donnees" : "Data quality report";
    case SorteDonnees::prevision: return fr ? "Derniere prevision" : "Last forecast";
  }
  return fr ? "Donnees quotidiennes Resumes 1,2,3" : "Daily data (resume1, resume2, resume3)";
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long joursDepuis1970(int annee, int mois, int jour) {
  const int a = annee - (mois <= 2 ? 1 : 0);
  const int ere = (a >= 0 ? a : a - 399) / 400;
  const int annee_ere = a - ere * 400;
  const int jour_annee = (153 * (mois + (mois > 2 ? -3 : 9)) + 2) / 5 + jour - 1;
  const int jour_ere = annee_ere * 365 + annee_ere / 4 - annee_ere / 100 + jour_annee;
  return static_cast<long long>(ere) * 146097 + jour_ere - 719468;
}

// A field's value as the other results write it (rounded to its decimals,
// so that a chart never shows what a table of the same run does not); the
// conversions' error values are no measurement.
double valeurDe(const Champ& c) {
  switch (c.genre) {
    case GenreChamp::nombre: {
      if (!std::isfinite(c.valeur) || c.valeur == kValeurErreur || c.valeur == kValeurErreurHumidite) return kManquant;
      std::string texte;
      texteNombre(texte, c.decimales, c.valeur);
      return std::strtod(texte.c_str(), nullptr);
    }
    case GenreChamp::entier: return static_cast<double>(c.valeur_entiere);
    default: return kManquant;
  }
}

// The usual step between rows: the median, so that a few missing rows or
// a change of the archive interval do not decide it.
double pasHabituel(const std::vector<double>& temps) {
  std::vector<double> pas;
  for (std::size_t i = 1; i < temps.size(); ++i) {
    if (temps[i] > temps[i - 1]) pas.push_back(temps[i] - temps[i - 1]);
  }
  if (pas.empty()) return 0.0;
  std::nth_element(pas.begin(), pas.begin() + static_cast<std::ptrdiff_t>(pas.size() / 2), pas.end());
  return pas[pas.size() / 2];
}

// The chart time (days since 1970 on the station calendar, in seconds) of a
// period bound "AAAA-MM-JJTHH:MM..." of the table, a bound within a day
// counted to that day's end when `vers_la_fin`; nothing for another text.
std::optional<double> tempsDeBorne(std::string_view borne, bool vers_la_fin) {
  if (borne.size() < 16 || borne[4] != '-' || borne[7] != '-' || borne[10] != 'T' || borne[13] != ':')
    return std::nullopt;
  int champs[5] = {};
  const std::size_t debuts[5] = {0, 5, 8, 11, 14}, longueurs[5] = {4, 2, 2, 2, 2};
  for (std::size_t k = 0; k < 5; ++k) {
    for (std::size_t i = debuts[k]; i < debuts[k] + longueurs[k]; ++i) {
      if (borne[i] < '0' || borne[i] > '9') return std::nullopt;
      champs[k] = champs[k] * 10 + (borne[i] - '0');
    }
  }
  const double jour = static_cast<double>(joursDepuis1970(champs[0], champs[1], champs[2])) * kJour;
  const bool dans_le_jour = champs[3] != 0 || champs[4] != 0;
  return vers_la_fin && dans_le_jour ? jour + kJour : jour;
}

}  // namespace

EcrivainSvg::EcrivainSvg(std::FILE* sortie, std::string nom, TailleSvg taille)
    : sortie_(sortie), nom_(std::move(nom)), taille_(taille) {}

Statut EcrivainSvg::debut(const DescriptionTable& table) {
  table_ = &table;
  quotidien_ = table.sorte != SorteDonnees::wdata;
  const RoleColonne role_temps = quotidien_ ? RoleColonne::date : RoleColonne::date_heure;
  for (std::size_t i = 0; i < table.colonnes.size(); ++i) {
    if (table.colonnes[i].role == role_temps) {
      colonne_temps_ = static_cast<int>(i);
      break;
    }
  }
  const SorteDonnees origine = tableDesTraces(table.sorte);
  std::vector<std::size_t> panneaux;  // the kind's panel index -> the chart's
  for (const Trace& t : tracesDe(table.sorte)) {
    SerieSuivie s;
    s.colonne = colonneDu(table, origine, t.parametre);
    if (s.colonne < 0) continue;
    if (t.dessin == Dessin::bande) {
      s.colonne_bas = colonneDu(table, origine, t.parametre_bas);
      if (s.colonne_bas < 0) continue;
    }
    if (panneaux.size() <= t.panneau) panneaux.resize(t.panneau + 1, SIZE_MAX);
    if (panneaux[t.panneau] == SIZE_MAX) panneaux[t.panneau] = nombre_panneaux_++;
    s.panneau = panneaux[t.panneau];
    s.cumul = t.dessin == Dessin::cumul;
    s.moyenne = t.dessin == Dessin::moyenne;
    s.modele.nom = nomDeSerie(t, table.colonnes[static_cast<std::size_t>(s.colonne)], table.locale);
    s.modele.couleur = t.couleur;
    s.modele.forme = t.dessin == Dessin::bande    ? FormeSerie::bande
                     : t.dessin == Dessin::barres ? FormeSerie::barres
                                                  : FormeSerie::ligne;
    s.modele.axe_droit = s.cumul;
    for (int c : {s.colonne, s.colonne_bas}) {
      if (c >= 0 && std::find(colonnes_lues_.begin(), colonnes_lues_.end(), c) == colonnes_lues_.end()) {
        colonnes_lues_.push_back(c);
      }
    }
    series_.push_back(std::move(s));
  }
  valeurs_.assign(colonnes_lues_.size(), {});
  return Statut::succes();
}

Statut EcrivainSvg::ligne(const LigneTypee& ligne) {
  if (colonne_temps_ < 0 || static_cast<std::size_t>(colonne_temps_) >= ligne.champs.size()) {
    return Statut::succes();
  }
  const Champ& t = ligne.champs[static_cast<std::size_t>(colonne_temps_)];
  // The closing rows carry their label in the date column; only the means
  // are drawn, the other closing rows are no day.
  if (t.genre == GenreChamp::texte && (t.texte == "Moyenne" || t.texte == "Mean")) {
    for (SerieSuivie& s : series_) {
      const auto c = static_cast<std::size_t>(s.colonne);
      if (s.moyenne && c < ligne.champs.size()) s.valeur_moyenne = valeurDe(ligne.champs[c]);
    }
    return Statut::succes();
  }
  if (t.genre != GenreChamp::date && t.genre != GenreChamp::date_heure) return Statut::succes();
  const double jour = static_cast<double>(joursDepuis1970(t.annee, t.mois, t.jour)) * kJour;
  temps_.push_back(t.genre == GenreChamp::date ? jour + kJour / 2 : jour + t.minutes * 60.0);
  for (std::size_t k = 0; k < colonnes_lues_.size(); ++k) {
    const auto c = static_cast<std::size_t>(colonnes_lues_[k]);
    valeurs_[k].push_back(c < ligne.champs.size() ? valeurDe(ligne.champs[c]) : kManquant);
  }
  return Statut::succes();
}

Graphique EcrivainSvg::graphique() const {
  Graphique g;
  g.largeur = taille_.largeur;
  g.hauteur = taille_.hauteur;
  if (table_ == nullptr) return g;
  g.locale = table_->locale;
  for (std::string_view morceau : {std::string_view(table_->station), libelleSorte(table_->sorte, table_->locale),
                                   std::string_view(table_->texte_periode)}) {
    if (morceau.empty()) continue;
    if (!g.titre.empty()) g.titre += " - ";
    g.titre += morceau;
  }
  const double pas = quotidien_ ? kJour : pasHabituel(temps_);
  if (!temps_.empty()) {
    const auto [premier, dernier] = std::minmax_element(temps_.begin(), temps_.end());
    g.debut = *premier;
    g.fin = *dernier;
    if (quotidien_ || g.fin - g.debut > 3 * kJour) {
      g.debut = std::floor(g.debut / kJour) * kJour;
      g.fin = std::max(g.debut + kJour, std::ceil(g.fin / kJour) * kJour);
    } else if (!(g.fin > g.debut)) {
      g.debut -= 1800.0;
      g.fin += 1800.0;
    }
    // A daily chart shows the whole period its title names, even where the
    // data end early (a month in progress) or start late.
    if (quotidien_) {
      if (const auto debut = tempsDeBorne(table_->debut_periode, false)) g.debut = std::min(g.debut, *debut);
      if (const auto fin = tempsDeBorne(table_->fin_periode, true)) g.fin = std::max(g.fin, *fin);
    }
  }
  g.ecart_max = quotidien_ ? 1.5 * kJour : 3.0 * pas;
  g.panneaux.resize(nombre_panneaux_);
  const auto valeursDe = [&](int colonne) -> const std::vector<double>& {
    const auto k = std::find(colonnes_lues_.begin(), colonnes_lues_.end(), colonne) - colonnes_lues_.begin();
    return valeurs_[static_cast<std::size_t>(k)];
  };
  for (const SerieSuivie& s : series_) {
    SerieGraphique serie = s.modele;
    if (s.moyenne) {
      // A point a day from the period's start to its end, so that the level
      // runs across the whole month and no gap breaks it.
      if (temps_.empty() || !std::isfinite(s.valeur_moyenne)) continue;
      for (double x = g.debut; x < g.fin + kJour / 2; x += kJour) serie.x.push_back(std::min(x, g.fin));
      serie.y.assign(serie.x.size(), s.valeur_moyenne);
      g.panneaux[s.panneau].series.push_back(std::move(serie));
      continue;
    }
    serie.x = temps_;
    serie.y = valeursDe(s.colonne);
    if (s.colonne_bas >= 0) serie.y_bas = valeursDe(s.colonne_bas);
    if (s.cumul) {
      // A missing day leaves a gap in the total as in the bars; the total
      // goes on from what was known after it.
      double total = 0.0;
      for (double& v : serie.y) {
        if (std::isfinite(v)) v = total += v;
      }
    }
    if (serie.forme == FormeSerie::barres) serie.largeur = quotidien_ ? 0.7 * kJour : pas;
    g.panneaux[s.panneau].series.push_back(std::move(serie));
  }
  return g;
}

Statut EcrivainSvg::fin(const BilanTable&) {
  const std::string svg = dessineGraphique(graphique());
  if (std::fwrite(svg.data(), 1, svg.size(), sortie_) != svg.size()) {
    return Statut::echec("Erreur d'ecriture sur fichier " + nom_ + ".\nArret du programme!\n");
  }
  return Statut::succes();
}

}  // namespace brumex
