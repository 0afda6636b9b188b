// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/undo_script.h"

#include "engine/undo_files.h"
#include "engine/undo_script_program.h"

#include "support/code_tables.h"
#include "support/name_index.h"

#include <cstring>

#include <QString>

namespace kalvimbra {

namespace {

// --- Batch file ---

// The bytes the console reads as `texte`: each Windows-1252 code through the ANSI-to-OEM table.
QByteArray EnPageConsole(const QString& texte) {
    return EncodeWindows1252(ConvertitTexte(texte, TableAnsiAscii()));
}

// Meant for fixed wording: "%" is not doubled here, so a file name must go through NomPourRen or
// NomPourRem instead.
QByteArray LigneBat(const QString& texte) {
    return EnPageConsole(texte) + "\r\n";
}

// Characters that a Windows name cannot hold: between quotes "?" and "*" would be wildcards for
// ren, and the others are refused or change the command's meaning.
bool InterditSousWindows(char16_t unite) {
    switch (unite) {
    case u'"':
    case u'*':
    case u'?':
    case u'<':
    case u'>':
    case u'|':
    case u':':
    case u'/':
    case u'\\':
        return true;
    default:
        return false;
    }
}

// Covers the controls below 0x20, DEL and the range 0x80 to 0x9F. A carriage return or line feed
// in a name would end the ren line in its middle.
bool EstControle(char16_t unite) {
    return unite < 0x20 || unite == 0x7F || (unite >= 0x80 && unite <= 0x9F);
}

// True when the table to code page 850 gives the console this very character back: 850 holds
// ASCII, every character of Windows-1252 from 0xA0 on, and "ƒ"; every other character gets a
// stand-in ("œ" becomes "o", "—" becomes "-", "’" becomes "'", "Š" becomes "S", "€" becomes "?"),
// and a ren line would then name another file.
bool GardeParLaPage850(char16_t unite) {
    return unite < 0x80 || (unite >= 0xA0 && unite <= 0xFF) || unite == 0x0192;
}

// The name with "%" doubled: cmd expands "%" even between double quotes.
QByteArray NomPourRen(const NomNatif& nom) {
    // The doubling comes after the conversion, so it applies to the bytes cmd will really read:
    // "100%.jpg" becomes "100%%.jpg".
    QByteArray octets = EnPageConsole(nom.texte());
    octets.replace("%", "%%");
    return octets;
}

// A name in a rem line: cmd still expands "%" there, and a final "^" would join the next line,
// so only plainly inert ASCII characters are kept; the others show as "?".
QByteArray NomPourRem(const NomNatif& nom) {
    static const QByteArray inertes = " .,;=+-_'()[]{}~@#$";
    QByteArray sortie;
    const QString texte = nom.texte();
    for (qsizetype index = 0; index < texte.size(); ++index) {
        const char16_t unite = texte.at(index).unicode();
        // The high surrogate just before has already produced the "?". A low surrogate without its
        // high half is not skipped and gets a "?" of its own.
        if (QChar::isLowSurrogate(unite) && index > 0 && texte.at(index - 1).isHighSurrogate())
            continue; // one "?" for the pair
        const bool alphanumerique = (unite >= u'0' && unite <= u'9') ||
                                    (unite >= u'A' && unite <= u'Z') ||
                                    (unite >= u'a' && unite <= u'z');
        // The test against 0x80 must come before the cast: U+0128 cut down to one byte would be
        // 0x28, and would pass for an inert "(".
        if (alphanumerique || (unite < 0x80 && inertes.contains(static_cast<char>(unite))))
            sortie += static_cast<char>(unite);
        else
            sortie += '?';
    }
    return sortie;
}

// An ASCII name is its own Windows-1252 text, and the table to the console's code page leaves
// ASCII as it is, so its bytes go into the batch file unchanged: no conversion is needed.
bool TableGardeLAscii() {
    // Computed on the first call and kept, since the answer is asked for each name written while
    // the table's 128 ASCII entries need checking just once.
    static const bool garde = [] {
        const TableCodes& table = TableAnsiAscii();
        for (int code = 0; code < 0x80; ++code) {
            if (table[code] != code)
                return false;
        }
        return true;
    }();
    return garde;
}

// When the table does alter some ASCII character this is false even for a plain name, and the
// callers fall back on the general path with its full conversion.
bool EstAsciiSimple(const NomNatif& nom) {
    return TableGardeLAscii() && EstAscii(nom.octets);
}

// NomTransposableEnBat for an ASCII name: the table changes none of its characters, so only the
// controls and the characters Windows forbids remain to be refused.
bool AsciiTransposableEnBat(const QByteArray& octets) {
    // An empty name cannot be an operand of ren; the general path refuses it too.
    if (octets.isEmpty())
        return false;
    for (const char octet : octets) {
        // These casts rely on the caller having checked that the bytes are ASCII. Where char is
        // signed, a byte 0xE9 would widen to 0xFFE9 and slip past both tests.
        if (EstControle(char16_t(octet)) || InterditSousWindows(char16_t(octet)))
            return false;
    }
    return true;
}

// Appends one name to a ren line, without its quotes. The name must already have been accepted by
// NomTransposableEnBat, because nothing is refused here: a double quote in it would close the
// operand early.
void AjoutePourRen(QByteArray& ligne, const NomNatif& nom) {
    if (!EstAsciiSimple(nom)) {
        ligne += NomPourRen(nom);
        return;
    }
    // Usual case, copied whole; the loop below runs just for names holding a "%", and gives the
    // same bytes as NomPourRen without building a QString.
    if (!nom.octets.contains('%')) {
        ligne += nom.octets;
        return;
    }
    for (const char octet : nom.octets) {
        ligne += octet;
        if (octet == '%')
            ligne += '%';
    }
}

} // namespace

QByteArray DebutAnnulationBat() {
    // The batch file acts in its own folder, wherever it is started from (a prompt elsewhere,
    // "Exécuter en tant qu'administrateur", which starts in System32), and not at all when
    // that folder cannot be the current one.
    return QByteArray("echo off\r\n"
                      "cd /d \"%~dp0\" || exit /b 1\r\n"
                      "cls\r\n"
                      "echo Kalvimbra\r\n"
                      "echo ---------\r\n") +
           LigneBat(QStringLiteral("echo Vous allez annuler le renommage des fichiers.")) +
           "pause\r\n";
}

// Tells whether a ren line can name this very file. Both paths apply the same refusals: empty
// names, controls and characters Windows forbids; the general one adds characters the console's
// page would replace. "été.jpg" is accepted, "cœur.jpg" is not, as "œ" (U+0153) would reach the
// console as "o".
bool NomTransposableEnBat(const NomNatif& nom) {
    if (EstAsciiSimple(nom))
        return AsciiTransposableEnBat(nom.octets);
    // Bytes that are not valid UTF-8 have no exact text to convert, so they are refused before
    // decoding.
    if (nom.octets.isEmpty() || !EstUtf8Valide(nom.octets))
        return false;
    const QString texte = nom.texte();
    for (qsizetype index = 0; index < texte.size(); ++index) {
        // The test goes by UTF-16 unit: a character outside the basic plane, such as an emoji, is
        // refused because both its surrogates lie far above 0xFF.
        const char16_t unite = texte.at(index).unicode();
        if (!GardeParLaPage850(unite) || EstControle(unite) || InterditSousWindows(unite))
            return false;
    }
    return true;
}

// The current name comes first and the one to give back second, as ren expects: a file now called
// "2024%.jpg" that was "a.jpg" gives ren "2024%%.jpg" "a.jpg". One name that cannot be written is
// enough to turn the whole line into a remark.
QByteArray LigneAnnulationBat(const NomNatif& nouveau, const NomNatif& ancien) {
    if (!NomTransposableEnBat(nouveau) || !NomTransposableEnBat(ancien)) {
        // This wording does not go through EnPageConsole, so it has to stay plain ASCII, hence "a
        // la main" without its accent.
        return "rem Ce fichier ne peut pas annuler le renommage de " + NomPourRem(ancien) + " en " +
               NomPourRem(nouveau) + " : renommez ce fichier a la main.\r\n";
    }
    QByteArray ligne;
    // The fixed parts take 11 bytes, and each name may double in length if it is made of "%"
    // alone.
    ligne.reserve(12 + 2 * (nouveau.octets.size() + ancien.octets.size()));
    ligne += "ren \"";
    AjoutePourRen(ligne, nouveau);
    ligne += "\" \"";
    AjoutePourRen(ligne, ancien);
    ligne += "\"\r\n";
    return ligne;
}

// The batch file deletes itself, and cmd reads a batch file as it runs it, so this has to be the
// last line.
QByteArray FinAnnulationBat() {
    return QByteArray("del \"") + NomAnnulationBat + "\"\r\n";
}

namespace {

// Appends the bytes as one shell word. The script passes each registration to eval, so this
// quoting is what keeps a name from being run as a command. A quote closes the word, adds \' and
// reopens it: l'eau becomes 'l'\''eau'. A newline becomes "$nl", a variable set at the top of the
// script, so that a registration stays on one line for awk and for LitScriptAnnulation, which both
// read line by line.
void AjouteCiteePourSh(QByteArray& sortie, const QByteArray& octets) {
    sortie += '\'';
    // Without a quote or a newline there is nothing to escape, and the bytes go in as they are.
    if (!octets.contains('\'') && !octets.contains('\n')) {
        sortie += octets;
    } else {
        for (const char octet : octets) {
            if (octet == '\'')
                sortie += "'\\''";
            else if (octet == '\n')
                sortie += "'\"$nl\"'";
            else
                sortie += octet;
        }
    }
    sortie += '\'';
}

// The verbs passed here have seven letters, and both readers count on it: awk takes the names from
// the ninth character of the line, LitScriptAnnulation from offset 8.
QByteArray LigneEnregistrementSh(const char* verbe, const NomNatif& premier,
                                 const NomNatif& second) {
    QByteArray ligne;
    // Seven bytes of verb, two spaces, four quotes and the newline make 14. Escaped characters
    // need more, and the array then grows by itself.
    ligne.reserve(14 + premier.octets.size() + second.octets.size());
    ligne += verbe;
    ligne += ' ';
    AjouteCiteePourSh(ligne, premier.octets);
    ligne += ' ';
    AjouteCiteePourSh(ligne, second.octets);
    ligne += '\n';
    return ligne;
}

} // namespace

// Reads one word written by AjouteCiteePourSh, starting at `position`, by joining pieces of three
// kinds: text between single quotes, \' and "$nl". On success `position` is just past the word. It
// is looser than the writer, since 'a''b' also reads as ab; LitDeuxNoms makes up for that by
// writing the line again and comparing it.
bool LitMotCite(QByteArrayView texte, qsizetype& position, QByteArray& mot) {
    mot.clear();
    bool lu = false;
    while (position < texte.size()) {
        const QByteArrayView reste = texte.sliced(position);
        if (reste.startsWith('\'')) {
            // Nothing is escaped inside single quotes, so the next quote always ends the piece.
            // Without one the word is cut short, and `mot` may already hold its first pieces.
            const qsizetype fin = texte.indexOf('\'', position + 1);
            if (fin < 0)
                return false;
            mot += texte.sliced(position + 1, fin - position - 1);
            position = fin + 1;
        } else if (reste.startsWith("\\'")) {
            mot += '\'';
            position += 2;
        } else if (reste.startsWith("\"$nl\"")) {
            mot += '\n';
            position += 5;
        } else {
            // Anything else ends the word, normally the space between two names; judging what
            // follows is left to the caller.
            break;
        }
        lu = true;
    }
    // True once a piece was read, even an empty one: '' is a word of no bytes, whereas a missing
    // word gives false.
    return lu;
}

QByteArray DebutAnnulationSh() {
    // The whole program, from engine/undo_script.sh: the lines after it only register what the
    // run did, one line each, and are read as data (never run) by its awk program, so that the
    // work stays linear in the number of files. It ends with the line after which awk reads.
    return QByteArray(kProgrammeAnnulationSh, qsizetype(kProgrammeAnnulationShTaille));
}

QByteArray LigneAnnulationSh(const NomNatif& nouveau, const NomNatif& ancien) {
    return LigneEnregistrementSh(VerbeRenomme, nouveau, ancien);
}

QByteArray LigneReservationSh(const NomNatif& reservation, const NomNatif& ancien) {
    return LigneEnregistrementSh(VerbeReserve, reservation, ancien);
}

QByteArray OubliDerniereLigneSh() {
    return QByteArray(VerbeOublie) + '\n';
}

QByteArray FinAnnulationSh() {
    return QByteArray(VerbeTermine) + '\n';
}

namespace {

// The two names of a line "VERB 'a' 'b'", checked to be the very line `ecrit` gives for them.
bool LitDeuxNoms(QByteArrayView ligne, QByteArray (*ecrit)(const NomNatif&, const NomNatif&),
                 RenommageEnregistre& lu) {
    qsizetype position = ligne.indexOf(' ') + 1;
    QByteArray premier;
    QByteArray second;
    if (!LitMotCite(ligne, position, premier) || position >= ligne.size() || ligne[position] != ' ')
        return false;
    ++position;
    if (!LitMotCite(ligne, position, second) || position != ligne.size())
        return false;
    lu = {{premier}, {second}};
    // The run never gives a file the name of an undo file. Nor does it rename to or from the name
    // of the script's lock folder: it refuses to run while anything bears that name, and a file
    // there would keep every undo of the folder refused as if a script were running.
    if (!EstNomSimple(lu.nouveau) || !EstNomSimple(lu.ancien) ||
        lu.nouveau.octets == NomAnnulationSh || lu.nouveau.octets == NomAnnulationBat ||
        lu.nouveau.octets == NomVerrouSh || lu.ancien.octets == NomVerrouSh)
        return false;
    const QByteArray attendue = ecrit(lu.nouveau, lu.ancien);
    return attendue.endsWith('\n') && QByteArrayView(attendue).chopped(1) == ligne;
}

bool CommencePar(QByteArrayView ligne, const char* verbe) {
    const qsizetype longueur = qsizetype(std::strlen(verbe));
    return ligne.size() > longueur && ligne.startsWith(verbe) && ligne[longueur] == ' ';
}

QString LigneInattendue(qsizetype numero) {
    return QStringLiteral("la ligne %1 n'est pas une ligne écrite par Kalvimbra").arg(numero);
}

} // namespace

LectureAnnulation LitScriptAnnulation(QByteArrayView script) {
    LectureAnnulation lecture;
    const QByteArray debut = DebutAnnulationSh();
    if (!script.startsWith(debut)) {
        lecture.erreur = QStringLiteral("son début n'est pas celui qu'écrit Kalvimbra");
        return lecture;
    }
    EnregistrementsAnnulation& lus = lecture.enregistrements;
    qsizetype numero = debut.count('\n');
    qsizetype position = debut.size();
    while (position < script.size()) {
        ++numero;
        const qsizetype finLigne = script.indexOf('\n', position);
        if (finLigne < 0) {
            lecture.erreur = QStringLiteral("sa ligne %1 est incomplète").arg(numero);
            return lecture;
        }
        const QByteArrayView ligne = script.sliced(position, finLigne - position);
        position = finLigne + 1;
        RenommageEnregistre enregistre;
        if (CommencePar(ligne, VerbeReserve) &&
            LitDeuxNoms(ligne, &LigneReservationSh, enregistre)) {
            lus.reservations.push_back(std::move(enregistre));
            if (!lus.complet)
                lus.reservationsDuRenommage = lus.reservations.size();
        } else if (lus.complet) {
            lecture.erreur = LigneInattendue(numero) + QStringLiteral(" (après la dernière)");
            return lecture;
        } else if (ligne == VerbeTermine) {
            lus.complet = true;
        } else if (ligne == VerbeOublie) {
            if (!lus.renommages.empty())
                lus.renommages.pop_back();
        } else if (CommencePar(ligne, VerbeRenomme) &&
                   LitDeuxNoms(ligne, &LigneAnnulationSh, enregistre)) {
            lus.renommages.push_back(std::move(enregistre));
        } else {
            lecture.erreur = LigneInattendue(numero);
            return lecture;
        }
    }
    lecture.ok = true;
    return lecture;
}

} // namespace kalvimbra
