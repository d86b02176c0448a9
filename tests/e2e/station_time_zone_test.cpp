// End-to-end runs of the station's time zone (station.fuseau_horaire): the
// same files whatever the machine's TZ once the zone is named (the real month
// of April 2016, a winter and a summer month), the clock changes taken from
// their hour on, a station without summer time, the windows of zones far
// from Greenwich, and an unknown zone refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

namespace fs = std::filesystem;

using test::hm;

// Full days at 10 minutes whose temperatures wander (an integer hash of the
// day and minute), with a shower now and then: the extremes and their times
// fall anywhere in the windows.
MoisFixture moisVariable(int nb_jours) {
  MoisFixture m;
  for (int d = 1; d <= nb_jours; ++d) {
    JourFixture j = jourComplet(10);
    for (auto& r : j.enregistrements) {
      const unsigned h = (static_cast<unsigned>(d) * 2654435761u) ^ (static_cast<unsigned>(r.packedTime) * 40503u);
      const int dixiemes = static_cast<int>((h >> 7) % 200);
      r.outsideTemp = static_cast<std::int16_t>(400 + dixiemes);
      r.hiOutsideTemp = static_cast<std::int16_t>(r.outsideTemp + 3);
      r.lowOutsideTemp = static_cast<std::int16_t>(r.outsideTemp - 3);
      r.rain = static_cast<std::uint16_t>(0x2000 + ((h >> 3) % 17 == 0 ? (h >> 11) % 4 : 0));
    }
    m.jours[static_cast<std::size_t>(d)] = j;
  }
  return m;
}

// The result files of one run, the time stamp of the SQL banner masked.
using Fichiers = std::map<std::string, std::string>;

struct Essai {
  Resultat resultat;
  Fichiers fichiers;
};

// Runs `-export all -to <format> -d1 <periode>` with TZ=tz on the month file
// (written from `mois`, or the real archives when there is none), the lines
// of `configuration` added to the settings.
Essai exporte(const std::string& tz, const std::string& configuration, const std::string& format,
              const std::string& periode, const MoisFixture* mois) {
  const std::string wlk = mois != nullptr ? std::string("wlk") : test::dossierArchivesReelles();
  DossierTravail dossier("repertoire.wlk=" + wlk + "\nrepertoire.destination=res\n" + configuration);
  fs::create_directories(dossier.chemin("res"));
  if (mois != nullptr) {
    fs::create_directories(dossier.chemin("wlk"));
    const std::string nom = "wlk/" + periode.substr(0, 4) + "-" + periode.substr(4, 2) + ".wlk";
    EXPECT_TRUE(ecritMois(dossier.chemin(nom).string(), *mois));
  }
  Essai e;
  e.resultat = dossier.lanceAvecTZ(tz, {"-to", format, "-export", "all", "-d1", periode, "-confirm", "non"});
  static const std::regex horodatage(R"(\d\d/\d\d/\d\d\d\d \d\d:\d\d:\d\d UTC)");
  for (const std::string& nom : dossier.fichiers("res"))
    e.fichiers[nom] = std::regex_replace(dossier.litFichier("res/" + nom), horodatage, "JJ/MM/AAAA hh:mm:ss UTC");
  return e;
}

const std::string kParis = "station.fuseau_horaire=Europe/Paris\n";

// The zone named in the settings gives the files that the machine's zone
// gives when it is the same zone, in every format, whatever TZ then says.
void compareAuFuseauDeLaMachine(const std::string& periode, const MoisFixture* mois) {
  for (const std::string format : {"csv", "sql", "html"}) {
    const Essai machine = exporte("Europe/Paris", "", format, periode, mois);
    ASSERT_EQ(machine.resultat.statut, 0) << machine.resultat.erreur;
    ASSERT_EQ(machine.fichiers.size(), 4u) << format;
    for (const std::string tz : {"UTC", "America/New_York"}) {
      const Essai nomme = exporte(tz, kParis, format, periode, mois);
      ASSERT_EQ(nomme.resultat.statut, 0) << nomme.resultat.erreur;
      EXPECT_EQ(nomme.resultat.erreur, machine.resultat.erreur) << tz;
      ASSERT_EQ(nomme.fichiers.size(), machine.fichiers.size()) << tz << " " << format;
      for (const auto& [nom, contenu] : machine.fichiers) EXPECT_EQ(nomme.fichiers.at(nom), contenu) << tz << " " << nom;
    }
  }
}

