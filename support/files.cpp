// SPDX-License-Identifier: GPL-3.0-or-later
// Path rules, existence and size.
#include "support/files.h"

#include "support/native_name.h"
#include "support/text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kalvimbra {

// Handles paths in two ways: as plain text, and as names to look up on disk. For the text half,
// RacineChemin recognises a drive, network, slash or address prefix, and the folder cut and the
// address test build on its answer. On Unix the disk half hands the path's own form to system
// calls, elsewhere it goes through Qt. Nothing is kept between calls, and failure comes back as a
// value: false, Absent, an empty text or the path unchanged.
bool EstSeparateur(QChar caractere) {
    return caractere == u'/' || caractere == u'\\';
}

namespace {

// Index of the last separator at or after index `depuis`, or -1.
qsizetype DernierSeparateur(QStringView texte, qsizetype depuis) {
    // An empty text starts at -1, so the loop is skipped.
    for (qsizetype index = texte.size() - 1; index >= depuis; --index) {
        if (EstSeparateur(texte[index]))
            return index;
    }
    return -1;
}

// No entry is a prefix of another, so their order does not affect the match.
constexpr std::array<QLatin1StringView, 6> kSchemas = {
    QLatin1StringView("HTTP://"),  QLatin1StringView("FTP://"),    QLatin1StringView("MAILTO:"),
    QLatin1StringView("HTTPS://"), QLatin1StringView("TELNET://"), QLatin1StringView("NEWS://"),
};

} // namespace

QDate JourZero() {
    return QDate(1899, 12, 30);
}

// --- Path rules ---

bool EstCheminReseau(const QString& chemin) {
    return chemin.startsWith(QLatin1String("\\\\"));
}

QString RacineChemin(const QString& chemin, bool& estAdresse) {
    estAdresse = false;
    if (chemin.size() >= 2 && chemin[1] == u':')
        return chemin.left(3);
    QString racine;
    if (EstCheminReseau(chemin)) {
        // Searching from 2 skips the leading pair: "\\srv\photos\a.jpg" has the root "\\srv\", and
        // "\\srv" alone is all root.
        const qsizetype fin = chemin.indexOf(u'\\', 2);
        racine = fin < 0 ? chemin : chemin.left(fin + 1);
    }
#ifndef Q_OS_WIN
    else if (chemin.startsWith(u'/')) {
        racine = QStringLiteral("/");
    }
#endif
    for (const QLatin1StringView schema : kSchemas) {
        if (chemin.startsWith(schema, Qt::CaseInsensitive)) {
            estAdresse = true;
            // Cut from the path itself, so the root keeps the caller's letter case.
            return chemin.left(schema.size());
        }
    }
    return racine;
}

bool EstAdresseInternet(const QString& texte) {
    bool estAdresse = false;
    RacineChemin(texte, estAdresse);
    return estAdresse;
}

QString AjouteSeparateur(const QString& chemin) {
    if (EstAdresseInternet(chemin))
        return chemin.endsWith(u'/') ? chemin : chemin + u'/';
    if (!chemin.isEmpty() && EstSeparateur(chemin.back()))
        return chemin;
    // Only a path written purely with "\" gets one; a mixed path or a bare name takes the native
    // separator.
    const bool ecritAvecBarreInverse = chemin.contains(u'\\') && !chemin.contains(u'/');
    return chemin + (ecritAvecBarreInverse ? QChar(u'\\') : QDir::separator());
}

QString RepertoireDuChemin(const QString& chemin) {
    bool estAdresse = false;
    const QString racine = RacineChemin(chemin, estAdresse);
    const QStringView reste = QStringView(chemin).mid(racine.size());
    // Starting at 1 ignores a separator that opens the remainder. "/photos/a.jpg" leaves
    // "photos/a.jpg", cut at 6, which gives "/photos/"; "\a.jpg" has no root and gives an empty
    // folder.
    const qsizetype separateur = DernierSeparateur(reste, 1);
    if (separateur < 0)
        return racine;
    QString repertoire = racine;
    repertoire += reste.left(separateur + 1);
    return repertoire;
}

QString NomSansRepertoire(const QString& chemin) {
    const qsizetype separateur = DernierSeparateur(chemin, 0);
    if (separateur < 0)
        return chemin;
    if (separateur > 0)
        return chemin.mid(separateur + 1);
#ifndef Q_OS_WIN
    // "/a.jpg" is a file of the root folder and keeps its name.
    if (chemin.front() == u'/')
        return chemin.mid(1);
#endif
    return QString();
}

QString ExtensionFichier(const QString& nom) {
    if (!nom.contains(u'.'))
        return QString();
    QStringView texte = nom;
    if (texte.endsWith(u'"'))
        texte.chop(1);
    if (texte.startsWith(u'"'))
        texte = texte.mid(1);
    const qsizetype point = texte.lastIndexOf(u'.');
    if (point < 0)
        return QString();
    return MajusculesSimples(texte.mid(point + 1).toString());
}

