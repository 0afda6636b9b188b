// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/single_instance.h"

#include "support/native_name.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

namespace kalvimbra {

namespace {
constexpr int AttenteConnexionMs = 1000;
constexpr qint64 TailleMaxChemin = 64 * 1024; // far beyond any path
} // namespace

QString CheminVerrouInstance() {
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dossier.isEmpty())
        dossier = QDir::tempPath();
    return QDir(dossier).filePath(QStringLiteral("kalvimbra.lock"));
}

QString CheminSocketInstance(const QString& cheminVerrou) {
    const QFileInfo verrou(cheminVerrou);
    return verrou.dir().filePath(verrou.completeBaseName() + QStringLiteral(".socket"));
}

InstanceUnique::InstanceUnique(const QString& cheminVerrou)
    : verrou_(cheminVerrou), socket_(CheminSocketInstance(cheminVerrou)) {
    // A lock never goes stale while its process lives; a crashed holder's lock is taken over.
    verrou_.setStaleLockTime(0);
}

InstanceUnique::~InstanceUnique() {
    if (serveur_)
        serveur_->close(); // removes the socket file
}

bool InstanceUnique::acquiert() {
    if (!verrou_.tryLock(0))
        return false;
    // The lock is ours: a socket left there is a crashed instance's.
    QLocalServer::removeServer(socket_);
    serveur_ = new QLocalServer(this);
    serveur_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(serveur_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* appel = serveur_->nextPendingConnection()) {
            // The folder's bytes come until the caller hangs up.
            connect(appel, &QLocalSocket::readyRead, appel, [appel] {
                if (appel->bytesAvailable() > TailleMaxChemin)
                    appel->abort();
            });
            connect(appel, &QLocalSocket::disconnected, this, [this, appel] {
                const QByteArray octets = appel->readAll();
                appel->deleteLater();
                emit premierPlanDemande(
                    octets.size() > TailleMaxChemin ? QString() : TexteDepuisOctets(octets));
            });
        }
    });
    serveur_->listen(socket_); // without it, a second start shows nothing, as before
    return true;
}

bool InstanceUnique::appelleLaPremiere(const QString& dossier) const {
    QLocalSocket appel;
    appel.connectToServer(socket_);
    if (!appel.waitForConnected(AttenteConnexionMs))
        return false;
    if (!dossier.isEmpty()) {
        appel.write(OctetsDepuisTexte(dossier));
        appel.waitForBytesWritten(AttenteConnexionMs);
    }
    appel.disconnectFromServer();
    if (appel.state() != QLocalSocket::UnconnectedState)
        appel.waitForDisconnected(AttenteConnexionMs);
    return true;
}

void AmeneAuPremierPlan(QWidget& fenetre) {
    fenetre.setWindowState((fenetre.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    fenetre.show();
    fenetre.raise();
    fenetre.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace kalvimbra
