// Entry point of brumex-ftp: "brumex-ftp [-i] [-v] -s:<script>". Prints what
// the client hands back and exits with its status.
#include <curl/curl.h>

#include <string>
#include <vector>

#include "base/console.h"
#include "delivery/ftp_client.h"

int main(int argc, char** argv) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != 0) return 1;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const brumex::BilanClientFtp bilan = brumex::clientFtp(arguments);
  brumex::Console console = brumex::consoleStandard();
  brumex::afficheMessages(bilan.messages, console);
  curl_global_cleanup();
  return bilan.statut;
}
