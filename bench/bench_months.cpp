// Moving 1-minute months for the benchmarks.
#include "bench_months.h"

#include <cstdint>

namespace brumex {

// Builds a month that looks irregular yet is the same on each call: a generator with a fixed seed,
// local to the function, overwrites the measurements of full 1-minute days. Each draw advances
// that one generator, so adding, removing or reordering a draw changes the values that follow. Day
// d goes to index d, leaving slot 0 untouched.
MoisFixture moisMinuteVarie(int nb_jours) {
  MoisFixture m;
  std::uint32_t graine = 12345;
  const auto suivant = [&graine](int n) {
    graine = graine * 1103515245u + 12345u;
    return static_cast<int>((graine >> 16) % static_cast<std::uint32_t>(n));
  };
  for (int d = 1; d <= nb_jours && d < kNombreJoursIndex; ++d) {
    JourFixture j = jourComplet(1);
    for (auto& r : j.enregistrements) {
      const int minute = r.packedTime;
      // Rises until 14:00, then falls back by midnight: minute 600 gives 450 + 100 = 550, and
      // minute 1440 gives 450.
      const int base = 450 + (minute < 840 ? minute / 6 : (1440 - minute) / 4);
      r.outsideTemp = static_cast<std::int16_t>(base + suivant(7));
      r.hiOutsideTemp = static_cast<std::int16_t>(r.outsideTemp + suivant(4));
      r.lowOutsideTemp = static_cast<std::int16_t>(r.outsideTemp - suivant(4));
      r.insideTemp = static_cast<std::int16_t>(680 + suivant(20));
      r.barometer = static_cast<std::int16_t>(29800 + suivant(400));
      r.outsideHum = static_cast<std::int16_t>(600 + suivant(350));
      r.insideHum = static_cast<std::int16_t>(450 + suivant(100));
      // About one record in 40 gets 1 to 3 in the low 12 bits; the next line masks 0x2000 off, so
      // 0x2002 gives a rate of 80.
      r.rain = static_cast<std::uint16_t>(0x2000 | (suivant(40) == 0 ? 1 + suivant(3) : 0));
      r.hiRainRate = static_cast<std::uint16_t>((r.rain & 0x0FFF) * 40);
      r.windSpeed = static_cast<std::int16_t>(suivant(250));
      r.hiWindSpeed = static_cast<std::int16_t>(r.windSpeed + suivant(150));
      r.windDirection = static_cast<std::uint8_t>(suivant(16));
      r.hiWindDirection = static_cast<std::uint8_t>(suivant(16));
      r.numWindSamples = static_cast<std::int16_t>(20 + suivant(5));
      const bool jour_clair = minute > 420 && minute < 1200;
      r.solarRad = static_cast<std::int16_t>(jour_clair ? suivant(900) : 0);
      r.hisolarRad = static_cast<std::int16_t>(r.solarRad + (jour_clair ? suivant(50) : 0));
      r.UV = static_cast<std::uint8_t>(jour_clair ? suivant(8) : 0);
      r.hiUV = r.UV;
      r.ET = static_cast<std::uint8_t>(jour_clair ? suivant(2) : 0);
    }
    j.intervalle = 1;
    m.jours[static_cast<std::size_t>(d)] = std::move(j);
  }
  return m;
}

}  // namespace brumex
