// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ini_file.h"

#include "support/code_tables.h"
#include "support/text_file.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace kalvimbra {

namespace {

bool estBlanc(QChar c) {
    return c == u' ' || c == u'\t';
}

// The name as Qt's comparison without regard to case sees it, into `sortie` (as many UTF-16 units
// as the name: case folding keeps each character in its plane): each code point case-folded, so
// that two names are equal here exactly when QStringView::compare(…, Qt::CaseInsensitive) finds
// them equal.
void ReplieNom(QStringView nom, QChar* sortie) {
    for (qsizetype i = 0; i < nom.size(); ++i) {
        const char16_t u = nom[i].unicode();
        if (u < 0x80) {
            sortie[i] = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < nom.size() && nom[i + 1].isLowSurrogate()) {
            const char32_t point =
                QChar::toCaseFolded(QChar::surrogateToUcs4(u, nom[i + 1].unicode()));
            sortie[i] = QChar(QChar::highSurrogate(point));
            sortie[i + 1] = QChar(QChar::lowSurrogate(point));
            ++i;
        } else {
            sortie[i] = QChar(char16_t(QChar::toCaseFolded(char32_t(u))));
        }
    }
}

void ReplieNom(QStringView nom, QString& replie) {
    replie.resize(nom.size());
    ReplieNom(nom, replie.data());
}

// The folded name of one lookup: in a buffer of its own on the stack when it is short (as section
// and key names are), so that a lookup allocates nothing; the key it gives points into it.
class NomCherche {
public:
    explicit NomCherche(QStringView nom) {
        if (nom.size() <= qsizetype(std::size(court_))) {
            ReplieNom(nom, court_);
            cle_ = QString::fromRawData(court_, nom.size());
        } else {
            ReplieNom(nom, cle_);
        }
    }
    NomCherche(const NomCherche&) = delete;
    NomCherche& operator=(const NomCherche&) = delete;
    const QString& cle() const { return cle_; }

private:
    QChar court_[128];
    QString cle_;
};

QString NomReplie(QStringView nom) {
    QString replie;
    ReplieNom(nom, replie);
    return replie;
}

} // namespace

QStringView SansBlancs(QStringView texte) {
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && estBlanc(texte[debut]))
        ++debut;
    while (fin > debut && estBlanc(texte[fin - 1]))
        --fin;
    return texte.sliced(debut, fin - debut);
}

IniFile IniFile::FromBytes(QByteArrayView octets) {
    IniFile fichier;
    const QString texte = DecodeWindows1252(octets);
    const QStringView tout(texte);
    Section* courante = nullptr;
    qsizetype debut = 0;
    while (debut < tout.size()) {
        qsizetype fin = debut;
        while (fin < tout.size() && tout[fin] != u'\r' && tout[fin] != u'\n')
            ++fin;
        const QStringView ligne = SansBlancs(tout.sliced(debut, fin - debut));
        debut = fin + 1;
        if (fin + 1 < tout.size() && tout[fin] == u'\r' && tout[fin + 1] == u'\n')
            ++debut;

        if (ligne.isEmpty() || ligne.startsWith(u';'))
            continue;
        if (ligne.startsWith(u'[')) {
            qsizetype fermeture = ligne.indexOf(u']');
            if (fermeture < 0)
                fermeture = ligne.size();
            courante = &fichier.m_sections[NomReplie(SansBlancs(ligne.sliced(1, fermeture - 1)))];
            continue;
        }
        const qsizetype egal = ligne.indexOf(u'=');
        if (!courante || egal < 0)
            continue;
        const QStringView cle = SansBlancs(ligne.first(egal));
        QStringView valeur = SansBlancs(ligne.sliced(egal + 1));
        valeur = valeur.first(std::min(valeur.size(), LongueurMaxValeur));
        QString nomCle = NomReplie(cle);
        if (!courante->contains(nomCle)) // the first value of a key wins
            courante->insert(std::move(nomCle), valeur.toString());
    }
    return fichier;
}

IniFile IniFile::FromFile(const CheminNatif& chemin) {
    const LectureOctets lecture = LitOctetsDonnees(chemin);
    return lecture.ok ? FromBytes(lecture.octets) : IniFile();
}

QString IniFile::Value(QStringView section, QStringView cle) const {
    if (m_sections.isEmpty())
        return {};
    const auto trouvee = m_sections.constFind(NomCherche(SansBlancs(section)).cle());
    if (trouvee == m_sections.cend())
        return {};
    return trouvee->value(NomCherche(SansBlancs(cle)).cle());
}

} // namespace kalvimbra
