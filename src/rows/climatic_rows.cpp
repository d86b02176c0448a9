// The ClimatIC sheet's rows: the month file read day by day (first daily
// summary, archive records of 09:00 and 15:00), one typed row per day with
// records.
#include "rows/climatic_rows.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "base/time_base.h"
#include "rows/table_description.h"
#include "station/units.h"
#include "station/wlk_file.h"

namespace brumex {

namespace {

// Minutes since midnight, the scale of packedTime: 09:00 is 540 and 15:00 is 900. ligneDuJour
// wants an exact match.
constexpr int kMinuteMatin = 9 * 60;
constexpr int kMinuteApresMidi = 15 * 60;
constexpr int kDecimalesClimatic = 1;
// Wind sectors run from 0 to 15; a greater value means that the record has no direction.
constexpr int kSecteurMax = 15;
// A marker, not a unit code. It differs from the -1 of "no unit" because decritTableClimatic
// replaces it with the unit chosen for the run.
constexpr int kUnitePrecipitationDuTraitement = -2;

struct ColonneFeuille {
  std::string_view nom;
  GenreChamp genre;
  int unite;  // -1: none; kUnitePrecipitationDuTraitement: the run's rain unit
  std::string_view libelle;
};

// The sheet's columns after its date, in its order.
constexpr std::array<ColonneFeuille, 13> kColonnesFeuille = {{
    {"tmin", GenreChamp::nombre, kUniteCelsius, "Temperature minimale du jour"},
    {"tmax", GenreChamp::nombre, kUniteCelsius, "Temperature maximale du jour"},
    {"vent_matin", GenreChamp::nombre, kUniteKmph, "Vitesse du vent a 09:00"},
    {"direction_vent_matin", GenreChamp::texte, kUniteSecteur, "Direction du vent a 09:00"},
    {"vent_apres_midi", GenreChamp::nombre, kUniteKmph, "Vitesse du vent a 15:00"},
    {"direction_vent_apres_midi", GenreChamp::texte, kUniteSecteur, "Direction du vent a 15:00"},
    {"pression_matin", GenreChamp::nombre, kUniteHpa, "Pression a 09:00"},
    {"pression_apres_midi", GenreChamp::nombre, kUniteHpa, "Pression a 15:00"},
    {"temps_omm_matin", GenreChamp::entier, -1, "Code OMM du temps a 09:00"},
    {"temps_omm_apres_midi", GenreChamp::entier, -1, "Code OMM du temps a 15:00"},
    {"precips", GenreChamp::nombre, kUnitePrecipitationDuTraitement, "Precipitations du jour"},
    {"neige", GenreChamp::nombre, -1, "Neige"},
    {"commentaire", GenreChamp::texte, -1, "Commentaire"},
}};

// from_chars leaves the 0 in place when the text has no leading number or one too large, so a bad
// text reads as 0; "03" reads as 3.
int litEntier(std::string_view texte) {
  int valeur = 0;
  std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
  return valeur;
}

Champ temperature(std::int16_t r) {
  // The absence test comes before the conversion, which would otherwise turn the marker into a
  // number that looks measured.
  if (isTemperatureAbsente(r)) return Champ::manquant();
  return Champ::nombre(getValeurTemperature(r, kUniteCelsius), kDecimalesClimatic);
}

// dailyRainTotal counts thousandths of an inch (no collector bits).
Champ precipitation(std::int16_t r, int unite) {
  // Two ways to be missing: the raw marker, tested before the conversion, and the error value that
  // the conversion itself may return.
  const float valeur = r == kAbsent16 ? kValeurErreur : getValeurET(r, unite);
  if (valeur == kValeurErreur) return Champ::manquant();
  return Champ::nombre(valeur, kDecimalesClimatic);
}

// A record the day lacks, a speed or pressure at -32768 and a sector above 15
// all give missing fields.
void ajouteVent(LigneTypee& ligne, const std::optional<weatherDataRecord>& r, char locale) {
  // Adds exactly two fields, speed then direction, each judged on its own: a record may give one
  // and lack the other.
  ligne.ajoute(r && r->windSpeed != kAbsent16
                   ? Champ::nombre(getValeurVitesseVent(r->windSpeed, kUniteKmph), kDecimalesClimatic)
                   : Champ::manquant());
  ligne.ajoute(r && r->windDirection <= kSecteurMax ? Champ::deTexte(getNomDirection(r->windDirection, locale))
                                                    : Champ::manquant());
}

Champ pression(const std::optional<weatherDataRecord>& r) {
  if (!r || r->barometer == kAbsent16) return Champ::manquant();
  return Champ::nombre(getValeurPression(r->barometer, kUniteHpa), kDecimalesClimatic);
}

// The row of a day with n records (n > 0).
void ligneDuJour(LigneTypee& ligne, const ReglagesClimatic& reglages, int annee, int mois, FichierWlk& fichier,
                 int jour, int n) {
  // The caller reuses one row object for the whole month, so the fields of the day before are
  // cleared first.
  ligne.vide(SorteDonnees::climatic);
  if (reglages.avec_station) ligne.ajoute(Champ::deTexte(reglages.station));
  ligne.ajoute(Champ::date(annee, mois, jour, instantLocal(reglages.fuseau, annee, mois, jour, 0, 0)));

  Champ tmin, tmax, pluie;
  dailySummary1 ds;
  // When the summary cannot be read, the three fields stay as they were constructed and the row is
  // still made.
  if (litDailySummary1(fichier, jour, ds)) {
    tmin = temperature(ds.lowOutTemp);
    tmax = temperature(ds.hiOutTemp);
    pluie = precipitation(ds.dailyRainTotal, reglages.unite_precipitation);
  }
  std::optional<weatherDataRecord> matin, apres_midi;
  weatherDataRecord r;
  // n counts the two daily summary records as well, so the archive records have the indexes 0 to n
  // - 3: with n = 290, i goes from 0 to 287.
  for (int i = 0; i < n - 2; ++i) {
    // A failed read ends the search but keeps what was already found.
    if (!litWeatherDataRecord(fichier, jour, i, r)) break;
    // A day without a record at this exact minute leaves the optional empty; if two records carry
    // it, the later one is kept.
    if (r.packedTime == kMinuteMatin) matin = r;
    if (r.packedTime == kMinuteApresMidi) apres_midi = r;
  }
  // From here the fields are matched to kColonnesFeuille by position: thirteen of them, in the
  // same order, with a missing field where the station has nothing to give. A column added there
  // needs its field here.
  ligne.ajoute(tmin);
  ligne.ajoute(tmax);
  ajouteVent(ligne, matin, reglages.locale);
  ajouteVent(ligne, apres_midi, reglages.locale);
  ligne.ajoute(pression(matin));
  ligne.ajoute(pression(apres_midi));
  ligne.ajoute(Champ::manquant());  // the weather codes: the station has none
  ligne.ajoute(Champ::manquant());
  ligne.ajoute(pluie);
  ligne.ajoute(Champ::manquant());  // snow
  ligne.ajoute(Champ::manquant());  // comment
}

}  // namespace

DescriptionTable decritTableClimatic(const ReglagesClimatic& reglages, const PeriodeMois& periode) {
  DescriptionTable t;
  t.sorte = SorteDonnees::climatic;
  t.nom_table = reglages.nom_table;
  if (reglages.avec_station) t.station = reglages.station;
  t.texte_periode = periode.texte_periode;
  // Fixed to French for the column headings; reglages.locale acts on the wind sector names in the
  // rows alone.
  t.locale = 'f';
  ajouteColonnesDeDebut(t, SorteDonnees::climatic, reglages.avec_station, t.locale);
  for (const ColonneFeuille& f : kColonnesFeuille) {
    DescriptionColonne c;
    c.role = RoleColonne::valeur;
    c.genre = f.genre;
    c.decimales = f.genre == GenreChamp::nombre ? kDecimalesClimatic : 0;
    c.nom = f.nom;
    c.nom_long = f.libelle;
    // The marker must be resolved before the next test: left negative, the rain column would get
    // no unit text.
    c.unite = f.unite == kUnitePrecipitationDuTraitement ? reglages.unite_precipitation : f.unite;
    if (c.unite >= 0) c.texte_unite = getNomUnite(c.unite);
    c.origine = SorteDonnees::climatic;
    t.colonnes.push_back(std::move(c));
  }
  return t;
}

std::size_t ecritLignesClimatic(const ReglagesClimatic& reglages, const PeriodeMois& periode, FichierWlk& fichier,
                                SortieLignes& sortie, Messages& messages) {
  const int annee = litEntier(periode.annee), mois = litEntier(periode.mois);
  LigneTypee ligne;
  std::size_t lignes = 0;
  // The file has 31 day entries whatever the month: only the month's own
  // days are reported (the run warns of data in the others).
  const int jours_du_mois = dernierJourDuMois(annee, mois);
  // If the month gives no valid length (a month text read as 0, for instance), all 31 day entries
  // of the file are tried.
  const int dernier_jour = jours_du_mois > 0 ? jours_du_mois : 31;
  for (int jour = 1; jour <= dernier_jour; ++jour) {
    const int n = nbEnregistrementsDuJour(fichier, jour);
    // A day that holds its two summaries and no archive record (n = 2) passes this test and gets a
    // row from its summary.
    if (n <= 0) {
      messages.sortie("Aucun enregistrement trouve le " + std::to_string(jour) + " pour ClimatIC\n");
      continue;
    }
    ligneDuJour(ligne, reglages, annee, mois, fichier, jour, n);
    // The same row object is handed over each time and refilled for the next day.
    sortie.recoit(ligne);
    ++lignes;
  }
  return lignes;
}

}  // namespace brumex
