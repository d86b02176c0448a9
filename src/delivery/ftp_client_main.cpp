// Entry point of brumex-ftp: "brumex-ftp [-i] [-v] -s:<script>".
#include <curl/curl.h>

#include <string>
#include <vector>

#include "delivery/ftp_client.h"

int main(int argc, char** argv) {
  // libcurl asks for this once, before any handle exists; the matching cleanup runs after
  // clientFtp has returned, when its session is gone.
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != 0) return 1;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  brumex::Console console = brumex::consoleStandard();
  const int statut = brumex::clientFtp(arguments, console);
  curl_global_cleanup();
  return statut;
}
