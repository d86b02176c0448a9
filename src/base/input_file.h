// The files a run reads (month files, configuration, parameter names),
// opened so that what is not a plain file cannot hold the run: open() on a
// FIFO waits for a writer that never comes, and a device is no month file.
#pragma once

#include <cstdio>
#include <string>

namespace brumex {

// Opens `chemin` for reading when it is a regular file, without blocking
// whatever it is. nullptr otherwise, with `numero_erreur` set to the
// system's error of the open, EISDIR for a directory and EINVAL for a FIFO,
// a socket or a device. The caller closes the stream.
[[nodiscard]] std::FILE* ouvreFichierEntree(const std::string& chemin, int& numero_erreur);

}  // namespace brumex
