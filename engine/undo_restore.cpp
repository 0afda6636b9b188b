// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo_restore.h"

#include "engine/undo_files.h"
#include "engine/undo_script.h"
#include "support/files.h"
#include "support/name_index.h"
#include "support/system_reason.h"

#include <QSet>
#include <algorithm>
#include <cerrno>

namespace kalvimbra {

namespace {

// Far beyond any real run (about 100 bytes per file): the script is read whole into memory.
constexpr qsizetype kTailleMaxScript = qsizetype(256) << 20;

// The folder as the undo sees it: in a dry run, the renames it would have made are kept aside
// so that the later files are judged as the real undo would judge them.
class DossierRestaure {
public:
    // Called before the undo reserves an old name with an empty file (file systems without
    // no-replace rename or hard links), with that name and the file's present one; false
    // cancels the rename before the placeholder is made.
    using EnregistreReservation =
        std::function<bool(const NomNatif& reservation, const NomNatif& pour)>;

    DossierRestaure(SystemeFichiers& systeme, CheminNatif dossier, bool simulation,
                    EnregistreReservation enregistre = {})
        : systeme_(systeme), dossier_(std::move(dossier)), simulation_(simulation),
          enregistre_(std::move(enregistre)) {}

    bool existe(const NomNatif& nom) {
        if (apparus_.contains(nom.octets))
            return true;
        return !disparus_.contains(nom.octets) && systeme_.existe(dossier_, nom);
    }

    bool memeFichier(const NomNatif& a, const NomNatif& b) {
        return !touche(a) && !touche(b) && systeme_.memeFichier(dossier_, a, b);
    }

    bool estFichierVide(const NomNatif& nom) {
        if (touche(nom))
            return false;
        Resultat erreur;
        systeme_.litFichierEntier(dossier_, nom, 0, erreur);
        return erreur.ok();
    }

    Resultat retireReservation(const NomNatif& nom) {
        if (simulation_) {
            disparu(nom);
            return {};
        }
        return systeme_.supprimeFichierVide(dossier_, nom);
    }

    // The second name of one file whose first name came back already.
    Resultat retireDoublon(const NomNatif& nom) {
        if (simulation_) {
            disparu(nom);
            return {};
        }
        return systeme_.supprimeFichier(dossier_, nom);
    }

    // In a dry run, fails as the no-replace rename would.
    Resultat renomme(const NomNatif& nouveau, const NomNatif& ancien) {
        if (simulation_) {
            if (!existe(nouveau))
                return {ENOENT, {}};
            if (existe(ancien))
                return {EEXIST, {}};
            disparu(nouveau);
            apparus_.insert(ancien.octets);
            disparus_.remove(ancien.octets);
            return {};
        }
        const AvantReservation avant = [&] { return enregistre_ && enregistre_(ancien, nouveau); };
        return systeme_.renommeSansEcraser(dossier_, nouveau, ancien, avant);
    }

    void retireFichiersAnnulation() {
        if (simulation_)
            return;
        for (const char* nom : {NomAnnulationSh, NomAnnulationBat})
            systeme_.supprimeFichier(dossier_, NomNatif::depuisTexte(QString::fromUtf8(nom)));
    }

private:
    bool touche(const NomNatif& nom) const {
        return apparus_.contains(nom.octets) || disparus_.contains(nom.octets);
    }
    void disparu(const NomNatif& nom) {
        apparus_.remove(nom.octets);
        disparus_.insert(nom.octets);
    }

