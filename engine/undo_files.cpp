#include "engine/undo_files.h"

#include "engine/undo_script.h"
#include "support/files.h"

namespace kalvimbra {

FichiersAnnulation::FichiersAnnulation(SystemeFichiers& systeme, QString dossier)
    : systeme_(systeme), dossier_(std::move(dossier)) {
    if (ScriptPosixDisponible)
        fichiers_.push_back({NomNatif::depuisTexte(NomAnnulationSh), true, nullptr});
    fichiers_.push_back({NomNatif::depuisTexte(NomAnnulationBat), false, nullptr});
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

bool FichiersAnnulation::cree(QString& message) {
    for (Fichier& fichier : fichiers_) {
        Resultat erreur;
        fichier.flux = systeme_.creeFichierAjout(dossier_, fichier.nom, fichier.posix, erreur);
        if (!fichier.flux) {
            message = QStringLiteral("Impossible de créer le fichier ") + chemin(fichier) + " : " +
                      erreur.raison + ".";
            ferme();
            return false;
        }
    }
    for (Fichier& fichier : fichiers_) {
        const Resultat ecrit =
            fichier.flux->ajoute(fichier.posix ? DebutAnnulationSh() : DebutAnnulationBat());
        if (!ecrit.ok()) {
            message = QStringLiteral("Impossible de créer le fichier ") + chemin(fichier) + " : " +
                      ecrit.raison + ".";
            ferme();
            return false;
        }
    }
    return true;
}

bool FichiersAnnulation::annonceRenommage(const NomNatif& nouveau, const NomNatif& ancien,
                                          QString& message, QString& raison) {
    return ajoutePour(true, nouveau, ancien, message, raison);
}

bool FichiersAnnulation::confirmeRenommage(const NomNatif& nouveau, const NomNatif& ancien,
                                           QString& message, QString& raison) {
    return ajoutePour(false, nouveau, ancien, message, raison);
}

void FichiersAnnulation::oublieDernierRenommage() {
    for (Fichier& fichier : fichiers_) {
        if (fichier.posix && fichier.annonce)
            fichier.flux->ajoute(OubliDerniereLigneSh());
        fichier.annonce = false;
    }
}

bool FichiersAnnulation::termine(QString& message) {
    bool ok = true;
    for (Fichier& fichier : fichiers_) {
        if (!fichier.flux)
            continue;
        Resultat ecrit =
            fichier.flux->ajoute(fichier.posix ? FinAnnulationSh() : FinAnnulationBat());
        const Resultat fermeture = fichier.flux->ferme();
        fichier.flux.reset();
        if (ecrit.ok())
            ecrit = fermeture;
        if (!ecrit.ok() && ok) {
            message = QStringLiteral("Impossible d'écrire dans le fichier ") + chemin(fichier) +
                      " : " + ecrit.raison + ".";
            ok = false;
        }
    }
    return ok;
}

// Appends the rename's line to the POSIX files, or to the others; on failure `raison` and
// `message` tell why.
bool FichiersAnnulation::ajoutePour(bool posix, const NomNatif& nouveau, const NomNatif& ancien,
                                    QString& message, QString& raison) {
    for (Fichier& fichier : fichiers_) {
        if (fichier.posix != posix)
            continue;
        fichier.annonce = false;
        const Resultat ecrit = fichier.flux->ajoute(posix ? LigneAnnulationSh(nouveau, ancien)
                                                          : LigneAnnulationBat(nouveau, ancien));
        if (!ecrit.ok()) {
            raison = ecrit.raison;
            message = QStringLiteral("Impossible d'écrire dans le fichier ") + chemin(fichier) +
                      " : " + ecrit.raison + ".\r\nLe renommage a été arrêté.";
            return false;
        }
        fichier.annonce = posix;
    }
    return true;
}

QString FichiersAnnulation::chemin(const Fichier& fichier) const {
    return AjouteSeparateur(dossier_) + fichier.nom.texte();
}

void FichiersAnnulation::ferme() {
    for (Fichier& fichier : fichiers_) {
        if (fichier.flux)
            fichier.flux->ferme();
        fichier.flux.reset();
    }
}

} // namespace kalvimbra
