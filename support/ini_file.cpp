#include "support/ini_file.h"

#include "support/code_tables.h"
#include "support/file_state.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <optional>

namespace kalvimbra {

namespace {

bool estBlanc(QChar c) {
    return c == u' ' || c == u'\t';
}

bool memeNom(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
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

IniFile::Section& IniFile::sectionNommee(QStringView nom) {
    for (Section& section : m_sections)
        if (memeNom(section.nom, nom))
            return section;
    m_sections.push_back(Section{nom.toString(), {}});
    return m_sections.back();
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
            courante = &fichier.sectionNommee(SansBlancs(ligne.sliced(1, fermeture - 1)));
            continue;
        }
        const qsizetype egal = ligne.indexOf(u'=');
        if (!courante || egal < 0)
            continue;
        const QStringView cle = SansBlancs(ligne.first(egal));
        QStringView valeur = SansBlancs(ligne.sliced(egal + 1));
        valeur = valeur.first(std::min(valeur.size(), LongueurMaxValeur));
        courante->cles.emplace_back(cle.toString(), valeur.toString());
    }
    return fichier;
}

IniFile IniFile::FromFile(const QString& chemin) {
    QFile fichier(chemin);
    if (!QFileInfo(chemin).isFile() || !fichier.open(QIODevice::ReadOnly))
        return {};
    return FromBytes(fichier.readAll());
}

QString IniFile::Value(QStringView section, QStringView cle) const {
    const QStringView nomSection = SansBlancs(section);
    const QStringView nomCle = SansBlancs(cle);
    for (const Section& s : m_sections) {
        if (!memeNom(s.nom, nomSection))
            continue;
        for (const auto& [k, v] : s.cles)
            if (memeNom(k, nomCle))
                return v;
        return {};
    }
    return {};
}

QString LitValeurIni(const QString& chemin, QStringView section, QStringView cle) {
    return IniFile::FromFile(chemin).Value(section, cle);
}

namespace {

struct Cache {
    std::mutex verrou;
    QString chemin;
    EtatFichier etat;
    bool reutilisable = false;
    std::shared_ptr<const IniFile> fichier;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

} // namespace

std::shared_ptr<const IniFile> IniFileEnCache(const QString& chemin) {
    static const auto vide = std::make_shared<const IniFile>();
    const qint64 lecture = MaintenantNs();
    const EtatFichier etat = EtatDuFichier(chemin);
    if (!etat.existe)
        return vide;
    Cache& c = cache();
    std::lock_guard verrou(c.verrou);
    if (c.reutilisable && c.etat == etat && c.chemin == chemin)
        return c.fichier;
    c.fichier = std::make_shared<const IniFile>(IniFile::FromFile(chemin));
    c.chemin = chemin;
    c.etat = etat;
    c.reutilisable = EtatProbant(etat, lecture);
    return c.fichier;
}

} // namespace kalvimbra
