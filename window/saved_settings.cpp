#include "window/saved_settings.h"

#include "support/code_tables.h"
#include "support/files.h"
#include "support/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kalvimbra {

QStringList LignesReglages(const ReglagesSauves& reglages) {
    return {reglages.modele,
            LigneCase(reglages.sansAccent),
            LigneCase(reglages.sansEspa),
            reglages.rempEspa,
            LigneCase(reglages.remplTexte),
            reglages.textRempla1,
            reglages.textRempla2,
            reglages.tri};
}

QStringList CaracteresNonGardes(const QStringList& lignes) {
    QStringList perdus;
    for (const QString& ligne : lignes) {
        for (qsizetype i = 0; i < ligne.size(); ++i) {
            if (RepresentableEnWindows1252(ligne[i]))
                continue;
            // A character beyond 16 bits is one pair of surrogates, shown as one.
            const bool paire =
                ligne[i].isHighSurrogate() && i + 1 < ligne.size() && ligne[i + 1].isLowSurrogate();
            const QString caractere = ligne.mid(i, paire ? 2 : 1);
            if (paire)
                ++i;
            if (!perdus.contains(caractere))
                perdus.append(caractere);
        }
    }
    return perdus;
}

QString LigneCase(bool cochee) {
    return cochee ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ");
}

bool CaseDepuisLigne(const QString& ligne) {
    static const QRegularExpression nombre(QStringLiteral("^[ \\t]*(\\+?[0-9]*(\\.[0-9]*)?)"));
    const QString debut = nombre.match(ligne).captured(1);
    bool ok = false;
    const double valeur = debut.toDouble(&ok);
    return ok && valeur == 1.0;
}

QString CheminReglages(const QString& dossierProgramme, const QString& dossierConfiguration) {
    const QFileInfo programme(dossierProgramme);
    // An installed program (its data files in ../share/kalvimbra) never writes beside itself,
    // even for a user who may, such as root in /usr/bin.
    const bool portable =
        programme.isDir() && programme.isWritable() &&
        FichierExiste(AjouteSeparateur(dossierProgramme) + QStringLiteral("Modeles.dat"));
    const QString dossier = portable ? dossierProgramme : dossierConfiguration;
    return QDir(dossier).filePath(QString::fromUtf8(NomFichierReglages));
}

QString CheminReglagesParDefaut() {
    return CheminReglages(DossierProgramme(),
                          QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

} // namespace kalvimbra
