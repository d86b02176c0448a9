// Tests of the parameter-name file: which lines are taken, which entry a
// line renames (by the part before its '='), the messages, the 500-line cap
// and the long lines.
#include "station/parameter_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumex {
namespace {

// The renamed entry of a catalogue, found by nom in the four tables.
const Parametre* entreeRenommee(const Catalogue& cat) {
  // Tells a renamed entry by its non-empty nom_utilisateur, which a new catalogue leaves empty
  // everywhere. The result points into cat, or is null when nothing was renamed.
  auto cherche = [](const auto& t) -> const Parametre* {
    for (const Parametre& p : t) {
      if (!p.nom_utilisateur.empty()) return &p;
    }
    return nullptr;
  };
  // The first table holding a renamed entry wins, so the answer is unambiguous only when
  // nombreRenommees gives 1.
  if (auto p = cherche(cat.wdata)) return p;
  if (auto p = cherche(cat.res1)) return p;
  if (auto p = cherche(cat.res2)) return p;
  return cherche(cat.res3);
}

// Counts over the four tables, so that a line renaming a second entry by accident, in the same
// table or another, is noticed.
int nombreRenommees(const Catalogue& cat) {
  int n = 0;
  auto compte = [&n](const auto& t) {
    for (const Parametre& p : t) n += p.nom_utilisateur.empty() ? 0 : 1;
  };
  compte(cat.wdata);
  compte(cat.res1);
  compte(cat.res2);
  compte(cat.res3);
  return n;
}

// Binary mode keeps "\r\n" and "\n" exactly as the cases write them on every platform. The stream
// is a temporary, closed at the end of its statement, so the file is complete when the path is
// returned.
std::string fichierTemporaire(const std::string& nom, const std::string& contenu) {
  const std::string chemin = ::testing::TempDir() + "/" + nom;
  std::ofstream(chemin, std::ios::binary) << contenu;
  return chemin;
}

// Everything one reading leaves behind: the catalogue it changed, the messages it returned and the
// warnings it wrote.
struct Lecture {
  Catalogue cat = creeCatalogue();
  std::string sortie;  // the lines to show, joined
  std::string avertissements;
};

// Each call reads into a new catalogue, so renamings never carry over from one file to the next.
Lecture lit(const std::string& chemin) {
  Lecture l;
  for (const std::string& ligne : litNomsDesParametres(l.cat, chemin, l.avertissements)) l.sortie += ligne;
  return l;
}

// An empty nom means that the line must give no message and rename nothing; valeur is then unused.
struct CasLigne {
  std::string ligne;
  std::string nom;     // entry renamed, empty: none
  std::string valeur;  // its new name
};

// The first '=' splits key from value, hence "a=b" as a value, and a key inside the value renames
// nothing. A value needs 2 to 40 characters: "x" is refused, "xy" taken, 40 letters taken and 41
// refused. It stops at a carriage return, and its leading blank is kept. A '#' makes a comment
// only in the first column. Keys match whole and by case, though other words may come before them.
TEST(ParameterNamesLine, EachLineRenamesTheKeyBeforeItsEquals) {
  const std::string v40(40, 'v');
  const std::vector<CasLigne> cas = {
      {"name.outsideTemp=Temperature", "outsideTemp", "Temperature"},
      {"name.hiRainRate_Q=PrecipMax", "hiRainRate_Q", "PrecipMax"},
      {"name.hiRainRate=IntPluie", "hiRainRate", "IntPluie"},
      {"name.hiUV_Q=UVjour", "hiUV_Q", "UVjour"},
      {"name.hiUV=UVmax", "hiUV", "UVmax"},
      {"name.rain = Pluie", "rain", " Pluie"},
      {"name.UV=x", "", ""},
      {"name.UV=xy", "UV", "xy"},
      {"name.rain=" + v40 + "w", "", ""},
      {"name.rain=" + v40, "rain", v40},
      {"#name.rain=Pluie", "", ""},
      {" #name.rain=Pluie", "rain", "Pluie"},
      {"name.UV=name.rain", "UV", "name.rain"},
      {"name.rainfall=X", "", ""},
      {"myname.rain=X", "", ""},
      {"name.hiRainRate_Q=name.hiRainRate", "hiRainRate_Q", "name.hiRainRate"},
      {"name.rain=Pluie\r\n", "rain", "Pluie"},
      {"name.rain=Pl\rxx", "rain", "Pl"},
      {"name.rain=a=b", "rain", "a=b"},
      {"name.rain=", "", ""},
      {"name.rainPluie", "", ""},
      {"colonne name.hiOutTemp=Tx", "hiOutTemp", "Tx"},
      {"name.outsideTemp=name.hiRainRate_Q", "outsideTemp", "name.hiRainRate_Q"},
      {"name.extraHum7=U7", "extraHum7", "U7"},
      {"name.integratedCoolDD65=DJR", "integratedCoolDD65", "DJR"},
      {"name.Tn_1818=Tn", "Tn_1818", "Tn"},
      {"name.extraRad=xx", "", ""},
      {"name.dataSpan=xx", "", ""},
      {"name.packedTime=xx", "", ""},
      {"NAME.rain=Pluie", "", ""},
  };
  for (const CasLigne& c : cas) {
    // A new catalogue per line, since the checks below rely on finding at most one renamed entry.
    Catalogue cat = creeCatalogue();
    const std::optional<std::string> message = appliqueLigneNomsParametres(cat, c.ligne);
    // The optional message doubles as the success flag: it is present exactly when an entry was
    // renamed.
    EXPECT_EQ(message.has_value(), !c.nom.empty()) << c.ligne;
    if (message) {
      EXPECT_NE(message->find("remplace par '" + std::string(c.valeur) + "'"), std::string::npos) << *message;
    }
    const Parametre* p = entreeRenommee(cat);
    EXPECT_EQ(nombreRenommees(cat), c.nom.empty() ? 0 : 1) << c.ligne;
    // A failed EXPECT does not stop the test, so the null check keeps a missing renaming from
    // being dereferenced below.
    if (c.nom.empty() || p == nullptr) continue;
    EXPECT_EQ(p->nom, c.nom) << c.ligne;
    EXPECT_EQ(p->nom_utilisateur, c.valeur) << c.ligne;
  }
}

// The whole output is compared, blank lines included: the heading, one line per renaming, then an
// empty line. The "==>" total is absent with a single renaming.
TEST(ParameterNamesFile, SingleRenamingPrintsItsLineAndNoCount) {
  const std::string chemin = fichierTemporaire("un.conf", "name.outsideTemp=Temperature\n");
  const Lecture l = lit(chemin);
  EXPECT_EQ(l.sortie, "\nLecture du fichier de redefinition des noms de parametres '" + chemin +
                          "' ...\n"
                          "  - le nom du parametre Wdata 'outsideTemp' est remplace par "
                          "'Temperature'.\n\n");
  EXPECT_EQ(l.cat.wdata[1].nom_utilisateur, "Temperature");
}

// The wording follows the table of the entry, with "supplementaire" for leafTemp1, which belongs
// to Wdata like outsideTemp. Comments and empty lines print nothing. The total counts renamings,
// not entries: hiOutTemp is renamed twice, which gives 5 for four entries.
TEST(ParameterNamesFile, KindWordsAndCountFromTwoRenamings) {
  const std::string chemin = fichierTemporaire(
      "plusieurs.conf",
      "# mes colonnes\n"
      "name.leafTemp1=TF1\n"
      "\n"
      "name.hiOutTemp=Tx\r\n"
      "name.avgWetBulb=Tw\n"
      "name.Tn_1818=Tn\n"
      "name.hiOutTemp=Tmax\n");
  const Lecture l = lit(chemin);
  EXPECT_EQ(l.sortie,
            "\nLecture du fichier de redefinition des noms de parametres '" + chemin + "' ...\n"
            "  - le nom du parametre supplementaire Wdata 'leafTemp1' est remplace par 'TF1'.\n"
            "  - le nom du parametre Resume1 'hiOutTemp' est remplace par 'Tx'.\n"
            "  - le nom du parametre Resume2 'avgWetBulb' est remplace par 'Tw'.\n"
            "  - le nom du parametre Resume3 'Tn_1818' est remplace par 'Tn'.\n"
            "  - le nom du parametre Resume1 'hiOutTemp' est remplace par 'Tmax'.\n"
            "==> 5 noms de parametres ont ete redefinis.\n\n");
  EXPECT_EQ(l.cat.res1[1].nom_utilisateur, "Tmax");  // the later value stays
}

// Even the heading is left out when the file does not exist, and the catalogue stays as created.
TEST(ParameterNamesFile, MissingFileIsPassedOverSilently) {
  const Lecture l = lit(::testing::TempDir() + "/absent_noms.conf");
  EXPECT_EQ(l.sortie, "");
  EXPECT_EQ(nombreRenommees(l.cat), 0);
}

TEST(ParameterNamesFile, ReadingStopsAfterFiveHundredTakenLines) {
  struct Cas { std::string avant; bool renomme; };
  const std::vector<Cas> cas = {
      {[] { std::string t; for (int i = 0; i < 600; ++i) t += "aucune.cle=valeur\n"; return t; }(),
       false},
      {[] { std::string t; for (int i = 0; i < 499; ++i) t += "aucune.cle=valeur\n"; return t; }(),
       true},
      // Skipped lines are not counted.
      {[] { std::string t; for (int i = 0; i < 600; ++i) t += "#name.rain=commentaire\n"; return t; }(),
       true},
  };
  int n = 0;
  for (const Cas& c : cas) {
    const std::string chemin =
        fichierTemporaire("cap" + std::to_string(n++) + ".conf", c.avant + "name.rain=Pluie\n");
    const Lecture l = lit(chemin);
    // Index 8 of wdata is the rain entry, empty when the line was not applied.
    EXPECT_EQ(l.cat.wdata[8].nom_utilisateur, c.renomme ? "Pluie" : "") << n;
  }
}

// A line is read whole up to 4096 characters: the tail of a long line is
// never a line of its own; a longer one is told and ignored.
TEST(ParameterNamesFile, LongLinesAreNeverSplit) {
  // One file content with the exact warning and the two names expected after reading; an empty
  // name means that the entry was not renamed.
  struct Cas {
    const char* nom;
    std::string contenu;
    std::string avertissement;  // %s: the file
    std::string pluie, uv;      // the new names of rain and UV
  };
  // "name.rain=Pluie" has 15 characters, so the padding brings its line to exactly 4096, which is
  // read, or 4097, which is ignored with a warning; the line ending is not counted. In the first
  // two cases a reader cutting lines into pieces would take the tail for a new line. The
  // 300-letter value is refused for its length, which leaves UV unnamed.
  const std::vector<Cas> cas = {
      {"comment with a key in its tail", "#" + std::string(300, 'x') + "name.rain=Pluie\nname.UV=Ultra\n", "", "",
       "Ultra"},
      {"value with a key after 255 characters", "name.UV=" + std::string(300, 'v') + "\nname.rain=Pluie\n", "",
       "Pluie", ""},
      {"line of 4096 characters", std::string(4096 - 15, ' ') + "name.rain=Pluie\n", "", "Pluie", ""},
      {"line of 4097 characters",
       "name.UV=Ultra\n" + std::string(4097 - 15, ' ') + "name.rain=Pluie\r\n",
       "Attention : ligne 2 du fichier des noms de parametres '%s' ignoree (plus de 4096 caracteres)\n", "",
       "Ultra"},
  };
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string chemin = fichierTemporaire("long" + std::to_string(n++) + ".conf", c.contenu);
    const Lecture l = lit(chemin);
    std::string attendu = c.avertissement;
    // Done only when a warning is expected: in an empty text find gives npos, and replace would
    // throw.
    if (!attendu.empty()) attendu.replace(attendu.find("%s"), 2, chemin);
    EXPECT_EQ(l.avertissements, attendu);
    EXPECT_EQ(l.cat.wdata[8].nom_utilisateur, c.pluie);
    // UV is found by its name, the rain entry above by its index. The name is compared whole, so
    // hiUV is not taken for it.
    for (const Parametre& p : l.cat.wdata)
      if (p.nom == std::string_view("UV")) {
        EXPECT_EQ(p.nom_utilisateur, c.uv);
      }
  }
}

}  // namespace
}  // namespace brumex
