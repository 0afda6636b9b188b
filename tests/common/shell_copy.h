// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's shell copied into a test's own folder, for the tests that start a shell on a
// command line whose $0 is not a script of theirs or on a script fed to it: whatever the command
// does to $0 or to the shell's file can then only harm the copy.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kalvimbra::test {

// The copy of /bin/sh in `dossier` + "/outils" (made at the first call); empty when it cannot be
// made.
inline QString CopieDuShell(const QString& dossier) {
    const QString outils = dossier + QStringLiteral("/outils");
    const QString copie = outils + QStringLiteral("/sh");
    if (QFileInfo::exists(copie))
        return copie;
    const QString source = QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath();
    const bool faite = !source.isEmpty() && QDir().mkpath(outils) && QFile::copy(source, copie) &&
                       QFile::setPermissions(copie, QFile::ReadOwner | QFile::ExeOwner);
    return faite ? copie : QString();
}

} // namespace kalvimbra::test
