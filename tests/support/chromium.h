// Headless Chromium for the tests: opens an HTML result as a user's browser
// would and returns the DOM it built.
#pragma once

#include <string>
#include <vector>

namespace brumex::e2e {

// The chromium executable on PATH (or $BRUMEX_CHROMIUM), empty when none.
std::string trouveChromium();

// The DOM that headless Chromium builds from a local file, serialised
// (--dump-dom). Empty when the browser failed.
std::string dumpDom(const std::string& fichier_html);

// Cells of every table row of a serialised DOM: one entry per <tr>, holding
// the text of its <th>/<td> cells as the DOM serialises it.
std::vector<std::vector<std::string>> cellulesDesLignes(const std::string& dom);

}  // namespace brumex::e2e
