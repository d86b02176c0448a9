// The libcurl functions the uploads use, each handing over to the shared
// library opened on first use (curl_loader.h). The library is opened with
// its own symbols kept local, and the executable does not export these
// definitions, so libcurl's calls to itself never come back here.
#include "delivery/curl_loader.h"

#include <curl/curl.h>

#include <cstdarg>
#include <mutex>

#include "base/shared_library.h"

#ifndef BRUMEX_LIBCURL
#define BRUMEX_LIBCURL "libcurl.so.4"
#endif

namespace brumex {

namespace {

struct FonctionsCurl {
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_perform)(CURL*) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  void (*easy_reset)(CURL*) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  char* (*easy_escape)(CURL*, const char*, int) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  void (*free)(void*) = nullptr;
  curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
  void (*slist_free_all)(curl_slist*) = nullptr;
  curl_version_info_data* (*version_info)(CURLversion) = nullptr;
  CURLcode (*global_init)(long) = nullptr;
};

// Written once under std::call_once, read-only afterwards.
struct Bibliotheque {
  FonctionsCurl f;
  bool prete = false;
  std::string raison;
};

void ouvre(Bibliotheque& b) {
  BibliothequePartagee libcurl(BRUMEX_LIBCURL);
  FonctionsCurl& f = b.f;
  bool ok = libcurl.resous("curl_easy_init", f.easy_init);
  ok = libcurl.resous("curl_easy_setopt", f.easy_setopt) && ok;
  ok = libcurl.resous("curl_easy_perform", f.easy_perform) && ok;
  ok = libcurl.resous("curl_easy_cleanup", f.easy_cleanup) && ok;
  ok = libcurl.resous("curl_easy_reset", f.easy_reset) && ok;
  ok = libcurl.resous("curl_easy_getinfo", f.easy_getinfo) && ok;
  ok = libcurl.resous("curl_easy_escape", f.easy_escape) && ok;
  ok = libcurl.resous("curl_easy_strerror", f.easy_strerror) && ok;
  ok = libcurl.resous("curl_free", f.free) && ok;
  ok = libcurl.resous("curl_slist_append", f.slist_append) && ok;
  ok = libcurl.resous("curl_slist_free_all", f.slist_free_all) && ok;
  ok = libcurl.resous("curl_version_info", f.version_info) && ok;
  ok = libcurl.resous("curl_global_init", f.global_init) && ok;
  b.raison = libcurl.raison();
  if (!ok) return;
  if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    b.raison = "initialisation de '" BRUMEX_LIBCURL "' impossible";
    return;
  }
  // Never closed nor cleaned up: the process ends with it.
  b.prete = true;
}

const Bibliotheque& bibliotheque() {
  static Bibliotheque b;
  static std::once_flag fait;
  std::call_once(fait, ouvre, b);
  return b;
}

// The functions when the library is usable, else null.
const FonctionsCurl* curl() {
  const Bibliotheque& b = bibliotheque();
  return b.prete ? &b.f : nullptr;
}

}  // namespace

std::string chargeCurl() { return bibliotheque().raison; }

}  // namespace brumex

using brumex::curl;

// The names are in parentheses: the header may define the variadic ones as
// type-checking macros.
//
// The signatures are libcurl's own, so the last named parameter before the
// values is an enum. clang warns that an enum undergoes promotion before
// va_start; CURLoption and CURLINFO have the range and size of int, which
// promotion leaves as they are.
static_assert(sizeof(CURLoption) == sizeof(int) && sizeof(CURLINFO) == sizeof(int));
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif
extern "C" {

CURL*(curl_easy_init)(void) { return curl() ? curl()->easy_init() : nullptr; }

// One value follows the option; its type is given by the option's range, as
// libcurl itself reads it.
CURLcode(curl_easy_setopt)(CURL* poignee, CURLoption option, ...) {
  if (!curl()) return CURLE_FAILED_INIT;
  va_list valeurs;
  va_start(valeurs, option);
  CURLcode code;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    code = curl()->easy_setopt(poignee, option, va_arg(valeurs, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    code = curl()->easy_setopt(poignee, option, va_arg(valeurs, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    using Fonction = void (*)();
    code = curl()->easy_setopt(poignee, option, va_arg(valeurs, Fonction));
  } else if (option < CURLOPTTYPE_BLOB) {
    code = curl()->easy_setopt(poignee, option, va_arg(valeurs, curl_off_t));
  } else {
    code = curl()->easy_setopt(poignee, option, va_arg(valeurs, void*));
  }
  va_end(valeurs);
  return code;
}

// Every information is read through one pointer.
CURLcode(curl_easy_getinfo)(CURL* poignee, CURLINFO information, ...) {
  if (!curl()) return CURLE_FAILED_INIT;
  va_list valeurs;
  va_start(valeurs, information);
  const CURLcode code = curl()->easy_getinfo(poignee, information, va_arg(valeurs, void*));
  va_end(valeurs);
  return code;
}

CURLcode curl_easy_perform(CURL* poignee) { return curl() ? curl()->easy_perform(poignee) : CURLE_FAILED_INIT; }

void curl_easy_cleanup(CURL* poignee) {
  if (curl()) curl()->easy_cleanup(poignee);
}

void curl_easy_reset(CURL* poignee) {
  if (curl()) curl()->easy_reset(poignee);
}

char* curl_easy_escape(CURL* poignee, const char* texte, int longueur) {
  return curl() ? curl()->easy_escape(poignee, texte, longueur) : nullptr;
}

const char* curl_easy_strerror(CURLcode code) {
  return curl() ? curl()->easy_strerror(code) : "libcurl non chargee";
}

void curl_free(void* p) {
  if (curl()) curl()->free(p);
}

curl_slist* curl_slist_append(curl_slist* liste, const char* texte) {
  return curl() ? curl()->slist_append(liste, texte) : nullptr;
}

void curl_slist_free_all(curl_slist* liste) {
  if (curl()) curl()->slist_free_all(liste);
}

curl_version_info_data* curl_version_info(CURLversion version) {
  return curl() ? curl()->version_info(version) : nullptr;
}

}  // extern "C"
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
