// Headless Chromium for the tests: opens an HTML result as a user's browser
// would and returns the DOM it built, or takes a picture of a result.
#pragma once

#include <string>
#include <vector>

namespace brumex::e2e {

// The chromium executable on PATH (or $BRUMEX_CHROMIUM), empty when none.
std::string trouveChromium();

// The DOM that headless Chromium builds from a local file, serialised
// (--dump-dom). Empty when the browser failed.
std::string dumpDom(const std::string& fichier_html);

// Renders a local file (an HTML page, an SVG image) in a window of the
// given size and writes the picture as PNG (--screenshot). False when the
// browser failed or wrote nothing.
bool captureEcran(const std::string& fichier, int largeur, int hauteur, const std::string& png);

// Cells of every table row of a serialised DOM: one entry per <tr>, holding
// the text of its <th>/<td> cells as the DOM serialises it.
std::vector<std::vector<std::string>> cellulesDesLignes(const std::string& dom);

}  // namespace brumex::e2e
