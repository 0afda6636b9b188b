// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/desktop_launcher.h"

#include "support/files.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace kalvimbra {

namespace {

// Sends documents and addresses to QDesktopServices and command lines to QProcess, both behind the
// SystemeLancement interface. A target that is an Internet address or starts with "file:" is
// parsed as a URL, and anything else is taken as a local path, so that a "#" or "%" in a file name
// stays part of the name. Callers share the one object that SystemeLancementBureau hands out.
QUrl AdresseDe(const QString& cible) {
    if (EstAdresseInternet(cible) || cible.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(cible);
    return QUrl::fromLocalFile(cible);
}

class LancementBureau : public SystemeLancement {
public:
    IssueOuverture ouvreDocument(const QString&, const QString& cible, const QString&,
                                 const QString&, int) override {
        // The only failure openUrl reports on the desktop is that nothing could take the
        // address: no application is associated with it.
        return QDesktopServices::openUrl(AdresseDe(cible)) ? IssueOuverture::Ouvert
                                                           : IssueOuverture::AucuneApplication;
    }

    // Returns the process number, or 0 when the command line is empty or the program does not
    // start. With attendre the calling thread is blocked until the program ends, since -1 sets no
    // time limit.
    qint64 lanceProgramme(const QString& ligneCommande, int, bool attendre) override {
        QStringList arguments = QProcess::splitCommand(ligneCommande);
        if (arguments.isEmpty())
            return 0;
        const QString programme = arguments.takeFirst();
        if (!attendre) {
            qint64 numero = 0;
            return QProcess::startDetached(programme, arguments, QString(), &numero) ? numero : 0;
        }
        QProcess processus;
        processus.start(programme, arguments);
        if (!processus.waitForStarted(-1))
            return 0;
        // Read before the wait: QProcess gives 0 once the process has finished.
        const qint64 numero = processus.processId();
        processus.waitForFinished(-1);
        return numero;
    }
};

} // namespace

SystemeLancement& SystemeLancementBureau() {
    static LancementBureau bureau;
    return bureau;
}

} // namespace kalvimbra