TEST(StationTimeZone, RealMonthIsTheSameWhateverTheMachineZone) {
  BRUMEX_EXIGE_ARCHIVES_REELLES();
  compareAuFuseauDeLaMachine("201604", nullptr);
}

TEST(StationTimeZone, WinterAndSummerMonthsAreTheSameWhateverTheMachineZone) {
  const MoisFixture janvier = moisVariable(31);
  compareAuFuseauDeLaMachine("201801", &janvier);
  const MoisFixture juillet = moisVariable(31);
  compareAuFuseauDeLaMachine("201807", &juillet);
}

// Full days at 10 minutes all alike (maximum 10 deg C, minimum 5, no rain),
// but for the records that `pointe` sets: every other extreme is at the
// first record of its window.
MoisFixture moisCalme(int nb_jours) {
  MoisFixture m;
  for (int d = 1; d <= nb_jours; ++d) {
    JourFixture j = jourComplet(10);
    for (auto& r : j.enregistrements) {
      r.hiOutsideTemp = tempC(10);
      r.outsideTemp = tempC(8);
      r.lowOutsideTemp = tempC(5);
    }
    m.jours[static_cast<std::size_t>(d)] = j;
  }
  return m;
}

std::vector<std::string> lignesResume3(const Essai& e) {
  const auto it = e.fichiers.find(e.fichiers.begin()->first.substr(0, 7) + "_resume3.csv");
  if (it == e.fichiers.end()) return {};
  return lignes(it->second);
}

// The rows of resume3 that differ between the two runs, as "machine | zone".
std::vector<std::string> differences(const std::vector<std::string>& machine, const std::vector<std::string>& zone) {
  std::vector<std::string> d;
  EXPECT_EQ(machine.size(), zone.size());
  for (std::size_t i = 0; i < machine.size() && i < zone.size(); ++i)
    if (machine[i] != zone[i]) d.push_back(machine[i] + " | " + zone[i]);
  return d;
}

}  // namespace

// On the day of a clock change the zone's offset changes at the hour of the
// change, where the machine's zone keeps the new season's offset for the
// whole day: only the UTC times of the records before the change differ.
TEST(StationTimeZone, ClockChangeAppliesFromItsHour) {
  struct Cas {
    const char* periode;
    std::vector<std::string> attendu;
  };
  // Spring: 02:00 becomes 03:00. A maximum at 00:30 and a minimum at 01:10
  // local are at 23:30 and 00:10 UTC (offset 1), not 22:30 and 23:10.
  MoisFixture mars = moisCalme(31);
  std::erase_if(mars.jours[25].enregistrements,
                [](const weatherDataRecord& r) { return r.packedTime >= hm(2, 0) && r.packedTime < hm(3, 0); });
  enregistrementHorodate(mars, 25, hm(0, 30)).hiOutsideTemp = tempC(20);
  enregistrementHorodate(mars, 25, hm(1, 10)).lowOutsideTemp = tempC(-3);
  // Autumn: 03:00 becomes 02:00 (the file holds the hour from 02:00 once, on
  // winter time). A maximum at 01:30 local is at 23:30 UTC (offset 2).
  MoisFixture octobre = moisCalme(31);
  enregistrementHorodate(octobre, 28, hm(1, 30)).hiOutsideTemp = tempC(20);
  const MoisFixture* mois[] = {&mars, &octobre};
  // Each window's other extremes are at its first record, the one after its
  // bound: 06:10 and 18:10 UTC, and the 00:10 record that opens the local day
  // (22:10 or 23:10 UTC; on the 28th of October, 00:10 local is still summer
  // time).
  const Cas cas[] = {
      {"201803", {"24/03/2018;20.0;22:30;5.0;18:10;0.0;10.0;23:10;5.0;23:10;0.0; | "
                      "24/03/2018;20.0;23:30;5.0;18:10;0.0;10.0;23:10;5.0;23:10;0.0;",
                      "25/03/2018;10.0;06:10;-3.0;23:10;0.0;20.0;22:30;-3.0;23:10;0.0; | "
                      "25/03/2018;10.0;06:10;-3.0;00:10;0.0;20.0;23:30;-3.0;00:10;0.0;"}},
      {"201810", {"27/10/2018;20.0;00:30;5.0;18:10;0.0;10.0;22:10;5.0;22:10;0.0; | "
                      "27/10/2018;20.0;23:30;5.0;18:10;0.0;10.0;22:10;5.0;22:10;0.0;",
                      "28/10/2018;10.0;06:10;5.0;18:10;0.0;20.0;00:30;5.0;23:10;0.0; | "
                      "28/10/2018;10.0;06:10;5.0;18:10;0.0;20.0;23:30;5.0;22:10;0.0;"}},
  };
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    const Cas& c = cas[i];
    const Essai machine = exporte("Europe/Paris", "", "csv", c.periode, mois[i]);
    const Essai zone = exporte("UTC", kParis, "csv", c.periode, mois[i]);
    ASSERT_EQ(machine.resultat.statut, 0) << machine.resultat.erreur;
    ASSERT_EQ(zone.resultat.statut, 0) << zone.resultat.erreur;
    EXPECT_EQ(differences(lignesResume3(machine), lignesResume3(zone)), c.attendu) << c.periode;
    // The record instants were the zone's already: the other files agree.
    for (const auto& [nom, contenu] : machine.fichiers) {
      if (nom.find("resume3") == std::string::npos) {
        EXPECT_EQ(zone.fichiers.at(nom), contenu) << nom;
      }
    }
  }
}

