// SPDX-License-Identifier: GPL-3.0-or-later
// The file routines that no program calls (Fonctions_Fichier): the zero date-time, attributes,
// the directory entry, dates, deletion, the trash and writing.
#include "kept/file_operations.h"

#include "support/code_tables.h"
#include "support/error.h"
#include "support/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>

namespace kalvimbra {

namespace {

// Reads, deletes and writes files by path, with attributes and times expressed in the Windows
// manner on top of Qt. A line is either appended directly or inserted by building a temporary file
// (head, new bytes, tail) that is renamed over the target, so the insertion leans on the emptying,
// copying and positioned writing routines in that order. Byte positions arrive as doubles and pass
// through PositionOctet before use. Times become 100 ns ticks in ChercheFichier and return to
// local time in DateFichierLocale. Queries report failure by a neutral value, while the line, text
// and insertion writers raise.
constexpr qint64 kTailleMorceau = 10000;

// 100 ns ticks between 1601-01-01 and 1970-01-01, both UTC.
constexpr qint64 kTicksAvant1970 = 116444736000000000LL;
constexpr qint64 kTicksParMilliseconde = 10000;

// The milliseconds count from 1970 in UTC, so the zone of `date` does not matter: 1 ms after the
// epoch gives 116444736000010000.
qint64 TicksDepuis(const QDateTime& date) {
    return date.toMSecsSinceEpoch() * kTicksParMilliseconde + kTicksAvant1970;
}

// Integer division truncates toward zero; this one rounds down, so that a time before 1970 goes to
// the second that contains it. -1500 by 1000 gives quotient -1 and remainder -500, hence -2.
qint64 DivisionParDefaut(qint64 dividende, qint64 diviseur) {
    const qint64 quotient = dividende / diviseur;
    return (dividende % diviseur != 0 && (dividende < 0) != (diviseur < 0)) ? quotient - 1
                                                                            : quotient;
}

QDateTime LocaleALaSeconde(const QDateTime& date) {
    const qint64 secondes = DivisionParDefaut(date.toMSecsSinceEpoch(), 1000);
    return QDateTime::fromSecsSinceEpoch(secondes, Qt::LocalTime);
}

// Last search number given out. It is incremented before use, so the first success gets 1, and
// being atomic it gives concurrent searches different numbers.
std::atomic<qint64> g_derniereRecherche{0};

// Being noreturn, it lets callers go on after a failed test without a return of their own.
[[noreturn]] void EchecEcriture(const QString& chemin, const QString& raison) {
    throw KalvimbraError(MessageEcritureImpossible(chemin, raison).toStdString());
}

// A 1-based byte position travels as a double; files take it rounded half to even, as a 32-bit
// number. None when it cannot be one.
std::optional<qint64> PositionOctet(double position) {
    // NaN compares false with both bounds and would pass the range test below, so it must be
    // refused first.
    if (!std::isfinite(position))
        return std::nullopt;
    // Ties go to the even number under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    // Hence 0.5 gives 0, which the callers refuse as below 1.
    const double arrondi = std::nearbyint(position);
    if (arrondi < std::numeric_limits<qint32>::min() ||
        arrondi > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint64>(arrondi);
}

// Both positions are 1-based, so each seek takes one off. Bytes 1 to 25000 travel as chunks of
// 10000, 10000 and 5000, read from offsets 0, 10000 and 20000.
bool CopieMorceaux(QFile& source, QFile& destination, qint64 premier, qint64 dernier,
                   qint64 positionCible) {
    qint64 reste = dernier - premier + 1;
    qint64 lecture = premier;
    qint64 ecriture = positionCible;
    while (reste > 0) {
        const qint64 taille = std::min(reste, kTailleMorceau);
        if (!source.seek(lecture - 1))
            return false;
        const QByteArray morceau = source.read(taille);
        // A short read means the range runs past the end of the source. Chunks already written
        // stay in the destination, so after false its content is partial.
        if (morceau.size() != taille || !destination.seek(ecriture - 1) ||
            destination.write(morceau) != taille)
            return false;
        lecture += taille;
        ecriture += taille;
        reste -= taille;
    }
    // QFile buffers its writes; the flush brings out an error that write() did not report.
    return destination.flush();
}

// Qt 6.4 on a freedesktop system, when the trash folder cannot be set up (no ~/.local/share yet),
// moves the file into "files/" under the current folder and reports success. The data folder is
// made first, and a file that lands anywhere but an absolute trash path is put back.
bool MetALaCorbeille(const QString& chemin) {
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!donnees.isEmpty())
        QDir().mkpath(donnees);
    QString dansLaCorbeille;
    if (!QFile::moveToTrash(chemin, &dansLaCorbeille))
        return false;
    if (QDir::isAbsolutePath(dansLaCorbeille) && QFileInfo::exists(dansLaCorbeille))
        return true;
    // QFile::rename does not overwrite, so a file that has since appeared at the original path is
    // kept and the moved one stays where it landed.
    if (QFile::rename(dansLaCorbeille, chemin)) {
        const QFileInfo deplace(dansLaCorbeille);
        const QDir dossierInfo(deplace.absolutePath() + QStringLiteral("/../info"));
        QFile::remove(dossierInfo.filePath(deplace.fileName() + QStringLiteral(".trashinfo")));
        // rmdir removes only an empty folder, so "info" and "files" folders that hold anything
        // else survive.
        QDir().rmdir(dossierInfo.absolutePath());
        QDir().rmdir(deplace.absolutePath());
    }
    // False even when the file was put back: it is not in the trash.
    return false;
}

} // namespace

// Stops at the first failure without undoing the earlier moves: if the third of five paths fails,
// the result is 3 and the first two stay in the trash.
int EnvoieCorbeille(const QStringList& chemins) {
    for (qsizetype index = 0; index < chemins.size(); ++index) {
        if (!MetALaCorbeille(chemins[index]))
            return static_cast<int>(index + 1);
    }
    return 0;
}

bool SupprimeFichier(const QString& chemin, bool corbeille) {
    if (!FichierExiste(chemin))
        return true;
    // A network path is deleted outright, even when the trash was asked for.
    if (EstCheminReseau(chemin) || !corbeille) {
        ReinitialiseAttributs(chemin);
        // QFile::remove unlinks a symbolic link itself and refuses a folder.
        return QFile::remove(chemin) && !FichierExiste(chemin);
    }
    return EnvoieCorbeille({chemin}) == 0;
}

bool CreeFichierVide(const QString& chemin) {
    if (!SupprimeFichier(chemin, false))
        return false;
    // NewOnly is O_CREAT | O_EXCL: nothing that appeared meanwhile is followed or emptied.
    QFile fichier(chemin);
    // The deletion above has to succeed first, since this mode refuses a path that already holds
    // something.
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    fichier.close();
    // Read after close(), so that a failure while closing counts too.
    return fichier.error() == QFileDevice::NoError;
}

void EcritLigneFichier(const QString& chemin, const QString& ligne, bool recree,
                       bool insereAuDebut) {
    if (recree && !CreeFichierVide(chemin))
        EchecEcriture(chemin, QStringLiteral("le fichier ne peut pas être recréé vide"));
    const QByteArray octets = EncodeWindows1252(ligne) + "\r\n";
    if (insereAuDebut) {
        // An empty or missing file has size 0, so position 1 lies past its end and the line is
        // written directly, without the temporary file.
        InsereTexteFichier(chemin, chemin + QStringLiteral(".tmp"), octets, 1);
        return;
    }
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Append))
        EchecEcriture(chemin, RaisonEchecFichier(fichier, chemin));
    if (fichier.write(octets) != octets.size() || !fichier.flush())
        EchecEcriture(chemin, RaisonEchecFichier(fichier, chemin));
    fichier.close();
}

