/*
 * Reads a picture, given by path or as bytes in memory, into a status and a table of decoded
 * entries, then answers queries from them. Each entry point stores the name and runs the reading
 * inside a catch-all, so an exception becomes status 2. ReadFile decodes the first 4096 bytes with
 * ReadWindow and turns to the whole Exif segment only when they fall short. Queries reflect the
 * last reading made on the object.
 */
#include "exif/exif_reader.h"

#include "exif/number_patterns.h"
#include "support/files.h"
#include "support/ini_file.h"
#include "support/program_folder.h"

#include <QFile>
#include <QFileInfo>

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
    // Null would mean rules read from m_iniPath, which is empty here, so an empty rule set takes
    // its place.
    if (!m_reglesAffichage)
        m_reglesAffichage = std::make_shared<const IniFile>();
}

QString clsEXIF::ImageFile() const {
    return m_imageFile;
}

void clsEXIF::setImageFile(const QString& chemin) {
    m_imageFile = chemin;
    try {
        m_readStatus = quint8(ReadMetaInfo(chemin));
    } catch (...) {
        m_readStatus = 2;
    }
}

namespace {

// The first bytes of a file already in memory, without a copy.
exif::LectureDebut DebutEnMemoire(QByteArrayView fichier) {
    // Neither the captured view nor fromRawData owns the bytes: the picture must outlive this
    // function and the arrays it returns.
    return [fichier](qint64 nombreOctets) {
        const QByteArrayView debut = fichier.first(std::min(fichier.size(), nombreOctets));
        return QByteArray::fromRawData(debut.data(), debut.size());
    };
}

} // namespace

void clsEXIF::setImageBytes(const QString& nom, QByteArrayView fichier) {
    m_imageFile = nom;
    try {
        m_readStatus = quint8(ReadFile(fichier, DebutEnMemoire(fichier)));
    } catch (...) {
        m_readStatus = 2;
    }
}

qint32 clsEXIF::MetaInfoSeul(const QString& nom, QByteArrayView fichier, qint32 tag,
                             QString& valeur) {
    m_imageFile = nom;
    try {
        m_readStatus = quint8(ReadFile(fichier, DebutEnMemoire(fichier), {&tag, 1}));
    } catch (...) {
        m_readStatus = 2;
    }
    return MetaInfo(tag, valeur);
}

void clsEXIF::ReadTags(const QString& nom, QByteArrayView debutFichier,
                       const exif::LectureDebut& suite, std::initializer_list<qint32> tags) {
    m_imageFile = nom;
    try {
        m_readStatus = quint8(ReadFile(debutFichier, suite, {tags.begin(), tags.size()}));
    } catch (...) {
        m_readStatus = 2;
    }
}

bool clsEXIF::IntelByteAlignment() const {
    return m_intelByteAlignment;
}

qint32 clsEXIF::MetaInfo(qint32 tag, QString& valeur) const {
    // With another status the table may still hold an earlier picture's entries, so it is not
    // searched. When a tag occurs twice the first entry wins, IFD0 coming before the sub-IFD.
    if (m_readStatus == 0) {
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

// A found name is wrapped without a copy, which holds because the catalogue's literals last as
// long as the program. An unlisted tag such as 0xA401 becomes "Tag #41985".
QString clsEXIF::GetTagName(qint32 tag) const {
    for (const ExifTagName& ligne : ExifTagCatalogue)
        if (ligne.id == tag)
            return QString::fromRawData(ligne.name.data(), ligne.name.size());
    return QStringLiteral("Tag #") + QString::number(tag);
}

QString clsEXIF::ListInfo() const {
    if (m_readStatus == 1)
        return QStringLiteral("File is not in EXIF format.");
    if (m_readStatus == 2)
        return QStringLiteral("Could not open the file.");
    QString liste;
    for (const ExifEntry& entree : m_entries)
        liste += entree.TagName + QStringLiteral(": ") + entree.Text + QStringLiteral("\r\n");
    return liste;
}

quint8 clsEXIF::ReadStatus() const {
    return m_readStatus;
}

QString clsEXIF::IniPath() const {
    return m_iniPath;
}

const std::vector<ExifEntry>& clsEXIF::Entries() const {
    return m_entries;
}

quint16 clsEXIF::ReadMetaInfo(const QString& chemin) {
    const std::optional<QByteArray> fenetre = ReadFileStart(chemin, TailleFenetre);
    if (!fenetre)
        return 2; // missing or empty file
    if (fenetre->isEmpty())
        return 1; // a file that could not be read holds no EXIF block
    // Each call reads again from byte 0. If the file has vanished meanwhile, the empty array is
    // ignored and the bytes already held are kept.
    return ReadFile(*fenetre, [&chemin](qint64 nombreOctets) {
        return ReadFileStart(chemin, nombreOctets).value_or(QByteArray());
    });
}

quint16 clsEXIF::ReadFile(QByteArrayView debutFichier, const exif::LectureDebut& suite,
                          std::span<const qint32> seulTags) {
    const QByteArrayView fenetre =
        debutFichier.first(std::min(debutFichier.size(), qsizetype(TailleFenetre)));
    bool finAtteinte = false;
    const quint16 statut = ReadWindow(fenetre, seulTags, finAtteinte);
    // A status 2 from a fault that did not touch the window's end is final: more bytes would not
    // change it.
    if (statut != 1 && !finAtteinte)
        return statut;
    // With "Exif" at byte 6 and a length field of 10000 before it, the segment covers bytes 6 to
    // 10003. Without such a segment the first status stands.
    const std::optional<QByteArray> segment = exif::SegmentExifAuDela(fenetre, suite);
    if (!segment)
        return statut;
    return ReadWindow(*segment, seulTags, finAtteinte);
}

std::optional<QByteArray> clsEXIF::ReadFileStart(const QString& chemin, qint64 nombreOctets) {
    // Only regular files: opening a FIFO or a device could block or never end.
    if (GenreDuChemin(chemin) != GenreChemin::Fichier)
        return std::nullopt;
    QFile fichier;
    // An unreadable file gives an empty array rather than nullopt, and ReadMetaInfo tells them
    // apart: status 1 against 2.
    if (!OuvreEnLecture(fichier, chemin, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    if (fichier.size() < 1)
        return std::nullopt;
    QByteArray octets = fichier.read(nombreOctets);
    return octets;
}

QString clsEXIF::GetIniValue(const IniFile& fichier, QStringView section, QStringView cle,
                             const QString& defaut) {
    const QString valeur = fichier.Value(section, cle);
    // This view looks into valeur, so what is returned is valeur itself or a copy of the part
    // kept, not the view.
    const QStringView sansBlancs = SansBlancs(valeur);
    if (sansBlancs.isEmpty())
        return defaut;
    return sansBlancs.size() == valeur.size() ? valeur : sansBlancs.toString();
}

} // namespace kalvimbra
