// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/movie_date.h"

#include <QDateTime>

namespace kalvimbra::bmff {

namespace {

// The most bytes read of one metadata box (moov/meta, udta/meta, ©day): phones write a few
// hundred.
constexpr qint64 TailleMetaMax = qint64(1) << 20;
constexpr char CleCreationDate[] = "com.apple.quicktime.creationdate";
constexpr quint32 CodeJour = 0xA9646179; // "©day", © being the byte A9

int Chiffres(QByteArrayView texte, qsizetype position, qsizetype nombre) {
    if (position < 0 || position + nombre > texte.size())
        return -1;
    int valeur = 0;
    for (qsizetype i = position; i < position + nombre; ++i) {
        const char c = texte[i];
        if (c < '0' || c > '9')
            return -1;
        valeur = valeur * 10 + (c - '0');
    }
    return valeur;
}

QByteArrayView SansBlancsNiZeros(QByteArrayView texte) {
    const auto blanc = [](char c) {
        return c == ' ' || c == '\0' || c == '\t' || c == '\r' || c == '\n';
    };
    while (!texte.isEmpty() && blanc(texte.front()))
        texte = texte.sliced(1);
    while (!texte.isEmpty() && blanc(texte.back()))
        texte.chop(1);
    return texte;
}

// The text of the first "data" box of an ilst item (type indicator, locale, then the value).
std::optional<QByteArrayView> TexteDeDonnees(QByteArrayView item) {
    const std::optional<BoiteLue> donnees = ChercheDans(item, 0, Code("data"));
    if (!donnees || donnees->fin - donnees->contenu < 8)
        return std::nullopt;
    return item.sliced(donnees->contenu + 8, donnees->fin - donnees->contenu - 8);
}

// The payload of a meta box after its version and flags (a QuickTime meta has none: its first
// child, "hdlr", follows at once).
qsizetype DebutEnfantsMeta(QByteArrayView meta) {
    return Lit32(meta, 4) == Code("hdlr") ? 0 : 4;
}

// The value of key `cle` in a meta box's payload holding "keys" and "ilst".
std::optional<QByteArrayView> ValeurDeCle(QByteArrayView meta, QByteArrayView cle) {
    const qsizetype debut = DebutEnfantsMeta(meta);
    const std::optional<BoiteLue> cles = ChercheDans(meta, debut, Code("keys"));
    const std::optional<BoiteLue> liste = ChercheDans(meta, debut, Code("ilst"));
    if (!cles || !liste)
        return std::nullopt;
    const QByteArrayView octetsCles = meta.sliced(cles->contenu, cles->fin - cles->contenu);
    const std::optional<quint32> nombre = Lit32(octetsCles, 4);
    if (!nombre)
        return std::nullopt;
    // Keys are numbered from 1, in order; each entry: size (counting its 8 header bytes),
    // namespace, then the key's bytes.
    std::optional<quint32> indice;
    qsizetype position = 8;
    for (quint32 numero = 1; numero <= *nombre && numero <= quint32(BoitesMax); ++numero) {
        const std::optional<quint32> taille = Lit32(octetsCles, position);
        if (!taille || *taille < 8 || *taille > quint64(octetsCles.size() - position))
            return std::nullopt;
        if (octetsCles.sliced(position + 8, *taille - 8) == cle) {
            indice = numero;
            break;
        }
        position += *taille;
    }
    if (!indice)
        return std::nullopt;
    const QByteArrayView items = meta.first(liste->fin);
    const std::optional<BoiteLue> item = ChercheDans(items, liste->contenu, *indice);
    if (!item)
        return std::nullopt;
    return TexteDeDonnees(items.sliced(item->contenu, item->fin - item->contenu));
}

// The ©day item of a meta box's ilst.
std::optional<QByteArrayView> JourDeListe(QByteArrayView meta) {
    const std::optional<BoiteLue> liste = ChercheDans(meta, DebutEnfantsMeta(meta), Code("ilst"));
    if (!liste)
        return std::nullopt;
    const QByteArrayView items = meta.first(liste->fin);
    const std::optional<BoiteLue> item = ChercheDans(items, liste->contenu, CodeJour);
    if (!item)
        return std::nullopt;
    return TexteDeDonnees(items.sliced(item->contenu, item->fin - item->contenu));
}

std::optional<DateFilm> DateDeMeta(LecteurBoites& lecteur, const Boite& meta, bool jourAussi) {
    const std::optional<QByteArray> octets = lecteur.litContenu(meta, TailleMetaMax);
    if (!octets)
        return std::nullopt;
    if (const std::optional<QByteArrayView> texte = ValeurDeCle(*octets, CleCreationDate)) {
        if (auto date = DateDuTexte(*texte, OrigineDateFilm::CleCreationDate))
            return date;
    }
    if (jourAussi) {
        if (const std::optional<QByteArrayView> texte = JourDeListe(*octets))
            return DateDuTexte(*texte, OrigineDateFilm::JourUdta);
    }
    return std::nullopt;
}

// udta's own ©day: a QuickTime text (its length on 2 bytes, a language code on 2, the text).
std::optional<DateFilm> DateDuJourUdta(LecteurBoites& lecteur, const Boite& jour) {
    const std::optional<QByteArray> octets = lecteur.litContenu(jour, 4096);
    if (!octets)
        return std::nullopt;
    const std::optional<quint16> longueur = Lit16(*octets, 0);
    if (!longueur || *longueur > octets->size() - 4)
        return std::nullopt;
    return DateDuTexte(QByteArrayView(*octets).sliced(4, *longueur), OrigineDateFilm::JourUdta);
}

std::optional<DateFilm> DateDeEnTete(LecteurBoites& lecteur, const Boite& mvhd) {
    const std::optional<QByteArray> octets = lecteur.litContenu(mvhd, 12);
    if (!octets || octets->isEmpty())
        return std::nullopt;
    const std::optional<quint64> secondes =
        octets->at(0) == 1 ? Lit64(*octets, 4) : std::optional<quint64>(Lit32(*octets, 4));
    return secondes ? DateDesSecondes1904(*secondes) : std::nullopt;
}

} // namespace

std::optional<DateFilm> LitDateFilm(LecteurBoites& lecteur, const Boite& moov) {
    if (const std::optional<Boite> meta = lecteur.chercheDans(moov, Code("meta"))) {
        if (auto date = DateDeMeta(lecteur, *meta, false))
            return date;
    }
    if (const std::optional<Boite> udta = lecteur.chercheDans(moov, Code("udta"))) {
        if (const std::optional<Boite> meta = lecteur.chercheDans(*udta, Code("meta"))) {
            if (auto date = DateDeMeta(lecteur, *meta, true))
                return date;
        }
        if (const std::optional<Boite> jour = lecteur.chercheDans(*udta, CodeJour)) {
            if (auto date = DateDuJourUdta(lecteur, *jour))
                return date;
        }
    }
    if (const std::optional<Boite> mvhd = lecteur.chercheDans(moov, Code("mvhd")))
        return DateDeEnTete(lecteur, *mvhd);
    return std::nullopt;
}

std::optional<DateFilm> DateDuTexte(QByteArrayView brut, OrigineDateFilm origine) {
    const QByteArrayView texte = SansBlancsNiZeros(brut);
    if (texte.size() < 19 || texte[4] != '-' || texte[7] != '-' ||
        (texte[10] != 'T' && texte[10] != ' ') || texte[13] != ':' || texte[16] != ':')
        return std::nullopt;
    const QDate jour(Chiffres(texte, 0, 4), Chiffres(texte, 5, 2), Chiffres(texte, 8, 2));
    const QTime heure(Chiffres(texte, 11, 2), Chiffres(texte, 14, 2), Chiffres(texte, 17, 2));
    if (!jour.isValid() || !heure.isValid() || jour.year() < 1)
        return std::nullopt;
    qsizetype position = 19;
    if (position < texte.size() && (texte[position] == '.' || texte[position] == ',')) {
        ++position;
        while (position < texte.size() && texte[position] >= '0' && texte[position] <= '9')
            ++position;
    }
    const QByteArrayView zone = texte.sliced(position);
    const DateFilm date{jour, heure, false, origine};
    if (!zone.isEmpty() && zone != "Z") {
        // +HH, +HHMM or +HH:MM, the offset dropped once it is seen to be one.
        const bool signe = zone[0] == '+' || zone[0] == '-';
        const bool valable =
            signe && (zone.size() == 3 || zone.size() == 5 || (zone.size() == 6 && zone[3] == ':'));
        if (!valable || Chiffres(zone, 1, 2) < 0 ||
            (zone.size() > 3 && Chiffres(zone, zone.size() - 2, 2) < 0))
            return std::nullopt;
    }
    return date;
}

std::optional<DateFilm> DateDesSecondes1904(quint64 secondes) {
    // A bound past the year 9999 (which 2.6e11 seconds reach) keeps addSecs in range; the year
    // check does the rest.
    constexpr quint64 SecondesMax = quint64(300'000'000'000);
    if (secondes == 0 || secondes > SecondesMax)
        return std::nullopt;
    static const QDateTime origine(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime utc = origine.addSecs(qint64(secondes));
    if (!utc.isValid() || utc.date().year() > 9999)
        return std::nullopt;
    return DateFilm{utc.date(), utc.time(), true, OrigineDateFilm::EnTeteFilm};
}

} // namespace kalvimbra::bmff
