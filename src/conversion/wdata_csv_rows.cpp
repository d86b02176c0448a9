// CSV wdata lines straight from the record, in blocks to the writer.
#include "conversion/wdata_csv_rows.h"

#include <algorithm>
#include <string_view>

#include "rows/wdata_fields.h"
#include "station/units.h"

namespace brumex {

namespace {

// A block handed to the writer at a time: as the CSV writer's own.
constexpr std::size_t kTailleBloc = 64 * 1024;

}  // namespace

// As the CSV writer bounds a typed row's line, for the fields a wdata row can have: the station, the
// date-time, one per selected column, the longest texts among them (the
// station and two direction names), numbers of at most 3 decimals.
std::size_t borneLigneCsvWdata(const ContexteWdata& ctx, const ReglagesEcriture& reglages) {
  std::size_t champs = 2;
  for (const auto& p : ctx.cat->wdata) champs += p.inclus ? 1 : 0;
  std::size_t direction = 0;
  for (int code = 0; code < 16; ++code) direction = std::max(direction, getNomDirection(code, ctx.cfg->locale).size());
  const std::size_t fixe = placeChampCsv(reglages);
  // Texts may be quoted: twice their size and two quotes.
  return 1 + (2 * reglages.separateur.size() + fixe) * champs + 2 * ctx.station.size() + 2 + 2 * (2 * direction + 2);
}

char* ecritLigneWdataCsv(char* p, const ContexteWdata& ctx, const ReglagesEcriture& reglages, const StatsWdata& stats,
                         int jour, const weatherDataRecord& r, std::int64_t instant) {
  LigneCsvEnPlace ligne{p, &reglages};
  construitLigneWdata(ligne, ctx, stats, jour, r, instant);
  termineLigne(ligne);
  return ligne.p;
}

LignesWdataCsv::LignesWdataCsv(const ContexteWdata& ctx, const ReglagesEcriture& reglages, EcrivainLignes& ecrivain)
    : ctx_(ctx), reglages_(reglages), ecrivain_(ecrivain), borne_(borneLigneCsvWdata(ctx, reglages)) {
  tampon_.resize(kTailleBloc + borne_);
}

void LignesWdataCsv::ligne(const StatsWdata& stats, int jour, const weatherDataRecord& r, std::int64_t instant) {
  ++nombre_lignes_;
  char* const debut = tampon_.data();
  rempli_ = static_cast<std::size_t>(ecritLigneWdataCsv(debut + rempli_, ctx_, reglages_, stats, jour, r, instant) - debut);
  if (rempli_ >= kTailleBloc) vide();
}

void LignesWdataCsv::vide() {
  if (statut_ && rempli_ > 0) statut_ = ecrivain_.lignesEnTexte(std::string_view(tampon_.data(), rempli_));
  rempli_ = 0;
}

Statut LignesWdataCsv::termine() {
  vide();
  return statut_;
}

}  // namespace brumex