    SystemeFichiers& systeme_;
    CheminNatif dossier_;
    bool simulation_;
    EnregistreReservation enregistre_;
    QSet<QByteArray> apparus_;
    QSet<QByteArray> disparus_;
};

QString Nom(const NomNatif& nom) {
    return nom.texte();
}

// What a registration came to: its name came back (or its placeholder went), or it did not and
// its line stays in the script for a later undo, or it did not and no later undo can help; or,
// for a placeholder, there was nothing to remove (its line stays, which is harmless).
enum class Issue { Rendu, Garde, Abandonne, Laisse };

// Why names did not come back, for the advice of the closing line.
struct Causes {
    bool nomPris = false;
    bool introuvable = false;
    bool introuvableNomPris = false; // its line dropped: no later undo can help
    QString refus;                   // the first reason the file system gave
    void refuse(const Resultat& resultat) {
        if (refus.isEmpty())
            refus = resultat.raison;
    }
};

// One registered rename undone: its line, and what it came to. The rename is tried first (one
// system call for a file that comes back); its failure tells what to look at. `enCours`: the last
// registration of a run stopped before its end, which may never have taken place.
Issue Restaure(DossierRestaure& dossier, const RenommageEnregistre& r, bool enCours,
               QStringList& lignes, Causes& causes) {
    const QString rendu = Nom(r.nouveau) + QStringLiteral(" -> ") + Nom(r.ancien);
    const Resultat renomme = dossier.renomme(r.nouveau, r.ancien);
    if (renomme.ok()) {
        lignes << rendu;
        return Issue::Rendu;
    }
    if (!dossier.existe(r.nouveau)) {
        if (dossier.existe(r.ancien)) {
            if (enCours)
                return Issue::Rendu; // stopped before this rename: the photo never moved
            lignes << QStringLiteral("Le fichier %1 est introuvable, et le nom %2 est pris : si "
                                     "c'est ce fichier, il a déjà repris son nom.")
                          .arg(Nom(r.nouveau), Nom(r.ancien));
            causes.introuvableNomPris = true;
            return Issue::Abandonne;
        }
        lignes << QStringLiteral("Le fichier %1 est introuvable : il ne reprend pas le nom %2.")
                      .arg(Nom(r.nouveau), Nom(r.ancien));
        causes.introuvable = true;
        return Issue::Garde;
    }
    if (dossier.existe(r.ancien)) {
        if (!dossier.memeFichier(r.nouveau, r.ancien)) {
            lignes << QStringLiteral("Le nom %1 est déjà pris : le fichier %2 garde son nom.")
                          .arg(Nom(r.ancien), Nom(r.nouveau));
            causes.nomPris = true;
            return Issue::Garde;
        }
        // Both names on one file: an undo cut off between its link and its removal.
        const Resultat retrait = dossier.retireDoublon(r.nouveau);
        if (retrait.ok()) {
            lignes << rendu;
            return Issue::Rendu;
        }
        lignes << QStringLiteral("Le fichier %1 n'a pas pu reprendre le nom %2 : %3.")
                      .arg(Nom(r.nouveau), Nom(r.ancien), retrait.raison);
        causes.refuse(retrait);
        return Issue::Garde;
    }
    lignes << QStringLiteral("Le fichier %1 n'a pas pu reprendre le nom %2 : %3.")
                  .arg(Nom(r.nouveau), Nom(r.ancien), renomme.raison);
    causes.refuse(renomme);
    return Issue::Garde;
}

// A registered placeholder still empty while the photo keeps its old name: the photo never
// moved onto it, so it goes. Nothing else is ever removed.
Issue LibereReservation(DossierRestaure& dossier, const RenommageEnregistre& r, QStringList& lignes,
                        Causes& causes) {
    if (!dossier.existe(r.ancien) || !dossier.estFichierVide(r.nouveau) ||
        dossier.memeFichier(r.nouveau, r.ancien))
        return Issue::Laisse;
    const Resultat retrait = dossier.retireReservation(r.nouveau);
    if (retrait.ok()) {
        lignes << QStringLiteral(
                      "La réservation vide %1 est retirée : %2 n'avait pas changé de nom.")
                      .arg(Nom(r.nouveau), Nom(r.ancien));
        return Issue::Rendu;
    }
    if (retrait.code == ENOTEMPTY || retrait.code == ENOENT)
        return Issue::Laisse; // no longer an empty placeholder: left alone
    lignes << QStringLiteral("La réservation vide %1 n'a pas pu être retirée : %2.")
                  .arg(Nom(r.nouveau), retrait.raison);
    causes.refuse(retrait);
    return Issue::Garde;
}

// The closing line of an undo that did not bring every name back: what to do, by cause.
QString Conseil(const Causes& causes) {
    QString conseil = QStringLiteral("Certains fichiers n'ont pas repris leur nom.");
    if (causes.nomPris)
        conseil += QStringLiteral(" Libérez les noms déjà pris, puis relancez l'annulation : le "
                                  "fichier %1 est conservé.")
                       .arg(QString::fromUtf8(NomAnnulationSh));
    if (causes.introuvable)
        conseil += QStringLiteral(" Les fichiers introuvables ont été supprimés ou déplacés "
                                  "depuis le renommage : remettez-les sous le nom indiqué pour "
                                  "qu'une nouvelle annulation leur rende le leur.");
    if (causes.introuvableNomPris)
        conseil += QStringLiteral(" Les fichiers introuvables dont l'ancien nom est pris l'ont "
                                  "sans doute déjà repris (une annulation arrêtée en route) ; "
                                  "sinon, ils ont été supprimés ou déplacés depuis le "
                                  "renommage, et aucune annulation ne peut le leur rendre.");
    if (!causes.refus.isEmpty())
        conseil += QStringLiteral(" Le dossier refuse les modifications (%1) : relancez "
                                  "l'annulation quand il les acceptera.")
                       .arg(causes.refus);
    return conseil;
}

// The script of an undo that ended incomplete: only the registrations still useful, in their
// order, so that a later undo finishes the work.
QByteArray ScriptReduit(const std::vector<RenommageEnregistre>& reservations,
                        const std::vector<RenommageEnregistre>& renommages, bool complet) {
    QByteArray script = DebutAnnulationSh();
    for (const RenommageEnregistre& r : reservations)
        script += LigneReservationSh(r.nouveau, r.ancien);
    for (const RenommageEnregistre& r : renommages)
        script += LigneAnnulationSh(r.nouveau, r.ancien);
    if (complet)
        script += FinAnnulationSh();
    return script;
}

// RestaureNoms in the folder held for it.
ResultatRestauration RestaureDans(SystemeFichiers& systeme, const CheminNatif& dossier,
                                  bool simulation) {
    ResultatRestauration resultat;
    const QString chemin = AjouteSeparateur(dossier.texte()) + QString::fromUtf8(NomAnnulationSh);
    const NomNatif nomScript = NomNatif::depuisTexte(QString::fromUtf8(NomAnnulationSh));
    // A rename of this folder holds the script under flock for its whole length: the undo waits
    // for no one and refuses while it goes on. Held until the undo is over.
    Resultat verrou;
    const std::unique_ptr<FichierTenu> tenu =
        systeme.tiensFichier(dossier, nomScript, /*exclusif=*/true, verrou);
    if (verrou.code == EWOULDBLOCK) {
        resultat.erreur = QStringLiteral("Un renommage ou une annulation est en cours dans ce "
                                         "dossier : il tient le fichier %1. Aucun fichier n'a été "
                                         "renommé ; relancez l'annulation quand il sera terminé.")
                              .arg(chemin);
        return resultat;
    }
    // The script takes a lock folder where the flock command is missing.
    if (const QString message = MessageVerrouDuScript(systeme, dossier); !message.isEmpty()) {
        resultat.erreur =
            message + QStringLiteral(" Aucun fichier n'a été renommé ; relancez l'annulation "
                                     "quand elle sera terminée.");
        return resultat;
    }
    Resultat erreur;
    const QByteArray script =
        systeme.litFichierEntier(dossier, nomScript, kTailleMaxScript, erreur);
    if (!erreur.ok()) {
        resultat.erreur =
            erreur.code == ENOENT
                ? QStringLiteral("Aucun renommage à annuler : le fichier %1 n'existe pas.")
                      .arg(chemin)
                : QStringLiteral("Impossible de lire le fichier %1 : %2.")
                      .arg(chemin, erreur.raison);
        return resultat;
    }
    const LectureAnnulation lecture = LitScriptAnnulation(script);
    if (!lecture.ok) {
        resultat.erreur = QStringLiteral("Le fichier %1 n'a pas été écrit tel quel par Kalvimbra : "
                                         "%2. Aucun fichier n'a été renommé.")
                              .arg(chemin, lecture.erreur);
        return resultat;
    }
    resultat.lu = true;
    const EnregistrementsAnnulation& lus = lecture.enregistrements;
    if (!lus.complet)
        resultat.lignes << QStringLiteral("Le renommage s'était arrêté avant la fin : les fichiers "
                                          "renommés jusque-là reprennent leur nom.");
    // The undo's own placeholders are registered in the script, after everything else, before
    // each is made: an undo killed at that moment leaves one that a later undo removes, as it
    // removes the run's.
    std::unique_ptr<FichierAjout> journal;
    std::vector<RenommageEnregistre> reservationsFaites;
    const auto enregistre = [&](const NomNatif& reservation, const NomNatif& pour) {
        Resultat ouverture;
        if (!journal && tenu)
            journal = tenu->prolonge(ouverture);
        if (!journal || !journal->ajoute(LigneReservationSh(reservation, pour)).ok())
            return false;
        reservationsFaites.push_back({reservation, pour});
        return true;
    };
    DossierRestaure restaure(systeme, dossier, simulation, enregistre);
    Causes causes;
    bool tous = true;
    std::vector<RenommageEnregistre> reservationsGardees;
    std::vector<RenommageEnregistre> renommagesGardes;
    for (const RenommageEnregistre& reservation : lus.reservations) {
        const Issue issue = LibereReservation(restaure, reservation, resultat.lignes, causes);
        tous = tous && issue != Issue::Garde;
        if (issue != Issue::Rendu)
            reservationsGardees.push_back(reservation);
    }
    // A rename may never have taken place: the last one of a run stopped before its end, and
    // one whose placeholder was registered (the run was stopped before it moved the photo).
    QSet<QByteArray> reserves;
    for (const RenommageEnregistre& reservation : lus.reservations)
        reserves.insert(LigneAnnulationSh(reservation.nouveau, reservation.ancien));
    for (auto r = lus.renommages.rbegin(); r != lus.renommages.rend(); ++r) {
        const bool enCours = (!lus.complet && r == lus.renommages.rbegin()) ||
                             reserves.contains(LigneAnnulationSh(r->nouveau, r->ancien));
        const Issue issue = Restaure(restaure, *r, enCours, resultat.lignes, causes);
        tous = tous && issue == Issue::Rendu;
        if (issue == Issue::Garde)
            renommagesGardes.push_back(*r);
    }
    std::reverse(renommagesGardes.begin(), renommagesGardes.end());
    const std::size_t lignesLues = lus.reservations.size() + lus.renommages.size();
    reservationsGardees.insert(reservationsGardees.end(), reservationsFaites.begin(),
                               reservationsFaites.end());
    if (journal)
        journal->ferme();
    resultat.tousRendus = tous;
    if (simulation) {
        resultat.lignes << QStringLiteral("Simulation : aucun fichier n'a été renommé.");
    } else if (tous) {
        restaure.retireFichiersAnnulation();
        resultat.lignes << QStringLiteral("Les fichiers ont repris leur nom.");
    } else {
        // In one rename over the script: a stop at any moment leaves the old one or this one.
        // Where the folder refuses it, the whole script stays, which is as good.
        if (reservationsGardees.size() + renommagesGardes.size() <
            lignesLues + reservationsFaites.size())
            systeme.remplaceFichier(
                dossier, nomScript,
                ScriptReduit(reservationsGardees, renommagesGardes, lus.complet), true);
        resultat.lignes << Conseil(causes);
    }
    return resultat;
}

} // namespace

ResultatRestauration RestaureNoms(SystemeFichiers& systeme, const CheminNatif& dossier,
                                  bool simulation) {
    ResultatRestauration resultat;
    {
        // One folder from the lock to the last rename, wherever it is moved meanwhile.
        const std::unique_ptr<DossierTenu> tenu = systeme.tiensDossier(dossier);
        resultat = RestaureDans(systeme, dossier, simulation);
    }
    systeme.relacheDossier();
    return resultat;
}

} // namespace kalvimbra
