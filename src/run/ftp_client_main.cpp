// Entry point of brumex-ftp: "brumex-ftp [-i] [-v] -s:<script>". Prints what
// the client hands back and exits with its status.
#include <string>
#include <vector>

#include "base/console.h"
#include "delivery/ftp_client.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const brumex::BilanClientFtp bilan = brumex::clientFtp(arguments);
  brumex::Console console = brumex::consoleStandard();
  brumex::afficheMessages(bilan.messages, console);
  return bilan.statut;
}
