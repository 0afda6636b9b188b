// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/program_folder.h"

#include "support/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kalvimbra {

QString DossierProgramme() {
    QString dossier;
    if (QCoreApplication::instance())
        dossier = QCoreApplication::applicationDirPath();
    else
        dossier = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return AjouteSeparateur(QDir::toNativeSeparators(dossier));
}

QString DossierDonnees() {
    const QString programme = DossierProgramme();
    if (FichierExiste(programme + NomFichierModeles))
        return programme;
    const QString installe = AjouteSeparateur(QDir::toNativeSeparators(
        QDir::cleanPath(programme + QStringLiteral("../share/kalvimbra"))));
    if (FichierExiste(installe + NomFichierModeles))
        return installe;
    return programme;
}

} // namespace kalvimbra
