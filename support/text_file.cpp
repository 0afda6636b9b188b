#include "support/text_file.h"

#include "support/code_tables.h"
#include "support/file_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace kalvimbra {

namespace {

// The data files are a few kilobytes; this bound keeps a wrong path (a disk image, a film) from
// exhausting the memory.
constexpr qint64 kTailleMaximale = 64 * 1024 * 1024;

QString MessageLecture(const QString& chemin, const QString& raison) {
    return QStringLiteral("Impossible de lire le fichier %1 : %2").arg(chemin, raison);
}

QString MessageEcriture(const QString& chemin, const QString& raison) {
    return QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(chemin, raison);
}

} // namespace

QStringList DecoupeLignes(QByteArrayView octets) {
    const QString texte = DecodeWindows1252(octets);
    QStringList lignes;
    const qsizetype longueur = texte.size();
    qsizetype debut = 0;
    for (qsizetype index = 0; index < longueur; ++index) {
        const QChar caractere = texte[index];
        if (caractere != u'\r' && caractere != u'\n')
            continue;
        lignes.append(texte.mid(debut, index - debut));
        if (caractere == u'\r' && index + 1 < longueur && texte[index + 1] == u'\n')
            ++index;
        debut = index + 1;
    }
    if (debut < longueur)
        lignes.append(texte.mid(debut));
    return lignes;
}

LectureTexte LitFichierTexte(const QString& chemin) {
    LectureTexte lecture;
    // A pipe or a device would block the open or never end: only regular files are read.
    const QFileInfo info(chemin);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        lecture.erreur =
            MessageLecture(chemin, QStringLiteral("ce n'est pas un fichier ordinaire"));
        return lecture;
    }
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        lecture.erreur = MessageLecture(chemin, RaisonEchecFichier(fichier, chemin));
        return lecture;
    }
    if (fichier.size() > kTailleMaximale) {
        lecture.erreur = MessageLecture(chemin, QStringLiteral("fichier trop volumineux"));
        return lecture;
    }
    // Read by the size the file has, not by the bound: QIODevice::read(n) reserves n bytes
    // first, which made every read of a data file cost 64 MB. A file that grew meanwhile is read
    // on, up to the bound.
    QByteArray octets = fichier.read(std::min(fichier.size(), kTailleMaximale) + 1);
    while (fichier.error() == QFileDevice::NoError && octets.size() <= kTailleMaximale) {
        const qint64 morceau = std::min<qint64>(1 << 20, kTailleMaximale + 1 - octets.size());
        const QByteArray suite = fichier.read(morceau);
        if (suite.isEmpty())
            break;
        octets += suite;
    }
    if (fichier.error() != QFileDevice::NoError) {
        lecture.erreur = MessageLecture(chemin, RaisonEchecFichier(fichier, chemin));
        return lecture;
    }
    if (octets.size() > kTailleMaximale) {
        lecture.erreur = MessageLecture(chemin, QStringLiteral("fichier trop volumineux"));
        return lecture;
    }
    lecture.lignes = DecoupeLignes(octets);
    lecture.ok = true;
    return lecture;
}

bool EcritFichierTexte(const QString& chemin, const QStringList& lignes, QString* erreur) {
    QByteArray octets;
    for (const QString& ligne : lignes) {
        octets += EncodeWindows1252(ligne);
        octets += "\r\n";
    }
    // Written beside and then put in place, so that a failure never leaves half a file; where the
    // folder refuses new files, the file is written in place.
    QSaveFile fichier(chemin);
    fichier.setDirectWriteFallback(true);
    const bool ecrit = fichier.open(QIODevice::WriteOnly) &&
                       fichier.write(octets) == octets.size() && fichier.commit();
    if (!ecrit) {
        if (erreur)
            *erreur = MessageEcriture(chemin, RaisonEchecFichier(fichier, chemin));
        fichier.cancelWriting();
        return false;
    }
    return true;
}

} // namespace kalvimbra
