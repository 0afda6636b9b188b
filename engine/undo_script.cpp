#include "engine/undo_script.h"

#include "support/code_tables.h"
#include "support/name_index.h"

#include <QString>

namespace kalvimbra {

namespace {

// --- Batch file ---

// The bytes the console reads as `texte`: each Windows-1252 code through the ANSI-to-OEM table.
QByteArray EnPageConsole(const QString& texte) {
    return EncodeWindows1252(ConvertitTexte(texte, TableAnsiAscii()));
}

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

bool EstControle(char16_t unite) {
    return unite < 0x20 || unite == 0x7F || (unite >= 0x80 && unite <= 0x9F);
}

// The name with "%" doubled: cmd expands "%" even between double quotes.
QByteArray NomPourRen(const NomNatif& nom) {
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
        if (QChar::isLowSurrogate(unite) && index > 0 && texte.at(index - 1).isHighSurrogate())
            continue; // one "?" for the pair
        const bool alphanumerique = (unite >= u'0' && unite <= u'9') ||
                                    (unite >= u'A' && unite <= u'Z') ||
                                    (unite >= u'a' && unite <= u'z');
        if (alphanumerique || (unite < 0x80 && inertes.contains(static_cast<char>(unite))))
            sortie += static_cast<char>(unite);
        else
            sortie += '?';
    }
    return sortie;
}

// An ASCII name is its own Windows-1252 text, and the table to the console's code page leaves
// ASCII as it is, so its bytes go into the batch file unchanged: no conversion is needed.
bool EstAscii(const QByteArray& octets) {
    for (const char octet : octets) {
        if (static_cast<uchar>(octet) >= 0x80)
            return false;
    }
    return true;
}

bool TableGardeLAscii() {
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

bool EstAsciiSimple(const NomNatif& nom) {
    return TableGardeLAscii() && EstAscii(nom.octets);
}

// NomTransposableEnBat for an ASCII name: the table changes none of its characters, so only the
// controls and the characters Windows forbids remain to be refused.
bool AsciiTransposableEnBat(const QByteArray& octets) {
    if (octets.isEmpty())
        return false;
    for (const char octet : octets) {
        if (EstControle(char16_t(octet)) || InterditSousWindows(char16_t(octet)))
            return false;
    }
    return true;
}

void AjoutePourRen(QByteArray& ligne, const NomNatif& nom) {
    if (!EstAsciiSimple(nom)) {
        ligne += NomPourRen(nom);
        return;
    }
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

// --- POSIX script ---

// Shown and run before the first registration: the rename lines follow this header.
constexpr const char* kDebutSh = R"sh(#!/bin/sh
# Kalvimbra : annulation du renommage des fichiers de ce dossier.
# Chaque ligne « renomme » enregistre le renommage qui la suit ; à la fin du script, les
# fichiers reprennent leur ancien nom, du dernier renommé au premier, chacun seulement si son
# ancien nom est libre.
cd -- "$(dirname -- "$0")" || exit 1
echo Kalvimbra
echo ---------
printf '%s\n' 'Vous allez annuler le renommage des fichiers.'
printf '%s' 'Appuyez sur Entrée pour continuer (Ctrl+C pour abandonner)... '
read -r reponse_kalvimbra || :
n=0
termine_normalement=0
m=0
renomme() { n=$((n + 1)); eval "nouveau_$n=\$1 ancien_$n=\$2"; }
reserve() { m=$((m + 1)); eval "reserve_$m=\$1 reserve_ancien_$m=\$2"; }
libre() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
reservation_vide() { [ -f "$1" ] && [ ! -L "$1" ] && [ ! -s "$1" ]; }
annule() {
    trap - EXIT
    statut=0
    if [ "$termine_normalement" != 1 ]; then
        printf '%s\n' "Le renommage s'était arrêté avant la fin : les fichiers renommés jusque-là reprennent leur nom."
    fi
    while [ "$m" -gt 0 ]; do
        eval "reserve=\$reserve_$m ancien=\$reserve_ancien_$m"
        if reservation_vide "$reserve" && ! libre "$ancien"; then
            rm -f -- "$reserve" || statut=1
        fi
        m=$((m - 1))
    done
    while [ "$n" -gt 0 ]; do
        eval "nouveau=\$nouveau_$n ancien=\$ancien_$n"
        if libre "$nouveau"; then
            if libre "$ancien"; then
                printf 'Le fichier %s est introuvable : il ne reprend pas le nom %s.\n' "$nouveau" "$ancien"
                statut=1
            fi
        elif ! libre "$ancien"; then
            printf 'Le nom %s est déjà pris : le fichier %s garde son nom.\n' "$ancien" "$nouveau"
            statut=1
        elif ! mv -- "$nouveau" "$ancien"; then
            printf 'Le fichier %s n'\''a pas pu reprendre le nom %s.\n' "$nouveau" "$ancien"
            statut=1
        fi
        n=$((n - 1))
    done
    if [ "$statut" -eq 0 ]; then
        rm -f -- 'Annuler renommage.bat' 'Annuler renommage.sh'
        printf '%s\n' 'Les fichiers ont repris leur nom.'
    else
        printf '%s\n' "Certains fichiers n'ont pas repris leur nom : libérez ces noms puis relancez ce script, qui est conservé."
    fi
    exit "$statut"
}
trap annule EXIT
)sh";

} // namespace

QByteArray DebutAnnulationBat() {
    return QByteArray("echo off\r\n"
                      "cls\r\n"
                      "echo Kalvimbra\r\n"
                      "echo ---------\r\n") +
           LigneBat(QStringLiteral("echo Vous allez annuler le renommage des fichiers.")) +
           "pause\r\n";
}

bool NomTransposableEnBat(const NomNatif& nom) {
    if (EstAsciiSimple(nom))
        return AsciiTransposableEnBat(nom.octets);
    if (nom.octets.isEmpty() || !EstUtf8Valide(nom.octets))
        return false;
    const QString texte = nom.texte();
    const QString converti = ConvertitTexte(texte, TableAnsiAscii());
    for (qsizetype index = 0; index < texte.size(); ++index) {
        const char16_t unite = texte.at(index).unicode();
        const char16_t code = converti.at(index).unicode();
        if (!RepresentableEnWindows1252(QChar(unite)) || EstControle(unite) ||
            InterditSousWindows(unite))
            return false;
        // The table's own stand-ins: "?" for what code page 850 lacks, a double quote for the
        // typographic ones, control code 7 for the bullet.
        if (code == u'?' || code == u'"' || code < 0x20)
            return false;
    }
    return true;
}

QByteArray LigneAnnulationBat(const NomNatif& nouveau, const NomNatif& ancien) {
    if (!NomTransposableEnBat(nouveau) || !NomTransposableEnBat(ancien)) {
        return "rem Ce fichier ne peut pas annuler le renommage de " + NomPourRem(ancien) + " en " +
               NomPourRem(nouveau) + " : renommez ce fichier a la main.\r\n";
    }
    QByteArray ligne;
    ligne.reserve(12 + 2 * (nouveau.octets.size() + ancien.octets.size()));
    ligne += "ren \"";
    AjoutePourRen(ligne, nouveau);
    ligne += "\" \"";
    AjoutePourRen(ligne, ancien);
    ligne += "\"\r\n";
    return ligne;
}

QByteArray FinAnnulationBat() {
    return QByteArray("del \"") + NomAnnulationBat + "\"\r\n";
}

namespace {

void AjouteCiteePourSh(QByteArray& sortie, const QByteArray& octets) {
    sortie += '\'';
    if (!octets.contains('\'')) {
        sortie += octets;
    } else {
        for (const char octet : octets) {
            if (octet == '\'')
                sortie += "'\\''";
            else
                sortie += octet;
        }
    }
    sortie += '\'';
}

} // namespace

QByteArray CiteePourSh(const QByteArray& octets) {
    QByteArray sortie;
    AjouteCiteePourSh(sortie, octets);
    return sortie;
}

QByteArray DebutAnnulationSh() {
    return QByteArray(kDebutSh);
}

QByteArray LigneAnnulationSh(const NomNatif& nouveau, const NomNatif& ancien) {
    QByteArray ligne;
    ligne.reserve(14 + nouveau.octets.size() + ancien.octets.size());
    ligne += "renomme ";
    AjouteCiteePourSh(ligne, nouveau.octets);
    ligne += ' ';
    AjouteCiteePourSh(ligne, ancien.octets);
    ligne += '\n';
    return ligne;
}

QByteArray LigneReservationSh(const NomNatif& reservation, const NomNatif& ancien) {
    QByteArray ligne = "reserve ";
    AjouteCiteePourSh(ligne, reservation.octets);
    ligne += ' ';
    AjouteCiteePourSh(ligne, ancien.octets);
    ligne += '\n';
    return ligne;
}

QByteArray OubliDerniereLigneSh() {
    return "n=$((n - 1))\n";
}

QByteArray FinAnnulationSh() {
    return "termine_normalement=1\n";
}

} // namespace kalvimbra
