#include "bench/photo_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <numeric>
#include <random>
#include <unistd.h>
#include <vector>

namespace kalvimbra::bench {

namespace {

enum TypeTiff : quint16 {
    Ascii = 2,
    Short = 3,
    Long = 4,
    Rational = 5,
    Undefined = 7,
    SRational = 10
};

struct EntreeTiff {
    quint16 tag;
    quint16 type;
    quint32 nombre;
    QByteArray valeur; // little-endian bytes; up to 4 stay in the entry, longer go behind the IFD
};

QByteArray Octets16(quint16 v) {
    QByteArray o(2, '\0');
    qToLittleEndian(v, o.data());
    return o;
}

QByteArray Octets32(quint32 v) {
    QByteArray o(4, '\0');
    qToLittleEndian(v, o.data());
    return o;
}

EntreeTiff Texte(quint16 tag, const QByteArray& texte) {
    QByteArray valeur = texte + '\0';
    return {tag, Ascii, quint32(valeur.size()), valeur};
}
EntreeTiff Court(quint16 tag, quint16 v) {
    return {tag, Short, 1, Octets16(v) + Octets16(0)};
}
EntreeTiff Long32(quint16 tag, quint32 v) {
    return {tag, Long, 1, Octets32(v)};
}
EntreeTiff Fraction(quint16 tag, quint32 n, quint32 d, quint16 type = Rational) {
    return {tag, type, 1, Octets32(n) + Octets32(d)};
}

// One IFD at `debut` (an offset from the TIFF header), its long values right behind it, and no
// next IFD.
QByteArray Ifd(const std::vector<EntreeTiff>& entrees, quint32 debut) {
    QByteArray table = Octets16(quint16(entrees.size()));
    QByteArray donnees;
    const quint32 debutDonnees = debut + 2 + 12 * quint32(entrees.size()) + 4;
    for (const EntreeTiff& e : entrees) {
        table += Octets16(e.tag) + Octets16(e.type) + Octets32(e.nombre);
        if (e.valeur.size() <= 4) {
            table += e.valeur.leftJustified(4, '\0');
        } else {
            table += Octets32(debutDonnees + quint32(donnees.size()));
            donnees += e.valeur;
            if (donnees.size() % 2)
                donnees += '\0';
        }
    }
    return table + Octets32(0) + donnees;
}

QByteArray BlocTiff(const QDateTime& cliche, int tailleMakerNote) {
    const QByteArray date = cliche.toString("yyyy:MM:dd HH:mm:ss").toLatin1();
    std::vector<EntreeTiff> ifd0 = {
        Texte(0x010F, "Canon"),  Texte(0x0110, "Canon EOS 400D DIGITAL"),
        Court(0x0112, 1),        Fraction(0x011A, 72, 1),
        Fraction(0x011B, 72, 1), Court(0x0128, 2),
        Texte(0x0132, date),     Long32(0x8769, 0),
    };
    std::vector<EntreeTiff> exif = {
        Fraction(0x829A, 1, 250),
        Fraction(0x829D, 28, 10),
        Court(0x8827, 400),
        {0x9000, Undefined, 4, "0221"},
        Texte(0x9003, date),
        Texte(0x9004, date),
        {0x9101, Undefined, 4, QByteArray("\x01\x02\x03\x00", 4)},
        Fraction(0x9201, 8, 1, SRational),
        Fraction(0x9202, 3, 1),
        Court(0x9209, 16),
        Fraction(0x920A, 50, 1),
        Court(0xA001, 1),
        Court(0xA002, 16),
        Court(0xA003, 16),
    };
    if (tailleMakerNote > 0) // its value is stored first, before those of the dates
        exif.insert(exif.begin(), {0x927C, Undefined, quint32(tailleMakerNote),
                                   QByteArray(tailleMakerNote, 'm')});
    const quint32 debutIfd0 = 8;
    const quint32 debutExif = debutIfd0 + quint32(Ifd(ifd0, debutIfd0).size());
    ifd0.back() = Long32(0x8769, debutExif);
    return QByteArray("II") + Octets16(42) + Octets32(debutIfd0) + Ifd(ifd0, debutIfd0) +
           Ifd(exif, debutExif);
}

const QByteArray& PetitJpeg() {
    static const QByteArray jpeg = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, qRgb(x * 16, y * 16, 128));
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        image.save(&tampon, "JPEG", 80);
        return octets;
    }();
    return jpeg;
}

bool EcritFichier(const QByteArray& chemin, const QByteArray& octets) {
    const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, octets.constData(), size_t(octets.size())) == octets.size();
    return ::close(fd) == 0 && ok;
}

} // namespace

QByteArray PhotoAvecDate(const QDateTime& cliche, int tailleMakerNote) {
    const QByteArray& jpeg = PetitJpeg();
    const QByteArray charge = QByteArray("Exif\0\0", 6) + BlocTiff(cliche, tailleMakerNote);
    QByteArray app1 = QByteArray("\xFF\xE1", 2);
    app1 += char((charge.size() + 2) >> 8);
    app1 += char((charge.size() + 2) & 0xFF);
    return jpeg.left(2) + app1 + charge + jpeg.mid(2); // right behind the start-of-image marker
}

QStringList NomsPhotos(int nombre) {
    QStringList noms;
    noms.reserve(nombre);
    for (int i = 1; i <= nombre; ++i)
        noms << QString("IMG_%1.jpg").arg(i, 5, 10, QChar('0'));
    return noms;
}

QStringList EcritDossierPhotos(const QString& dossier, int nombre) {
    std::vector<int> rang(static_cast<size_t>(nombre));
    std::iota(rang.begin(), rang.end(), 0);
    std::shuffle(rang.begin(), rang.end(), std::mt19937(20240601u + unsigned(nombre)));
    const QDateTime debut(QDate(2021, 3, 1), QTime(8, 0, 0));
    const QStringList noms = NomsPhotos(nombre);
    const QByteArray prefixe = (dossier + "/").toUtf8();
    for (int i = 0; i < nombre; ++i) {
        const QByteArray photo = PhotoAvecDate(debut.addSecs(qint64(rang[size_t(i)]) * 3917));
        if (!EcritFichier(prefixe + noms[i].toUtf8(), photo))
            return {};
    }
    return noms;
}

void SupprimeDossier(const QString& dossier) {
    std::error_code erreur;
    std::filesystem::remove_all(std::filesystem::path(dossier.toStdString()), erreur);
}

bool EcritGrandePhoto(const QString& chemin) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ligne[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, ((x / 40) * (y / 40)) & 255);
    }
    return image.save(chemin, "JPEG", 90);
}

} // namespace kalvimbra::bench
