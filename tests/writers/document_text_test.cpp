// Escaping for the documents: a table of texts and what JSON and XML make of
// them, every one- and two-byte text and the three-byte texts around the
// edges of UTF-8 read back by real parsers as valid documents, and the
// period texts.
#include "writers/document_text.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <nlohmann/json.hpp>
#include <string>

namespace brumex {
namespace {

TEST(DocumentText, EscapesForJsonAndXml) {
  const struct {
    const char* nom;
    std::string texte, json, xml_texte, xml_attribut;
  } cas[] = {
      {"plain", "TabriMax", "\"TabriMax\"", "TabriMax", "TabriMax"},
      {"markup", "a\"b'<c>&\\", "\"a\\\"b'<c>&\\\\\"", "a&quot;b&apos;&lt;c&gt;&amp;\\",
       "a&quot;b&apos;&lt;c&gt;&amp;\\"},
      {"controls", std::string("\t\n\r\b\f\x01\x1f\x7f", 8), "\"\\t\\n\\r\\b\\f\\u0001\\u001f\x7f\"",
       "\t\n&#13;\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x7f",
       "&#9;&#10;&#13;\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x7f"},
      {"nul", std::string("a\0b", 3), "\"a\\u0000b\"", "a\xEF\xBF\xBD" "b", "a\xEF\xBF\xBD" "b"},
      {"utf8", "\xC3\xA9\xCE\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xCE\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"",
       "\xC3\xA9\xCE\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xCE\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      // Latin-1, a cut sequence, an overlong form, a surrogate, past U+10FFFF.
      {"not_utf8", "\xE9|\xC3|\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80",
       "\"\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|"
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"",
       "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|"
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
       "\xEF\xBF\xBD|\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD|"
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      // Valid UTF-8 that XML 1.0 has no room for.
      {"noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF", "\"\xEF\xBF\xBE\xEF\xBF\xBF\"",
       "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cas) {
    std::string json = "x", texte = "x", attribut = "x";
    ajouteChaineJson(json, c.texte);
    ajouteTexteXml(texte, c.texte, false);
    ajouteTexteXml(attribut, c.texte, true);
    EXPECT_EQ(json, "x" + c.json) << c.nom;
    EXPECT_EQ(texte, "x" + c.xml_texte) << c.nom;
    EXPECT_EQ(attribut, "x" + c.xml_attribut) << c.nom;
  }
}

bool isJsonValide(const std::string& texte) {
  std::string d = "[";
  ajouteChaineJson(d, texte);
  d += "]";
  return nlohmann::json::accept(d);
}

bool isXmlValide(const std::string& texte) {
  std::string d = "<a b=\"";
  ajouteTexteXml(d, texte, true);
  d += "\">";
  ajouteTexteXml(d, texte, false);
  d += "</a>";
  xmlDoc* doc = xmlReadMemory(d.data(), static_cast<int>(d.size()), "t.xml", "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) return false;
  xmlFreeDoc(doc);
  return true;
}

TEST(DocumentText, EveryShortByteSequenceGivesAValidDocument) {
  int refus = 0;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const std::string t = {static_cast<char>(a), static_cast<char>(b)};
      if (!isJsonValide(t) || !isXmlValide(t)) ++refus;
    }
  }
  for (const int a : {0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5}) {
    for (int b = 0; b < 256; ++b) {
      for (const int c : {0x00, 0x80, 0xBF, 0xC0}) {
        const std::string t = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), '\x80'};
        if (!isJsonValide(t) || !isXmlValide(t)) ++refus;
      }
    }
  }
  EXPECT_EQ(refus, 0);
}

// Period bounds parse with the usual date parsers: no T24:00, and the UTC
// offset of each bound's own instant (summer time at the start of October,
// winter time at its end).
TEST(DocumentText, PeriodTextsAndKinds) {
  const FuseauHoraire paris = *FuseauHoraire::nomme("Europe/Paris");
  const FuseauHoraire utc = FuseauHoraire::utc();
  const struct {
    const char* texte;
    const FuseauHoraire* fuseau;
    const char* iso;
  } cas[] = {
      {"201710010000", &paris, "2017-10-01T00:00+02:00"},
      {"201710312400", &paris, "2017-11-01T00:00+01:00"},
      {"201712312400", &paris, "2018-01-01T00:00+01:00"},
      {"201202292400", &paris, "2012-03-01T00:00+01:00"},
      {"201710151230", &utc, "2017-10-15T12:30+00:00"},
      {"201712312400", &utc, "2018-01-01T00:00+00:00"},
      {"20171031", &paris, ""},
      {"2017103124x0", &paris, ""},
  };
  for (const auto& c : cas) EXPECT_EQ(dateHeureIso(c.texte, *c.fuseau), c.iso) << c.texte;
  EXPECT_EQ(nomSorte(SorteDonnees::resume123), "resume123");
  EXPECT_EQ(nomSorte(SorteDonnees::wdata), "wdata");
}

}  // namespace
}  // namespace brumex
