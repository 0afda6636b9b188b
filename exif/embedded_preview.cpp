// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/embedded_preview.h"

#include "exif/bmff_metadata.h"
#include "exif/container_readers.h"

#include <algorithm>
#include <vector>

namespace kalvimbra::exif {

namespace {

// Finds the largest JPEG embedded in a raw file. ApercuJpegIntegre sends CR3 to the bmff reader,
// takes RAF's position and length from fixed bytes, and for TIFF-based raw has ParcoursIfd walk
// the IFDs and gather candidates, which are sorted by length and tried in turn. Positions are
// collected as the file declares them; LitJpeg is where they are checked against the file and the
// bytes are read. These limits bound the walk, whatever counts the file announces.
constexpr int IfdsMax = 16;
constexpr quint32 EntreesMax = 1024;
constexpr int SousIfdsMax = 8;

struct Candidat {
    qint64 position = 0;
    qint64 longueur = 0;
};

// Walks the IFD chain and its SubIFDs, reading entry tables through the source and filling
// `candidats`. parcourt, litIfd and sousIfds call one another, and share `vus_` across the whole
// walk.
class ParcoursIfd {
public:
    ParcoursIfd(SourceOctets& source, bool intel) : source_(source), intel_(intel) {}

    // The IFD at `offset` and the chain after it, with their SubIFDs.
    void parcourt(qint64 offset, int profondeur) {
        for (int dansLaChaine = 0; offset > 0 && dansLaChaine < IfdsMax; ++dansLaChaine) {
            // Counts over the main chain and the SubIFDs together, so a chain whose next offset
            // points back to itself ends after 16 IFDs.
            if (++vus_ > IfdsMax)
                return;
            offset = litIfd(offset, profondeur);
        }
    }

    std::vector<Candidat> candidats;

private:
    quint32 l32(QByteArrayView o, qsizetype p) const {
        return intel_ ? Lit32Le(o, p) : Lit32Be(o, p);
    }
    quint16 l16(QByteArrayView o, qsizetype p) const {
        return intel_ ? Lit16Le(o, p) : Lit16Be(o, p);
    }
    // A SHORT or LONG value of a one-value entry, from its field.
    quint32 valeur(QByteArrayView entree) const {
        // A SHORT fills the first two bytes of the 4-byte field: a big-endian 6 is 00 06 00 00,
        // which would read as 393216 if taken as a LONG.
        return l16(entree, 2) == 3 ? l16(entree, 8) : l32(entree, 8);
    }

    // The offset of the next IFD (0: none).
    qint64 litIfd(qint64 offset, int profondeur) {
        const QByteArray tete = source_.lit(offset, 2);
        if (tete.size() < 2)
            return 0;
        const quint32 nombre = l16(tete, 0);
        if (nombre == 0 || nombre > EntreesMax)
            return 0;
        const QByteArray ifd = source_.lit(offset + 2, qsizetype(nombre) * 12 + 4);
        // The entries must be complete, but the 4 bytes of the next offset may be missing: the
        // entries are still used and the chain ends there.
        if (ifd.size() < qsizetype(nombre) * 12)
            return 0;
        // Position and length come from separate entries, so both pairs are filled during the loop
        // and judged after it.
        Candidat jpeg, bande;
        quint32 compression = 0;
        bool uneBande = false;
        for (quint32 i = 0; i < nombre; ++i) {
            const QByteArrayView entree = QByteArrayView(ifd).sliced(qsizetype(i) * 12, 12);
            const quint16 tag = l16(entree, 0);
            const quint32 compte = l32(entree, 4);
            switch (tag) {
            case 0x0201:
                jpeg.position = valeur(entree);
                break;
            case 0x0202:
                jpeg.longueur = valeur(entree);
                break;
            case 0x0103:
                compression = valeur(entree);
                break;
            case 0x0111:
                bande.position = valeur(entree);
                // With several strips the field holds the place of a list, not that of the
                // picture, so such an IFD gives no strip candidate.
                uneBande = compte == 1;
                break;
            case 0x0117:
                bande.longueur = valeur(entree);
                break;
            case 0x002E: // RW2's JpgFromRaw: the JPEG is the value itself
                // A value of 4 bytes or less would lie in the field itself, which then is no
                // offset.
                if (compte > 4)
                    candidats.push_back({l32(entree, 8), compte});
                break;
            case 0x014A:
                // SubIFDs are followed from depth 0 alone, which keeps the recursion one level
                // deep.
                if (profondeur == 0)
                    sousIfds(entree, compte);
                break;
            default:
                break;
            }
        }
        if (jpeg.position > 0 && jpeg.longueur > 0)
            candidats.push_back(jpeg);
        if ((compression == 6 || compression == 7) && uneBande && bande.longueur > 0)
            candidats.push_back(bande);
        if (ifd.size() < qsizetype(nombre) * 12 + 4)
            return 0;
        return l32(ifd, qsizetype(nombre) * 12);
    }

