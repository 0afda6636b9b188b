// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's run: one instance per user, the window's start-up, the event loop.

#include "window/main_window.h"

#include <QApplication>

namespace kalvimbra {

struct OptionsLancement {
    QString cheminVerrou; // the single-instance lock: CheminVerrouInstance()
    OptionsFenetre fenetre;
    QString dossier;    // opened once the window is up (the command line's DOSSIER)
    bool boucle = true; // run the event loop (tests stop after start-up)
};

// The exit code: 0 after a normal close and when another instance runs (a silent end), 1 when a
// data file is missing (after its message).
int LanceKalvimbra(QApplication& application, OptionsLancement options);

} // namespace kalvimbra
