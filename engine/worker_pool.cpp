// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kalvimbra {

namespace {

// The most indices one claim of work takes: enough to make claims rare, few enough to share the
// end of the work between the threads.
constexpr std::size_t kParBlocMax = 32;

class Lot {
public:
    Lot(std::size_t nombre, int fils, const std::function<void(std::size_t)>& travail,
        const std::function<void(std::size_t, std::size_t)>& pret,
        const std::function<void()>& debutFil)
        : nombre_(nombre), travail_(travail), pret_(pret), debutFil_(debutFil),
          parBloc_(std::clamp<std::size_t>(nombre / (std::size_t(fils) * 8), 1, kParBlocMax)),
          nombreBlocs_((nombre + parBloc_ - 1) / parBloc_),
          blocFait_(std::make_unique<std::atomic<bool>[]>(nombreBlocs_)) {}

    void execute(int fils, const std::function<bool()>& avant) {
        {
            std::vector<std::jthread> aides;
            for (int index = 1; index < fils; ++index) {
                try {
                    aides.emplace_back([this] {
                        if (debutFil_)
                            debutFil_();
                        for (std::size_t bloc; (bloc = prochainBloc_.fetch_add(1)) < nombreBlocs_;)
                            faitBloc(bloc);
                    });
                } catch (const std::system_error&) {
                    break; // the threads that started, and this one, do everything
                }
            }
            if (avant && !avant()) {
                arrete_ = true;
                prochainBloc_.store(nombreBlocs_); // the helpers end after their current block
            }
            for (std::size_t bloc; (bloc = prochainBloc_.fetch_add(1)) < nombreBlocs_;) {
                faitBloc(bloc);
                annoncePrets();
            }
        } // every helper has ended here: every block is done, unless the work was stopped
        if (!arrete_)
            annoncePrets();
        if (erreur_)
            std::rethrow_exception(erreur_);
    }

private:
    void faitBloc(std::size_t bloc) {
        try {
            const std::size_t fin = std::min(nombre_, (bloc + 1) * parBloc_);
            for (std::size_t index = bloc * parBloc_; index < fin; ++index)
                travail_(index);
        } catch (...) {
            const std::lock_guard verrou(verrouErreur_);
            if (!erreur_)
                erreur_ = std::current_exception();
        }
        blocFait_[bloc].store(true, std::memory_order_release);
    }

    // The leading blocks that are done and not yet announced, in order.
    void annoncePrets() {
        while (blocsAnnonces_ < nombreBlocs_ &&
               blocFait_[blocsAnnonces_].load(std::memory_order_acquire)) {
            if (pret_) {
                pret_(blocsAnnonces_ * parBloc_,
                      std::min(nombre_, (blocsAnnonces_ + 1) * parBloc_));
            }
            ++blocsAnnonces_;
        }
    }

    const std::size_t nombre_;
    const std::function<void(std::size_t)>& travail_;
    const std::function<void(std::size_t, std::size_t)>& pret_;
    const std::function<void()>& debutFil_;
    const std::size_t parBloc_;
    const std::size_t nombreBlocs_;
    std::atomic<std::size_t> prochainBloc_{0};
    std::unique_ptr<std::atomic<bool>[]> blocFait_; // set by the thread that did the block
    std::mutex verrouErreur_;
    std::exception_ptr erreur_;     // under verrouErreur_ until the helpers have ended
    std::size_t blocsAnnonces_ = 0; // the calling thread's own
    bool arrete_ = false;           // the calling thread's own: `avant` stopped the work
};

} // namespace

void EnParallele(std::size_t nombre, int fils, const std::function<void(std::size_t)>& travail,
                 const std::function<void(std::size_t, std::size_t)>& pret,
                 const std::function<void()>& debutFil, const std::function<bool()>& avant) {
    if (nombre == 0) {
        if (avant)
            avant();
        return;
    }
    fils = std::max(1, fils);
    Lot(nombre, fils, travail, pret, debutFil).execute(fils, avant);
}

} // namespace kalvimbra
