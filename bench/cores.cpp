// How many cores the machine gives at once: the same loop of integer
// formatting (no memory traffic) timed on one thread, then on one thread per
// core. A shared or virtual machine often gives fewer than it shows; the
// speedups of runs over several months are read against this figure.
//   brumex_bench_cores [threads]    (default: one per core)
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

std::uint64_t travail() {
  char texte[24];
  std::uint64_t somme = 0;
  for (std::uint32_t i = 0; i < 3'000'000; ++i) {
    const auto fin = std::to_chars(texte, texte + sizeof texte, i * 2654435761u).ptr;
    somme += static_cast<std::uint64_t>(fin - texte) + static_cast<unsigned char>(texte[0]);
  }
  return somme;
}

// Seconds for `fils` threads to do the work once each; the fastest of three.
double secondes(unsigned fils) {
  double meilleur = 1e9;
  for (int essai = 0; essai < 3; ++essai) {
    std::vector<std::uint64_t> sommes(fils);
    const auto debut = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (unsigned f = 0; f < fils; ++f) threads.emplace_back([&sommes, f] { sommes[f] = travail(); });
    for (std::thread& t : threads) t.join();
    const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
    meilleur = std::min(meilleur, duree.count());
    if (sommes[0] == 0) std::puts("");  // keeps the work
  }
  return meilleur;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned fils = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : std::thread::hardware_concurrency();
  fils = std::max(fils, 1u);
  const double un = secondes(1);
  const double tous = secondes(fils);
  // "<cores at once> <threads> <seconds on one> <seconds on all>"
  std::printf("%.1f %u %.4f %.4f\n", fils * un / tous, fils, un, tous);
  return 0;
}
