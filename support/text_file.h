// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's text files (Modeles.dat, Parametres.dat, Kalvimbra.ini, the undo batch file):
// Windows-1252 bytes, one byte a character, every line ended by CR LF. On reading, CR LF, a lone
// CR and a lone LF each end a line; a last line without an ending still counts. Nothing is trimmed.

#include "support/native_path.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kalvimbra {

struct LectureTexte {
    bool ok = false;
    bool absent = false; // nothing at the path, or a folder of it missing (FichierLecture)
    QStringList lignes;
    QString erreur; // French reason when !ok: "Impossible de lire le fichier <path> : <reason>"
};

LectureTexte LitFichierTexte(const CheminNatif& chemin);

// The bytes of a data file, read without ever waiting: opened as FichierLecture opens (refused
// unless it is a regular file: "ce n'est pas un fichier ordinaire"), at most 64 MB, and refused
// when it has no bytes to give at once (a kernel file such as /proc/kmsg, which would wait for
// ever). Nothing is asked of the path before the open: a missing file is the open's failure.
struct LectureOctets {
    bool ok = false;
    bool absent = false; // nothing at the path, or a folder of it missing
    QByteArray octets;
    QString erreur; // "Impossible de lire le fichier <path> : <reason>" when !ok
};
LectureOctets LitOctetsDonnees(const CheminNatif& chemin);

// The bytes of an open descriptor up to its end, `taille` bytes expected, at most `borne`; never
// waits on a non-blocking descriptor. Empty with `raison` set on failure, and when more than
// `borne` bytes come ("fichier trop volumineux").
QByteArray LitJusquALaFin(int fd, qint64 taille, qint64 borne, QString& raison);
QStringList DecoupeLignes(QByteArrayView octets);

// Writes `octets` as the whole file at `chemin`, by its native path: written beside it and put
// in its place in one rename, so that a failure never leaves half a file; where the folder refuses
// new files (EACCES), written in place. A link is followed, and the file it leads to replaced; a
// file replaced keeps its permissions, a new one is made as the umask allows. False (with
// `erreur` set when given: "Impossible d'écrire le fichier <path> : <reason>") when the file
// cannot be written whole.
bool EcritOctetsFichier(const CheminNatif& chemin, const QByteArray& octets,
                        QString* erreur = nullptr);

// Writes the lines, each followed by CR LF, as EcritOctetsFichier writes.
bool EcritFichierTexte(const CheminNatif& chemin, const QStringList& lignes,
                       QString* erreur = nullptr);

} // namespace kalvimbra
