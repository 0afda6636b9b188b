// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/dropped_paths.h"

#include "support/native_name.h"

#include <QMimeData>
#include <QUrl>

namespace kalvimbra {

namespace {

// "file:///a/b", "file://localhost/a/b" or "file:/a/b" to the bytes of "/a/b"; empty for any
// other URI (another host, another scheme).
QByteArray OctetsDuCheminUri(QByteArray uri) {
    if (!uri.toLower().startsWith("file:"))
        return {};
    uri.remove(0, 5);
    if (uri.startsWith("//")) {
        const qsizetype finHote = uri.indexOf('/', 2);
        if (finHote < 0)
            return {};
        const QByteArray hote = uri.mid(2, finHote - 2).toLower();
        if (!hote.isEmpty() && hote != "localhost")
            return {};
        uri.remove(0, finHote);
    }
    if (!uri.startsWith('/'))
        return {};
    const qsizetype fin = uri.indexOf('#');
    if (fin >= 0)
        uri.truncate(fin);
    QByteArray chemin = QByteArray::fromPercentEncoding(uri);
#ifdef Q_OS_WIN
    if (chemin.size() >= 3 && chemin[2] == ':')
        chemin.remove(0, 1); // "/C:/Photos" is "C:/Photos"
#endif
    return chemin;
}

} // namespace

QString CheminDepose(const QMimeData& donnees) {
    const QString type = QStringLiteral("text/uri-list");
    if (donnees.hasFormat(type)) {
        // One URI a line, CR LF ended; lines that begin with "#" are comments.
        for (QByteArray ligne : donnees.data(type).split('\n')) {
            ligne = ligne.trimmed();
            if (ligne.isEmpty() || ligne.startsWith('#'))
                continue;
            const QByteArray octets = OctetsDuCheminUri(ligne);
            if (!octets.isEmpty())
                return TexteDepuisOctets(octets);
        }
        return {};
    }
    for (const QUrl& adresse : donnees.urls())
        if (adresse.isLocalFile())
            return adresse.toLocalFile();
    return {};
}

} // namespace kalvimbra