// The extension is taken from the name alone: a point in a folder is no extension of the file.
void SepareGuillemets(QString& texte, QString& reste) {
    reste.clear();
    if (!texte.startsWith(u'"'))
        return;
    const qsizetype fermeture = texte.indexOf(u'"', 1);
    if (fermeture < 0)
        return;
    // Must be read before texte is overwritten below. For "a b.jpg" in quotes followed by -x,
    // fermeture is 8: reste gets " -x" and texte "a b.jpg". Without a closing quote, texte keeps
    // its opening one.
    reste = texte.mid(fermeture + 1);
    texte = texte.mid(1, fermeture - 1);
}

QString PourLeShell(const QString& chemin) {
    // An empty path does not count as simple: it must come out as a pair of apostrophes, or the
    // shell would see no word at all.
    const bool simple = !chemin.isEmpty() && std::all_of(chemin.begin(), chemin.end(), [](QChar c) {
        return c.isLetterOrNumber() || QStringLiteral("/._-+,:@").contains(c);
    });
    if (simple)
        return chemin;
    // Nothing can be escaped within apostrophes, so each one inside the path closes the quoting,
    // is written with a backslash, and reopens it.
    return u'\'' + QString(chemin).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString CheminAbsolu(const QString& chemin) {
#ifdef Q_OS_UNIX
    // The current folder from its bytes too: QDir::current() decodes it.
    if (chemin.startsWith(u'/'))
        return chemin;
    // With a null buffer getcwd allocates the result, which is freed here once copied. On failure
    // the path is returned still relative.
    char* courant = ::getcwd(nullptr, 0);
    if (!courant)
        return chemin;
    QString absolu = TexteDepuisOctets(courant);
    std::free(courant);
    if (chemin.isEmpty())
        return absolu;
    // In the root folder the current path already ends with "/", and a second one is avoided.
    return absolu.endsWith(u'/') ? absolu + chemin : absolu + u'/' + chemin;
#else
    return QDir::toNativeSeparators(QDir::current().absoluteFilePath(chemin));
#endif
}

// --- Existence and size ---

bool FichierExiste(const CheminNatif& chemin) {
    if (chemin.estVide())
        return false;
#ifdef Q_OS_UNIX
    struct stat etat {};
    // lstat does not follow the last link, so a dangling one counts as present. An error, such as
    // a folder that may not be searched, reads as absent.
    return ::lstat(chemin.natif(), &etat) == 0;
#else
    const QFileInfo info(chemin.texte());
    return info.exists() || info.isSymLink();
#endif
}

GenreChemin GenreDuChemin(const CheminNatif& chemin) {
    if (chemin.estVide())
        return GenreChemin::Absent;
#ifdef Q_OS_UNIX
    struct stat etat {};
    // stat follows links: a dangling one is Absent here although FichierExiste finds it.
    if (::stat(chemin.natif(), &etat) != 0)
        return GenreChemin::Absent;
    if (S_ISREG(etat.st_mode))
        return GenreChemin::Fichier;
    return S_ISDIR(etat.st_mode) ? GenreChemin::Dossier : GenreChemin::Autre;
#else
    const QFileInfo info(chemin.texte());
    if (!info.exists())
        return GenreChemin::Absent;
    if (info.isFile())
        return GenreChemin::Fichier;
    return info.isDir() ? GenreChemin::Dossier : GenreChemin::Autre;
#endif
}

bool EstInscriptible(const CheminNatif& chemin) {
    if (chemin.estVide())
        return false;
#ifdef Q_OS_UNIX
    // access checks the real user and group, not the effective ones.
    return ::access(chemin.natif(), W_OK) == 0;
#else
    return QFileInfo(chemin.texte()).isWritable();
#endif
}

bool CreeDossiers(const CheminNatif& chemin) {
    if (chemin.estVide())
        return false;
#ifdef Q_OS_UNIX
    // Each folder from the top, the path cut before each of its separators; one that is there
    // already, or cannot be made, is passed: the last tells.
    const QByteArray& octets = chemin.octets();
    // Starting at 1 passes over a leading "/": for "/a/b/c" the loop makes "/a" then "/a/b", and
    // the call after it makes the whole path. The umask reduces the 0777.
    for (qsizetype fin = octets.indexOf('/', 1); fin > 0; fin = octets.indexOf('/', fin + 1))
        ::mkdir(octets.first(fin).constData(), 0777);
    ::mkdir(chemin.natif(), 0777);
    return GenreDuChemin(chemin) == GenreChemin::Dossier;
#else
    return QDir().mkpath(chemin.texte());
#endif
}

QString CheminReel(const CheminNatif& chemin) {
#ifdef Q_OS_UNIX
    // realpath allocates its result, so it is copied to a QString before being freed.
    char* reel = ::realpath(chemin.natif(), nullptr);
    if (!reel)
        return {};
    const QString texte = TexteDepuisOctets(reel);
    std::free(reel);
    return texte;
#else
    return QFileInfo(chemin.texte()).canonicalFilePath();
#endif
}

} // namespace kalvimbra
