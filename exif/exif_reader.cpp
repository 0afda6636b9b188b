// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/exif_reader.h"

#include "exif/container_readers.h"
#include "exif/file_ranges.h"
#include "exif/number_patterns.h"
#include "support/file_byte_source.h"
#include "support/files.h"
#include "support/ini_file.h"
#include "support/program_folder.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace kalvimbra {

namespace {

// The data folder does not move while the program runs; looking it up costs a few stats, which
// the engine would otherwise pay for every photo.
const QString& cheminIniParDefaut() {
    static const QString chemin = DossierDonnees() + NomFichierExifIni;
    return chemin;
}

} // namespace

clsEXIF::clsEXIF() : m_iniPath(cheminIniParDefaut()) {}

clsEXIF::clsEXIF(const QString& iniPath) : m_iniPath(iniPath) {}

clsEXIF::clsEXIF(std::shared_ptr<const IniFile> reglesAffichage)
    : m_reglesAffichage(std::move(reglesAffichage)) {
    if (!m_reglesAffichage)
        m_reglesAffichage = std::make_shared<const IniFile>();
}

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

void clsEXIF::setImageSource(const QString& nom, SourceOctets& fichier) {
    m_imageFile = nom;
    try {
        const QByteArray debut = fichier.lit(0, TailleFenetre);
        m_readStatus = ReadFile(debut, fichier);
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

void clsEXIF::ReadTags(const QString& nom, QByteArrayView debutFichier, SourceOctets& fichier,
                       std::span<const qint32> tags) {
    // The reading keeps one bit per asked tag; an empty list decodes every entry.
    if (tags.size() > 64)
        tags = {};
    m_imageFile = nom;
    try {
        m_readStatus = ReadFile(debutFichier, fichier, tags);
    } catch (...) {
        m_readStatus = StatutLecture::Echec;
    }
}

bool clsEXIF::IntelByteAlignment() const {
    return m_intelByteAlignment;
}

qint32 clsEXIF::MetaInfo(qint32 tag, QString& valeur) const {
    if (m_readStatus == StatutLecture::Lu) {
        for (const ExifEntry& entree : m_entries) {
            if (entree.TagID == tag) {
                valeur = entree.Text;
                return exif::ArrondiPairSature(entree.Number);
            }
        }
    }
    valeur = QStringLiteral("?");
    return 0;
}

QString clsEXIF::GetTagName(qint32 tag) const {
    for (const ExifTagName& ligne : ExifTagCatalogue)
        if (ligne.id == tag)
            return QString::fromRawData(ligne.name.data(), ligne.name.size());
    return QStringLiteral("Tag #") + QString::number(tag);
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

StatutLecture clsEXIF::Statut() const {
    return m_readStatus;
}

exif::Conteneur clsEXIF::Container() const {
    return m_conteneur;
}

QString clsEXIF::IniPath() const {
    return m_iniPath;
}

const std::vector<ExifEntry>& clsEXIF::Entries() const {
    return m_entries;
}

StatutLecture clsEXIF::ReadMetaInfo(const QString& chemin) {
    SourceOctetsFichier fichier(CheminNatif::depuisTexte(chemin));
    if (fichier.absente())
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

StatutLecture clsEXIF::ReadFile(QByteArrayView debutFichier, SourceOctets& fichier,
                                std::span<const qint32> seulTags) {
    const QByteArrayView debut =
        debutFichier.first(std::min(debutFichier.size(), qsizetype(TailleFenetre)));
    if (debut.isEmpty())
        return StatutLecture::Echec; // "File not found."
    const exif::LecteurConteneur& lecteur = exif::LecteurPour(debut);
    m_conteneur = lecteur.genre;
    return ReadBlock(lecteur.blocTiff(debut, fichier), fichier, seulTags);
}

StatutLecture clsEXIF::ReadBlock(const exif::BlocTiff& bloc, SourceOctets& fichier,
                                 std::span<const qint32> seulTags) {
    if (!bloc.suite.isEmpty())
        return ReadTwoBlocks(bloc, seulTags);
    bool finAtteinte = false;
    StatutLecture statut = StatutLecture::SansExif;
    if (bloc.entete && bloc.dansLeFichier) {
        exif::PlagesFichier plages(fichier, bloc.octets);
        statut = ReadTiff({}, &plages, *bloc.entete, seulTags, finAtteinte);
    } else if (bloc.entete) {
        statut = ReadTiff(bloc.octets, nullptr, *bloc.entete, seulTags, finAtteinte);
    }
    if (!bloc.debutJpeg || (statut != StatutLecture::SansExif && !finAtteinte))
        return statut;
    // A JPEG whose first bytes do not hold its whole block: the APP1 Exif segment, read alone.
    const qint64 debutJpeg = *bloc.debutJpeg;
    const std::optional<QByteArray> segment =
        exif::SegmentExifAuDela(bloc.octets, [&](qint64 position, qint64 nombreOctets) {
            return fichier.lit(debutJpeg + position, qsizetype(nombreOctets));
        });
    if (!segment)
        return statut;
    return ReadWindow(*segment, seulTags, finAtteinte);
}

StatutLecture clsEXIF::ReadTwoBlocks(const exif::BlocTiff& bloc, std::span<const qint32> seulTags) {
    bool finAtteinte = false;
    std::vector<ExifEntry> premieres;
    if (bloc.entete) {
        ReadTiff(bloc.octets, nullptr, *bloc.entete, seulTags, finAtteinte);
        premieres = std::move(m_entries); // each entry read was checked, whatever the status
    }
    const exif::BlocTiff suite = exif::BlocEnMemoire(bloc.suite);
    m_entries.clear();
    const StatutLecture statut =
        suite.entete ? ReadTiff(suite.octets, nullptr, *suite.entete, seulTags, finAtteinte)
                     : StatutLecture::SansExif;
    std::vector<qint32> tagsSuite;
    tagsSuite.reserve(m_entries.size());
    for (const ExifEntry& entree : m_entries)
        tagsSuite.push_back(entree.TagID);
    std::sort(tagsSuite.begin(), tagsSuite.end());
    std::erase_if(premieres, [&](const ExifEntry& premiere) {
        return std::binary_search(tagsSuite.begin(), tagsSuite.end(), premiere.TagID);
    });
    m_entries.insert(m_entries.begin(), std::make_move_iterator(premieres.begin()),
                     std::make_move_iterator(premieres.end()));
    return statut;
}

QString clsEXIF::GetIniValue(const IniFile& fichier, QStringView section, QStringView cle,
                             const QString& defaut) {
    const QString valeur = fichier.Value(section, cle);
    const QStringView sansBlancs = SansBlancs(valeur);
    if (sansBlancs.isEmpty())
        return defaut;
    return sansBlancs.size() == valeur.size() ? valeur : sansBlancs.toString();
}

} // namespace kalvimbra
