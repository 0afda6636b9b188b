// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/report_lines.h"

#include <algorithm>

namespace kalvimbra {

namespace {

// Packs text lines end to end into one byte buffer and rebuilds each as a QString on demand.
// append picks the encoding and pushes the line's end offset, whose top bit tells at how to
// decode; a line starts where the previous one ends. contains, mid and the comparison read through
// at, so they need not know the encoding.
constexpr quint64 kLargeur = quint64(1) << 63; // a line held as UTF-16

bool EnLatin1(QStringView ligne) {
    return std::all_of(ligne.begin(), ligne.end(),
                       [](QChar caractere) { return caractere.unicode() < 0x100; });
}

} // namespace

LignesRapport::LignesRapport(std::initializer_list<QString> lignes) {
    for (const QString& ligne : lignes)
        append(ligne);
}

void LignesRapport::append(QStringView ligne) {
    if (EnLatin1(ligne)) {
        const qsizetype debut = octets_.size();
        octets_.resize(debut + ligne.size());
        char* octet = octets_.data() + debut;
        for (const QChar caractere : ligne)
            *octet++ = char(caractere.unicode());
        fins_.push_back(quint64(octets_.size()));
        return;
    }
    octets_.append(reinterpret_cast<const char*>(ligne.utf16()), ligne.size() * 2);
    // Appending "ab" and then one character above 0xFF stores the ends 2 and 4 with the top bit
    // set.
    fins_.push_back(quint64(octets_.size()) | kLargeur);
}

void LignesRapport::reserve(qsizetype lignes, qsizetype caracteres) {
    fins_.reserve(std::size_t(lignes));
    octets_.reserve(lignes * caracteres);
}

// The index must lie in [0, size()).
QString LignesRapport::at(qsizetype index) const {
    const quint64 fin = fins_[std::size_t(index)];
    // The previous line may be UTF-16, so its flag is masked off before its end serves as an
    // offset.
    const qsizetype debut = index == 0 ? 0 : qsizetype(fins_[std::size_t(index) - 1] & ~kLargeur);
    const qsizetype longueur = qsizetype(fin & ~kLargeur) - debut;
    const char* octets = octets_.constData() + debut;
    if (!(fin & kLargeur))
        return QString::fromLatin1(octets, longueur);
    QString texte(longueur / 2, Qt::Uninitialized);
    // Copied as bytes because a UTF-16 line can start at an odd offset, such as 3 after "abc".
    std::copy_n(octets, longueur, reinterpret_cast<char*>(texte.data()));
    return texte;
}

bool LignesRapport::contains(const QString& ligne) const {
    for (qsizetype index = 0; index < size(); ++index) {
        if (at(index) == ligne)
            return true;
    }
    return false;
}

QStringList LignesRapport::mid(qsizetype debut, qsizetype nombre) const {
    const qsizetype fin = nombre < 0 ? size() : std::min(size(), debut + nombre);
    QStringList textes;
    for (qsizetype index = std::max<qsizetype>(debut, 0); index < fin; ++index)
        textes.append(at(index));
    return textes;
}

bool operator==(const LignesRapport& lignes, const QStringList& textes) {
    if (lignes.size() != textes.size())
        return false;
    for (qsizetype index = 0; index < textes.size(); ++index) {
        if (lignes.at(index) != textes.at(index))
            return false;
    }
    return true;
}

} // namespace kalvimbra