    void sousIfds(QByteArrayView entree, quint32 compte) {
        compte = std::min<quint32>(compte, SousIfdsMax);
        std::vector<qint64> offsets;
        // A single offset stands in the field itself; several lie elsewhere in the file, and a
        // short read of that list yields just the whole offsets it holds.
        if (compte == 1) {
            offsets.push_back(valeur(entree));
        } else {
            const QByteArray liste = source_.lit(l32(entree, 8), qsizetype(compte) * 4);
            for (qsizetype p = 0; p + 4 <= liste.size(); p += 4)
                offsets.push_back(l32(liste, p));
        }
        for (qint64 offset : offsets)
            parcourt(offset, 1);
    }

    SourceOctets& source_;
    bool intel_;
    int vus_ = 0;
};

QByteArray LitJpeg(SourceOctets& source, Candidat candidat) {
    // The length is bounded before anything is read. Subtracting it from the file's size avoids a
    // sum, and a length beyond the file makes the difference negative, which refuses any position.
    if (candidat.position <= 0 || candidat.longueur < 4 || candidat.longueur > ApercuMax ||
        candidat.position > source.taille() - candidat.longueur)
        return {};
    QByteArray jpeg = source.lit(candidat.position, qsizetype(candidat.longueur));
    // A short read, or bytes without the JPEG start mark, gives an empty result, and the caller
    // goes on to its next candidate.
    if (jpeg.size() != candidat.longueur || !jpeg.startsWith("\xFF\xD8"))
        return {};
    return jpeg;
}

// Sets `intel` as well as answering; it is meaningful only when the answer is true. The 8 bytes
// asked for cover the IFD0 offset that the caller reads at byte 4.
bool EnTeteTiffBrut(QByteArrayView debut, bool& intel) {
    if (debut.size() < 8)
        return false;
    const QByteArrayView magique = debut.first(4);
    intel = debut.startsWith("II");
    // Marks with a zero byte need their length given: a view built from the bare literal would
    // stop at that zero.
    return magique == QByteArrayView("II*\0", 4) || magique == QByteArrayView("MM\0*", 4) ||
           magique == "IIRO" || magique == "IIRS" || magique == "MMOR" ||
           magique == QByteArrayView("IIU\0", 4);
}

} // namespace

QByteArray ApercuJpegIntegre(QByteArrayView debut, SourceOctets& source) {
    if (bmff::FamilleDuDebut(debut) == bmff::FamilleBmff::Cr3)
        return bmff::ApercuJpegBmff(source);
    // 92 bytes are needed because the length field occupies bytes 88 to 91.
    if (debut.startsWith("FUJIFILMCCD-RAW ") && debut.size() >= 92)
        return LitJpeg(source, {Lit32Be(debut, 84), Lit32Be(debut, 88)});
    bool intel = false;
    if (!EnTeteTiffBrut(debut, intel))
        return {};
    ParcoursIfd parcours(source, intel);
    parcours.parcourt(intel ? Lit32Le(debut, 4) : Lit32Be(debut, 4), 0);
    // The largest first; one that does not hold a JPEG gives way to the next.
    std::vector<Candidat>& candidats = parcours.candidats;
    // Sorted by declared length, so that the first candidate LitJpeg accepts is the largest usable
    // one and the rest need not be read.
    std::sort(candidats.begin(), candidats.end(),
              [](const Candidat& a, const Candidat& b) { return a.longueur > b.longueur; });
    for (const Candidat& candidat : candidats) {
        QByteArray jpeg = LitJpeg(source, candidat);
        if (!jpeg.isEmpty())
            return jpeg;
    }
    return {};
}

bool EstImageHeif(QByteArrayView debut) {
    return bmff::FamilleDuDebut(debut) == bmff::FamilleBmff::Heif;
}

} // namespace kalvimbra::exif
