// The JSON writer, read back with nlohmann-json: the head, the columns and
// every value of every row, the digits of the numbers as written, texts that
// are not UTF-8, a document larger than the writer's buffer written to a
// file, a file that cannot be written, and the last-forecast document.
#include "writers/json_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/document_sample.h"

namespace brumex {
namespace {

using nlohmann::json;
using test::TableExemple;

// Runs the whole sequence the writer expects: debut once, ligne for each row, fin once, and only
// then is the text complete. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value.
std::string ecritDocument(const TableExemple& e) {
  std::string texte;
  EcrivainJson ecrivain(texte);
  EXPECT_TRUE(ecrivain.debut(e.table));
  for (const LigneTypee& l : e.lignes) EXPECT_TRUE(ecrivain.ligne(l));
  EXPECT_TRUE(ecrivain.fin(BilanTable{}));
  return texte;
}

// Every key of a row against its field: a number as the value of its printf
// text, the other values as texts, missing as null.
void compareLigne(const json& ligne, const LigneTypee& attendue, const std::vector<std::string>& cles) {
  // One key per field is required before indexing cles below. Two columns written under the same
  // key would merge in the parsed object and show up here as a smaller size.
  ASSERT_EQ(ligne.size(), cles.size()) << ligne.dump();
  for (std::size_t i = 0; i < attendue.champs.size(); ++i) {
    const Champ& c = attendue.champs[i];
    // at() throws on an absent key, so a renamed column fails the test instead of passing for a
    // missing value.
    const json& v = ligne.at(cles[i]);
    const std::optional<std::string> texte = test::texteAttendu(c);
    if (!texte) {
      EXPECT_TRUE(v.is_null()) << cles[i] << " " << v.dump();
    } else if (c.genre == GenreChamp::nombre) {
      // Exact equality holds because both sides parse the same decimal digits. The field's own
      // float would not do: 0.125f written with 2 decimals reads back as 0.12.
      EXPECT_EQ(v.get<double>(), std::strtod(texte->c_str(), nullptr)) << cles[i];
    } else if (c.genre == GenreChamp::entier) {
      // Compared as a 64-bit integer, since a double would lose digits beyond 2^53.
      EXPECT_EQ(v.get<std::int64_t>(), c.valeur_entiere) << cles[i];
    } else if (c.genre == GenreChamp::texte && c.texte == test::kTexteBrut) {
      // This text cannot stand in JSON as it is, so its expected form is a constant of its own.
      EXPECT_EQ(v.get<std::string>(), test::kTexteBrutJson);
    } else {
      EXPECT_EQ(v.get<std::string>(), *texte) << cles[i];
    }
  }
}

TEST(JsonWriter, DailyDocumentReadsBackValueByValue) {
  const TableExemple e = test::resume1Exemple();
  const json d = json::parse(ecritDocument(e));  // throws on anything RFC 8259 refuses

  EXPECT_EQ(d["station"], test::kStationExemple);
  EXPECT_EQ(d["type"], "resume1");
  // The two bounds carry different UTC offsets because summer time ends in Paris during October.
  // The end is midnight of the following day, not 24:00.
  EXPECT_EQ(d["periode"], json({{"debut", "2017-10-01T00:00+02:00"}, {"fin", "2017-11-01T00:00+01:00"}}));
  EXPECT_EQ(d["fuseau"], "Europe/Paris");
  const std::vector<std::string> cles = {"Station", "Date", "TabriMax", "T_TabriMax",
                                         std::string(test::kNomUtilisateur), "Nb", "Dir"};
  // The comparison is exact: a column without a label must have no "libelle" key at all, not an
  // empty or null one.
  const json colonnes = json::array({
      {{"nom", "Station"}, {"unite", "id"}},
      {{"nom", "Date"}, {"unite", "aaaa-mm-jj"}},
      {{"nom", "TabriMax"}, {"unite", "deg.C"}, {"libelle", "Temp\xC3\xA9rature maximale"}},
      {{"nom", "T_TabriMax"}, {"unite", "hh:mm"}, {"libelle", "Heure"}},
      {{"nom", test::kNomUtilisateur}, {"unite", "km/h"}},
      {{"nom", "Nb"}, {"unite", "n"}},
      {{"nom", "Dir"}, {"unite", "secteur"}},
  });
  EXPECT_EQ(d["colonnes"], colonnes);
  ASSERT_EQ(d["lignes"].size(), e.lignes.size());
  for (std::size_t i = 0; i < e.lignes.size(); ++i) compareLigne(d["lignes"][i], e.lignes[i], cles);
  // The keys come in column order, as the CSV columns do.
  const nlohmann::ordered_json ordonne = nlohmann::ordered_json::parse(ecritDocument(e));
  // The plain json type sorts its keys by name, so the written order can be seen only through
  // ordered_json.
  std::vector<std::string> ordre;
  for (const auto& [cle, valeur] : ordonne["lignes"][0].items()) ordre.push_back(cle);
  EXPECT_EQ(ordre, cles);
}

// Collects the text of every number token in document order.
class TextesNombres : public nlohmann::json_sax<json> {
 public:
  // Number tokens only. Null adds nothing, so a missing value leaves no entry here.
  std::vector<std::string> textes;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  // The parser hands over integers as values, so their text is rebuilt; negative ones arrive here
  // and the others in number_unsigned.
  bool number_integer(number_integer_t v) override { return ajoute(std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return ajoute(std::to_string(v)); }
  // The second argument is the token as it stands in the document, which keeps trailing zeros and
  // the sign of "-0.0" that a converted value would lose.
  bool number_float(number_float_t, const string_t& s) override { return ajoute(s); }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    ADD_FAILURE() << e.what();
    // Returning false stops the parse and makes sax_parse return false, while true from the other
    // handlers lets it go on.
    return false;
  }