// Reunion keeps UTC + 4 all year: the 06:00 and 18:00 UTC windows end at
// 10:00 and 22:00 on the station clock, on the day Europe changes its clock
// as on any other, whatever the machine's zone.
TEST(StationTimeZone, StationWithoutSummerTime) {
  MoisFixture mars = moisCalme(31);
  enregistrementHorodate(mars, 10, hm(9, 50)).hiOutsideTemp = tempC(20);   // the 9th's 06-06 window
  enregistrementHorodate(mars, 10, hm(10, 10)).hiOutsideTemp = tempC(21);  // the 10th's
  enregistrementHorodate(mars, 10, hm(21, 50)).lowOutsideTemp = tempC(-1); // the 10th's 18-18 window
  enregistrementHorodate(mars, 10, hm(22, 10)).lowOutsideTemp = tempC(-2); // the 11th's
  const std::string reunion = "station.fuseau_horaire=Indian/Reunion\n";
  const Essai csv = exporte("Europe/Paris", reunion, "csv", "201803", &mars);
  ASSERT_EQ(csv.resultat.statut, 0) << csv.resultat.erreur;
  const auto l = lignesResume3(csv);
  ASSERT_EQ(l.size(), 2u + 31u);
  EXPECT_EQ(l[2 + 8], "09/03/2018;20.0;05:50;5.0;18:10;0.0;10.0;20:10;5.0;20:10;0.0;");
  EXPECT_EQ(l[2 + 9], "10/03/2018;21.0;06:10;-1.0;17:50;0.0;21.0;06:10;-2.0;18:10;0.0;");
  EXPECT_EQ(l[2 + 10], "11/03/2018;10.0;06:10;-2.0;18:10;0.0;10.0;20:10;5.0;20:10;0.0;");
  EXPECT_EQ(l[2 + 24], "25/03/2018;10.0;06:10;5.0;18:10;0.0;10.0;20:10;5.0;20:10;0.0;");

  const Essai html = exporte("Europe/Paris", reunion, "html", "201803", &mars);
  EXPECT_NE(html.fichiers.at("2018-03_resume3.html").find("Heure locale = UTC + 4</div>"), std::string::npos);
  // 10:00 on the 1st at the station is 06:00 UTC.
  const Essai sql = exporte("Europe/Paris", reunion, "sql", "201803", &mars);
  EXPECT_NE(sql.fichiers.at("2018-03_wdata.sql").find("('2018-03-01 10:00:00', '1519884000'"), std::string::npos);
}

