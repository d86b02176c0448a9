// Entry point of brumex: hands the arguments to the run driver.
#include <curl/curl.h>

#include <iostream>
#include <string>
#include <vector>

#include "run/driver.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Once, before anything else runs: the uploads use libcurl.
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != 0) {
    std::cerr << "Initialisation de libcurl impossible.\nArret du programme!\n";
    return 255;
  }
  std::vector<std::string> arguments(argv, argv + argc);
  brumex::Console console = brumex::consoleStandard();
  const int statut = brumex::lanceTraitement(arguments, console, std::cin);
  std::cout.flush();
  curl_global_cleanup();
  return statut;
}
