// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A path exactly as the system takes it: its bytes on POSIX (a name need not be valid UTF-8),
// its UTF-16 units on Windows. A path is made once where it enters the program (an argument of
// the command line, the window's folder, the data folder) and passed down as it is, so that what
// is opened is what was named. In the program's texts and messages the path is `texte()`, where
// a byte that is not valid UTF-8 stands as one character of its own (support/native_name.h).

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>

namespace kalvimbra {

struct NomNatif;

class CheminNatif {
public:
#ifdef Q_OS_WIN
    using Caractere = wchar_t;
    using Forme = std::wstring;
#else
    using Caractere = char;
    using Forme = QByteArray;
#endif

    CheminNatif() = default;
    // The path a text names; each escaped byte goes back to its byte (exact for every text
    // TexteDepuisOctets gave).
    static CheminNatif depuisTexte(QStringView texte);
#ifndef Q_OS_WIN
    static CheminNatif depuisOctets(QByteArrayView octets) {
        return CheminNatif(octets.toByteArray());
    }
    const QByteArray& octets() const {
        return forme_;
    }
#endif

    // The native form, ended by a zero, for the system's calls.
    const Caractere* natif() const {
        return forme_.data();
    }
    const Forme& forme() const {
        return forme_;
    }
    QString texte() const;
    bool estVide() const {
        return forme_.size() == 0;
    }
    // True when the path ends with a separator ("/" or "\").
    bool finitParSeparateur() const;

    // The path of `nom` in the folder this path names: the name after the path, with the native
    // separator between them unless the path ends with one.
    CheminNatif enfant(QStringView nom) const;
    CheminNatif enfant(const NomNatif& nom) const;
    // The folder that holds what the path names: the path up to its last separator (kept);
    // empty when the path has none.
    CheminNatif dossierParent() const;

    bool operator==(const CheminNatif&) const = default;

private:
    explicit CheminNatif(Forme forme) : forme_(std::move(forme)) {}
    CheminNatif ajoute(const Forme& nom) const;

    Forme forme_;
};

} // namespace kalvimbra