 private:
  bool ajoute(std::string s) {
    textes.push_back(std::move(s));
    return true;
  }
};

TEST(JsonWriter, NumbersHaveThePrintfDigits) {
  const TableExemple e = test::resume1Exemple();
  std::vector<std::string> attendus;
  for (const LigneTypee& l : e.lignes) {
    for (const Champ& c : l.champs) {
      if (c.genre == GenreChamp::nombre || c.genre == GenreChamp::entier) {
        // A field without a text is written as null and must not be expected among the numbers.
        if (const auto t = test::texteAttendu(c)) attendus.push_back(*t);
      }
    }
  }
  TextesNombres nombres;
  // The document is read whole, head included, so a number written outside the rows would also
  // break the comparison.
  ASSERT_TRUE(json::sax_parse(ecritDocument(e), &nombres));
  EXPECT_EQ(nombres.textes, attendus);  // "-0.0", "100000002004087734272.000", INT64_MIN among them
}

TEST(JsonWriter, LargeMeasuredDocumentIntoAFile) {
  const TableExemple e = test::wdataExemple(3 * 1440);
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    EcrivainJson ecrivain(f, "x.json");
    ASSERT_TRUE(ecrivain.debut(e.table));
    for (const LigneTypee& l : e.lignes) ASSERT_TRUE(ecrivain.ligne(l));
    ASSERT_TRUE(ecrivain.fin(BilanTable{}));
  }
  // The position after the last write is the file's length, so it has to be taken before the
  // rewind.
  std::string texte(static_cast<std::size_t>(std::ftell(f)), '\0');
  // Guards the test itself: the text must exceed the writer's threshold more than twice, or
  // writing in several parts would go untested.
  ASSERT_GT(texte.size(), 2 * SortieDocument::kSeuil);
  // A stream must be repositioned between writing and reading; this also flushes what stdio still
  // holds.
  std::rewind(f);
  ASSERT_EQ(std::fread(texte.data(), 1, texte.size(), f), texte.size());
  std::fclose(f);

