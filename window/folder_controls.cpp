// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/folder_controls.h"

#include "support/files.h"
#include "support/folder_listing.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSet>
#include <QStorageInfo>

namespace kalvimbra {

namespace {

// Finds the mounted volumes worth listing and drives the two browsing controls. Volumes are left
// out by file system type, then by mount point, with those below "/run/media/" spared from the
// second test. ListeLecteurs refills itself from its source function before it opens.
// ListeDossiers rebuilds its whole tree for each folder shown: the chain of parents, then the
// subfolders, each item carrying its path for the next activation.
bool EstPseudoSystemeFichiers(const QStorageInfo& volume) {
    static const QSet<QByteArray> pseudos = {
        "proc",     "sysfs",       "devtmpfs", "devpts",     "tmpfs",      "cgroup",
        "cgroup2",  "mqueue",      "debugfs",  "tracefs",    "securityfs", "configfs",
        "fusectl",  "pstore",      "bpf",      "autofs",     "hugetlbfs",  "nsfs",
        "squashfs", "binfmt_misc", "efivarfs", "rpc_pipefs", "ramfs"};
    if (pseudos.contains(volume.fileSystemType()))
        return true;
    const QString racine = volume.rootPath();
    for (const char* prefixe : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"}) {
        const QString p = QString::fromLatin1(prefixe);
        // The added slash keeps the match to whole path parts: "/dev/shm" falls under "/dev",
        // "/devices" does not.
        if (racine == p || racine.startsWith(p + QLatin1Char('/')))
            return !racine.startsWith(QLatin1String("/run/media/"));
    }
    return false;
}

QIcon IconeDossier() {
    static const QFileIconProvider icones;
    return icones.icon(QFileIconProvider::Folder);
}

QTreeWidgetItem* AjouteElement(QTreeWidget& arbre, QTreeWidgetItem* parent, const QString& texte,
                               const QString& chemin) {
    auto* element = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&arbre);
    element->setText(0, texte);
    // The path travels apart from the label, which may be altered for display. Activation reads
    // this value, never the text.
    element->setData(0, Qt::UserRole, chemin);
    element->setIcon(0, IconeDossier());
    return element;
}

// The folder and its parents up to the root, root first, from the path's text alone: the path
// may hold bytes that are not UTF-8 (support/native_name.h), which Qt's file classes cannot name.
QStringList CheminsDesParents(const QString& dossier) {
    // Works from the folder upwards and prepends each step: "/a/b" is cut at its last slash to
    // "/a", then to "/", which gives "/", "/a", "/a/b".
    QStringList chaine;
    QString courant = QDir::fromNativeSeparators(dossier);
    for (;;) {
        chaine.prepend(QDir::toNativeSeparators(courant));
        if (QDir(courant).isRoot() || QDir::cleanPath(courant + QStringLiteral("/..")) == courant)
            break;
        const qsizetype separateur = courant.lastIndexOf(u'/');
        if (separateur < 0)
            break;
        // "/a" goes up to "/", "C:/a" to "C:/".
        const bool versRacine = courant.indexOf(u'/') == separateur;
        courant = courant.left(versRacine ? separateur + 1 : separateur);
    }
    return chaine;
}

} // namespace

QStringList LecteursMontes() {
    QStringList racines;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || EstPseudoSystemeFichiers(volume))
            continue;
        const QString racine = QDir::toNativeSeparators(volume.rootPath());
        if (!racines.contains(racine))
            racines.append(racine);
    }
    racines.sort();
    const QString systeme = QDir::toNativeSeparators(QDir::rootPath());
    // Added after the sort, so a system root that was filtered out or not reported comes first,
    // and the list is never empty.
    if (!racines.contains(systeme))
        racines.prepend(systeme);
    return racines;
}

QString LecteurDuDossier(const QString& dossier) {
    const QStorageInfo volume(dossier);
    return QDir::toNativeSeparators(volume.isValid() ? volume.rootPath() : QDir::rootPath());
}

ListeLecteurs::ListeLecteurs(QWidget* parent) : QComboBox(parent), source_(&LecteursMontes) {}

void ListeLecteurs::relit() {
    const QString courant = currentText();
    QStringList lecteurs = source_();
    // A drive that is no longer mounted is put back at the end, so that rereading does not change
    // the choice.
    if (!courant.isEmpty() && !lecteurs.contains(courant))
        lecteurs.append(courant);
    // clear() and addItems() move the current index, the latter to the first item of an empty box.
    // Blocking the signals keeps listeners from taking that for a choice by the user, before
    // findText restores the drive.
    const bool bloque = blockSignals(true);
    clear();
    addItems(lecteurs);
    setCurrentIndex(findText(courant));
    blockSignals(bloque);
}

void ListeLecteurs::showPopup() {
    relit();
    QComboBox::showPopup();
}

ListeDossiers::ListeDossiers(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(10);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    // Activation passes true, so opening the folder already shown emits dossierChange again. The
    // path is a copy of the item's data and outlives the item, which the rebuild deletes.
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* element) {
        if (element)
            definitDossier(element->data(0, Qt::UserRole).toString(), true);
    });
}

bool ListeDossiers::definitDossier(const QString& chemin, bool ouverture) {
    return definitDossier(chemin, ouverture, nullptr);
}

bool ListeDossiers::definitDossier(const QString& chemin, bool ouverture, QString* raison) {
    if (chemin.isEmpty() || GenreDuChemin(chemin) != GenreChemin::Dossier)
        return false;
    // Made absolute and cleaned, so that "/a/b/../c" and "/a/c" compare as the same folder below.
    const QString nouveau = QDir::toNativeSeparators(QDir::cleanPath(
        QDir::isAbsolutePath(chemin) ? chemin : QDir::current().absoluteFilePath(chemin)));
    bool lu = false;
    const std::vector<NomNatif> sousDossiers =
        ListeSousDossiers(CheminNatif::depuisTexte(nouveau), &lu, raison);
    // The subfolders are read before the tree is touched: a failure up to here leaves the shown
    // folder and dossier_ as they were.
    if (!lu)
        return false;

    clear();
    QTreeWidgetItem* parent = nullptr;
    for (const QString& etape : CheminsDesParents(nouveau)) {
        const QString nom = QDir(etape).isRoot() ? etape : NomSansRepertoire(etape);
        parent = AjouteElement(*this, parent, TexteAffichable(nom), etape);
    }
    // After the loop, parent is the folder itself, so the subfolders hang under it.
    for (const NomNatif& nom : sousDossiers)
        AjouteElement(*this, parent, nom.texteAffiche(), AjouteSeparateur(nouveau) + nom.texte());
    // Items cannot be expanded by hand here, so the chain has to be opened by code to be visible.
    expandAll();
    setCurrentItem(parent);
    scrollToItem(parent, QAbstractItemView::PositionAtTop);

    // Compared before dossier_ is overwritten, and emitted after it, so that a slot calling
    // dossier() gets the new folder.
    const bool change = ouverture || nouveau != dossier_;
    dossier_ = nouveau;
    if (change)
        emit dossierChange(dossier_);
    return true;
}

} // namespace kalvimbra
