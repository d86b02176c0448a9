// Shared pieces of the fuzz targets: a console that discards everything and
// an in-memory file reachable by path.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "base/console.h"

namespace brumex::fuzz {

class TamponNul : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct ConsoleNulle {
  TamponNul tampon;
  std::ostream flux{&tampon};
  Console console{flux, flux};
};

// A memory file holding the bytes, named /proc/self/fd/N, closed with the record.
class FichierMemoire {
 public:
  FichierMemoire(const std::uint8_t* donnees, std::size_t taille) {
    fd_ = memfd_create("brumex-fuzz", 0);
    std::size_t ecrit = 0;
    while (fd_ >= 0 && ecrit < taille) {
      const ssize_t n = write(fd_, donnees + ecrit, taille - ecrit);
      if (n <= 0) break;
      ecrit += static_cast<std::size_t>(n);
    }
    chemin_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~FichierMemoire() {
    if (fd_ >= 0) close(fd_);
  }
  FichierMemoire(const FichierMemoire&) = delete;
  FichierMemoire& operator=(const FichierMemoire&) = delete;
  const std::string& chemin() const { return chemin_; }

 private:
  int fd_ = -1;
  std::string chemin_;
};

}  // namespace brumex::fuzz
