// Entry point of brumex: hands the arguments to the run driver.
#include <iostream>
#include <string>
#include <vector>

#include "run/driver.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv, argv + argc);
  brumex::Console console = brumex::consoleStandard();
  const int statut = brumex::lanceTraitement(arguments, console, std::cin);
  std::cout.flush();
  return statut;
}
