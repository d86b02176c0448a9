/*
 * Turns an export kind into flags for the result files it produces.
 */
#include "base/export_kind.h"

namespace brumex {

Productions getProductions(TypeExport type) {
  Productions p;
  switch (type) {
    case TypeExport::resume1: p.resume1 = true; break;
    case TypeExport::resume2: p.resume2 = true; break;
    case TypeExport::wdata: p.wdata = true; break;
    // resume123 stays false here; only its own kind sets it.
    case TypeExport::all: p.wdata = p.resume1 = p.resume2 = p.resume3 = true; break;
    case TypeExport::resume3: p.resume3 = true; break;
    case TypeExport::resume123: p.resume123 = true; break;
    // These kinds return with every flag false; naming them without a default lets compilers warn
    // when a new enumerator is left out.
    case TypeExport::last_forecast:
    case TypeExport::climatic:
    case TypeExport::climato:
    case TypeExport::climato_annuel:
    case TypeExport::noaa:
    case TypeExport::qualite: break;
  }
  return p;
}

}  // namespace brumex
