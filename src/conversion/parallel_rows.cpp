// The stretches of wdata rows, their workers, and the writing of their texts
// in row order.
#include "conversion/parallel_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "writers/csv_writer.h"

namespace brumex {

namespace {

// Stretches given to the workers and not yet written: enough for every
// worker to have one ahead, few enough that memory stays that of a few
// stretches' texts whatever the month's length.
std::size_t enVolMax(unsigned fils) { return 2 * static_cast<std::size_t>(fils) + 1; }

// The room of a stretch's text, enough for rows of about 150 characters.
constexpr std::size_t kPlaceTexteLot = 160 * LignesWdataEnParallele::kLignesParLot;

// Waits until `pret()`, without sleeping: waking a sleeping thread cost more
// than a stretch's formatting on the machines measured (virtual ones), and
// a month's stretches come a fraction of a millisecond apart. Past a short
// spin, it yields the core to whatever else is runnable.
template <typename Condition>
void attends(Condition pret) {
  for (int essai = 0; !pret(); ++essai) {
    if (essai < 4096) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace

// The rows of one stretch, written straight into its text.
class LignesWdataEnParallele::FaiseurTexte final : public FaiseurLignesWdata {
 public:
  FaiseurTexte(Lot& lot, const LignesWdataEnParallele& lignes) : lot_(lot), lignes_(lignes) {}
  void ligne(const StatsWdata& stats, int jour, const weatherDataRecord& r, std::int64_t instant) override {
    if (lot_.taille + lignes_.borne_ > lot_.capacite) agrandit();
    char* const debut = lot_.texte.get();
    lot_.taille = static_cast<std::size_t>(
        ecritLigneWdataCsv(debut + lot_.taille, lignes_.ctx_, lignes_.reglages_, stats, jour, r, instant) - debut);
  }

 private:
  void agrandit() {
    const std::size_t capacite = std::max(2 * lot_.capacite, lot_.taille + lignes_.borne_ + kPlaceTexteLot);
    auto texte = std::make_unique_for_overwrite<char[]>(capacite);
    if (lot_.taille > 0) std::memcpy(texte.get(), lot_.texte.get(), lot_.taille);
    lot_.texte = std::move(texte);
    lot_.capacite = capacite;
  }
  Lot& lot_;
  const LignesWdataEnParallele& lignes_;
};

LignesWdataEnParallele::LignesWdataEnParallele(const ContexteWdata& ctx, const PeriodeMois& periode,
                                               const FichierWlk& fichier, const ReglagesEcriture& reglages,
                                               EcrivainLignes& ecrivain, unsigned fils)
    : ctx_(ctx),
      periode_(periode),
      fichier_(fichier),
      reglages_(reglages),
      borne_(borneLigneCsvWdata(ctx, reglages)),
      ecrivain_(ecrivain),
      fils_max_(std::clamp(fils, 1u, kFilsMax)) {
  while (fils_.size() < fils_max_) fils_.emplace_back([this] { travaille(); });
}

bool LignesWdataEnParallele::vautLaPeine(const FichierWlk& fichier, int intervalle) {
  std::int64_t enregistrements = 0;
  for (int jour = 1; jour <= 31; ++jour) enregistrements += std::max(0, nbEnregistrementsDuJour(fichier, jour) - 2);
  const int ecart = std::max(1, intervalleEnregistrement(fichier));
  const std::int64_t lignes = enregistrements * ecart / std::max(ecart, intervalle);
  return lignes >= static_cast<std::int64_t>(4 * kLignesParLot);
}

LignesWdataEnParallele::~LignesWdataEnParallele() {
  arret_.store(true, std::memory_order_release);
  for (std::thread& f : fils_) f.join();
}

void LignesWdataEnParallele::ferme(PositionEnregistrement position) {
  ++nombre_lignes_;
  fin_lot_ = position;
  if (++lignes_lot_ < kLignesParLot) return;
  confie();
  ecritLesPrets(enVolMax(fils_max_));
}

// The stretch just closed, to the workers.
void LignesWdataEnParallele::confie() {
  std::unique_ptr<Lot> lot;
  if (libres_.empty()) {
    lot = std::make_unique<Lot>();
    // The room of the text is taken and touched here: the first touch of
    // fresh memory on the workers made them contend for the process's
    // address space, at a cost above the formatting's.
    lot->capacite = kPlaceTexteLot;
    lot->texte = std::make_unique_for_overwrite<char[]>(lot->capacite);
    std::memset(lot->texte.get(), 0, lot->capacite);
  } else {
    lot = std::move(libres_.back());
    libres_.pop_back();
  }
  lot->apres = debut_lot_;
  lot->jusqua = fin_lot_;
  lot->lignes = lignes_lot_;
  lot->pret.store(false, std::memory_order_relaxed);
  debut_lot_ = fin_lot_;
  lignes_lot_ = 0;
  const std::size_t numero = publies_.load(std::memory_order_relaxed);
  file_[numero % file_.size()] = lot.get();
  publies_.store(numero + 1, std::memory_order_release);
  en_vol_.push_back(std::move(lot));
}

// Writes the stretches at the head that are ready; waits for the head while
// more than `en_vol_max` are in flight.
void LignesWdataEnParallele::ecritLesPrets(std::size_t en_vol_max) {
  while (!en_vol_.empty()) {
    const Lot& tete = *en_vol_.front();
    if (!tete.pret.load(std::memory_order_acquire)) {
      if (en_vol_.size() <= en_vol_max) return;
      // Rather than wait, this thread makes the stretches no worker has
      // taken yet: while it waits, the workers are the slower side.
      while (faitUnLot()) {
      }
      attends([&tete] { return tete.pret.load(std::memory_order_acquire); });
    }
    ecrit(tete);
    libres_.push_back(std::move(en_vol_.front()));
    en_vol_.pop_front();
  }
}

void LignesWdataEnParallele::ecrit(const Lot& lot) {
  if (!statut_) return;
  if (lot.lignes_faites != lot.lignes) {
    statut_ = Statut::echec("Erreur de lecture du fichier " + fichier_.chemin +
                            " (fichier modifie pendant sa lecture).\nArret du programme!\n");
    return;
  }
  statut_ = ecrivain_.lignesEnTexte(std::string_view(lot.texte.get(), lot.taille));
}

Statut LignesWdataEnParallele::termine() {
  // The last stretch is made here while the workers end theirs.
  Lot dernier;
  dernier.apres = debut_lot_;
  dernier.jusqua = fin_lot_;
  dernier.lignes = lignes_lot_;
  if (lignes_lot_ > 0) {
    if (lecteur_ == nullptr) lecteur_ = std::make_unique<LecteurEnregistrements>(fichier_);
    formate(dernier, *lecteur_);
  }
  ecritLesPrets(0);
  if (lignes_lot_ > 0) ecrit(dernier);
  lignes_lot_ = 0;
  return statut_;
}

void LignesWdataEnParallele::formate(Lot& lot, LecteurEnregistrements& lecteur) const {
  lot.taille = 0;
  FaiseurTexte faiseur(lot, *this);
  lot.lignes_faites = rejoueLignesWdata(ctx_, periode_, lecteur, lot.apres, lot.jusqua, faiseur);
}

// The oldest stretch published that no worker has taken, made on the loop's
// thread: false when there is none.
bool LignesWdataEnParallele::faitUnLot() {
  // publies_ moves only on this thread; pris_ is taken on every thread.
  const std::size_t publies = publies_.load(std::memory_order_relaxed);
  std::size_t numero = pris_.load(std::memory_order_relaxed);
  while (numero < publies) {
    if (pris_.compare_exchange_weak(numero, numero + 1, std::memory_order_relaxed)) {
      if (lecteur_ == nullptr) lecteur_ = std::make_unique<LecteurEnregistrements>(fichier_);
      Lot& lot = *file_[numero % file_.size()];
      formate(lot, *lecteur_);
      lot.pret.store(true, std::memory_order_release);
      return true;
    }
  }
  return false;
}

// Each worker takes the next stretch number (pris_), waits until it is
// published, and makes it.
void LignesWdataEnParallele::travaille() {
  LecteurEnregistrements lecteur(fichier_);
  for (;;) {
    const std::size_t numero = pris_.fetch_add(1, std::memory_order_relaxed);
    attends([this, numero] {
      return publies_.load(std::memory_order_acquire) > numero || arret_.load(std::memory_order_acquire);
    });
    if (publies_.load(std::memory_order_acquire) <= numero) return;
    Lot& lot = *file_[numero % file_.size()];
    formate(lot, lecteur);
    lot.pret.store(true, std::memory_order_release);
  }
}

}  // namespace brumex
