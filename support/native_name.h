#pragma once

// A file name exactly as the system gives it. On POSIX a name is bytes, not always valid UTF-8:
// such a name is shown with U+FFFD but renamed, compared and written into the POSIX undo script
// from its exact bytes.

#include <QByteArray>
#include <QString>

namespace kalvimbra {

struct NomNatif {
    QByteArray octets;

    static NomNatif depuisTexte(const QString& texte) { return {texte.toUtf8()}; }
    QString texte() const { return QString::fromUtf8(octets); }
    bool estUtf8Valide() const { return depuisTexte(texte()).octets == octets; }
    bool operator==(const NomNatif&) const = default;
};

} // namespace kalvimbra
