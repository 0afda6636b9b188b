// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the window tests: waits, handling events, until the preview loaders of a window have given
// their answer.

#include "window/preview_image.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace kalvimbra {

// False when `millisecondes` pass first.
inline bool AttendApercus(const QObject& fenetre, int millisecondes = 10000) {
    const QDeadlineTimer limite(millisecondes);
    for (;;) {
        bool enCours = false;
        for (const ChargeurApercu* chargeur : fenetre.findChildren<ChargeurApercu*>())
            enCours = enCours || chargeur->enCours();
        if (!enCours)
            return true;
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(2);
    }
}

} // namespace kalvimbra
