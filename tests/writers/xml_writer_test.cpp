// The XML writer, read back with libxml2: the export's attributes, the
// columns, every value of every row as text (numbers with their printf
// digits), missing values, texts that are not UTF-8 or hold characters XML
// cannot, the date-time columns of measured data, and the last forecast.
#include "writers/xml_writer.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/document_sample.h"

namespace brumex {
namespace {

using test::TableExemple;

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The parsed document, null when libxml2 finds it not well-formed.
Document lit(const std::string& texte) {
  // XML_PARSE_NONET forbids network access during the parse. The name "document.xml" is only a
  // label for the parser's messages; no such file is opened.
  return Document(xmlReadMemory(texte.data(), static_cast<int>(texte.size()), "document.xml", nullptr,
                                XML_PARSE_NONET),
                  &xmlFreeDoc);
}

// An absent attribute gives nullopt and an empty one gives an empty string, so the tests can
// require that an attribute is not written at all.
std::optional<std::string> attribut(const xmlNode* n, const char* nom) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nom));
  if (v == nullptr) return std::nullopt;
  std::string s(reinterpret_cast<const char*>(v));
  // xmlGetProp returns an allocated copy, which must be released with xmlFree once the string has
  // taken its text.
  xmlFree(v);
  return s;
}

// The text comes back with its entities decoded. An element without content gives an empty string,
// so this cannot tell a missing value from an empty text; compareV looks at the node itself for
// that.
std::string contenu(const xmlNode* n) {
  xmlChar* v = xmlNodeGetContent(n);
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

std::string nom(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// Keeps elements only, so whitespace between tags does not shift the indices used by the tests.
// The pointers belong to the parsed document, which must stay alive while they are used.
std::vector<const xmlNode*> enfants(const xmlNode* parent) {
  std::vector<const xmlNode*> v;
  for (const xmlNode* n = parent->children; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) v.push_back(n);
  }
  return v;
}

std::string ecritDocument(const TableExemple& e) {
  std::string texte;
  EcrivainXml ecrivain(texte);
  // Every status is checked with EXPECT, since ASSERT cannot be used in a function that returns a
  // value. The calls must come in this order: start, rows, end.
  EXPECT_TRUE(ecrivain.debut(e.table));
  for (const LigneTypee& l : e.lignes) EXPECT_TRUE(ecrivain.ligne(l));
  EXPECT_TRUE(ecrivain.fin(BilanTable{}));
  return texte;
}

// One <v>: its name, and its text or the missing mark with no content.
void compareV(const xmlNode* v, const std::string& cle, const std::optional<std::string>& attendu) {
  EXPECT_EQ(nom(v), "v");
  EXPECT_EQ(attribut(v, "nom"), cle);
  if (attendu) {
    EXPECT_EQ(attribut(v, "manquant"), std::nullopt) << cle;
    EXPECT_EQ(contenu(v), *attendu) << cle;
  } else {
    EXPECT_EQ(attribut(v, "manquant"), "oui") << cle;
    // No child node at all, not even white space, so a missing value cannot pass for an empty or
    // blank text.
    EXPECT_EQ(v->children, nullptr) << cle;
  }
}

TEST(XmlWriter, DailyDocumentReadsBackValueByValue) {
  const TableExemple e = test::resume1Exemple();
  const std::string texte = ecritDocument(e);
  const Document d = lit(texte);
  ASSERT_NE(d, nullptr) << texte;
  const xmlNode* racine = xmlDocGetRootElement(d.get());
  EXPECT_EQ(nom(racine), "export");
  EXPECT_EQ(attribut(racine, "type"), "resume1");
  EXPECT_EQ(attribut(racine, "station"), test::kStationExemple);
  EXPECT_EQ(attribut(racine, "debut"), "2017-10-01T00:00+02:00");
  // The offset differs from that of the start because summer time ends during October in this
  // zone.
  EXPECT_EQ(attribut(racine, "fin"), "2017-11-01T00:00+01:00");
  EXPECT_EQ(attribut(racine, "fuseau"), "Europe/Paris");

  const std::vector<std::string> cles = {"Station", "Date", "TabriMax", "T_TabriMax",
                                         std::string(test::kNomUtilisateur), "Nb", "Dir"};
  const std::vector<const xmlNode*> elements = enfants(racine);
  // The columns come first under the root and the rows follow, so row i is element cles.size() +
  // i. The size is asserted because the indexing below would otherwise run past the end.
  ASSERT_EQ(elements.size(), cles.size() + e.lignes.size());
  for (std::size_t i = 0; i < cles.size(); ++i) {
    EXPECT_EQ(nom(elements[i]), "colonne");
    EXPECT_EQ(attribut(elements[i], "nom"), cles[i]);
  }
  EXPECT_EQ(attribut(elements[2], "unite"), "deg.C");
  EXPECT_EQ(attribut(elements[2], "libelle"), "Temp\xC3\xA9rature maximale");
  EXPECT_EQ(attribut(elements[3], "unite"), "hh:mm");
  EXPECT_EQ(attribut(elements[3], "libelle"), "Heure");
  // A column without a label has no attribute, rather than an empty one.
  EXPECT_EQ(attribut(elements[4], "libelle"), std::nullopt);

  for (std::size_t i = 0; i < e.lignes.size(); ++i) {
    const xmlNode* ligne = elements[cles.size() + i];
    EXPECT_EQ(nom(ligne), "ligne");
    const std::vector<const xmlNode*> v = enfants(ligne);
    ASSERT_EQ(v.size(), cles.size());
    for (std::size_t k = 0; k < cles.size(); ++k) {
      const Champ& c = e.lignes[i].champs[k];
      std::optional<std::string> attendu = test::texteAttendu(c);
      // This raw text cannot stand in XML as it is, so the expected value is its converted form;
      // every other field is compared with its usual text.
      if (c.genre == GenreChamp::texte && c.texte == test::kTexteBrut) attendu = std::string(test::kTexteBrutXml);
      compareV(v[k], cles[k], attendu);
    }
  }
}

// Each row has three fields but four values, because the stamp is split into a day and a time.
// Element indices are therefore offset by 4, while `champs` is indexed from 0 to 2.
TEST(XmlWriter, MeasuredDataHasItsDayAndTimeAsTwoValues) {
  const TableExemple e = test::wdataExemple(1441);
  const Document d = lit(ecritDocument(e));
  ASSERT_NE(d, nullptr);
  const xmlNode* racine = xmlDocGetRootElement(d.get());
  EXPECT_EQ(attribut(racine, "type"), "wdata");
  EXPECT_EQ(attribut(racine, "station"), std::nullopt);
  const std::vector<const xmlNode*> elements = enfants(racine);
  ASSERT_EQ(elements.size(), 4 + e.lignes.size());
  EXPECT_EQ(attribut(elements[0], "nom"), "Date");
  EXPECT_EQ(attribut(elements[1], "nom"), "Heure");
  EXPECT_EQ(attribut(elements[1], "unite"), "hh:mm");
  for (std::size_t i = 0; i < e.lignes.size(); ++i) {
    const std::vector<const xmlNode*> v = enfants(elements[4 + i]);
    ASSERT_EQ(v.size(), 4u);
    const Champ& stamp = e.lignes[i].champs[0];
    char heure[32];
    // Minutes run up to 1440 and not 1439, so midnight at the end of a day prints as 24:00 (1440 /
    // 60 = 24, remainder 0).
    std::snprintf(heure, sizeof heure, "%02d:%02d", stamp.minutes / 60, stamp.minutes % 60);
    compareV(v[0], "Date", test::texteAttendu(stamp));
    compareV(v[1], "Heure", std::string(heure));
    compareV(v[2], "Tabri", test::texteAttendu(e.lignes[i].champs[1]));
    compareV(v[3], "Pluie", test::texteAttendu(e.lignes[i].champs[2]));
  }
  // Row 1439 is that midnight. It must keep the date of the day it ends, the 1st, and not move to
  // 00:00 on the 2nd.
  EXPECT_EQ(contenu(enfants(elements[4 + 1439])[1]), "24:00");
  EXPECT_EQ(contenu(enfants(elements[4 + 1439])[0]), "2017-10-01");
}

TEST(XmlWriter, EmptyTableAndRowOfTheWrongSize) {
  TableExemple e = test::resume1Exemple();
  e.table.station.clear();
  e.lignes.clear();
  const Document d = lit(ecritDocument(e));
  ASSERT_NE(d, nullptr);
  // With no rows the document is still well-formed and still describes its columns, with nothing
  // after them.
  EXPECT_EQ(enfants(xmlDocGetRootElement(d.get())).size(), e.table.colonnes.size());

  std::string texte;
  EcrivainXml ecrivain(texte);
  ASSERT_TRUE(ecrivain.debut(e.table));
  // A row without fields does not match the table's columns, so it is refused with a false status
  // instead of giving an incomplete element.
  EXPECT_FALSE(ecrivain.ligne(LigneTypee{}));
}

TEST(XmlWriter, LastForecastDocument) {
  std::string texte;
  // The minutes 24 * 60 must read back as 24:00 on the same date. The text holds <, & and quotes,
  // which have to be escaped on writing for the parser to return them unchanged.
  documentPrevisionXml(texte, {2017, 10, 4, 24 * 60, 200, "Anomalie: <code> & \"inconnu\" \xC3\xA9"});
  const Document d = lit(texte);
  ASSERT_NE(d, nullptr) << texte;
  const xmlNode* racine = xmlDocGetRootElement(d.get());
  EXPECT_EQ(attribut(racine, "type"), "lastForecast");
  const std::vector<const xmlNode*> p = enfants(racine);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(nom(p[0]), "prevision");
  EXPECT_EQ(attribut(p[0], "date"), "2017-10-04");
  EXPECT_EQ(attribut(p[0], "heure"), "24:00");
  EXPECT_EQ(attribut(p[0], "code"), "200");
  EXPECT_EQ(contenu(p[0]), "Anomalie: <code> & \"inconnu\" \xC3\xA9");
}

}  // namespace
}  // namespace brumex
