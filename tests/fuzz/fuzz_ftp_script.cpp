// Fuzz target: arbitrary bytes as an FTP script and as client arguments.
#include <string>
#include <string_view>
#include <vector>

#include "delivery/ftp_client.h"

using namespace brumex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
  // Only a crash or a sanitizer report matters here, not the verdict.
  (void)analyseScriptFtp(texte);
  std::vector<std::string> arguments;
  std::string courant;
  for (char c : texte) {
    if (c == '\n') {
      arguments.push_back(courant);
      courant.clear();
    } else {
      courant.push_back(c);
    }
  }
  (void)analyseArgumentsClientFtp(arguments);
  return 0;
}