// Overwrites the bytes at the position instead of shifting them. The result is true whenever it
// returns, as failures raise.
bool EcritTexteA(const QString& chemin, const QByteArray& octets, double position) {
    const std::optional<qint64> debut = PositionOctet(position);
    if (!debut || *debut < 1)
        EchecEcriture(chemin, QStringLiteral("position d'écriture invalide (%1)").arg(position));
    QFile fichier(chemin);
    // ReadWrite keeps the existing content and creates a missing file; WriteOnly alone would empty
    // it.
    if (!fichier.open(QIODevice::ReadWrite))
        EchecEcriture(chemin, RaisonEchecFichier(fichier, chemin));
    if (!fichier.seek(*debut - 1) || fichier.write(octets) != octets.size() || !fichier.flush())
        EchecEcriture(chemin, RaisonEchecFichier(fichier, chemin));
    fichier.close();
    return true;
}

// Inserting "xy" at position 3 of "ABCDE": bytes 1 to 2 are copied, "xy" goes to 3, and bytes 3 to
// 5 go to 3 + 2 = 5, giving "ABxyCDE".
void InsereTexteFichier(const QString& chemin, const QString& cheminTemporaire,
                        const QByteArray& octets, double position) {
    const qint32 taille = TailleFichier(chemin);
    const std::optional<qint64> debut = PositionOctet(position);
    if (!debut || *debut < 1)
        EchecEcriture(chemin, QStringLiteral("position d'écriture invalide (%1)").arg(position));
    if (*debut > taille) {
        EcritTexteA(chemin, octets, position);
        return;
    }
    // The temporary file must start empty: left-over bytes from an earlier attempt would end up
    // at the end of the file.
    if (!CreeFichierVide(cheminTemporaire))
        EchecEcriture(cheminTemporaire,
                      QStringLiteral("le fichier temporaire ne peut pas être créé"));
    // At position 1 there is no head, and the range 1 to 0 would be refused as a failed copy.
    if (*debut > 1 && !CopiePartieFichier(chemin, cheminTemporaire, 1, *debut - 1, 1))
        EchecEcriture(cheminTemporaire, QStringLiteral("copie du début du fichier impossible"));
    EcritTexteA(cheminTemporaire, octets, *debut);
    // The size is read again so that bytes appended since the first reading are copied too. If the
    // file now ends before the position, the copy returns false and the insertion raises with the
    // file untouched.
    const qint32 tailleActuelle = TailleFichier(chemin);
    if (!CopiePartieFichier(chemin, cheminTemporaire, *debut, tailleActuelle,
                            *debut + octets.size()))
        EchecEcriture(cheminTemporaire, QStringLiteral("copie de la fin du fichier impossible"));
    // One rename that replaces the file: it is never missing, and never half-written.
    ReinitialiseAttributs(chemin);
    std::error_code erreur;
    // Unlike QFile::rename, this replaces an existing file. The temporary path must be on the same
    // file system, or the rename fails; the error code form lets that failure be raised as a
    // KalvimbraError.
    std::filesystem::rename(QFile::encodeName(cheminTemporaire).toStdString(),
                            QFile::encodeName(chemin).toStdString(), erreur);
    if (erreur)
        EchecEcriture(chemin,
                      QStringLiteral("remplacement par %1 impossible").arg(cheminTemporaire));
}

