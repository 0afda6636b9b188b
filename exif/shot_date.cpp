// SPDX-License-Identifier: GPL-3.0-or-later
#include "exif/shot_date.h"

#include "exif/containers.h"
#include "exif/exif_reader.h"

namespace kalvimbra {

// Chooses the text of a file's shot date together with its source, and gives each source its
// French label. LitTexteCliche reads the start of the file, lets clsEXIF read all the wanted tags
// at once, and passes the two EXIF dates to ChoisitDateExif. Only when that choice has no source
// does it turn to the date reader of the container recognised from the same first bytes. The texts
// are passed on as stored, without being parsed as dates.
QString LibelleSourceDateCliche(SourceDateCliche source) {
    switch (source) {
    case SourceDateCliche::Aucune:
        return QStringLiteral("aucune (date par défaut)");
    case SourceDateCliche::ExifDateTimeOriginal:
        return QStringLiteral("EXIF, date de prise de vue (DateTimeOriginal)");
    case SourceDateCliche::ExifDateTimeDigitized:
        return QStringLiteral("EXIF, date de numérisation (DateTimeDigitized)");
    case SourceDateCliche::Xmp:
        return QStringLiteral("XMP");
    case SourceDateCliche::Iptc:
        return QStringLiteral("IPTC");
    case SourceDateCliche::QuickTimeCreation:
        return QStringLiteral("QuickTime, date de création");
    case SourceDateCliche::EnTeteFilm:
        return QStringLiteral("en-tête du film (mvhd)");
    case SourceDateCliche::NomDuFichier:
        return QStringLiteral("nom du fichier");
    case SourceDateCliche::DateModification:
        return QStringLiteral("date de modification du fichier");
    }
    // Reached only by a value that is none of the enumerators; the switch has no default.
    return {};
}

namespace {

// Narrower than SansDate: "0000:00:00 00:00:00" is present here but is no date there.
bool Absente(const QString& texte) {
    return texte.isEmpty() || texte == QStringLiteral("?");
}

// Missing, "?", blank, or nothing but zeros, colons and blanks ("0000:00:00 00:00:00", what a
// camera whose clock was never set writes).
bool SansDate(const QString& texte) {
    if (Absente(texte))
        return true;
    for (const QChar caractere : texte)
        if (caractere != u'0' && caractere != u':' && caractere != u' ')
            return false;
    return true;
}

} // namespace

// Two passes over the same pair: first a text that may be a date, then any text present. With
// "0000:00:00 00:00:00" and "?", the zeros come back as ExifDateTimeOriginal, so the caller sees a
// source and does not ask the container.
TexteCliche ChoisitDateExif(const QString& original, const QString& numerisation) {
    if (!SansDate(original))
        return {original, SourceDateCliche::ExifDateTimeOriginal};
    if (!SansDate(numerisation))
        return {numerisation, SourceDateCliche::ExifDateTimeDigitized};
    if (!Absente(original))
        return {original, SourceDateCliche::ExifDateTimeOriginal};
    if (!Absente(numerisation))
        return {numerisation, SourceDateCliche::ExifDateTimeDigitized};
    return {};
}

// `regles` must outlive the call, because the EXIF reader holds its pointer without owning it.
TexteCliche LitTexteCliche(const QString& nom, SourceOctets& fichier,
                           const std::shared_ptr<const IniFile>& regles,
                           std::span<const qint32> autresTags, TextesBalises* autresTextes) {
    const QByteArray debut = fichier.lit(0, qsizetype(exif::TailleDebut));
    // With an empty or unreadable start, `autresTextes` receives nothing at all.
    if (debut.isEmpty())
        return {};
    // The rules lent for this reading, not shared: threads reading side by side never write the
    // one reference count of the run's rules.
    clsEXIF exif(std::shared_ptr<const IniFile>(std::shared_ptr<const IniFile>(), regles.get()));
    // Every tag goes into one list before ReadTags, so a single reading serves the MetaInfo calls
    // below.
    std::vector<qint32> tags{TagDateTimeOriginal, TagDateTimeDigitized};
    tags.insert(tags.end(), autresTags.begin(), autresTags.end());
    exif.ReadTags(nom, debut, fichier, std::span<const qint32>(tags));
    QString original;
    QString numerisation;
    exif.MetaInfo(TagDateTimeOriginal, original);
    exif.MetaInfo(TagDateTimeDigitized, numerisation);
    TexteCliche choisie = ChoisitDateExif(original, numerisation);
    // Runs before any return that depends on the date, so the other texts are delivered whichever
    // source wins. Entries are appended in the order of `autresTags`, to whatever the vector
    // already holds.
    for (const qint32 tag : autresTags) {
        QString texte;
        exif.MetaInfo(tag, texte);
        if (autresTextes)
            autresTextes->emplace_back(tag, std::move(texte));
    }
    if (choisie.source != SourceDateCliche::Aucune)
        return choisie;
    const exif::LecteurConteneur& lecteur = exif::LecteurPour(debut);
    // A container reader may have no such function, in which case the file has no date.
    if (!lecteur.dateHorsExif)
        return {};
    if (std::optional<exif::DateHorsExif> autre = lecteur.dateHorsExif(debut, fichier))
        return {std::move(autre->texte), autre->source};
    return {};
}

} // namespace kalvimbra
