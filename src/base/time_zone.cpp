// The station's clock zone: the table of the intervals of constant offset of
// a named zone, read once from the system's time zone database (through the
// date/tz library on /usr/share/zoneinfo), and the searches in it.
//
// A month of records asks for an offset at every record: a binary search in
// a table of a few hundred intervals costs far less than a search of the
// database, which also builds a text (the abbreviation) each time.
#include "base/time_zone.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <vector>

namespace brumex {

struct FuseauHoraire::Table {
  std::string nom;
  // Contiguous and sorted; the first starts at the lowest instant and the
  // last ends at the highest, so that every instant falls in one of them.
  std::vector<Intervalle> intervalles;
  // Station clock reading at the start of each interval (its debut plus its
  // offset), increasing as the intervals do.
  std::vector<std::int64_t> debuts_locaux;
};

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Instants from which the table is read (1800-01-01 UTC) and up to which
// (2200-01-01 UTC); before and after, the offsets at those ends hold.
constexpr std::int64_t kDebutTable = -5364662400;
constexpr std::int64_t kFinTable = 7258118400;

std::int64_t ajouteBorne(std::int64_t a, std::int64_t b) {
  if (a == kMin || a == kMax) return a;
  return a + b;
}

}  // namespace

std::optional<FuseauHoraire> FuseauHoraire::nomme(std::string_view nom) {
  const date::time_zone* zone = nullptr;
  try {
    zone = date::locate_zone(std::string(nom));
  } catch (const std::exception&) {
    return std::nullopt;  // unknown name, or no database on the system
  }
  auto table = std::make_shared<Table>();
  table->nom = std::string(nom);
  std::int64_t t = kDebutTable;
  for (;;) {
    const date::sys_info info = zone->get_info(date::sys_seconds{std::chrono::seconds{t}});
    const std::int64_t fin = info.end.time_since_epoch().count();
    Intervalle i{table->intervalles.empty() ? kMin : t, fin >= kFinTable ? kMax : fin,
                 static_cast<std::int32_t>(info.offset.count())};
    // Intervals that differ only by name (abbreviation, summer flag) merge.
    if (!table->intervalles.empty() && table->intervalles.back().decalage == i.decalage) {
      table->intervalles.back().fin = i.fin;
    } else {
      table->intervalles.push_back(i);
    }
    if (i.fin == kMax || fin <= t) break;
    t = fin;
  }
  table->intervalles.back().fin = kMax;
  for (const Intervalle& i : table->intervalles) table->debuts_locaux.push_back(ajouteBorne(i.debut, i.decalage));
  FuseauHoraire f;
  f.table_ = std::move(table);
  return f;
}

FuseauHoraire FuseauHoraire::utc() {
  auto table = std::make_shared<Table>();
  table->nom = "UTC";
  table->intervalles.push_back(Intervalle{kMin, kMax, 0});
  table->debuts_locaux.push_back(kMin);
  FuseauHoraire f;
  f.table_ = std::move(table);
  return f;
}

const std::string& FuseauHoraire::nom() const {
  static const std::string kAucun;
  return table_ == nullptr ? kAucun : table_->nom;
}

FuseauHoraire::Intervalle FuseauHoraire::intervalleA(std::int64_t t) const {
  const auto& v = table_->intervalles;
  // The last interval that starts at or before t (the first starts at kMin).
  const auto suivant = std::upper_bound(v.begin(), v.end(), t,
                                        [](std::int64_t x, const Intervalle& i) { return x < i.debut; });
  return *(suivant - 1);
}

std::int64_t FuseauHoraire::instantDeLecture(std::int64_t secondes_locales) const {
  const auto& d = table_->debuts_locaux;
  // The last interval whose clock reading at its start is at or before the
  // reading: after a spring change the skipped readings stay with the
  // interval before it, after an autumn change the repeated ones go to the
  // interval after it.
  const auto suivant = std::upper_bound(d.begin(), d.end(), secondes_locales);
  const auto rang = static_cast<std::size_t>(suivant - d.begin()) - 1;
  return secondes_locales - table_->intervalles[rang].decalage;
}

}  // namespace brumex
