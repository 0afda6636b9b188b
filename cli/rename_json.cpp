// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rename_json.h"

#include "cli/json_lines.h"

#include <QHash>

namespace kalvimbra {

// Writes the result of a run as JSON, one object per file, for the --json option.
// LignesJsonRenommage walks the results in order and joins to each one its shot date, found
// through the file's place in the request, and its report line, found by counting. The two word
// functions turn the enumerations into fixed words that other programs may read, so changing one
// changes the output format. A value without a word of its own falls through to the last return.
QString MotIssue(IssueFichier issue, bool simulation) {
    switch (issue) {
    case IssueFichier::Renomme:
        return simulation ? QStringLiteral("would-rename") : QStringLiteral("renamed");
    case IssueFichier::DejaSelonModele:
        return QStringLiteral("already-named");
    case IssueFichier::ExisteDeja:
        return QStringLiteral("name-taken");
    case IssueFichier::NonTrouve:
        return QStringLiteral("not-found");
    case IssueFichier::GardeSansDate:
        return QStringLiteral("undated-kept");
    case IssueFichier::Refuse:
        return QStringLiteral("refused");
    case IssueFichier::NonTraite:
        break;
    }
    return QStringLiteral("not-processed");
}

QString MotSourceCliche(SourceDateCliche source) {
    switch (source) {
    case SourceDateCliche::Aucune:
        break;
    case SourceDateCliche::ExifDateTimeOriginal:
        return QStringLiteral("exif-datetimeoriginal");
    case SourceDateCliche::ExifDateTimeDigitized:
        return QStringLiteral("exif-datetimedigitized");
    case SourceDateCliche::Xmp:
        return QStringLiteral("xmp");
    case SourceDateCliche::Iptc:
        return QStringLiteral("iptc");
    case SourceDateCliche::QuickTimeCreation:
        return QStringLiteral("quicktime");
    case SourceDateCliche::EnTeteFilm:
        return QStringLiteral("movie-header");
    case SourceDateCliche::NomDuFichier:
        return QStringLiteral("file-name");
    case SourceDateCliche::DateModification:
        return QStringLiteral("modification-date");
    }
    return QStringLiteral("none");
}

QStringList LignesJsonRenommage(const DemandeRenommage& demande,
                                const ResultatRenommage& resultat) {
    // Each listed name to its place in the list, for its shot date (a name listed twice is the
    // same file).
    QHash<QByteArray, std::size_t> places;
    // insert() overwrites, so for a name listed twice the last place counts.
    for (std::size_t index = 0; index < demande.fichiers.size(); ++index)
        places.insert(demande.fichiers[index].octets, index);
    // Every file but those left unprocessed has its report line, in the same order.
    const auto avecLigne = std::count_if(
        resultat.fichiers.begin(), resultat.fichiers.end(),
        [](const ResultatFichier& fichier) { return fichier.issue != IssueFichier::NonTraite; });
    // Checked once for the whole run: if the counts differ, no object gets a "report", rather than
    // some getting the line of another file. With 3 files of which one was not processed, 2 lines
    // are expected.
    const bool lignesAlignees = avecLigne == resultat.rapport.size();

    QStringList lignes;
    qsizetype ligneRapport = 0;
    for (const ResultatFichier& fichier : resultat.fichiers) {
        ObjetJson objet;
        objet.nom("old", fichier.ancien.texte());
        if (fichier.nouveau.octets.isEmpty())
            objet.nul("new");
        else
            objet.nom("new", fichier.nouveau.texte());
        objet.texte("outcome", MotIssue(fichier.issue, demande.simulation));
        const auto place = places.constFind(fichier.ancien.octets);
        // A companion that wasn't listed has no place, and the list of dates may be shorter than
        // the list of files; both cases fall back to an empty ClicheFichier instead of reading out
        // of range.
        const ClicheFichier cliche = place != places.cend() && *place < resultat.cliches.size()
                                         ? resultat.cliches[*place]
                                         : ClicheFichier{};
        if (cliche.source == SourceDateCliche::Aucune)
            objet.nul("shot_date");
        else
            objet.texte("shot_date", cliche.cliche.jour.toString(Qt::ISODate) + u'T' +
                                         cliche.cliche.heure.toString(QStringLiteral("HH:mm:ss")));
        objet.texte("shot_date_source", MotSourceCliche(cliche.source));
        // The index moves only for a processed file, as the others have no line; the equal counts
        // keep at() within the report.
        if (fichier.issue != IssueFichier::NonTraite && lignesAlignees)
            objet.nom("report", resultat.rapport.at(ligneRapport++));
        lignes.append(objet.ligne());
    }
    return lignes;
}

} // namespace kalvimbra
