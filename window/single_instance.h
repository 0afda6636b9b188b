// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One running copy of the program per user: a lock file in the user's runtime folder (or the
// temporary folder), held for the life of the process, and beside it a local socket on which the
// running copy hears a second start, so that it brings its window forward and opens the folder
// the second start was given, if any. The socket is the user's alone; it carries nothing but
// that folder's path.

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace kalvimbra {

// The lock file's path: "kalvimbra.lock" in the runtime folder, else the temporary folder.
QString CheminVerrouInstance();
// The socket beside the lock: the lock's name with ".socket" in place of its extension.
QString CheminSocketInstance(const QString& cheminVerrou);

class InstanceUnique : public QObject {
    Q_OBJECT
public:
    explicit InstanceUnique(const QString& cheminVerrou = CheminVerrouInstance());
    ~InstanceUnique() override;
    // True when no other instance holds the lock; this object then holds it until destroyed and
    // listens for later starts.
    bool acquiert();
    // From a second start: asks the running instance to show its window and open `dossier`
    // (none when empty); false when it cannot be reached.
    bool appelleLaPremiere(const QString& dossier = {}) const;

signals:
    void premierPlanDemande(const QString& dossier);

private:
    QLockFile verrou_;
    QString socket_;
    QLocalServer* serveur_ = nullptr;
};

// Brings the window forward: out of its minimised state, raised above the others, activated;
// a message box it has open comes with it.
void AmeneAuPremierPlan(QWidget& fenetre);

} // namespace kalvimbra
