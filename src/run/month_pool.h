// The pool of threads a run over several months converts its months on, and
// the order in which their outcomes are shown: month after month, whatever
// order they were computed in.
#pragma once

#include <cstddef>
#include <functional>

namespace brumex {

// Threads for `demandes` (0: one per core of the machine), at least 1 and
// at most `taches`.
unsigned nombreDeFils(int demandes, std::size_t taches);

// Runs travail(i) for every i of [0, taches) on `fils` threads (the calling
// thread alone when fils is 1) and emet(i) on the calling thread in the
// order of i, each as soon as travail(i) is done and emet(i - 1) has run.
// travail is called from several threads at once: what it shares must be
// read-only. No more than 2 * fils tasks are done and not yet emitted, so
// that what they keep for emet stays bounded.
void traiteDansLOrdre(std::size_t taches, unsigned fils, const std::function<void(std::size_t)>& travail,
                      const std::function<void(std::size_t)>& emet);

}  // namespace brumex
