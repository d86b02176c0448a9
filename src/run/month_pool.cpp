// The month pool: workers take the next task, the calling thread emits the
// outcomes in order.
#include "run/month_pool.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace brumex {

unsigned nombreDeFils(int demandes, std::size_t taches) {
  // hardware_concurrency may return 0 when the count is unknown; the final max turns that into 1.
  // A request for 8 with 3 tasks gives 3, and 0 tasks still gives 1.
  std::size_t fils = demandes > 0 ? static_cast<std::size_t>(demandes) : std::thread::hardware_concurrency();
  fils = std::min(fils, taches);
  return static_cast<unsigned>(std::max<std::size_t>(fils, 1));
}

void traiteDansLOrdre(std::size_t taches, unsigned fils, const std::function<void(std::size_t)>& travail,
                      const std::function<void(std::size_t)>& emet) {
  if (fils <= 1) {
    for (std::size_t i = 0; i < taches; ++i) {
      travail(i);
      emet(i);
    }
    return;
  }
  const std::size_t avance = 2 * static_cast<std::size_t>(fils);
  std::mutex verrou;
  std::condition_variable signal;
  std::vector<bool> faites(taches, false);
  std::size_t prochaine = 0, emises = 0;

  const auto ouvrier = [&] {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock<std::mutex> garde(verrou);
        // With 4 threads the window is 8, so task 8 waits until task 0 is emitted.
        signal.wait(garde, [&] { return prochaine >= taches || prochaine < emises + avance; });
        if (prochaine >= taches) return;
        i = prochaine++;
      }
      travail(i);
      {
        const std::lock_guard<std::mutex> garde(verrou);
        // vector<bool> packs its flags into shared words, so even writes to different entries need
        // the lock.
        faites[i] = true;
      }
      // Workers and the calling thread wait on the same condition variable; waking only one could
      // pick a thread whose condition is still false.
      signal.notify_all();
    }
  };
  std::vector<std::thread> ouvriers;
  ouvriers.reserve(fils);
  for (unsigned f = 0; f < fils; ++f) ouvriers.emplace_back(ouvrier);
  for (std::size_t i = 0; i < taches; ++i) {
    {
      std::unique_lock<std::mutex> garde(verrou);
      signal.wait(garde, [&] { return faites[i]; });
    }
    // Emitting outside the lock lets the workers go on meanwhile.
    emet(i);
    {
      const std::lock_guard<std::mutex> garde(verrou);
      emises = i + 1;
    }
    signal.notify_all();
  }
  // The workers use this function's locals by reference, so they must end before it returns.
  for (std::thread& t : ouvriers) t.join();
}

}  // namespace brumex
