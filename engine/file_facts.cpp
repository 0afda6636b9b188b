// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/file_facts.h"

#include "engine/worker_pool.h"

#include "support/files.h"
#include "support/processors.h"

#include <algorithm>
#include <functional>

namespace kalvimbra {

namespace {

// Fewer files than this for each thread are read by fewer threads: a thread costs more to start
// than this many small reads.
constexpr std::size_t kFichiersParFil = 64;

// The zero date's fields, without the zone lookup that building a local QDateTime costs on the
// reading threads.
const ChampsDateHeure kChampsDateZero{JourZero(), QTime(0, 0)};

CleTri CleDe(TriFichiers tri, const NomNatif& Nom, const FaitsLus& lus) {
    switch (tri) {
    case TriFichiers::ParNom:
        return {-1, Nom.texte()};
    case TriFichiers::ParDateCliche:
        return CleTri::DeDateHeure(lus.cliche);
    case TriFichiers::ParDateCreation:
        return CleTri::DeDateHeure(
            lus.dates.ok ? ChampsDateHeure{lus.dates.creation.date(), lus.dates.creation.time()}
                         : kChampsDateZero);
    }
    return {};
}

} // namespace

CleTri CleTri::DeDateHeure(const ChampsDateHeure& champs) {
    const QDate& jour = champs.jour;
    const QTime& heure = champs.heure;
    if (!jour.isValid() || !heure.isValid() || jour.year() < 1 || jour.year() > 9999)
        return {-1, CleDateHeure(champs)};
    const qint64 date = qint64(jour.year()) * 10000 + jour.month() * 100 + jour.day();
    return {date * 1000000 + heure.hour() * 10000 + heure.minute() * 100 + heure.second(), {}};
}

int NombreFilsLecture(int demande, std::size_t nombreFichiers) {
    int fils = demande;
    if (fils <= 0) {
        fils = ProcesseursDisponibles();
        // With 8 processors and 200 files, 200 / 64 = 3 threads; under 128 files, one.
        fils = int(std::min<std::size_t>(
            std::size_t(fils), std::max<std::size_t>(1, nombreFichiers / kFichiersParFil)));
    }
    fils = std::min(fils, kFilsLectureMax);
    // Applies to a requested number too: 20 threads asked for 5 files become 16, then 5. No files
    // still gives 1.
    return int(std::clamp<std::size_t>(nombreFichiers, 1, std::size_t(fils)));
}

std::vector<FaitsListe> RassembleFaits(const ContexteNommage& contexte, const CheminNatif& dossier,
                                       const std::vector<NomNatif>& fichiers, TriFichiers tri,
                                       int fils, const std::function<void(const QString&)>& message,
                                       const std::function<bool()>& avant) {
    const LectureFichiers& systeme = contexte.systeme;
    if (!systeme.lecturesSimultanees())
        fils = 1;
    std::vector<FaitsListe> faits(fichiers.size());
    const auto lit = [&](std::size_t index) {
        faits[index].lus = LitFaits(contexte, dossier, fichiers[index]);
        faits[index].cle = CleDe(tri, fichiers[index], faits[index].lus);
    };
    // The sort by shot date shows each photo's message as its key is read, in list order.
    const auto montreMessages = [&](std::size_t debut, std::size_t fin) {
        for (std::size_t index = debut; index < fin; ++index) {
            if (!faits[index].lus.message.isEmpty())
                message(faits[index].lus.message);
        }
    };
    const bool messages = tri == TriFichiers::ParDateCliche && message;
    EnParallele(
        fichiers.size(), fils, lit,
        messages ? std::function<void(std::size_t, std::size_t)>(montreMessages)
                 : std::function<void(std::size_t, std::size_t)>(),
        [&contexte] { contexte.systeme.prepareFilLecture(); }, avant);
    return faits;
}

} // namespace kalvimbra
