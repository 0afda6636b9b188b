// SPDX-License-Identifier: GPL-3.0-or-later
// kalvimbra: the window program.

#include "window/application.h"
#include "window/startup_arguments.h"

#include <QApplication>
#include <cstdio>

namespace {

void Ecrit(std::FILE* flux, const QString& texte) {
    const QByteArray octets = texte.toUtf8();
    std::fwrite(octets.constData(), 1, static_cast<size_t>(octets.size()), flux);
}

} // namespace

int main(int argc, char** argv) {
    using kalvimbra::ArgumentsFenetre;
    // Help and version are answered before the toolkit starts, which needs a display.
    const ArgumentsFenetre avant =
        kalvimbra::AnalyseArgumentsFenetre(kalvimbra::ArgumentsDuProcessus(argc, argv));
    if (avant.action == ArgumentsFenetre::Action::Aide) {
        Ecrit(stdout, kalvimbra::TexteAideFenetre());
        return 0;
    }
    if (avant.action == ArgumentsFenetre::Action::Version) {
        Ecrit(stdout, kalvimbra::TexteVersionFenetre() + QLatin1Char('\n'));
        return 0;
    }
    QApplication application(argc, argv);
    // The toolkit has taken its own options (-style, -geometry, ...) out of argv.
    const ArgumentsFenetre arguments =
        kalvimbra::AnalyseArgumentsFenetre(kalvimbra::ArgumentsDuProcessus(argc, argv));
    if (arguments.action == ArgumentsFenetre::Action::Erreur) {
        Ecrit(stderr,
              arguments.erreur + QStringLiteral("\n« kalvimbra --help » décrit les options.\n"));
        return 2;
    }
    kalvimbra::OptionsLancement options;
    options.dossier = arguments.dossier;
    return kalvimbra::LanceKalvimbra(application, std::move(options));
}