TEST(StationTimeZone, UnknownZoneStopsTheRunBeforeAnyOutput) {
  DossierTravail dossier("repertoire.wlk=wlk\nrepertoire.destination=res\nstation.fuseau_horaire= Europe/Pariss \n");
  fs::create_directories(dossier.chemin("wlk"));
  fs::create_directories(dossier.chemin("res"));
  ASSERT_TRUE(ecritMois(dossier.chemin("wlk/2018-03.wlk").string(), moisCalme(31)));
  dossier.ecritFichier("res/2018-03_resume3.csv", "ancien\n");
  const Resultat r = dossier.lanceAvecTZ("UTC", {"-to", "csv", "-export", "all", "-d1", "201803", "-confirm", "non"});
  EXPECT_EQ(r.statut, 255);
  EXPECT_EQ(r.erreur,
            "Fuseau horaire inconnu pour la cle 'station.fuseau_horaire' du fichier de configuration "
            "'conf/Brumex.conf' : 'Europe/Pariss' (nom de la base des fuseaux horaires du systeme attendu, "
            "par exemple Europe/Paris).\nArret du programme!\n");
  EXPECT_EQ(dossier.fichiers("res"), std::vector<std::string>{"2018-03_resume3.csv"});
  EXPECT_EQ(dossier.litFichier("res/2018-03_resume3.csv"), "ancien\n");
  EXPECT_TRUE(dossier.fichiers("log").empty());
  EXPECT_TRUE(dossier.fichiers("tmp").empty());
}

// Far from Greenwich the UTC windows straddle the station's days: at Noumea
// (UTC + 11) 18:00 UTC is 05:00 the next day, at Tahiti (UTC - 10) 06:00
// UTC is 20:00 the day before. Hourly records rising all month (0.1 deg F an
// hour, 1 deg C a day) put each maximum at the last record of its window
// and each minimum at the first; the data stop after the 20th.
TEST(StationTimeZone, FarZonesWindowsStraddleTheStationDays) {
  MoisFixture m;
  for (int d = 1; d <= 20; ++d) {
    JourFixture j = jourComplet(60);
    for (auto& r : j.enregistrements) {
      r.hiOutsideTemp = static_cast<std::int16_t>(320 + 18 * d + r.packedTime / 60);
      r.lowOutsideTemp = static_cast<std::int16_t>(300 + 18 * d + r.packedTime / 60);
    }
    m.jours[static_cast<std::size_t>(d)] = j;
  }
  struct Cas {
    const char* zone;
    std::vector<std::string> attendu;  // rows 1, 19 and on
  };
  const Cas cas[] = {
      // Row D: 06-06 window after 17:00 on D, 18-18 window after 05:00 on D.
      {"Pacific/Noumea",
       {"01/01/2018;2.9;06:00;0.2;19:00;0.0;2.3;13:00;-0.1;14:00;0.0;",
        "19/01/2018;20.9;06:00;18.2;19:00;0.0;20.3;13:00;17.9;14:00;0.0;",
        "20/01/2018;21.3;13:00;19.2;19:00;0.0;21.3;13:00;18.9;14:00;0.0;"}},
      // Row D: 06-06 window after 20:00 on D - 1, written after 20:00 on D,
      // when the local day D is not over: its local-day values are those of
      // D - 1. The window left open at the end is the 21st's, whose local
      // day holds no record (the 20th's 24:00 record ends the 20th).
      {"Pacific/Tahiti",
       {"01/01/2018;2.1;06:00;-0.1;11:00;0.0;-999;-999;-999;-999;-999;",
        "19/01/2018;20.1;06:00;17.4;19:00;0.0;19.3;10:00;16.9;11:00;0.0;",
        "20/01/2018;21.1;06:00;18.4;19:00;0.0;20.3;10:00;17.9;11:00;0.0;",
        "21/01/2018;21.3;10:00;19.4;19:00;0.0;-999;-999;-999;-999;-999;"}},
  };
  for (const Cas& c : cas) {
    const Essai e = exporte("Europe/Paris", std::string("station.fuseau_horaire=") + c.zone + "\n", "csv", "201801", &m);
    ASSERT_EQ(e.resultat.statut, 0) << e.resultat.erreur;
    const auto l = lignesResume3(e);
    ASSERT_EQ(l.size(), 2 + 18 + c.attendu.size() - 1) << c.zone;
    std::vector<std::string> obtenu = {l[2]};
    obtenu.insert(obtenu.end(), l.begin() + 2 + 18, l.end());
    EXPECT_EQ(obtenu, c.attendu) << c.zone;
  }
}

}  // namespace brumex::e2e
