// SPDX-License-Identifier: GPL-3.0-or-later
// The file list of the first tab: filled from the folder, read again when the filter changes,
// when the folder changes on disk (watched, with a short delay so that a burst of changes gives
// one refill) and on F5, with its count line.

#include "support/folder_listing.h"
#include "window/folder_controls.h"
#include "window/main_window.h"

#include <QFileSystemWatcher>
#include <QLabel>
#include <QTimer>

namespace kalvimbra {

namespace {

QString TexteNombreFichiers(int nombre) {
    if (nombre == 0)
        return QStringLiteral("Pas de fichier correspondant dans le répertoire.");
    const QString s = nombre > 1 ? QStringLiteral("s") : QString();
    return QString::number(nombre) + QStringLiteral(" fichier") + s +
           QStringLiteral(" correspondant") + s + QStringLiteral(".");
}

} // namespace

bool frmPrincipal::ChargeListeFichiers(const QString& dossier) {
    bool ok = false;
    const std::vector<NomNatif> noms = ListeFichiers(dossier, filtreFichiers_, &ok);
    if (!ok)
        return false;
    RemplitListeFichiers(*File1, noms);
    rangs_.clear();
    dossierFichiers_ = dossier;
    SurveilleDossier(dossier);
    AfficheNombreFichiers();
    ActualiseAnnulation();
    return true;
}

void frmPrincipal::AfficheNombreFichiers() {
    Label1[1]->setText(TexteNombreFichiers(File1->count()));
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
