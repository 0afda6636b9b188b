#include "window/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace kalvimbra {

QString CheminVerrouInstance() {
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dossier.isEmpty())
        dossier = QDir::tempPath();
    return QDir(dossier).filePath(QStringLiteral("kalvimbra.lock"));
}

InstanceUnique::InstanceUnique(const QString& cheminVerrou) : verrou_(cheminVerrou) {
    // A lock never goes stale while its process lives; a crashed holder's lock is taken over.
    verrou_.setStaleLockTime(0);
}

bool InstanceUnique::acquiert() {
    return verrou_.tryLock(0);
}

} // namespace kalvimbra
