// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/exif_builder.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <algorithm>

namespace kalvimbra::test {

// Assembles EXIF blocks byte by byte and splices them into small JPEG files, just after the two
// SOI bytes. Calls on the builder only store entries and settings; tiff() then works out the
// offsets and writes the bytes, bloc() adds the prefix and segment() the APP1 header. Serialising
// changes nothing in the builder, so one builder can give several outputs. The byte order is fixed
// at construction, because the typed shortcuts encode their values at once.
ConstructeurExif::ConstructeurExif(Ordre ordre)
    : m_ordre(ordre), m_marque(ordre == Ordre::Intel ? "II" : "MM") {}

void ConstructeurExif::ecrit16(QByteArray& octets, quint16 valeur) const {
    if (m_ordre == Ordre::Intel) {
        octets += char(valeur & 0xFF);
        octets += char(valeur >> 8);
    } else {
        octets += char(valeur >> 8);
        octets += char(valeur & 0xFF);
    }
}

void ConstructeurExif::ecrit32(QByteArray& octets, quint32 valeur) const {
    // Both the halves and the bytes inside them change places: 8 is written 08 00 00 00 for Intel
    // and 00 00 00 08 for Motorola.
    if (m_ordre == Ordre::Intel) {
        ecrit16(octets, quint16(valeur & 0xFFFF));
        ecrit16(octets, quint16(valeur >> 16));
    } else {
        ecrit16(octets, quint16(valeur >> 16));
        ecrit16(octets, quint16(valeur & 0xFFFF));
    }
}

QByteArray ConstructeurExif::octets16(quint16 valeur) const {
    QByteArray octets;
    ecrit16(octets, valeur);
    return octets;
}

QByteArray ConstructeurExif::octets32(quint32 valeur) const {
    QByteArray octets;
    ecrit32(octets, valeur);
    return octets;
}

QByteArray
ConstructeurExif::rationnels(const std::vector<std::pair<quint32, quint32>>& valeurs) const {
    QByteArray octets;
    for (const auto& [numerateur, denominateur] : valeurs) {
        ecrit32(octets, numerateur);
        ecrit32(octets, denominateur);
    }
    return octets;
}

ConstructeurExif& ConstructeurExif::entree(Ifd ifd, quint16 tag, quint16 type, quint32 nombre,
                                           const QByteArray& valeur) {
    // `type` and `nombre` are not checked against the value: tiff() writes them as given and
    // chooses the value's place from its size in bytes alone.
    liste(ifd).push_back({tag, type, nombre, valeur, std::nullopt});
    return *this;
}

ConstructeurExif& ConstructeurExif::entreeChamp(Ifd ifd, quint16 tag, quint16 type, quint32 nombre,
                                                quint32 champ) {
    liste(ifd).push_back({tag, type, nombre, {}, champ});
    return *this;
}

ConstructeurExif& ConstructeurExif::ascii(Ifd ifd, quint16 tag, const QByteArray& texte) {
    // The count includes the zero: "Kalvi" counts 6 and goes to an offset, "K1" counts 3 and stays
    // in the field.
    QByteArray valeur = texte;
    valeur += '\0';
    return entree(ifd, tag, type::Ascii, quint32(valeur.size()), valeur);
}

ConstructeurExif& ConstructeurExif::court(Ifd ifd, quint16 tag, quint16 valeur) {
    return entree(ifd, tag, type::Short, 1, octets16(valeur));
}

ConstructeurExif& ConstructeurExif::long32(Ifd ifd, quint16 tag, quint32 valeur) {
    return entree(ifd, tag, type::Long, 1, octets32(valeur));
}

ConstructeurExif& ConstructeurExif::rationnel(Ifd ifd, quint16 tag, quint32 numerateur,
                                              quint32 denominateur) {
    return entree(ifd, tag, type::Rational, 1, rationnels({{numerateur, denominateur}}));
}

ConstructeurExif& ConstructeurExif::rationnelSigne(Ifd ifd, quint16 tag, qint32 numerateur,
                                                   qint32 denominateur) {
    // The casts keep the two's complement bits, so -5 is stored as 0xFFFFFFFB.
    return entree(ifd, tag, type::SRational, 1,
                  rationnels({{quint32(numerateur), quint32(denominateur)}}));
}

ConstructeurExif& ConstructeurExif::marqueOrdre(const QByteArray& deuxOctets) {
    // Numbers still follow m_ordre. The mark must be two bytes long, since tiff() counts on a
    // header of 8 bytes for its offsets.
    m_marque = deuxOctets;
    return *this;
}

ConstructeurExif& ConstructeurExif::sansExifOffset() {
    // The sub-IFD itself is still written; it just has nothing leading to it.
    m_exifOffset = false;
    return *this;
}

ConstructeurExif& ConstructeurExif::pixelsAvantIfd0(quint32 taille) {
    m_pixels = taille;
    return *this;
}

ConstructeurExif& ConstructeurExif::valeursIfd0AvantExif() {
    m_valeursIfd0Avant = true;
    return *this;
}

QByteArray ConstructeurExif::tiff() const {
    // Works on a copy, because the ExifOffset entry added below holds an offset that is right for
    // this call alone.
    std::vector<Entree> ifd0 = m_ifd0;
    const bool pointeur =
        m_exifOffset && !m_exif.empty() &&
        std::none_of(ifd0.begin(), ifd0.end(), [](const Entree& e) { return e.tag == 0x8769; });
    // An IFD takes 2 bytes for the entry count, 12 for each entry and 4 for the link to the next
    // IFD.
    const auto tailleIfd = [](std::size_t n) { return quint32(2 + 12 * n + 4); };
    // Counts the values that ecritIfd moves out of the fields. Both must use the same 4-byte
    // limit, or the sub-IFD would not start where its pointer says.
    const auto tailleValeurs = [](const std::vector<Entree>& entrees) {
        quint32 taille = 0;
        for (const Entree& e : entrees)
            if (!e.champ && e.valeur.size() > 4)
                taille += quint32(e.valeur.size());
        return taille;
    };
    // Example: a 20-byte date in the sub-IFD and nothing in IFD0. IFD0 starts at 8 and takes 18
    // bytes with its ExifOffset entry, the sub-IFD starts at 26 and takes 18, and the date lies at
    // 44, for 64 bytes in all.
    const quint32 debutIfd0 = 8 + m_pixels;
    const quint32 tailleIfd0 = tailleIfd(ifd0.size() + (pointeur ? 1 : 0));
    const quint32 debutExif =
        debutIfd0 + tailleIfd0 + (m_valeursIfd0Avant ? tailleValeurs(ifd0) : 0);
    // tailleIfd0 has already counted this entry, and with its field given it adds no value bytes,
    // so debutExif stays right. It goes last, whatever the tags before it.
    if (pointeur)
        ifd0.push_back({0x8769, type::Long, 1, {}, debutExif});
    const quint32 tailleExif = m_exif.empty() ? 0 : tailleIfd(m_exif.size());

    // Offsets count from the start of the TIFF header. The size of `donnees` before a value is
    // appended gives that value's place, so the caller must put the buffer exactly at
    // `debutDonnees`.
    const auto ecritIfd = [&](QByteArray& octets, QByteArray& donnees, quint32 debutDonnees,
                              const std::vector<Entree>& entrees) {
        ecrit16(octets, quint16(entrees.size()));
        for (const Entree& e : entrees) {
            ecrit16(octets, e.tag);
            ecrit16(octets, e.type);
            ecrit32(octets, e.nombre);
            if (e.champ) {
                ecrit32(octets, *e.champ);
            } else if (e.valeur.size() <= 4) {
                octets += e.valeur;
                octets += QByteArray(4 - e.valeur.size(), '\0');
            } else {
                ecrit32(octets, debutDonnees + quint32(donnees.size()));
                donnees += e.valeur;
            }
        }
        ecrit32(octets, 0); // no next IFD
    };

    QByteArray octets = m_marque;
    ecrit16(octets, 42);
    ecrit32(octets, debutIfd0);
    octets += QByteArray(qsizetype(m_pixels), char(0x55));
    // Each IFD has its own buffer here, since IFD0's values must be in place before the sub-IFD is
    // written at debutExif.
    if (m_valeursIfd0Avant) {
        QByteArray donneesIfd0, donneesExif;
        ecritIfd(octets, donneesIfd0, debutIfd0 + tailleIfd0, ifd0);
        octets += donneesIfd0;
        if (!m_exif.empty())
            ecritIfd(octets, donneesExif, debutExif + tailleExif, m_exif);
        return octets + donneesExif;
    }
    // One buffer serves both IFDs: the second call goes on after IFD0's values, so the offsets
    // never overlap.
    QByteArray donnees;
    const quint32 debutDonnees = debutExif + tailleExif;
    ecritIfd(octets, donnees, debutDonnees, ifd0);
    if (!m_exif.empty())
        ecritIfd(octets, donnees, debutDonnees, m_exif);
    return octets + donnees;
}

QByteArray ConstructeurExif::bloc() const {
    // The explicit size keeps the two zeros, which a plain C string would lose. TIFF offsets do
    // not count these six bytes.
    return QByteArray("Exif\0\0", 6) + tiff();
}

QByteArray ConstructeurExif::segment() const {
    const QByteArray contenu = bloc();
    // The length counts its own two bytes: a block of 70 bytes gives 72, written 00 48. The field
    // has 16 bits, so the block must not exceed 65533 bytes.
    const int longueur = int(contenu.size()) + 2;
    QByteArray octets("\xFF\xE1", 2);
    octets += char((longueur >> 8) & 0xFF);
    octets += char(longueur & 0xFF);
    return octets + contenu;
}

QByteArray SegmentJpeg(quint8 marqueur, const QByteArray& contenu,
                       std::optional<quint16> longueur) {
    const int champ = longueur ? *longueur : int(contenu.size()) + 2;
    QByteArray octets;
    octets += char(0xFF);
    octets += char(marqueur);
    octets += char((champ >> 8) & 0xFF);
    octets += char(champ & 0xFF);
    return octets + contenu;
}

QByteArray JpegAvecSegments(const std::vector<QByteArray>& segments) {
    const QByteArray jpeg = JpegSansExif();
    QByteArray octets = jpeg.left(2);
    for (const QByteArray& segment : segments)
        octets += segment;
    return octets + jpeg.mid(2);
}

QByteArray JpegSansExif() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPEG");
    return octets;
}

