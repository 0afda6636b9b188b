#include "support/name_index.h"

#include "support/text.h"

#include <cstring>

namespace kalvimbra {

namespace {

bool EstSuite(uchar octet) {
    return (octet & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence starting at `debut`, or 0 when the bytes there are not one.
qsizetype LongueurSequence(const uchar* debut, qsizetype reste) {
    const uchar premier = debut[0];
    if (premier < 0x80)
        return 1;
    qsizetype longueur = 0;
    uchar minimum = 0x80, maximum = 0xBF; // bounds of the second byte
    if (premier >= 0xC2 && premier <= 0xDF) {
        longueur = 2;
    } else if (premier >= 0xE0 && premier <= 0xEF) {
        longueur = 3;
        if (premier == 0xE0)
            minimum = 0xA0; // overlong
        else if (premier == 0xED)
            maximum = 0x9F; // surrogates
    } else if (premier >= 0xF0 && premier <= 0xF4) {
        longueur = 4;
        if (premier == 0xF0)
            minimum = 0x90; // overlong
        else if (premier == 0xF4)
            maximum = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (reste < longueur || debut[1] < minimum || debut[1] > maximum)
        return 0;
    for (qsizetype i = 2; i < longueur; ++i) {
        if (!EstSuite(debut[i]))
            return 0;
    }
    return longueur;
}

QByteArray PlieUtf8(const QByteArray& octets) {
    return MajusculesSimples(QString::fromUtf8(octets)).toUtf8();
}

// The bytes of a name that is not valid UTF-8, each valid run case-folded, the other bytes kept.
QByteArray ClePliee(const QByteArray& octets) {
    const auto* donnees = reinterpret_cast<const uchar*>(octets.constData());
    const qsizetype taille = octets.size();
    QByteArray cle;
    cle.reserve(taille);
    qsizetype debutValide = 0;
    qsizetype i = 0;
    while (i < taille) {
        const qsizetype longueur = LongueurSequence(donnees + i, taille - i);
        if (longueur > 0) {
            i += longueur;
            continue;
        }
        cle += PlieUtf8(octets.sliced(debutValide, i - debutValide));
        cle += octets[i];
        debutValide = ++i;
    }
    cle += PlieUtf8(octets.sliced(debutValide));
    return cle;
}

bool EstAscii(const QByteArray& octets) {
    for (const char octet : octets) {
        if (static_cast<uchar>(octet) >= 0x80)
            return false;
    }
    return true;
}

// The folded key of a valid name: MajusculesSimples of its text. For an ASCII name, whose text is
// its bytes and whose upper case is that of ASCII, without the two conversions.
QString CleValide(const NomNatif& nom) {
    const QByteArray& octets = nom.octets;
    if (!EstAscii(octets))
        return MajusculesSimples(nom.texte());
    QString cle(octets.size(), Qt::Uninitialized);
    QChar* sortie = cle.data();
    for (const char octet : octets)
        *sortie++ = QChar(char16_t(octet >= 'a' && octet <= 'z' ? octet - 'a' + 'A' : octet));
    return cle;
}

template <class Cle> bool RetireUn(QHash<Cle, int>& table, const Cle& cle) {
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
#ifdef _WIN32
    if (std::memchr(octets.constData(), '\\', taille) ||
        std::memchr(octets.constData(), ':', taille))
        return false;
#endif
    return true;
}

bool EstUtf8Valide(const QByteArray& octets) {
    const auto* donnees = reinterpret_cast<const uchar*>(octets.constData());
    const qsizetype taille = octets.size();
    for (qsizetype i = 0; i < taille;) {
        const qsizetype longueur = LongueurSequence(donnees + i, taille - i);
        if (longueur == 0)
            return false;
        i += longueur;
    }
    return true;
}

IndexNoms::IndexNoms(const std::vector<NomNatif>& noms) {
    nomsValides_.reserve(qsizetype(noms.size()));
    for (const NomNatif& nom : noms)
        ajoute(nom);
}

bool IndexNoms::occupe(const NomNatif& nom) const {
    if (EstUtf8Valide(nom.octets))
        return nomsValides_.contains(CleValide(nom));
    return nomsInvalides_.contains(ClePliee(nom.octets));
}

void IndexNoms::ajoute(const NomNatif& nom) {
    if (EstUtf8Valide(nom.octets))
        ++nomsValides_[CleValide(nom)];
    else
        ++nomsInvalides_[ClePliee(nom.octets)];
    ++taille_;
}

void IndexNoms::retire(const NomNatif& nom) {
    const bool retire = EstUtf8Valide(nom.octets) ? RetireUn(nomsValides_, CleValide(nom))
                                                  : RetireUn(nomsInvalides_, ClePliee(nom.octets));
    if (retire)
        --taille_;
}

} // namespace kalvimbra
