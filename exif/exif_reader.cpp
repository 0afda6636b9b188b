#include "exif/exif_reader.h"

#include "exif/number_patterns.h"
#include "support/ini_file.h"
#include "support/program_folder.h"

#include <QFile>
#include <QFileInfo>

namespace kalvimbra {

const std::array<qint32, 54> clsEXIF::TagIDs{
    0x010E, 0x010F, 0x0110, 0x0112, 0x011A, 0x011B, 0x0128, 0x0131, 0x0132, 0x013E, 0x013F,
    0x0211, 0x0213, 0x0214, 0x8298, 0x8769, 0x829A, 0x829D, 0x8822, 0x8827, 0x9000, 0x9003,
    0x9004, 0x9101, 0x9102, 0x9201, 0x9202, 0x9203, 0x9204, 0x9205, 0x9206, 0x9207, 0x9208,
    0x9209, 0x920A, 0x927C, 0x9286, 0x9290, 0x9291, 0x9292, 0xA000, 0xA001, 0xA002, 0xA003,
    0xA004, 0xA005, 0xA20E, 0xA20F, 0xA210, 0xA215, 0xA217, 0xA300, 0xA301, 0xA302};

const std::array<QStringView, 54> clsEXIF::TagNames{
    u"ImageDescription",
    u"Make",
    u"Model",
    u"Orientation",
    u"XResolution",
    u"YResolution",
    u"ResolutionUnit",
    u"Software",
    u"DateTime",
    u"WhitePoint",
    u"PrimaryChromaticities",
    u"YCbCrCoefficients",
    u"YCbCrPositioning",
    u"ReferenceBlackWhite",
    u"Copyright",
    u"ExifOffset",
    u"ExposureTime",
    u"FNumber",
    u"ExposureProgram",
    u"ISOSpeedRatings",
    u"ExifVersion",
    u"DateTimeOriginal",
    u"DateTimeDigitized",
    u"ComponentsConfiguration",
    u"CompressedBitsPerPixel",
    u"ShutterSpeedValue",
    u"ApertureValue",
    u"BrightnessValue",
    u"ExposureBiasValue",
    u"MaxApertureValue",
    u"SubjectDistance",
    u"MeteringMode",
    u"LightSource",
    u"Flash",
    u"FocalLength",
    u"MakerNote",
    u"UserComment",
    u"SubsecTime",
    u"SubsecTimeOriginal",
    u"SubsecTimeDigitized",
    u"FlashPixVersion",
    u"ColorSpace",
    u"ExifImageWidth",
    u"ExifImageHeight",
    u"RelatedSoundFile",
    u"ExifInteroperabilityOffset",
    u"FocalPlaneXResolution",
    u"FocalPlaneYResolution",
    u"FocalPlaneResolutionUnit",
    u"ExposureIndex",
    u"SensingMethod",
    u"FileSource",
    u"SceneType",
    u"CFAPattern",
};

namespace {

// The data folder does not move while the program runs; looking it up costs a few stats, which
// the engine would otherwise pay for every photo.
const QString& cheminIniParDefaut() {
    static const QString chemin = DossierDonnees() + QStringLiteral("exif.ini");
    return chemin;
}

} // namespace

clsEXIF::clsEXIF() : m_iniPath(cheminIniParDefaut()) {}

clsEXIF::clsEXIF(const QString& iniPath) : m_iniPath(iniPath) {}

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

void clsEXIF::setImageBytes(const QString& nom, QByteArrayView debutFichier) {
    m_imageFile = nom;
    try {
        m_readStatus = quint8(ReadWindow(
            debutFichier.first(std::min(debutFichier.size(), qsizetype(TailleFenetre)))));
    } catch (...) {
        m_readStatus = 2;
    }
}

qint32 clsEXIF::MetaInfoSeul(const QString& nom, QByteArrayView debutFichier, qint32 tag,
                             QString& valeur) {
    m_imageFile = nom;
    try {
        m_readStatus = quint8(ReadWindow(
            debutFichier.first(std::min(debutFichier.size(), qsizetype(TailleFenetre))), tag));
    } catch (...) {
        m_readStatus = 2;
    }
    return MetaInfo(tag, valeur);
}

bool clsEXIF::IntelByteAlignment() const {
    return m_intelByteAlignment;
}

qint32 clsEXIF::MetaInfo(qint32 tag, QString& valeur) const {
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

QString clsEXIF::GetTagName(qint32 tag) const {
    for (std::size_t i = 0; i < TagIDs.size(); ++i)
        if (TagIDs[i] == tag)
            return QString::fromRawData(TagNames[i].data(), TagNames[i].size());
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
    return ReadWindow(*fenetre);
}

std::optional<QByteArray> clsEXIF::ReadFileStart(const QString& chemin, qint64 nombreOctets) {
    // Only regular files: opening a FIFO or a device could block or never end.
    const QFileInfo info(chemin);
    if (!info.isFile() || info.size() < 1)
        return std::nullopt;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QByteArray();
    QByteArray octets = fichier.read(nombreOctets);
    return octets;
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
