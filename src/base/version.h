// The program's version, as the results' headers and the usage name it.
#pragma once

#include <string_view>

namespace brumex {

inline constexpr std::string_view kVersionCourte = "1.2";
inline constexpr std::string_view kVersionLongue = "1.2 du 25/10/2017";

}  // namespace brumex
