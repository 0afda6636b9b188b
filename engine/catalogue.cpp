// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/catalogue.h"

#include "exif/exif_tags.h"
#include "support/error.h"
#include "support/text.h"
#include "support/text_file.h"

#include <algorithm>

namespace kalvimbra {

// Turns the lines of the variable catalogue into the compiled form used to expand templates, and
// checks a template against it. LitCatalogue reads the file and hands its lines to
// CompileCatalogue, which splits each one, keeps those with a known kind and a token, and prepares
// what later lookups compare. A line too long to split ends the compilation with a message and no
// catalogue, while a line that names nothing known is skipped without one. VariablesInconnues then
// looks up a template's bracketed texts in the compiled variables.
std::optional<GenreVariable> GenreDepuisType(const QString& type) {
    static const std::pair<QString, GenreVariable> kTypes[] = {
        {QStringLiteral("NomFichier"), GenreVariable::NomFichier},
        {QStringLiteral("RepFichier"), GenreVariable::RepFichier},
        {QStringLiteral("NumFichier"), GenreVariable::NumFichier},
        {QStringLiteral("DateCréation"), GenreVariable::DateCreation},
        {QStringLiteral("HeureCréation"), GenreVariable::HeureCreation},
        {QStringLiteral("DateModif"), GenreVariable::DateModif},
        {QStringLiteral("HeureModif"), GenreVariable::HeureModif},
        {QStringLiteral("DateCliché"), GenreVariable::DateCliche},
        {QStringLiteral("HeureCliché"), GenreVariable::HeureCliche},
        {QStringLiteral("EXIF"), GenreVariable::Exif},
        {QStringLiteral("SousSecondesCliché"), GenreVariable::SousSecondesCliche},
        {QStringLiteral("Doublon"), GenreVariable::Doublon},
    };
    for (const auto& [nom, genre] : kTypes) {
        if (nom == type)
            return genre;
    }
    return std::nullopt;
}

MasqueCaracteres MasqueDe(QStringView texte) {
    MasqueCaracteres masque{};
    for (const QChar caractere : texte) {
        // Codes 128 apart share a bit: "É" (201) falls on the bit of "I" (73). Such a collision
        // can only let a token through to the real comparison, never rule out one that is present.
        const unsigned code = caractere.unicode() & 127u;
        masque[code / 64] |= quint64(1) << (code % 64);
    }
    return masque;
}

bool EstGenreDate(GenreVariable genre) {
    return genre == GenreVariable::DateCreation || genre == GenreVariable::DateModif ||
           genre == GenreVariable::DateCliche;
}

bool EstGenreHeure(GenreVariable genre) {
    return genre == GenreVariable::HeureCreation || genre == GenreVariable::HeureModif ||
           genre == GenreVariable::HeureCliche;
}

LigneParametres DecoupeLigneParametres(const QString& ligne) {
    const QString tab(u'\t');
    // All four fields are QString, so this order must follow the members of LigneParametres: a
    // swap would still compile.
    return {ExtraitChamp(ligne, 1, tab), ExtraitChamp(ligne, 2, tab), ExtraitChamp(ligne, 3, tab),
            ExtraitChamp(ligne, 4, tab)};
}

QString MessageLigneTropLongue(const QString& chemin, qsizetype numero) {
    return QStringLiteral("Impossible de lire le fichier %1 : la ligne %2 est trop longue.")
        .arg(chemin)
        .arg(numero);
}

std::shared_ptr<const Catalogue> CompileCatalogue(const QStringList& lignes, const QString& chemin,
                                                  QString& erreur) {
    auto catalogue = std::make_shared<Catalogue>();
    catalogue->chemin = chemin;
    for (qsizetype numero = 0; numero < lignes.size(); ++numero) {
        LigneParametres ligne;
        try {
            ligne = DecoupeLigneParametres(lignes[numero]);
        } catch (const KalvimbraError&) {
            // The index starts at 0 and the message counts lines from 1. One such line gives up
            // the whole catalogue, including the variables already compiled.
            erreur = MessageLigneTropLongue(chemin, numero + 1);
            return nullptr;
        }
        const std::optional<GenreVariable> genre = GenreDepuisType(ligne.type);
        if (!genre || ligne.jeton.isEmpty())
            continue;
        qint32 tag = 0;
        if (*genre == GenreVariable::Exif) {
            // For an EXIF line the pattern field names a tag instead of a date picture. The line
            // is dropped when the name is unknown, before anything is recorded for it.
            const std::optional<qint32> nomme = BaliseDonnee(ligne.motif);
            if (!nomme)
                continue;
            tag = *nomme;
            // Two variables may use the same tag; it is listed once, at the place of its first
            // line.
            if (std::find(catalogue->tagsExif.begin(), catalogue->tagsExif.end(), tag) ==
                catalogue->tagsExif.end())
                catalogue->tagsExif.push_back(tag);
        }
        catalogue->sousSecondes |= *genre == GenreVariable::SousSecondesCliche;
        const bool estDate = EstGenreDate(*genre) || EstGenreHeure(*genre);
        const QString majuscules = MajusculesSimples(ligne.jeton);
        // Only date and time kinds have their pattern compiled; the others get the default
        // picture. The mask is taken from the upper-case token, so it must be compared with the
        // mask of an upper-case text.
        catalogue->variables.push_back({*genre, ligne.jeton, majuscules,
                                        estDate ? ImageDateHeure(ligne.motif) : ImageDateHeure(),
                                        MasqueDe(majuscules), tag});
    }
    return catalogue;
}

QStringList VariablesInconnues(const Catalogue& catalogue, const QString& modele) {
    QStringList inconnues;
    qsizetype debut = modele.indexOf(u'<');
    while (debut >= 0) {
        const qsizetype fin = modele.indexOf(u'>', debut + 1);
        // A "<" that is never closed ends the search: what follows it is not reported.
        if (fin < 0)
            break;
        // From the last "<" before the ">": "<<Num>" holds the text "<Num>".
        const qsizetype ouverture = modele.lastIndexOf(u'<', fin);
        const QString texte = modele.mid(ouverture, fin - ouverture + 1);
        const QString majuscules = MajusculesSimples(texte);
        const bool connue = std::any_of(catalogue.variables.begin(), catalogue.variables.end(),
                                        [&](const VariableModele& variable) {
                                            // The test is containment, not equality, so a
                                            // bracketed text that is only one part of a longer
                                            // token counts as known.
                                            return variable.jetonMajuscules.contains(majuscules);
                                        });
        // Duplicates are found without regard to case, and the spelling met first is the one
        // reported.
        if (!connue && !inconnues.contains(texte, Qt::CaseInsensitive))
            inconnues.append(texte);
        debut = modele.indexOf(u'<', fin + 1);
    }
    return inconnues;
}

QString TexteVariablesInconnues(const QStringList& inconnues) {
    if (inconnues.isEmpty())
        return {};
    return (inconnues.size() == 1 ? QStringLiteral("Variable inconnue : ")
                                  : QStringLiteral("Variables inconnues : ")) +
           inconnues.join(QStringLiteral(", "));
}

CatalogueLu LitCatalogue(const CheminNatif& chemin) {
    LectureTexte lecture = LitFichierTexte(chemin);
    if (!lecture.ok) {
        return {nullptr,
                lecture.erreur.isEmpty()
                    ? QStringLiteral("Impossible de lire le fichier %1.").arg(chemin.texte())
                    : lecture.erreur};
    }
    QString erreur;
    std::shared_ptr<const Catalogue> catalogue =
        CompileCatalogue(lecture.lignes, chemin.texte(), erreur);
    // When compilation failed, the pointer is null and the message is set. A file without any
    // usable line gives a catalogue with no variables, which is not an error.
    return {std::move(catalogue), erreur};
}

} // namespace kalvimbra