bool CopiePartieFichier(const QString& source, const QString& destination, double premier,
                        double dernier, double positionCible, QFile* sourceOuverte,
                        QFile* destinationOuverte) {
    if (premier > dernier)
        return false;
    // Constructing a QFile opens nothing. A path is opened only when its handle is null, and these
    // local files close on return.
    QFile sourcePropre(source);
    if (!sourceOuverte && !sourcePropre.open(QIODevice::ReadOnly))
        throw KalvimbraError(QStringLiteral("Impossible de lire le fichier %1 : %2")
                                 .arg(source, RaisonEchecFichier(sourcePropre, source))
                                 .toStdString());
    QFile destinationPropre(destination);
    // ReadWrite keeps what the destination already holds, which the insertion needs when it adds
    // the tail after the head and the new bytes.
    if (!destinationOuverte && !destinationPropre.open(QIODevice::ReadWrite))
        return false;
    QFile& entree = sourceOuverte ? *sourceOuverte : sourcePropre;
    QFile& sortie = destinationOuverte ? *destinationOuverte : destinationPropre;
    const std::optional<qint64> debut = PositionOctet(premier);
    const std::optional<qint64> fin = PositionOctet(dernier);
    const std::optional<qint64> cible = PositionOctet(positionCible);
    if (!debut || !fin || !cible || *debut < 1 || *cible < 1)
        return false;
    return CopieMorceaux(entree, sortie, *debut, *fin, *cible);
}

QDateTime DateZero() {
    return QDateTime(JourZero(), QTime(0, 0, 0), Qt::LocalTime);
}

// Compares the date and time fields, not the instant, so midnight of that day counts in any time
// zone.
bool EstDateZero(const QDateTime& date) {
    return date.isValid() && date.date() == JourZero() && date.time() == QTime(0, 0, 0);
}

