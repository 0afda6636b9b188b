#include "engine/undo_restore.h"

#include "engine/undo_script.h"
#include "support/files.h"
#include "support/name_index.h"
#include "support/system_reason.h"

#include <QSet>
#include <cerrno>

namespace kalvimbra {

namespace {

// Far beyond any real run (about 100 bytes per file): the script is read whole into memory.
constexpr qsizetype kTailleMaxScript = qsizetype(256) << 20;

// The folder as the undo sees it: in a dry run, the renames it would have made are kept aside
// so that the later files are judged as the real undo would judge them.
class DossierRestaure {
public:
    DossierRestaure(SystemeFichiers& systeme, QString dossier, bool simulation)
        : systeme_(systeme), dossier_(std::move(dossier)), simulation_(simulation) {}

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
        return systeme_.renommeSansEcraser(dossier_, nouveau, ancien);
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
    QString dossier_;
    bool simulation_;
    QSet<QByteArray> apparus_;
    QSet<QByteArray> disparus_;
};

QString Nom(const NomNatif& nom) {
    return nom.texte();
}

// One registered rename undone: its line, and whether its name came back. The rename is tried
// first (one system call for a file that comes back); its failure tells what to look at.
bool Restaure(DossierRestaure& dossier, const RenommageEnregistre& r, QStringList& lignes) {
    const QString rendu = Nom(r.nouveau) + QStringLiteral(" -> ") + Nom(r.ancien);
    const Resultat renomme = dossier.renomme(r.nouveau, r.ancien);
    if (renomme.ok()) {
        lignes << rendu;
        return true;
    }
    if (!dossier.existe(r.nouveau)) {
        if (dossier.existe(r.ancien))
            return true;
        lignes << QStringLiteral("Le fichier %1 est introuvable : il ne reprend pas le nom %2.")
                      .arg(Nom(r.nouveau), Nom(r.ancien));
        return false;
    }
    if (dossier.existe(r.ancien)) {
        if (!dossier.memeFichier(r.nouveau, r.ancien)) {
            lignes << QStringLiteral("Le nom %1 est déjà pris : le fichier %2 garde son nom.")
                          .arg(Nom(r.ancien), Nom(r.nouveau));
            return false;
        }
        // Both names on one file: an undo cut off between its link and its removal.
        if (dossier.retireDoublon(r.nouveau).ok()) {
            lignes << rendu;
            return true;
        }
    }
    lignes << QStringLiteral("Le fichier %1 n'a pas pu reprendre le nom %2.")
                  .arg(Nom(r.nouveau), Nom(r.ancien));
    return false;
}

// A registered placeholder still empty while the photo keeps its old name: the photo never
// moved onto it, so it goes. Nothing else is ever removed.
bool LibereReservation(DossierRestaure& dossier, const RenommageEnregistre& r,
                       QStringList& lignes) {
    if (!dossier.existe(r.ancien) || !dossier.estFichierVide(r.nouveau) ||
        dossier.memeFichier(r.nouveau, r.ancien))
        return true;
    const Resultat retrait = dossier.retireReservation(r.nouveau);
    if (retrait.ok()) {
        lignes << QStringLiteral(
                      "La réservation vide %1 est retirée : %2 n'avait pas changé de nom.")
                      .arg(Nom(r.nouveau), Nom(r.ancien));
        return true;
    }
    if (retrait.code == ENOTEMPTY || retrait.code == ENOENT)
        return true; // no longer an empty placeholder: left alone
    lignes << QStringLiteral("La réservation vide %1 n'a pas pu être retirée : %2.")
                  .arg(Nom(r.nouveau), retrait.raison);
    return false;
}

} // namespace

ResultatRestauration RestaureNoms(SystemeFichiers& systeme, const QString& dossier,
                                  bool simulation) {
    ResultatRestauration resultat;
    const QString chemin = AjouteSeparateur(dossier) + QString::fromUtf8(NomAnnulationSh);
    const NomNatif nomScript = NomNatif::depuisTexte(QString::fromUtf8(NomAnnulationSh));
    // A rename of this folder holds the script under flock for its whole length: the undo waits
    // for no one and refuses while it goes on. Held until the undo is over.
    Resultat verrou;
    const std::unique_ptr<FichierTenu> tenu =
        systeme.tiensFichier(dossier, nomScript, /*exclusif=*/true, verrou);
    if (verrou.code == EWOULDBLOCK) {
        resultat.erreur = QStringLiteral("Un renommage est en cours dans ce dossier : il tient le "
                                         "fichier %1. Aucun fichier n'a été renommé ; relancez "
                                         "l'annulation quand il sera terminé.")
                              .arg(chemin);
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
    DossierRestaure restaure(systeme, dossier, simulation);
    bool tous = true;
    for (const RenommageEnregistre& reservation : lus.reservations)
        tous = LibereReservation(restaure, reservation, resultat.lignes) && tous;
    for (auto r = lus.renommages.rbegin(); r != lus.renommages.rend(); ++r)
        tous = Restaure(restaure, *r, resultat.lignes) && tous;
    resultat.tousRendus = tous;
    if (simulation) {
        resultat.lignes << QStringLiteral("Simulation : aucun fichier n'a été renommé.");
    } else if (tous) {
        restaure.retireFichiersAnnulation();
        resultat.lignes << QStringLiteral("Les fichiers ont repris leur nom.");
    } else {
        resultat.lignes << QStringLiteral(
            "Certains fichiers n'ont pas repris leur nom : libérez ces "
            "noms puis relancez ce script, qui est conservé.");
    }
    systeme.relacheDossier();
    return resultat;
}

} // namespace kalvimbra
