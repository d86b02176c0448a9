// PNG pictures read back in the tests (libpng): the pixels as RGB, and the
// counts a test asks of a rendered chart.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brumex::test {

struct ImageRgb {
  int largeur = 0, hauteur = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel, row after row
};

// Empty when the file is not a PNG libpng can read.
std::optional<ImageRgb> lisPng(const std::string& chemin);

// Pixels whose three channels are each within `tolerance` of the "#RRGGBB"
// colour.
long pixelsDeCouleur(const ImageRgb& image, const std::string& couleur, int tolerance);

}  // namespace brumex::test
