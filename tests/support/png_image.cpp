// PNG reading through libpng's simplified interface.
#include "support/png_image.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace brumex::test {

// Decodes a picture into packed 8-bit RGB through libpng and counts the pixels close to a given
// colour. The read has two stages: the begin call supplies the dimensions, then the format is set
// before the buffer is sized, because PNG_IMAGE_SIZE depends on it. Only a completed second stage
// returns an image.
std::optional<ImageRgb> lisPng(const std::string& chemin) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, chemin.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  ImageRgb resultat;
  resultat.largeur = static_cast<int>(image.width);
  resultat.hauteur = static_cast<int>(image.height);
  resultat.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, resultat.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return resultat;
}

long pixelsDeCouleur(const ImageRgb& image, const std::string& couleur, int tolerance) {
  // Text of another length or without the leading # gives 0, the same result as a colour that is
  // absent.
  if (couleur.size() != 7 || couleur[0] != '#') return 0;
  const long valeur = std::strtol(couleur.c_str() + 1, nullptr, 16);
  const int r = static_cast<int>((valeur >> 16) & 0xFF), v = static_cast<int>((valeur >> 8) & 0xFF),
            b = static_cast<int>(valeur & 0xFF);
  long n = 0;
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    if (std::abs(image.rgb[i] - r) <= tolerance && std::abs(image.rgb[i + 1] - v) <= tolerance &&
        std::abs(image.rgb[i + 2] - b) <= tolerance) {
      ++n;
    }
  }
  return n;
}

}  // namespace brumex::test
