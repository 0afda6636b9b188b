// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo_files.h"

#include "engine/undo_script.h"
#include "support/file_error.h"
#include "support/files.h"

#include <cerrno>

namespace kalvimbra {

namespace {

// Keeps the undo scripts of a run in step with its renames. tiens takes the files, cree empties
// them and writes their headers, the annonce and confirme methods append lines as the renames go,
// and termine closes them. Each entry pairs a held file (tenu) with an append stream (flux) that
// exists only from cree to termine or a failure in cree. ajoutePour dereferences that stream, so
// cree must have succeeded before a line is announced or confirmed. The posix flag decides which
// script a line goes to.
const QString kAutreRenommage =
    QStringLiteral("Un autre renommage ou une annulation est en cours dans ce dossier : il tient "
                   "le fichier %1.\r\nRien n'a été renommé ; relancez le renommage quand il sera "
                   "terminé.");

// Past this size the script is not searched for reservations (a script of a million renames
// is about 100 MB).
constexpr qsizetype kTailleMaxLue = 256 * 1024 * 1024;

} // namespace

QString MessageVerrouDuScript(SystemeFichiers& systeme, const CheminNatif& dossier) {
    if (!systeme.existe(dossier, NomNatif::depuisTexte(NomVerrouSh)))
        return {};
    return MessageVerrouDuScript(dossier);
}

QString MessageVerrouDuScript(const CheminNatif& dossier) {
    return QStringLiteral("Une annulation est en cours dans ce dossier : le dossier %1 existe "
                          "(s'il reste d'une annulation arrêtée, retirez-le).")
        .arg(AjouteSeparateur(dossier.texte()) + NomVerrouSh);
}

FichiersAnnulation::FichiersAnnulation(SystemeFichiers& systeme, CheminNatif dossier)
    : systeme_(systeme), dossier_(std::move(dossier)) {
    // The POSIX script goes in first where it is available, so that front() is the script to name
    // to the user; cheminNomme and reservationsLaissees depend on this order.
    if (ScriptPosixDisponible)
        fichiers_.push_back({NomNatif::depuisTexte(NomAnnulationSh), true, nullptr, nullptr});
    fichiers_.push_back({NomNatif::depuisTexte(NomAnnulationBat), false, nullptr, nullptr});
}

std::vector<NomNatif> FichiersAnnulation::noms() const {
    std::vector<NomNatif> noms;
    for (const Fichier& fichier : fichiers_)
        noms.push_back(fichier.nom);
    return noms;
}

QString FichiersAnnulation::cheminNomme() const {
    return chemin(fichiers_.front());
}

bool FichiersAnnulation::tiens(bool exclusif, bool avecAnnulation, QString& message) {
    for (Fichier& fichier : fichiers_) {
        Resultat erreur;
        fichier.tenu = systeme_.tiensFichier(dossier_, fichier.nom, exclusif, erreur);
        // Tested before the missing handle, because a file held by another run stops this one even
        // when avecAnnulation is false.
        if (erreur.code == EWOULDBLOCK) {
            message = kAutreRenommage.arg(chemin(fichier));
            return false;
        }
        // Without avecAnnulation a file that cannot be taken is tolerated: its tenu stays null,
        // which existent skips and cree turns into an error.
        if (!fichier.tenu && avecAnnulation) {
            message = MessageCreationImpossible(chemin(fichier), erreur.raison) + u'.';
            return false;
        }
    }
    return true;
}

bool FichiersAnnulation::existent() const {
    for (const Fichier& fichier : fichiers_) {
        if (fichier.tenu && fichier.tenu->present())
            return true;
    }
    return false;
}

QString FichiersAnnulation::reservationsLaissees() {
    const Fichier& scriptSh = fichiers_.front();
    // Where no POSIX script is listed, front() is the batch file, which registers no reservations,
    // so there is nothing to search.
    if (!scriptSh.posix || !scriptSh.tenu || !scriptSh.tenu->present())
        return {};
    // The lines read before a line cut off (the run was killed) count too.
    const EnregistrementsAnnulation lus =
        LitScriptAnnulation(scriptSh.tenu->lit(kTailleMaxLue)).enregistrements;
    // A run that went to its end left no reservation of its own: each became its file or was
    // removed. Those of an undo, after the closing line, may be left.
    const std::size_t premiereOuverte = lus.complet ? lus.reservationsDuRenommage : 0;
    std::vector<RenommageEnregistre> laissees;
    // In a complete script with 5 reservations, 3 of them made by the rename, only indexes 3 and 4
    // are looked at; a script cut short is searched from 0.
    for (std::size_t index = premiereOuverte; index < lus.reservations.size(); ++index) {
        const RenommageEnregistre& reservation = lus.reservations[index];
        // A leftover must still exist, be empty (one byte is enough to tell) and have its original
        // file still under the old name.
        if (systeme_.existe(dossier_, reservation.nouveau) &&
            systeme_.litDebut(dossier_, reservation.nouveau, 1).isEmpty() &&
            systeme_.existe(dossier_, reservation.ancien))
            laissees.push_back(reservation);
    }
    if (laissees.empty())
        return {};
    const RenommageEnregistre& premiere = laissees.front();
    const QString nomScript = NomAnnulationSh;
    if (laissees.size() == 1)
        return QStringLiteral("Un renommage interrompu a laissé le fichier vide « %1 », qui "
                              "réservait ce nom pour le fichier « %2 » : ce fichier porte "
                              "toujours son nom. « %3 » retire le fichier vide.")
            .arg(premiere.nouveau.texte(), premiere.ancien.texte(), nomScript);
    // The count is filled in first, then the three texts in a single call, so that a file name
    // containing something like %3 is not itself taken for a placeholder.
    return QStringLiteral("Un renommage interrompu a laissé %1 fichiers vides qui réservaient un "
                          "nom, dont « %2 » (pour le fichier « %3 ») : ces fichiers portent "
                          "toujours leur nom. « %4 » retire les fichiers vides.")
        .arg(laissees.size())
        .arg(premiere.nouveau.texte(), premiere.ancien.texte(), nomScript);
}

bool FichiersAnnulation::cree(QString& message) {
    // Emptying the files a second time would lose the lines appended since the first call.
    if (creees_)
        return true;
    // The batch file first: where one cannot be made, the POSIX script stays as it was.
    for (bool posix : {false, true}) {
        for (Fichier& fichier : fichiers_) {
            if (fichier.posix != posix)
                continue;
            Resultat erreur;
            // tenu is null when tiens could not take the file; the error made up here gives the
            // message below a reason.
            if (fichier.tenu)
                fichier.flux = fichier.tenu->vide(fichier.posix, erreur);
            else
                erreur = {EBADF, QStringLiteral("fichier non tenu")};
            if (!fichier.flux) {
                message = erreur.code == EWOULDBLOCK
                              ? kAutreRenommage.arg(chemin(fichier))
                              : MessageCreationImpossible(chemin(fichier), erreur.raison) + u'.';
                // Also closes the stream of a file opened earlier in this loop.
                ferme();
                return false;
            }
        }
    }
    // Headers are written only once every file has its stream.
    for (Fichier& fichier : fichiers_) {
        const Resultat ecrit =
            fichier.flux->ajoute(fichier.posix ? DebutAnnulationSh() : DebutAnnulationBat());
        if (!ecrit.ok()) {
            message = MessageCreationImpossible(chemin(fichier), ecrit.raison) + u'.';
            ferme();
            return false;
        }
    }
    // Set last, so that creees() and remplacees() stay false after a failure.
    creees_ = true;
    return true;
}

bool FichiersAnnulation::annonceRenommage(const NomNatif& nouveau, const NomNatif& ancien,
                                          QString& message, QString& raison) {
    // Cleared before the append: if that fails, oublieDernierRenommage finds no mark and takes
    // back no earlier line.
    for (Fichier& fichier : fichiers_)
        fichier.annonce = false;
    if (!ajoutePour(true, LigneAnnulationSh(nouveau, ancien), message, raison))
        return false;
    // Only the POSIX entry is marked, since the batch file has received nothing yet.
    for (Fichier& fichier : fichiers_)
        fichier.annonce = fichier.posix;
    return true;
}

bool FichiersAnnulation::annonceReservation(const NomNatif& reservation, const NomNatif& ancien,
                                            QString& message, QString& raison) {
    // The annonce marks are left alone, as they stand for renames only.
    return ajoutePour(true, LigneReservationSh(reservation, ancien), message, raison);
}

bool FichiersAnnulation::confirmeRenommage(const NomNatif& nouveau, const NomNatif& ancien,
                                           QString& message, QString& raison) {
    return ajoutePour(false, LigneAnnulationBat(nouveau, ancien), message, raison);
}

// Acts only on a marked registration and clears the mark, so a second call in a row appends
// nothing.
void FichiersAnnulation::oublieDernierRenommage() {
    for (Fichier& fichier : fichiers_) {
        if (fichier.annonce && fichier.flux)
            fichier.flux->ajoute(OubliDerniereLigneSh());
        fichier.annonce = false;
    }
}

// Does not look at annonce, because the rename being put back may be older than the last one
// announced. Each call appends one forget line, so putting back a group of three renames takes
// three calls.
void FichiersAnnulation::oublieRenommagePrecedent() {
    for (Fichier& fichier : fichiers_) {
        if (fichier.posix && fichier.flux)
            fichier.flux->ajoute(OubliDerniereLigneSh());
        fichier.annonce = false;
    }
}

bool FichiersAnnulation::termine(bool complet, QString& message) {
    bool ok = true;
    // Goes on after a failure so that every stream gets closed; message keeps the first failure.
    for (Fichier& fichier : fichiers_) {
        if (!fichier.flux)
            continue;
        Resultat ecrit;
        if (!fichier.posix)
            ecrit = fichier.flux->ajoute(FinAnnulationBat());
        else if (complet)
            ecrit = fichier.flux->ajoute(FinAnnulationSh());
        // Closed even when the append failed; the result of closing counts only if the append went
        // through.
        const Resultat fermeture = fichier.flux->ferme();
        fichier.flux.reset();
        if (ecrit.ok())
            ecrit = fermeture;
        if (!ecrit.ok() && ok) {
            message = MessageEcritureImpossible(chemin(fichier), ecrit.raison) + u'.';
            ok = false;
        }
    }
    return ok;
}

// Appends the line to the POSIX files, or to the others; on failure `raison` and `message` tell
// why.
bool FichiersAnnulation::ajoutePour(bool posix, const QByteArray& ligne, QString& message,
                                    QString& raison) {
    for (Fichier& fichier : fichiers_) {
        if (fichier.posix != posix)
            continue;
        const Resultat ecrit = fichier.flux->ajoute(ligne);
        if (!ecrit.ok()) {
            // raison gets the bare cause, while message gets the full sentence with the path.
            raison = ecrit.raison;
            message = MessageEcritureImpossible(chemin(fichier), ecrit.raison) +
                      QStringLiteral(".\r\nLe renommage a été arrêté.");
            return false;
        }
    }
    return true;
}

QString FichiersAnnulation::chemin(const Fichier& fichier) const {
    // Built from dossier_ at each call, so messages follow the folder after deplaceVers.
    return AjouteSeparateur(dossier_.texte()) + fichier.nom.texte();
}

// Drops the streams but not tenu, so the files stay held. The result of closing is ignored because
// cree has already set its message.
void FichiersAnnulation::ferme() {
    for (Fichier& fichier : fichiers_) {
        if (fichier.flux)
            fichier.flux->ferme();
        fichier.flux.reset();
    }
}

} // namespace kalvimbra
