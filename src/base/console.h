// The two console streams a run writes to. Every part that prints takes a
// Console, so that tests can read what a user would see.
#pragma once

#include <iostream>
#include <ostream>
#include <string>

#include "base/messages.h"

namespace brumex {

struct Console {
  std::ostream& sortie;  // progress, summary, question, results, texts
  std::ostream& erreur;  // messages that stop the run, warnings
  // Where the question goes when it is not `sortie` (a quiet run, whose
  // standard output says nothing, still asks it).
  std::ostream* dialogue = nullptr;
  // Standard output is a terminal: a run of several months shows one
  // progress line updated in place instead of every month's lines.
  bool terminal = false;
};

// The process's standard streams.
Console consoleStandard();

// "<file>: <description of errno>" as the system's error text for a file.
void ecritErreurSysteme(Console& console, const std::string& fichier, int numero_erreur);

// Prints the messages in their order, each on its stream. Standard output
// is flushed before a text goes to standard error, so that the two keep
// that order when they end up in the same file.
void afficheMessages(const Messages& messages, Console& console);

}  // namespace brumex
