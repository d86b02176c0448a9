// libcurl loaded on first use. The uploads call the libcurl functions of
// <curl/curl.h> as usual; curl_loader.cpp defines the ones they use, each
// handing over to the function of the shared library, which it opens (and
// initialises with curl_global_init) the first time any of them is called.
// A run without an upload thus never maps libcurl and the thirty libraries
// it pulls in (TLS, SSH, Kerberos, LDAP...), which would take most of the
// start-up of a one-month run.
#pragma once

#include <string>

namespace brumex {

// Opens and initialises libcurl if that is not done yet (once per process,
// from any thread). Empty when it is usable; else the French reason, e.g.
// "bibliotheque 'libcurl.so.4' introuvable : <the loader's words>". When it
// is not usable, curl_easy_init and curl_version_info give null, the other
// functions fail without a handle to work on.
std::string chargeCurl();

}  // namespace brumex