QString NomSansExtension(const QString& chemin) {
    const QString nom = NomSansRepertoire(chemin);
    const QString extension = ExtensionFichier(nom);
    if (extension.isEmpty())
        return nom;
    // The added 1 is the dot: "photo.jpg" keeps 9 - (3 + 1) = 5 characters, "photo".
    return nom.left(nom.size() - (extension.size() + 1));
}

qint32 TailleFichier(const QString& chemin) {
    // Opening a pipe for reading would wait for a writer.
    if (!FichierExiste(chemin) || !QFileInfo(chemin).isFile())
        return 0;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return 0;
    const qint64 taille = fichier.size();
    return taille >= 0 && taille <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(taille)
                                                                       : 0;
}

// Flags add up: a hidden folder its owner may not write gives 0x01 + 0x02 + 0x10 = 0x13.
// AttributNormal stands only alone.
std::optional<quint32> AttributsFichier(const QString& chemin) {
    if (!FichierExiste(chemin))
        return std::nullopt;
    const QFileInfo info(chemin);
    quint32 attributs = 0;
    // QFileInfo reads permissions and folder status through a link, so links are set apart here
    // and below; otherwise the target's flags would be reported as the link's.
    if (info.isSymLink())
        attributs |= AttributLien;
    else if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        attributs |= AttributLectureSeule;
    if (info.isHidden() || info.fileName().startsWith(u'.'))
        attributs |= AttributCache;
    if (info.isDir() && !info.isSymLink())
        attributs |= AttributDossier;
    return attributs == 0 ? AttributNormal : attributs;
}

bool ReinitialiseAttributs(const QString& chemin) {
    const QFileInfo info(chemin);
    // setPermissions would follow the link and change its target.
    if (info.isSymLink())
        return true;
    if (!info.exists())
        return false;
    const QFileDevice::Permissions permissions = info.permissions();
    if (permissions & QFileDevice::WriteOwner)
        return true;
    return QFile::setPermissions(chemin, permissions | QFileDevice::WriteOwner);
}

// --- Dates ---

bool ChercheFichier(const QString& chemin, DonneesRecherche& donnees, qint64& recherche,
                    bool fermer) {
    Q_UNUSED(fermer);
    // The outputs are reset before any test, so a failed search leaves an empty record and -1, not
    // an earlier result.
    donnees = DonneesRecherche{};
    recherche = -1;
    if (chemin.isEmpty())
        return false;
    const QFileInfo info(chemin);
    if (!info.exists())
        return false;
    const QDateTime modification = info.lastModified();
    const QDateTime naissance = info.birthTime();
    const QDateTime acces = info.lastRead();
    // The attributes describe a link itself, while the dates and size come from its target. The
    // default covers an entry that vanishes after the test above.
    donnees.attributs = AttributsFichier(chemin).value_or(AttributNormal);
    donnees.derniereEcriture = TicksDepuis(modification);
    donnees.creation = TicksDepuis(naissance.isValid() ? naissance : modification);
    donnees.dernierAcces = TicksDepuis(acces.isValid() ? acces : modification);
    donnees.taille = info.size();
    donnees.nom = info.fileName();
    recherche = ++g_derniereRecherche;
    return true;
}

QDateTime DateFichierLocale(qint64 tempsFichier) {
    if (tempsFichier < 0)
        return DateZero();
    // There are 10000000 ticks in a second. One tick before 1970 rounds down to second -1, which
    // is 23:59:59 UTC on 31 December 1969.
    const qint64 secondes = DivisionParDefaut(tempsFichier - kTicksAvant1970, 10000000);
    const QDateTime date = QDateTime::fromSecsSinceEpoch(secondes, Qt::LocalTime);
    return date.isValid() ? date : DateZero();
}

// The time passes through ticks, and DateFichierLocale drops the fraction of a second. The search
// number is not used.
QDateTime DateCreationFichier(const QString& chemin) {
    DonneesRecherche donnees;
    qint64 recherche = 0;
    if (!FichierExiste(chemin) || !ChercheFichier(chemin, donnees, recherche, true))
        return DateZero();
    return DateFichierLocale(donnees.creation);
}

QDateTime DateModificationFichier(const QString& chemin) {
    if (chemin.isEmpty())
        return DateZero();
    const QFileInfo info(chemin);
    if (!info.exists())
        return DateZero();
    // Goes straight from milliseconds to seconds, rounding down as the tick route does, so both
    // dates have the same precision.
    return LocaleALaSeconde(info.lastModified());
}

} // namespace kalvimbra
