// A shared library opened while the program runs, for the components that
// only some runs need (libcurl for the uploads, SQLite for the databases):
// its symbols are kept local, its functions looked up by name. The reasons
// are French texts that name the library.
#pragma once

#include <string>

namespace brumex {

class BibliothequePartagee {
 public:
  // Opens `nom` (a file name the dynamic loader searches, or a path), which
  // must outlive the object. Never closed: the functions looked up stay
  // usable until the process ends.
  explicit BibliothequePartagee(const char* nom);

  bool ouverte() const { return poignee_ != nullptr; }

  // Sets `fonction` to the library's function `symbole`. False when the
  // library did not open or has no such function; raison() then keeps the
  // first reason.
  template <typename F>
  bool resous(const char* symbole, F& fonction) {
    void* adresse = cherche(symbole);
    if (adresse == nullptr) return false;
    fonction = reinterpret_cast<F>(adresse);
    return true;
  }

  // Empty while all went well; else "bibliotheque '<nom>' introuvable :
  // <the loader's words>" or "fonction '<symbole>' absente de '<nom>'".
  const std::string& raison() const { return raison_; }

 private:
  void* cherche(const char* symbole);

  const char* nom_;
  void* poignee_ = nullptr;
  std::string raison_;
};

}  // namespace brumex
