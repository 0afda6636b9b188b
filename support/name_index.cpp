// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/name_index.h"

#include "support/text.h"

#include <cstring>

namespace kalvimbra {

namespace {

// The folded key of a name: MajusculesSimples of its text, where a byte that is not part of valid
// UTF-8 is a character of its own that no case mapping changes; the text gives back the bytes,
// so two names share a key only when they differ by case alone. For an ASCII name, whose text
// is its bytes and whose upper case is that of ASCII, without the two conversions.
QString ClePliee(const NomNatif& nom) {
    const QByteArray& octets = nom.octets;
    if (!EstAscii(octets))
        return MajusculesSimples(nom.texte());
    QString cle(octets.size(), Qt::Uninitialized);
    QChar* sortie = cle.data();
    for (const char octet : octets)
        *sortie++ = QChar(char16_t(octet >= 'a' && octet <= 'z' ? octet - 'a' + 'A' : octet));
    return cle;
}

bool RetireUn(QHash<QString, int>& table, const QString& cle) {
    const auto trouve = table.find(cle);
    if (trouve == table.end())
        return false;
    if (--trouve.value() == 0)
        table.erase(trouve);
    return true;
}

} // namespace

bool EstNomSimple(const NomNatif& nom) {
    const QByteArray& octets = nom.octets;
    if (octets.isEmpty() || octets == "." || octets == "..")
        return false;
    const auto taille = std::size_t(octets.size());
    if (std::memchr(octets.constData(), '\0', taille) ||
        std::memchr(octets.constData(), '/', taille))
        return false;
#ifdef Q_OS_WIN
    if (std::memchr(octets.constData(), '\\', taille) ||
        std::memchr(octets.constData(), ':', taille))
        return false;
#endif
    return true;
}

IndexNoms::IndexNoms(const std::vector<NomNatif>& noms) {
    noms_.reserve(qsizetype(noms.size()));
    for (const NomNatif& nom : noms)
        ajoute(nom);
}

bool IndexNoms::occupe(const NomNatif& nom) const {
    return noms_.contains(ClePliee(nom));
}

void IndexNoms::ajoute(const NomNatif& nom) {
    ++noms_[ClePliee(nom)];
    ++taille_;
}

void IndexNoms::retire(const NomNatif& nom) {
    if (RetireUn(noms_, ClePliee(nom)))
        --taille_;
}

} // namespace kalvimbra
