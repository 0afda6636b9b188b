// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/name_index.h"

#include <QHashFunctions>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>

namespace kalvimbra {

namespace {

// A folded name, built on the stack for a lookup.
using Cle = QVarLengthArray<char, 256>;

// Begins a key whose characters are not all ASCII, so that no such key has the bytes of one that
// is (those bytes are all below 0x80).
constexpr char kCleLarge = char(0xFF);

// The folded key of a name, in `cle`: MajusculesSimples of its text, where a byte that is not
// part of valid UTF-8 is the character U+DC00 + the byte (as NomNatif::texte gives it), which no
// case mapping changes; so two names share a key exactly when their folded texts are equal. The
// key is one byte a character where every folded character is ASCII; otherwise kCleLarge, then
// the two bytes of each UTF-16 unit. An ASCII name is folded without decoding it.
void PlieNom(QByteArrayView octets, Cle& cle) {
    cle.clear();
    if (EstAscii(octets)) {
        cle.resize(octets.size());
        char* sortie = cle.data();
        for (const char octet : octets)
            *sortie++ = octet >= 'a' && octet <= 'z' ? char(octet - 'a' + 'A') : octet;
        return;
    }
    QVarLengthArray<char16_t, 256> unites;
    bool ascii = true;
    const auto ajoute = [&](char16_t unite) {
        const char16_t pliee = QChar(unite).toUpper().unicode();
        ascii = ascii && pliee < 0x80;
        unites.push_back(pliee);
    };
    const auto* debut = reinterpret_cast<const uchar*>(octets.data());
    for (qsizetype i = 0; i < octets.size();) {
        const uchar* o = debut + i;
        const qsizetype longueur = LongueurSequenceUtf8(octets.sliced(i));
        switch (longueur) {
        case 0:
            ajoute(char16_t(0xDC00 + o[0]));
            i += 1;
            continue;
        case 1:
            ajoute(o[0]);
            break;
        case 2:
            ajoute(char16_t(((o[0] & 0x1F) << 6) | (o[1] & 0x3F)));
            break;
        case 3:
            ajoute(char16_t(((o[0] & 0x0F) << 12) | ((o[1] & 0x3F) << 6) | (o[2] & 0x3F)));
            break;
        default: {
            const char32_t point = char32_t(((o[0] & 0x07) << 18) | ((o[1] & 0x3F) << 12) |
                                            ((o[2] & 0x3F) << 6) | (o[3] & 0x3F));
            ajoute(QChar::highSurrogate(point));
            ajoute(QChar::lowSurrogate(point));
        }
        }
        i += longueur;
    }
    if (ascii) {
        cle.resize(unites.size());
        for (qsizetype k = 0; k < unites.size(); ++k)
            cle[k] = char(unites[k]);
        return;
    }
    const auto taille = std::size_t(unites.size()) * sizeof(char16_t);
    cle.resize(qsizetype(1 + taille));
    cle[0] = kCleLarge;
    std::memcpy(cle.data() + 1, unites.data(), taille);
}

quint32 Empreinte(const Cle& cle) {
    return quint32(qHashBits(cle.data(), std::size_t(cle.size()), QHashSeed::globalSeed()));
}

std::size_t PuissanceDeDeuxAuMoins(std::size_t minimum) {
    std::size_t taille = 16;
    while (taille < minimum)
        taille *= 2;
    return taille;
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
    // Room for as many names again: a run adds each new name.
    table_.assign(PuissanceDeDeuxAuMoins(noms.size() * 4), 0);
    entrees_.reserve(noms.size() * 2);
    std::size_t octets = 0;
    for (const NomNatif& nom : noms)
        octets += std::size_t(nom.octets.size());
    cles_.reserve(octets * 2);
    for (const NomNatif& nom : noms)
        ajoute(nom);
}

IndexNoms::IndexNoms(const IndexNoms& autre) {
    *this = autre;
}

IndexNoms& IndexNoms::operator=(const IndexNoms& autre) {
    if (this == &autre)
        return *this;
    // Assigned into vectors that have the room already, so that they keep it.
    cles_.reserve(autre.cles_.capacity());
    entrees_.reserve(autre.entrees_.capacity());
    table_.reserve(autre.table_.capacity());
    cles_ = autre.cles_;
    entrees_ = autre.entrees_;
    table_ = autre.table_;
    taille_ = autre.taille_;
    return *this;
}

qsizetype IndexNoms::cherche(QByteArrayView cle, quint32 empreinte, std::size_t& place) const {
    const std::size_t masque = table_.size() - 1;
    for (place = empreinte & masque;; place = (place + 1) & masque) {
        const quint32 numero = table_[place];
        if (numero == 0)
            return -1;
        const Entree& entree = entrees_[numero - 1];
        if (entree.empreinte == empreinte && entree.longueur == std::size_t(cle.size()) &&
            std::memcmp(cles_.data() + entree.debut, cle.data(), std::size_t(cle.size())) == 0)
            return qsizetype(numero - 1);
    }
}

void IndexNoms::agrandit() {
    table_.assign(std::max<std::size_t>(16, table_.size() * 2), 0);
    const std::size_t masque = table_.size() - 1;
    for (std::size_t numero = 0; numero < entrees_.size(); ++numero) {
        std::size_t place = entrees_[numero].empreinte & masque;
        while (table_[place] != 0)
            place = (place + 1) & masque;
        table_[place] = quint32(numero + 1);
    }
}

bool IndexNoms::occupe(const NomNatif& nom) const {
    if (taille_ == 0)
        return false;
    Cle cle;
    PlieNom(nom.octets, cle);
    std::size_t place = 0;
    const qsizetype numero = cherche(QByteArrayView(cle.data(), cle.size()), Empreinte(cle), place);
    return numero >= 0 && entrees_[std::size_t(numero)].nombre > 0;
}

void IndexNoms::ajoute(const NomNatif& nom) {
    // At most half the table's places taken, so that a search ends soon on a free one.
    if ((entrees_.size() + 1) * 2 > table_.size())
        agrandit();
    Cle cle;
    PlieNom(nom.octets, cle);
    const quint32 empreinte = Empreinte(cle);
    std::size_t place = 0;
    const qsizetype numero = cherche(QByteArrayView(cle.data(), cle.size()), empreinte, place);
    ++taille_;
    if (numero >= 0) {
        ++entrees_[std::size_t(numero)].nombre;
        return;
    }
    entrees_.push_back({empreinte, quint32(cles_.size()), quint32(cle.size()), 1});
    cles_.insert(cles_.end(), cle.begin(), cle.end());
    table_[place] = quint32(entrees_.size());
}

void IndexNoms::retire(const NomNatif& nom) {
    if (taille_ == 0)
        return;
    Cle cle;
    PlieNom(nom.octets, cle);
    std::size_t place = 0;
    const qsizetype numero = cherche(QByteArrayView(cle.data(), cle.size()), Empreinte(cle), place);
    if (numero < 0 || entrees_[std::size_t(numero)].nombre == 0)
        return;
    --entrees_[std::size_t(numero)].nombre;
    --taille_;
}

} // namespace kalvimbra
