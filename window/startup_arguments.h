// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window program's command line: kalvimbra [-h|--help] [--version] [DOSSIER...]. Help and
// version are answered on the terminal before any window, and without a display.

#include <QString>
#include <QStringList>

namespace kalvimbra {

struct ArgumentsFenetre {
    enum class Action { Fenetre, Aide, Version, Erreur };
    Action action = Action::Fenetre;
    QString dossier; // the folder to open (or a file: its folder); empty for the last one
    QString erreur;  // for Action::Erreur, the line to write on the error stream
};

// `arguments` begin with the program's name; each is the text of its bytes
// (TexteDepuisOctets), so that a folder whose name is not UTF-8 is kept exactly. The menu entry
// may pass several files (%F): the first names the folder, the others are left.
ArgumentsFenetre AnalyseArgumentsFenetre(const QStringList& arguments);

QString TexteAideFenetre();
QString TexteVersionFenetre();

// The arguments of the process, each the text of its bytes.
QStringList ArgumentsDuProcessus(int argc, const char* const* argv);

} // namespace kalvimbra
