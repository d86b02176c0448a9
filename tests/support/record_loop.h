// One run of the month's day loop (convertitJours) over a fixture month, for
// the tests of the measured-data and WMO row builders: the period
// normalised from -d1/-d2 texts, the month written into a scratch
// directory, and the rows of the wdata and resume3 kinds kept as their
// format writes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "base/period.h"
#include "base/run_log.h"
#include "run/run_settings.h"
#include "conversion/month_conversion.h"
#include "rows/measured_rows.h"
#include "station/catalogue.h"
#include "station/wlk_file.h"
#include "support/month_writer.h"
#include "support/row_capture.h"
#include "support/unit_support.h"

namespace brumex::test {

class PasseEnregistrements {
 public:
  explicit PasseEnregistrements(TypeExport type = ConfigTraitement{}.type_export) { cfg.type_export = type; }

  ConfigTraitement cfg;
  PeriodeMois periode;  // the month of cfg's period
  // What the run prints of the loop: the recording interval it announced and
  // the warnings it handed back, each where the driver shows them.
  std::ostringstream sortie, erreur;
  Console console{sortie, erreur};
  std::vector<std::string> wdata, resume3;
  // The lines the loop wrote into the run log.
  std::vector<std::string> journal;

  void lance(const MoisFixture& mois, const std::string& d1, const std::string& d2 = "") {
    cfg.date_debut = d1;
    cfg.date_fin = d2;
    periode = moisDe(cfg);
    const DossierTemporaire temporaire("brumex_boucle_", "/tmp");
    ASSERT_FALSE(temporaire.chemin().empty());
    const std::string repertoire = temporaire.chemin().string();
    ASSERT_TRUE(ecritMois(repertoire + "/" + periode.annee + "-" + periode.mois + ".wlk", mois));
    lanceSurRepertoire(repertoire);
  }

  // The same on a month file already in `repertoire`, period already set.
  void lanceSurRepertoire(const std::string& repertoire) {
    Catalogue cat = creeCatalogue();
    selectionneColonnes(cat, reglagesCatalogue(cfg));
    SortieCapturee capture(cfg, cat);
    JournalTraitement log;
    log.fichier = std::tmpfile();

    FichierWlk fichier;
    {
      const Statut ouvert = ouvreFichierWlk(repertoire, periode.annee, periode.mois, fichier);
      ASSERT_TRUE(ouvert) << ouvert.message();
    }
    Messages messages;
    convertitJours(reglagesConversion(cfg), cat, periode, fichier, capture, log, messages);
    // The day lines of the loop (a day without records, a day's progress)
    // are the run's concern, not the builders'.
    Messages du_constructeur;
    for (const Message& m : messages.liste()) {
      if (m.flux == Flux::erreur)
        du_constructeur.erreur(m.texte);
      else if (!isLigneDuJour(m.texte))
        du_constructeur.sortie(m.texte);
    }
    afficheMessages(du_constructeur, console);
    fermeFichierWlk(fichier);
    capture.termine();

    wdata = sansFinDeLigne(capture.lignes(SorteDonnees::wdata));
    resume3 = sansFinDeLigne(capture.lignes(SorteDonnees::resume3));
    for (std::string& ligne : lignesDe(log.fichier))
      if (!isLigneDuJour(ligne)) journal.push_back(std::move(ligne));
    std::fclose(log.fichier);
  }

 private:
  static bool isLigneDuJour(const std::string& texte) {
    return texte.find(": ecriture des ") != std::string::npos ||
           texte.rfind("Aucun enregistrement trouve le ", 0) == 0 || texte.rfind("!! Anomalie ", 0) == 0;
  }
};

// The measured-data tests' run: the settings' default kind.
using PasseMesures = PasseEnregistrements;

// The WMO tests' run: a resume3 export, its rows as `lignes`.
class PasseOMM : public PasseEnregistrements {
 public:
  PasseOMM() : PasseEnregistrements(TypeExport::resume3) {}

  std::vector<std::string>& lignes = resume3;
};

}  // namespace brumex::test
