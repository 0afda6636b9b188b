// SPDX-License-Identifier: GPL-3.0-or-later
// The members of clsEXIF (exif/exif_reader.h) that no program calls: the readings of a path, of
// bytes in memory and of a start of a file with a reader of its further bytes, the one-tag
// reading, the list of every entry and the container recognised. The programs read each file
// once, already open (setImageSource, ReadTags over a SourceOctets); the tests, the fuzz targets
// and the benchmark call these, and only they link them.
#include "exif/exif_reader.h"

#include "support/file_byte_source.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace kalvimbra {

clsEXIF::clsEXIF(const QString& iniPath) : m_iniPath(iniPath) {}

QString clsEXIF::ImageFile() const {
    return m_imageFile;
}

void clsEXIF::setImageFile(const QString& chemin) {
    m_imageFile = chemin;
    try {
        m_readStatus = ReadMetaInfo(chemin);
    } catch (...) {
        m_readStatus = StatutLecture::Echec;
    }
}

namespace {

// True when the open found no regular file at the path (missing, a link without a target or a
// loop of links, a folder, a device).
bool Absente(const FichierLecture& ouverture) {
    switch (ouverture.echec()) {
    case EchecOuverture::Aucun:
        return false;
    case EchecOuverture::Refuse:
        return ouverture.code() == ENOENT || ouverture.code() == ENOTDIR ||
               ouverture.code() == ELOOP;
    default:
        return true;
    }
}

// The bytes of a file already in memory, read without a copy: the reading ends before the call
// that made the source returns.
class SourceEnMemoire final : public SourceOctets {
public:
    explicit SourceEnMemoire(QByteArrayView fichier) : fichier_(fichier) {}
    qint64 taille() const override { return fichier_.size(); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        if (position < 0 || nombre <= 0 || position >= fichier_.size())
            return {};
        const QByteArrayView octets =
            fichier_.sliced(position, std::min<qint64>(nombre, fichier_.size() - position));
        return QByteArray::fromRawData(octets.data(), octets.size());
    }

private:
    QByteArrayView fichier_;
};

// A file whose first bytes were read, and whose further bytes `suite` reads as longer starts of
// the file. Its size is not known. A read from the start asks `suite` for exactly its bytes (a
// JPEG's Exif segment); one further on for at least twice the longest start read yet, kept, so
// that a walk over many chunks reads the file a few times only.
class SourceDebut final : public SourceOctets {
public:
    SourceDebut(QByteArrayView debut, const exif::LectureDebut& suite)
        : debut_(debut), suite_(suite) {}
    qint64 taille() const override { return std::numeric_limits<qint64>::max(); }
    QByteArray lit(qint64 position, qsizetype nombre) override {
        if (position < 0 || nombre <= 0)
            return {};
        if (position + nombre <= debut_.size())
            return Tranche(debut_, position, nombre);
        if (position == 0)
            return suite_(nombre);
        if (position + nombre > lus_.size() && lus_.size() >= demande_) {
            demande_ = std::max<qint64>(position + nombre, 2 * std::max(demande_, debut_.size()));
            lus_ = suite_(demande_);
        }
        // A copy: lus_ is replaced by a longer start when one is read.
        return position < lus_.size() ? lus_.mid(position, nombre) : QByteArray();
    }

private:
    static QByteArray Tranche(QByteArrayView octets, qint64 position, qint64 nombre) {
        const QByteArrayView tranche =
            octets.sliced(position, std::min<qint64>(nombre, octets.size() - position));
        return QByteArray::fromRawData(tranche.data(), tranche.size());
    }

    QByteArrayView debut_;
    const exif::LectureDebut& suite_;
    QByteArray lus_;
    qint64 demande_ = 0;
};

} // namespace

void clsEXIF::setImageBytes(const QString& nom, QByteArrayView fichier) {
    m_imageFile = nom;
    try {
        SourceEnMemoire source(fichier);
        m_readStatus = ReadFile(fichier, source);
    } catch (...) {
        m_readStatus = StatutLecture::Echec;
    }
}

qint32 clsEXIF::MetaInfoSeul(const QString& nom, QByteArrayView fichier, qint32 tag,
                             QString& valeur) {
    m_imageFile = nom;
    try {
        SourceEnMemoire source(fichier);
        m_readStatus = ReadFile(fichier, source, {&tag, 1});
    } catch (...) {
        m_readStatus = StatutLecture::Echec;
    }
    return MetaInfo(tag, valeur);
}

void clsEXIF::ReadTags(const QString& nom, QByteArrayView debutFichier,
                       const exif::LectureDebut& suite, std::initializer_list<qint32> tags) {
    m_imageFile = nom;
    try {
        SourceDebut source(debutFichier, suite);
        m_readStatus = ReadFile(debutFichier, source, {tags.begin(), tags.size()});
    } catch (...) {
        m_readStatus = StatutLecture::Echec;
    }
}

void clsEXIF::ReadTags(const QString& nom, QByteArrayView debutFichier, SourceOctets& fichier,
                       std::initializer_list<qint32> tags) {
    ReadTags(nom, debutFichier, fichier, std::span<const qint32>(tags.begin(), tags.size()));
}

QString clsEXIF::ListInfo() const {
    if (m_readStatus == StatutLecture::SansExif)
        return QStringLiteral("File is not in EXIF format.");
    if (m_readStatus == StatutLecture::Echec)
        return QStringLiteral("Could not open the file.");
    QString liste;
    for (const ExifEntry& entree : m_entries)
        liste += entree.TagName + QStringLiteral(": ") + entree.Text + QStringLiteral("\r\n");
    return liste;
}

exif::Conteneur clsEXIF::Container() const {
    return m_conteneur;
}

StatutLecture clsEXIF::ReadMetaInfo(const QString& chemin) {
    SourceOctetsFichier fichier(CheminNatif::depuisTexte(chemin));
    if (Absente(fichier.ouverture()))
        return StatutLecture::Echec; // missing
    if (!fichier.ouverte())
        return StatutLecture::SansExif; // a file that could not be read holds no EXIF block
    if (fichier.taille() < 1)
        return StatutLecture::Echec; // empty
    const QByteArray debut = fichier.lit(0, TailleFenetre);
    if (debut.isEmpty())
        return StatutLecture::SansExif;
    return ReadFile(debut, fichier);
}

} // namespace kalvimbra