  const json d = json::parse(texte);
  // Without a station, a period or a time zone, the keys remain and hold null.
  EXPECT_TRUE(d["station"].is_null());
  EXPECT_EQ(d["type"], "wdata");
  EXPECT_TRUE(d["periode"]["debut"].is_null());
  EXPECT_TRUE(d["fuseau"].is_null());
  // The single stamp field of a row becomes two columns, Date and Heure. The fields after it are
  // therefore looked up below by their column names.
  EXPECT_EQ(d["colonnes"][0], json({{"nom", "Date"}, {"unite", "aaaa-mm-jj"}}));
  EXPECT_EQ(d["colonnes"][1], json({{"nom", "Heure"}, {"unite", "hh:mm"}}));
  ASSERT_EQ(d["lignes"].size(), e.lignes.size());
  for (std::size_t i = 0; i < e.lignes.size(); ++i) {
    const json& l = d["lignes"][i];
    const Champ& stamp = e.lignes[i].champs[0];
    char heure[32];
    // Built from the raw minutes: 1440 gives 24:00, with the date left on the same day.
    std::snprintf(heure, sizeof heure, "%02d:%02d", stamp.minutes / 60, stamp.minutes % 60);
    ASSERT_EQ(l["Date"], *test::texteAttendu(stamp)) << i;
    ASSERT_EQ(l["Heure"], heure) << i;  // the day's last record is 24:00 of that day
    for (std::size_t k = 1; k < 3; ++k) {
      const std::optional<std::string> t = test::texteAttendu(e.lignes[i].champs[k]);
      const json& v = l[e.table.colonnes[k].nom];
      if (t) {
        ASSERT_EQ(v.get<double>(), std::strtod(t->c_str(), nullptr)) << i;
      } else {
        ASSERT_TRUE(v.is_null()) << i;
      }
    }
  }
}

TEST(JsonWriter, EmptyTableAndRefusals) {
  TableExemple e = test::resume1Exemple();
  e.lignes.clear();
  const json d = json::parse(ecritDocument(e));
  // No rows gives an empty array, not null or an absent key, and the columns are still described.
  EXPECT_EQ(d["lignes"], json::array());
  EXPECT_EQ(d["colonnes"].size(), e.table.colonnes.size());

  // A row that does not fit the description.
  std::string texte;
  EcrivainJson ecrivain(texte);
  // The description has to come first: it gives the 7 columns against which the row of one field
  // is refused.
  ASSERT_TRUE(ecrivain.debut(e.table));
  LigneTypee courte;
  courte.ajoute(Champ::entier(1));
  const Statut s = ecrivain.ligne(courte);
  EXPECT_FALSE(s);
  EXPECT_EQ(s.message(), "Ligne de 1 champs pour une table de 7 colonnes.\n");
}

TEST(JsonWriter, AFileThatCannotBeWrittenFailsWithItsName) {
  std::FILE* plein = std::fopen("/dev/full", "w");
  if (plein == nullptr) GTEST_SKIP() << "no /dev/full";
  // Without buffering the failure appears at the write itself, not later at fclose. setvbuf must
  // come before any other operation on the stream.
  std::setvbuf(plein, nullptr, _IONBF, 0);
  const TableExemple e = test::wdataExemple(2000);
  EcrivainJson ecrivain(plein, "res/2017-10_wdata.json");
  Statut s = ecrivain.debut(e.table);
  // The writer may hold text back, so the error can surface in debut, in a row or in fin. The loop
  // stops at the first failure, and fin is skipped then so that it cannot replace that status.
  for (std::size_t i = 0; s && i < e.lignes.size(); ++i) s = ecrivain.ligne(e.lignes[i]);
  if (s) s = ecrivain.fin(BilanTable{});
  std::fclose(plein);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.message(),
            "Erreur d'ecriture sur fichier res/2017-10_wdata.json.\nArret du programme!\n"
            "res/2017-10_wdata.json: No space left on device\n");
}

TEST(JsonWriter, LastForecastDocument) {
  std::string texte;
  // 24 * 60 minutes stay "24:00" of 4 October rather than 00:00 of the 5th. The code is a number,
  // and the quotes of the message must survive the escaping.
  documentPrevisionJson(texte, {2017, 10, 4, 24 * 60, 200, "Anomalie: \"code\" inconnu \xC3\xA9"});
  const json d = json::parse(texte);
  EXPECT_EQ(d, json({{"type", "lastForecast"},
                     {"date", "2017-10-04"},
                     {"heure", "24:00"},
                     {"code", 200},
                     {"message", "Anomalie: \"code\" inconnu \xC3\xA9"}}));
}

}  // namespace
}  // namespace brumex
