// The files a run reads (month files, configuration, parameter names),
// opened so that what is not a plain file cannot hold the run: open() on a
// FIFO waits for a writer that never comes, and a device is no month file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace brumex {

// Opens `chemin` for reading when it is a regular file, without blocking
// whatever it is. nullptr otherwise, with `numero_erreur` set to the
// system's error of the open, EISDIR for a directory and EINVAL for a FIFO,
// a socket or a device. The caller closes the stream.
[[nodiscard]] std::FILE* ouvreFichierEntree(const std::string& chemin, int& numero_erreur);

// Longest line of a text input that is read: a longer one is never split
// into lines of its own, whose tails could read as settings.
inline constexpr std::size_t kLongueurMaxLigne = 4096;

// The next line of a text input, without its line feed (nor a carriage
// return just before it), into `ligne`; false at the end of the file. A
// line longer than kLongueurMaxLigne is read to its end and `trop_longue`
// set, `ligne` then holding its first kLongueurMaxLigne characters. The
// stream is the caller's own: no lock is taken per character.
bool litLigneEntree(std::FILE* flux, std::string& ligne, bool& trop_longue);

}  // namespace brumex
