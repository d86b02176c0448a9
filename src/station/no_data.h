// The no-data markers of the raw fields of a month file, the only spelling
// of each: a field that holds its marker has no value.
#pragma once

#include <cstdint>

namespace brumex {

inline constexpr std::int16_t kAbsent16 = -32768;      // 0x8000: maximum, average, sum
inline constexpr std::int16_t kAbsentMinimum = 32767;  // 0x7FFF: minimum (and outside temperature)
inline constexpr std::uint16_t kMotifAbsent = 0x8000;  // the same 0x8000 in an unsigned field (rain)
inline constexpr std::uint8_t kAbsentOctet = 255;      // one-byte fields

}  // namespace brumex
