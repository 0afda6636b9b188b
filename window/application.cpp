// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application.h"

#include "support/files.h"
#include "support/version.h"
#include "window/single_instance.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kalvimbra {

// Carries a launch from its options to the exit code. The folder is made absolute first, since it
// may be handed to another process. The single-instance lock is then tried before a window is
// built: if it is taken, the folder goes to the first instance and this one ends with 0. Otherwise
// the window is created, shown, given the folder and run, and later launches reach it through the
// instance's signal.
int LanceKalvimbra(QApplication& application, OptionsLancement options) {
    // Absolute from the current folder (named from its bytes): a running instance has its own.
    if (!options.dossier.isEmpty() && !QDir::isAbsolutePath(options.dossier))
        options.dossier = CheminAbsolu(options.dossier);
    QApplication::setApplicationName(QStringLiteral("kalvimbra"));
    QApplication::setDesktopFileName(QString::fromLatin1(IdentifiantApplication));
    InstanceUnique instance(options.cheminVerrou.isEmpty() ? CheminVerrouInstance()
                                                           : options.cheminVerrou);
    if (!instance.acquiert()) {
        instance.appelleLaPremiere(options.dossier);
        return 0;
    }
    // The toolkit's own texts (buttons, the edit boxes' menus) in French, the interface's language.
    QTranslator traductionQt;
    if (traductionQt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductionQt);
    std::unique_ptr<frmPrincipal> fenetre = CreeFenetrePrincipale(std::move(options.fenetre));
    if (!fenetre)
        return 1;
    // The window is the connection's context and is declared after the instance, so it is
    // destroyed first and takes the connection with it. The captured reference to this local is
    // valid for as long as the slot can run.
    QObject::connect(&instance, &InstanceUnique::premierPlanDemande, fenetre.get(),
                     [&fenetre](const QString& dossier) {
                         AmeneAuPremierPlan(*fenetre);
                         if (!dossier.isEmpty())
                             fenetre->OuvreChemin(dossier);
                     });
    fenetre->show();
    if (!options.dossier.isEmpty())
        fenetre->OuvreChemin(options.dossier);
    return options.boucle ? application.exec() : 0;
}

} // namespace kalvimbra
