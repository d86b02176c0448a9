// End-to-end JSON and XML results: for every kind, the real program run on
// the sample month in CSV, JSON and XML gives the same set of files, and
// every document, read back with nlohmann-json or libxml2, holds the CSV
// result's columns, units and values, field by field (numbers with the same
// digits, a missing value as null or manquant="oui"), with a station and a
// user column name that hold quotes, <, & and non-ASCII letters intact.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/e2e_support.h"
#include "support/month_writer.h"

namespace brumex::e2e {
namespace {

using nlohmann::json;

constexpr const char* kStation = "\"<&\xC3\xA9'";          // 6 bytes: under the 10 of an identifier
constexpr const char* kNomTabriMax = "T\"<&\xC3\xA9t\xC3\xA9'";  // the user's name of TabriMax
constexpr const char* kManquant = "MANQUE";

// A value as a document holds it: its text, or nothing when missing.
using Valeur = std::optional<std::string>;
struct Cellule {
  std::string cle;
  Valeur valeur;
};

// One result in a form the three formats share: head, columns, rows.
struct Table {
  std::string station, type, debut, fin, fuseau;
  std::vector<std::string> cles, unites;
  std::vector<std::vector<Cellule>> lignes;
};

// "jj/mm/aaaa" as "aaaa-mm-jj".
std::string dateIso(const std::string& d) {
  return d.size() == 10 ? d.substr(6, 4) + "-" + d.substr(3, 2) + "-" + d.substr(0, 2) : d;
}

// The CSV result as the documents should show it: a time column after a
// value is keyed "T_" and that value's name, the dates in ISO order, the
// missing-value text as nothing.
Table depuisCsv(const std::string& texte) {
  Table t;
  const std::vector<std::string> l = lignes(texte);
  if (l.size() < 2) return t;
  const std::vector<std::string> noms = test::champsCsv(l[0], ';');
  const std::vector<std::string> unites = test::champsCsv(l[1], ';');
  for (std::size_t i = 0; i < noms.size(); ++i) {
    const bool heure_extreme = (noms[i] == "Heure" || noms[i] == "Time" || noms[i] == "UTC") && i > 0 &&
                               noms[i - 1] != "Date";
    t.cles.push_back(heure_extreme ? "T_" + noms[i - 1] : noms[i]);
    t.unites.push_back(unites[i] == "jj/mm/aaaa" ? "aaaa-mm-jj" : unites[i]);
  }
  for (std::size_t n = 2; n < l.size(); ++n) {
    const std::vector<std::string> champs = test::champsCsv(l[n], ';');
    std::vector<Cellule> ligne;
    for (std::size_t i = 0; i < champs.size() && i < t.cles.size(); ++i) {
      Valeur v = champs[i] == kManquant ? Valeur() : Valeur(t.cles[i] == "Date" ? dateIso(champs[i]) : champs[i]);
      ligne.push_back({t.cles[i], v});
    }
    t.lignes.push_back(std::move(ligne));
  }
  return t;
}

// The rows of a JSON document with each value's own text: the digits of a
// number as written, which a parsed double would not keep.
class LignesJson : public nlohmann::json_sax<json> {
 public:
  std::vector<std::vector<Cellule>> lignes;
  bool null() override { return valeur(std::nullopt); }
  bool boolean(bool b) override { return valeur(b ? "true" : "false"); }
  bool number_integer(number_integer_t v) override { return valeur(std::to_string(v)); }
  bool number_unsigned(number_unsigned_t v) override { return valeur(std::to_string(v)); }
  bool number_float(number_float_t, const string_t& s) override { return valeur(s); }
  bool string(string_t& s) override { return valeur(s); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    if (++profondeur_ == 2 && dans_lignes_) lignes.emplace_back();
    return true;
  }
  bool key(string_t& k) override {
    cle_ = k;
    return true;
  }
  bool end_object() override {
    --profondeur_;
    return true;
  }
  bool start_array(std::size_t) override {
    dans_lignes_ = profondeur_ == 1 && cle_ == "lignes";
    return true;
  }
  bool end_array() override {
    if (profondeur_ == 1) dans_lignes_ = false;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    ADD_FAILURE() << e.what();
    return false;
  }

 private:
  bool valeur(Valeur v) {
    if (dans_lignes_ && profondeur_ == 2) lignes.back().push_back({cle_, std::move(v)});
    return true;
  }
  int profondeur_ = 0;
  bool dans_lignes_ = false;
  std::string cle_;
};

std::string texteOuVide(const json& v) { return v.is_null() ? std::string() : v.get<std::string>(); }

Table depuisJson(const std::string& texte) {
  Table t;
  const json d = json::parse(texte);  // throws on anything RFC 8259 refuses
  t.station = texteOuVide(d.at("station"));
  t.type = d.at("type");
  t.debut = texteOuVide(d.at("periode").at("debut"));
  t.fin = texteOuVide(d.at("periode").at("fin"));
  t.fuseau = texteOuVide(d.at("fuseau"));
  for (const json& c : d.at("colonnes")) {
    t.cles.push_back(c.at("nom"));
    t.unites.push_back(c.at("unite"));
  }
  LignesJson sax;
  EXPECT_TRUE(json::sax_parse(texte, &sax));
  t.lignes = std::move(sax.lignes);
  return t;
}

std::string attribut(const xmlNode* n, const char* nom) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(nom));
  if (v == nullptr) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

std::optional<Table> depuisXml(const std::string& texte) {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(texte.data(), static_cast<int>(texte.size()), "r.xml", nullptr, XML_PARSE_NONET), &xmlFreeDoc);
  if (doc == nullptr) return std::nullopt;
  const xmlNode* racine = xmlDocGetRootElement(doc.get());
  Table t;
  t.station = attribut(racine, "station");
  t.type = attribut(racine, "type");
  t.debut = attribut(racine, "debut");
  t.fin = attribut(racine, "fin");
  t.fuseau = attribut(racine, "fuseau");
  for (const xmlNode* n = racine->children; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string element = reinterpret_cast<const char*>(n->name);
    if (element == "colonne") {
      t.cles.push_back(attribut(n, "nom"));
      t.unites.push_back(attribut(n, "unite"));
      continue;
    }
    EXPECT_EQ(element, "ligne");
    std::vector<Cellule> ligne;
    for (const xmlNode* v = n->children; v != nullptr; v = v->next) {
      if (v->type != XML_ELEMENT_NODE) continue;
      Valeur valeur;
      if (attribut(v, "manquant") != "oui") {
        xmlChar* c = xmlNodeGetContent(v);
        valeur = std::string(reinterpret_cast<const char*>(c));
        xmlFree(c);
      }
      ligne.push_back({attribut(v, "nom"), valeur});
    }
    t.lignes.push_back(std::move(ligne));
  }
  return t;
}