QByteArray JpegAvecDateNumerisation(const QByteArray& date) {
    ConstructeurExif exif;
    exif.ascii(Ifd::Exif, 0x9004, date);
    return JpegAvecSegment(exif.segment());
}

qsizetype PositionExifDansJpeg(qsizetype remplissage) {
    // A comment segment adds its marker and length, 4 bytes, to the filler: 200 gives 2 + 204 + 4
    // = 210. Without filler there is no such segment, and the result is 6.
    const qsizetype commentaire = remplissage > 0 ? 4 + remplissage : 0;
    return 2 + commentaire + 4;
}

QByteArray JpegAvecSegment(const QByteArray& segmentApp1, qsizetype remplissage) {
    const QByteArray jpeg = JpegSansExif();
    QByteArray insere;
    if (remplissage > 0) {
        const int longueur = int(remplissage) + 2;
        insere += QByteArray("\xFF\xFE", 2);
        insere += char((longueur >> 8) & 0xFF);
        insere += char(longueur & 0xFF);
        insere += QByteArray(remplissage, 'c');
    }
    insere += segmentApp1;
    return jpeg.left(2) + insere + jpeg.mid(2);
}

bool EcritFichier(const QString& chemin, const QByteArray& octets) {
    QFile fichier(chemin);
    // Opening with WriteOnly empties a file that already exists; a short write counts as a
    // failure.
    return fichier.open(QIODevice::WriteOnly) && fichier.write(octets) == octets.size();
}

} // namespace kalvimbra::test
