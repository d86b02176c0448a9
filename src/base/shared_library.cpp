// Opening a shared library and looking up its functions (shared_library.h).
#include "base/shared_library.h"

#include <dlfcn.h>

namespace brumex {

// Loads a library at construction and keeps the loader's error as text instead of throwing;
// cherche then looks up symbols in the handle.
BibliothequePartagee::BibliothequePartagee(const char* nom) : nom_(nom) {
  poignee_ = dlopen(nom, RTLD_NOW | RTLD_LOCAL);
  if (poignee_ == nullptr) {
    const char* erreur = dlerror();
    raison_ = std::string("bibliotheque '") + nom + "' introuvable : " + (erreur ? erreur : "?");
  }
}

void* BibliothequePartagee::cherche(const char* symbole) {
  if (poignee_ == nullptr) return nullptr;
  void* adresse = dlsym(poignee_, symbole);
  // Only the first missing function is noted, so later failures do not overwrite it.
  if (adresse == nullptr && raison_.empty()) {
    raison_ = std::string("fonction '") + symbole + "' absente de '" + nom_ + "'";
  }
  return adresse;
}

}  // namespace brumex
