// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_file.h"

#include "support/code_tables.h"
#include "support/file_error.h"
#include "support/file_opening.h"
#include "support/system_reason.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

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

QByteArray LitJusquALaFin(int fd, qint64 taille, qint64 borne, QString& raison) {
    // Read by the size the file has, not by the bound: reserving the bound first made every read
    // of a data file cost 64 MB. A file that grew meanwhile is read on, up to the bound.
    QByteArray octets(std::clamp<qint64>(taille, 0, borne) + 1, Qt::Uninitialized);
    qint64 lus = 0;
    for (;;) {
        if (lus == octets.size()) {
            if (lus > borne) {
                raison = QStringLiteral("fichier trop volumineux");
                return {};
            }
            octets.resize(std::min<qint64>(lus + (1 << 20), borne + 1));
        }
        const ssize_t morceau = ::read(fd, octets.data() + lus, size_t(octets.size() - lus));
        if (morceau > 0) {
            lus += morceau;
        } else if (morceau == 0) {
            octets.truncate(lus);
            return octets;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            raison = QStringLiteral("il ne donne pas ses octets sans attendre");
            return {};
        } else if (errno != EINTR) {
            raison = RaisonSysteme(errno);
            return {};
        }
    }
}

LectureOctets LitOctetsDonnees(const CheminNatif& chemin) {
    LectureOctets lecture;
    const FichierLecture fichier = FichierLecture::ouvre(chemin);
    QString raison = fichier.raison();
    if (fichier.ouvert() && fichier.taille() > kTailleMaximale)
        raison = QStringLiteral("fichier trop volumineux");
    else if (fichier.ouvert())
        lecture.octets =
            LitJusquALaFin(fichier.descripteur(), fichier.taille(), kTailleMaximale, raison);
    lecture.ok = raison.isEmpty();
    lecture.absent = fichier.echec() == EchecOuverture::Absent;
    if (!lecture.ok)
        lecture.erreur = MessageLecture(chemin.texte(), raison);
    return lecture;
}

LectureTexte LitFichierTexte(const CheminNatif& chemin) {
    LectureTexte lecture;
    const LectureOctets octets = LitOctetsDonnees(chemin);
    lecture.ok = octets.ok;
    lecture.absent = octets.absent;
    lecture.erreur = octets.erreur;
    if (octets.ok)
        lecture.lignes = DecoupeLignes(octets.octets);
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
