#include "engine/file_facts.h"

#include "support/files.h"
#include "support/processors.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace kalvimbra {

namespace {

// Fewer files than this for each thread are read by fewer threads: a thread costs more to start
// than this many small reads.
constexpr std::size_t kFichiersParFil = 64;
// The most files one claim of work takes: enough to make claims rare, few enough to share the
// end of the list between the threads.
constexpr std::size_t kFichiersParBlocMax = 32;

QString CleDe(TriFichiers tri, const NomNatif& Nom, const FaitsLus& lus) {
    switch (tri) {
    case TriFichiers::ParNom:
        return Nom.texte();
    case TriFichiers::ParDateCliche:
        return CleDateHeure(lus.cliche);
    case TriFichiers::ParDateCreation:
        return CleDateHeure(lus.dates.ok ? lus.dates.creation : DateZero());
    }
    return {};
}

// One facts phase: the files split into blocks that the threads claim in list order; the calling
// thread shows the messages of the blocks read, in order, as soon as every block before them is.
class PhaseFaits {
public:
    PhaseFaits(const ContexteNommage& contexte, const QString& dossier,
               const std::vector<NomNatif>& fichiers, TriFichiers tri, int fils)
        : contexte_(contexte), dossier_(dossier), fichiers_(fichiers), tri_(tri),
          faits_(fichiers.size()),
          parBloc_(std::clamp<std::size_t>(fichiers.size() / (std::size_t(fils) * 8), 1,
                                           kFichiersParBlocMax)),
          nombreBlocs_((fichiers.size() + parBloc_ - 1) / parBloc_), blocLu_(nombreBlocs_, 0),
          montreMessages_(tri == TriFichiers::ParDateCliche && contexte.dialogues) {}

    std::vector<FaitsListe> execute(int fils) {
        {
            std::vector<std::jthread> aides;
            for (int index = 1; index < fils; ++index) {
                try {
                    aides.emplace_back([this] { litTout(); });
                } catch (const std::system_error&) {
                    break; // the threads that started, and this one, read everything
                }
            }
            for (std::size_t bloc; (bloc = prochainBloc_.fetch_add(1)) < nombreBlocs_;) {
                litBloc(bloc);
                montreMessagesPrets(false);
            }
            montreMessagesPrets(true);
        } // every helper has ended here
        if (erreur_)
            std::rethrow_exception(erreur_);
        return std::move(faits_);
    }

private:
    void litTout() {
        for (std::size_t bloc; (bloc = prochainBloc_.fetch_add(1)) < nombreBlocs_;)
            litBloc(bloc);
    }

    void litBloc(std::size_t bloc) {
        try {
            const std::size_t fin = std::min(faits_.size(), (bloc + 1) * parBloc_);
            for (std::size_t index = bloc * parBloc_; index < fin; ++index) {
                FaitsListe& faits = faits_[index];
                faits.lus = LitFaits(contexte_, dossier_, fichiers_[index]);
                faits.cle = CleDe(tri_, fichiers_[index], faits.lus);
            }
        } catch (...) {
            const std::lock_guard verrou(verrou_);
            if (!erreur_)
                erreur_ = std::current_exception();
        }
        {
            const std::lock_guard verrou(verrou_);
            blocLu_[bloc] = 1;
        }
        signal_.notify_all();
    }

    // The messages of the leading blocks that are read; with `attendre`, of every block, waiting
    // for each in turn.
    void montreMessagesPrets(bool attendre) {
        while (blocsMontres_ < nombreBlocs_) {
            {
                std::unique_lock verrou(verrou_);
                if (attendre)
                    signal_.wait(verrou, [this] { return blocLu_[blocsMontres_] != 0; });
                else if (!blocLu_[blocsMontres_])
                    return;
            }
            if (montreMessages_) {
                const std::size_t fin = std::min(faits_.size(), (blocsMontres_ + 1) * parBloc_);
                for (std::size_t index = blocsMontres_ * parBloc_; index < fin; ++index) {
                    if (!faits_[index].lus.message.isEmpty())
                        contexte_.dialogues->affiche(faits_[index].lus.message,
                                                     IconeMessage::Aucune);
                }
            }
            ++blocsMontres_;
        }
    }

    const ContexteNommage& contexte_;
    const QString& dossier_;
    const std::vector<NomNatif>& fichiers_;
    const TriFichiers tri_;
    std::vector<FaitsListe> faits_;
    const std::size_t parBloc_;
    const std::size_t nombreBlocs_;
    std::atomic<std::size_t> prochainBloc_{0};
    std::mutex verrou_;
    std::condition_variable signal_;
    std::vector<char> blocLu_;     // under verrou_
    std::exception_ptr erreur_;    // under verrou_
    std::size_t blocsMontres_ = 0; // the calling thread's own
    const bool montreMessages_;
};

} // namespace

int NombreFilsLecture(int demande, std::size_t nombreFichiers) {
    int fils = demande;
    if (fils <= 0) {
        fils = ProcesseursDisponibles();
        fils = int(std::min<std::size_t>(
            std::size_t(fils), std::max<std::size_t>(1, nombreFichiers / kFichiersParFil)));
    }
    fils = std::min(fils, kFilsLectureMax);
    return int(std::clamp<std::size_t>(nombreFichiers, 1, std::size_t(fils)));
}

std::vector<FaitsListe> RassembleFaits(const ContexteNommage& contexte, const QString& dossier,
                                       const std::vector<NomNatif>& fichiers, TriFichiers tri,
                                       int fils) {
    const SystemeFichiers& systeme = contexte.systeme ? *contexte.systeme : SystemeFichiersLocal();
    if (!systeme.lecturesSimultanees())
        fils = 1;
    fils = std::max(1, fils);
    return PhaseFaits(contexte, dossier, fichiers, tri, fils).execute(fils);
}

} // namespace kalvimbra
