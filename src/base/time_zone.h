// The station's clock zone (FuseauHoraire): the machine's local zone (TZ) by
// default, a zone of the system's time zone database named in the settings,
// or UTC for files that hold UTC stamps; and its offsets and conversions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brumex {

// An immutable value: the offsets of a named zone are read once from the
// database, when the value is made, as a table of the intervals of constant
// offset; copies share that table.
class FuseauHoraire {
 public:
  // An interval of UTC instants [debut, fin) with one offset.
  struct Intervalle {
    std::int64_t debut;
    std::int64_t fin;
    std::int32_t decalage;  // seconds to add to UTC to get the station clock
  };

  // The machine's local zone: conversions go through the platform (TZ).
  FuseauHoraire() = default;
  // The zone of that name in the system's database; nothing for a name it
  // does not know.
  static std::optional<FuseauHoraire> nomme(std::string_view nom);
  // Offset 0 at every instant.
  static FuseauHoraire utc();

  // True for the default value: the functions below are then not to be
  // called (the time base uses the platform instead).
  bool isMachine() const { return table_ == nullptr; }
  // The zone name ("UTC" for utc(), empty for the machine's zone).
  const std::string& nom() const;

  // The interval of constant offset that holds instant t.
  Intervalle intervalleA(std::int64_t t) const;
  // Seconds to add to UTC to get the station clock at instant t.
  std::int32_t decalageA(std::int64_t t) const { return intervalleA(t).decalage; }
  // The instant of a station clock reading, given as seconds since
  // 1970-01-01 00:00 of the station calendar. A reading skipped by a change
  // (spring) is taken with the offset before it, a reading that occurs twice
  // (autumn) with the offset after it: the instants mktime gives.
  std::int64_t instantDeLecture(std::int64_t secondes_locales) const;

 private:
  struct Table;
  std::shared_ptr<const Table> table_;
};

}  // namespace brumex
