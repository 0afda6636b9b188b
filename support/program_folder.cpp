// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_folder.h"

#include "support/files.h"
#include "support/native_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace kalvimbra {

namespace {

#ifdef Q_OS_LINUX
// The executable's folder from the bytes the system gives: Qt decodes the path, and a folder
// whose name is not valid UTF-8 would no longer be found.
QString DossierDeLExecutable() {
    QByteArray chemin(4096, Qt::Uninitialized);
    const ssize_t longueur = ::readlink("/proc/self/exe", chemin.data(), size_t(chemin.size()));
    if (longueur <= 0 || longueur >= chemin.size())
        return {};
    chemin.truncate(longueur);
    const CheminNatif dossier = CheminNatif::depuisOctets(chemin).dossierParent();
    return dossier.estVide() ? QString() : dossier.texte();
}
#endif

} // namespace

QString DossierProgramme() {
    QString dossier;
#ifdef Q_OS_LINUX
    dossier = DossierDeLExecutable();
#endif
    if (dossier.isEmpty() && QCoreApplication::instance())
        dossier = QCoreApplication::applicationDirPath();
    else if (dossier.isEmpty())
        dossier = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return AjouteSeparateur(QDir::toNativeSeparators(dossier));
}

QString DossierDonnees() {
    const QString programme = DossierProgramme();
    if (FichierExiste(programme + NomFichierModeles))
        return programme;
    // From /usr/bin/ this gives /usr/share/kalvimbra/.
    const QString installe = AjouteSeparateur(QDir::toNativeSeparators(
        QDir::cleanPath(programme + QStringLiteral("../share/kalvimbra"))));
    if (FichierExiste(installe + NomFichierModeles))
        return installe;
    return programme;
}

} // namespace kalvimbra
