#pragma once

// The program's text files (Modeles.dat, Parametres.dat, Kalvimbra.ini, the undo batch file):
// Windows-1252 bytes, one byte a character, every line ended by CR LF. On reading, CR LF, a lone
// CR and a lone LF each end a line; a last line without an ending still counts. Nothing is trimmed.

#include <QString>
#include <QStringList>
#include <optional>

namespace kalvimbra {

struct LectureTexte {
    bool ok = false;
    QStringList lignes;
    QString erreur; // French reason when !ok: "Impossible de lire le fichier <path> : <reason>"
};

LectureTexte LitFichierTexte(const QString& chemin);
QStringList DecoupeLignes(QByteArrayView octets);

// Writes the lines, each followed by CR LF, replacing the file. False (with `erreur` set when
// given) when the file cannot be written whole.
bool EcritFichierTexte(const QString& chemin, const QStringList& lignes, QString* erreur = nullptr);

} // namespace kalvimbra