// A JSON integer token loses the sign of a zero that printf writes "-0".
bool memeValeur(const Valeur& csv, const Valeur& document) {
  if (csv == document) return true;
  return csv && document && *csv == "-0" && *document == "0";
}

void compare(const Table& csv, const Table& doc, const std::string& quoi) {
  EXPECT_EQ(doc.cles, csv.cles) << quoi;
  EXPECT_EQ(doc.unites, csv.unites) << quoi;
  ASSERT_EQ(doc.lignes.size(), csv.lignes.size()) << quoi;
  for (std::size_t n = 0; n < csv.lignes.size(); ++n) {
    ASSERT_EQ(doc.lignes[n].size(), csv.lignes[n].size()) << quoi << " ligne " << n;
    for (std::size_t i = 0; i < csv.lignes[n].size(); ++i) {
      const Cellule& a = csv.lignes[n][i];
      const Cellule& b = doc.lignes[n][i];
      ASSERT_EQ(b.cle, a.cle) << quoi << " ligne " << n;
      ASSERT_TRUE(memeValeur(a.valeur, b.valeur))
          << quoi << " ligne " << n << " " << a.cle << ": " << a.valeur.value_or("(manquant)") << " / "
          << b.valeur.value_or("(manquant)");
    }
  }
}

struct CasSorte {
  const char* nom;
  const char* export_;
  std::vector<std::string> fichiers;  // the results, without their extension
};

const CasSorte kSortes[] = {
    {"wdata", "wdata", {"wdata"}},
    {"resume1", "resume1", {"resume1"}},
    {"resume2", "resume2", {"resume2"}},
    {"resume3", "resume3", {"resume3"}},
    {"resume123", "resume123", {"resume123"}},
    {"all", "all", {"resume1", "resume2", "resume3", "wdata"}},
};

class Documents : public ::testing::TestWithParam<CasSorte> {};

TEST_P(Documents, SameFilesAndValuesAsTheCsvResult) {
  const CasSorte& cas = GetParam();
  DossierTravail dossier("export.mes_noms_de_parametres=oui\ncsv.valeur_manquante=MANQUE\n");
  dossier.ecritFichier("conf/nom_des_parametres.conf", std::string("name.hiOutTemp=") + kNomTabriMax + "\n");
  ASSERT_TRUE(ecritMois(dossier.chemin("2017-10.wlk").string(), genereMoisExemple()));
  for (const char* format : {"csv", "json", "xml"}) {
    const Resultat r = dossier.lance({"-to", format, "-export", cas.export_, "-d1", "201710", "-intervalWdata", "60",
                                      "-id", kStation, "-confirm", "non"});
    ASSERT_EQ(r.statut, 0) << format << "\n" << r.erreur;
    EXPECT_EQ(r.erreur, "") << format;
  }
  std::vector<std::string> attendus;
  for (const char* format : {"csv", "json", "xml"}) {
    for (const std::string& f : cas.fichiers) attendus.push_back(std::string(kStation) + "_2017-10_" + f + "." + format);
  }
  attendus.push_back("2017-10.wlk");
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(dossier.fichiers("."), attendus);

  for (const std::string& f : cas.fichiers) {
    const std::string base = std::string(kStation) + "_2017-10_" + f;
    const Table csv = depuisCsv(dossier.litFichier(base + ".csv"));
    ASSERT_FALSE(csv.lignes.empty()) << base;
    if (f == "resume1" || f == "resume123") {
      EXPECT_NE(std::find(csv.cles.begin(), csv.cles.end(), std::string("T_") + kNomTabriMax), csv.cles.end());
    }
    const std::string texte_json = dossier.litFichier(base + ".json");
    const Table json_lu = depuisJson(texte_json);
    const std::optional<Table> xml_lu = depuisXml(dossier.litFichier(base + ".xml"));
    ASSERT_TRUE(xml_lu.has_value()) << base << ".xml is not well-formed";
    for (const Table* doc : {&json_lu, &*xml_lu}) {
      const std::string quoi = base + (doc == &json_lu ? ".json" : ".xml");
      EXPECT_EQ(doc->station, kStation) << quoi;
      EXPECT_EQ(doc->type, f) << quoi;
      EXPECT_EQ(doc->debut, "2017-10-01T00:00+02:00") << quoi;
      EXPECT_EQ(doc->fin, "2017-11-01T00:00+01:00") << quoi;
      EXPECT_EQ(doc->fuseau, "Europe/Paris") << quoi;
      compare(csv, *doc, quoi);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Documents, ::testing::ValuesIn(kSortes),
                         [](const ::testing::TestParamInfo<CasSorte>& cas) { return std::string(cas.param.nom); });

}  // namespace
}  // namespace brumex::e2e
