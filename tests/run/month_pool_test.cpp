// The month pool: every task done once, the outcomes emitted in order on the
// calling thread, whatever the number of threads and the tasks' durations.
#include "run/month_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace brumex {
namespace {

TEST(MonthPool, ThreadsFollowTheRequestAndTheNumberOfMonths) {
  EXPECT_EQ(nombreDeFils(1, 12), 1u);
  EXPECT_EQ(nombreDeFils(8, 3), 3u);
  EXPECT_EQ(nombreDeFils(4, 12), 4u);
  EXPECT_EQ(nombreDeFils(0, 1), 1u);
  EXPECT_GE(nombreDeFils(0, 1000), 1u);
  EXPECT_LE(nombreDeFils(0, 2), 2u);
  EXPECT_EQ(nombreDeFils(5, 0), 1u);
}

TEST(MonthPool, OutcomesAreEmittedInOrderOnTheCallingThread) {
  for (unsigned fils : {1u, 2u, 8u}) {
    SCOPED_TRACE(fils);
    constexpr std::size_t kTaches = 40;
    std::vector<std::atomic<int>> faites(kTaches);
    std::vector<std::size_t> emises;
    std::atomic<bool> trop_en_avance{false};
    const std::thread::id appelant = std::this_thread::get_id();
    bool ailleurs = false;
    traiteDansLOrdre(
        kTaches, fils,
        [&](std::size_t i) {
          // Early tasks last longest, so that later ones finish first.
          std::this_thread::sleep_for(std::chrono::microseconds(200 * (kTaches - i) % 3000));
          faites[i].fetch_add(1);
        },
        [&](std::size_t i) {
          if (std::this_thread::get_id() != appelant) ailleurs = true;
          if (faites[i].load() != 1) trop_en_avance = true;
          emises.push_back(i);
        });
    std::vector<std::size_t> attendues(kTaches);
    for (std::size_t i = 0; i < kTaches; ++i) attendues[i] = i;
    EXPECT_EQ(emises, attendues);
    EXPECT_FALSE(ailleurs);
    EXPECT_FALSE(trop_en_avance);
    for (const std::atomic<int>& f : faites) EXPECT_EQ(f.load(), 1);
  }
}

TEST(MonthPool, NoTaskNothingHappens) {
  int appels = 0;
  traiteDansLOrdre(0, 4, [&](std::size_t) { ++appels; }, [&](std::size_t) { ++appels; });
  EXPECT_EQ(appels, 0);
}

}  // namespace
}  // namespace brumex
