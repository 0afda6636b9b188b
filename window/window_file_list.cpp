// SPDX-License-Identifier: GPL-3.0-or-later
// The file list of the first tab: filled from the folder, read again when the filter changes,
// when the folder changes on disk (watched, with a short delay so that a burst of changes gives
// one refill) and on F5, with its count line.

#include "engine/batch_rename.h"
#include "engine/file_groups.h"
#include "engine/rename_plan.h"
#include "support/folder_listing.h"
#include "window/folder_controls.h"
#include "window/main_window.h"

#include <QCheckBox>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace kalvimbra {

namespace {

// "12 fichiers correspondants.", and the companions the list does not show that follow them
// ("12 fichiers correspondants (+ 3 fichiers associés).").
QString TexteNombreFichiers(int nombre, qsizetype associes) {
    if (nombre == 0)
        return QStringLiteral("Pas de fichier correspondant dans le répertoire.");
    const QString s = nombre > 1 ? QStringLiteral("s") : QString();
    const QString suivants = associes == 0
                                 ? QString()
                                 : QStringLiteral(" (+ %1 fichier%2 associé%2)")
                                       .arg(associes)
                                       .arg(associes > 1 ? QStringLiteral("s") : QString());
    return QString::number(nombre) + QStringLiteral(" fichier") + s +
           QStringLiteral(" correspondant") + s + suivants + QStringLiteral(".");
}

} // namespace

bool frmPrincipal::ChargeListeFichiers(const CheminNatif& dossier) {
    if (dossier.estVide()) // no folder since its removal: nothing to read again
        return false;
    bool ok = false;
    const std::vector<NomNatif> noms = ListeFichiers(dossier, filtreFichiers_, &ok);
    if (!ok)
        return false;
    RemplitListeFichiers(*File1, noms);
    rangs_.clear();
    dossierFichiers_ = dossier;
    SurveilleDossier(dossier.texte());
    AfficheNombreFichiers();
    ActualiseAnnulation();
    ArmeTableau();
    return true;
}

void frmPrincipal::AfficheNombreFichiers() {
    qsizetype associes = 0;
    if (FichiersAssocies->isChecked() && File1->count() > 0) {
        const std::vector<NomNatif> noms = NomsDeLaListe(*File1);
        Resultat erreur;
        const std::vector<NomNatif> dossier = systeme_->nomsDuDossier(dossierFichiers_, erreur);
        const std::vector<GroupeFichiers> groupes = RegroupeFichiers(
            noms, std::vector<bool>(noms.size(), true), dossier,
            [this](const NomNatif& nom) {
                return systeme_->estFichierOrdinaire(dossierFichiers_, nom);
            },
            CasseIgnoreeDans(*systeme_, dossierFichiers_, noms));
        for (const GroupeFichiers& groupe : groupes)
            associes +=
                std::count_if(groupe.membres.begin(), groupe.membres.end(),
                              [](const MembreGroupe& membre) { return membre.position < 0; });
        systeme_->relacheDossier();
    }
    Label1[1]->setText(TexteNombreFichiers(File1->count(), associes));
}

// The preview group is shown while the list holds files, so that selecting one shows its preview.
void frmPrincipal::AfficheGroupeApercu() {
    if (File1->count() > 0)
        MontreImage();
    else
        CacheImage();
}

// The same file stays selected when it is still listed; the preview of a file that has left the
// list is cleared. The example is refreshed, since the running numbers may have moved.
bool frmPrincipal::RelitListeFichiers() {
    const int avant = File1->currentRow();
    const NomNatif choisi = NomDeLigne(*File1, avant);
    if (!ChargeListeFichiers(dossierFichiers_))
        return false;
    const int apres = avant < 0 ? -1 : LigneDuNom(*File1, choisi);
    if (apres >= 0) {
        const bool bloque = File1->blockSignals(true); // the same file: not a new selection
        File1->setCurrentRow(apres);
        File1->blockSignals(bloque);
    } else if (avant >= 0) {
        File1_Click();
    }
    AfficheGroupeApercu();
    Combo1_Click();
    return true;
}

// The file list read again after a rename, the same row selected again so that the preview shows
// the file's present name.
void frmPrincipal::RafraichitListeFichiers() {
    const int position = File1->currentRow();
    if (!ChargeListeFichiers(dossierFichiers_))
        return;
    if (position >= 0 && position < File1->count())
        File1->setCurrentRow(position);
    else
        File1_Click();
}

// A folder moved during the run is opened where it is now, its report kept (it is this folder's);
// a removed one leaves nothing listed, since the folder now at its old path is another.
void frmPrincipal::SuitLesPhotos(const ResultatRenommage& resultat) {
    if (!resultat.dossierDeplace.estVide()) {
        const bool bloque = Dir1->blockSignals(true);
        const bool ouvert = Dir1->definitDossier(resultat.dossierDeplace.texte());
        Dir1->blockSignals(bloque);
        if (!ouvert) {
            VideListeFichiers();
            return;
        }
        MontreDossier();
        AjouteDossierRecent(Dir1->dossier());
        dossierFichiers_ = Dir1->chemin();
    } else if (resultat.dossierSupprime) {
        VideListeFichiers();
        return;
    }
    RafraichitListeFichiers();
}

void frmPrincipal::VideListeFichiers() {
    relectureDossier_->stop();
    if (const QStringList surveilles = surveillance_->directories(); !surveilles.isEmpty())
        surveillance_->removePaths(surveilles);
    dossierFichiers_ = {};
    RemplitListeFichiers(*File1, {});
    rangs_.clear();
    AfficheNombreFichiers();
    ActualiseAnnulation();
    ArmeTableau();
    File1_Click();
    CacheImage();
}

void frmPrincipal::SurveilleDossier(const QString& dossier) {
    const QStringList surveilles = surveillance_->directories();
    if (surveilles == QStringList{dossier})
        return;
    if (!surveilles.isEmpty())
        surveillance_->removePaths(surveilles);
    surveillance_->addPath(dossier);
}

void frmPrincipal::DossierModifie() {
    if (renommageEnCours_) {
        relectureDossier_->start(); // the run refreshes the list itself; look again after it
        return;
    }
    RelitListeFichiers();
}

} // namespace kalvimbra
