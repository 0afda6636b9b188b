// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/launcher.h"

#include "support/error.h"
#include "support/files.h"
#include "support/program_folder.h"
#include "support/version.h"

#include <QUrl>

namespace kalvimbra {

namespace {

// Opens a document, a web address or a program through a SystemeLancement, with problems told to
// the user through MessagesLancement. LanceFichier prepares the target, verb, parameters and
// folder, then the verb decides the path: with one, OuvreDocument hands the target to the system;
// without one, a command line is started as a process. Paths travel in quotes until OuvreDocument
// strips them. OuvreSiteInternet sends the home page down the same path.
const QChar Guillemet = QLatin1Char('"');

// Only the opening quote is tested, so a text that already starts with one comes back unchanged,
// even without a closing quote.
QString EntreGuillemets(const QString& texte) {
    return texte.startsWith(Guillemet) ? texte : Guillemet + texte + Guillemet;
}

// The system takes bare paths. The folder deduced from a quoted target keeps only the opening
// quote, so each end is stripped on its own.
QString SansGuillemets(QString texte) {
    if (texte.startsWith(Guillemet))
        texte.remove(0, 1);
    if (texte.endsWith(Guillemet))
        texte.chop(1);
    return texte;
}

bool EstProgramme(const QString& cible) {
    const QString extension = ExtensionFichier(cible);
    return extension == QLatin1String("EXE") || extension == QLatin1String("COM") ||
           extension == QLatin1String("PIF");
}

bool OuvreDocument(const QString& cible, const QString& verbe, const QString& parametres,
                   const QString& dossier, int affichage, bool attendre, SystemeLancement& systeme,
                   MessagesLancement& messages) {
    // Only a warning: the document is still opened, and the call does not wait for it.
    if (attendre)
        messages.signale(QStringLiteral("L'attente de la fin d'exécution d'un document n'est pas "
                                        "gérée !"),
                         GraviteMessage::Avertissement);
    switch (systeme.ouvreDocument(verbe, SansGuillemets(cible), parametres, SansGuillemets(dossier),
                                  affichage)) {
    case IssueOuverture::Ouvert:
        return true;
    case IssueOuverture::ManqueMemoire:
        messages.signale(QStringLiteral("Le système manque de mémoire pour exécuter le fichier."),
                         GraviteMessage::Erreur);
        return false;
    case IssueOuverture::AucuneApplication:
        messages.signale(QStringLiteral("Le fichier à lancer est de type ") +
                             ExtensionFichier(cible) +
                             QStringLiteral(" mais aucune application n'est associée."),
                         GraviteMessage::Avertissement);
        return false;
    case IssueOuverture::Echec:
        break;
    }
    // Echec ends here without a message, so the caller has only the false result to go by.
    return false;
}

} // namespace

// Any mode other than "1", "2" or "3", the empty text included, gives 0.
int CodeAffichage(const QString& mode) {
    if (mode == QLatin1String("1"))
        return 6;
    if (mode == QLatin1String("2"))
        return 1;
    if (mode == QLatin1String("3"))
        return 3;
    return 0;
}

// `verbe`, `parametres` and `dossier` are rewritten in the caller's strings, so reusing them for a
// second launch carries over the first one's values. A missing file or refused document returns
// false; a program that does not start throws KalvimbraError.
bool LanceFichier(const QString& fichier, bool verifieExistence, QString& verbe,
                  QString& parametres, QString& dossier, const QString& mode, bool attendre,
                  SystemeLancement& systeme, MessagesLancement& messages) {
    QString cible = fichier;
    if (EstAdresseInternet(cible)) {
        verbe = QStringLiteral("open");
    } else {
        if (parametres.isEmpty())
            SepareGuillemets(cible, parametres);
        if (verifieExistence && !FichierExiste(cible)) {
            messages.signale(QStringLiteral("Fichier ") + cible + QStringLiteral(" inexistant !"),
                             GraviteMessage::Erreur);
            return false;
        }
        // Quoted only after the existence test, which needs the bare path.
        cible = EntreGuillemets(cible);
        if (EstProgramme(cible))
            verbe.clear();
    }
    if (dossier.isEmpty())
        dossier = RepertoireDuChemin(cible);
    dossier = EntreGuillemets(dossier);

    const int affichage = CodeAffichage(mode);
    if (!verbe.isEmpty())
        return OuvreDocument(cible, verbe, parametres, dossier, affichage, attendre, systeme,
                             messages);
    // The quotes keep a path with spaces in one piece: tool.exe with the parameters -x gives
    // "tool.exe" -x.
    const QString ligne = parametres.isEmpty() ? cible : cible + QLatin1Char(' ') + parametres;
    // Any positive process number: unlike Windows, small numbers are real processes here.
    if (systeme.lanceProgramme(ligne, affichage, attendre) <= 0)
        throw KalvimbraError(("Le programme " + ligne + " n'a pas pu être lancé.").toStdString());
    return true;
}

QString PageAccueil() {
    const QString configuree = QString::fromUtf8(PageAccueilConfiguree);
    if (!configuree.isEmpty())
        return configuree;
    // No separator is added between the folder and the file name, so DossierDonnees() has to end
    // with one.
    return QUrl::fromLocalFile(DossierDonnees() + QStringLiteral("kalvimbra.html")).toString();
}

// The result is dropped, so a page that fails to open is known only by the messages.
void OuvreSiteInternet(SystemeLancement& systeme, MessagesLancement& messages) {
    QString verbe = QStringLiteral("open");
    QString parametres;
    QString dossier;
    LanceFichier(PageAccueil(), false, verbe, parametres, dossier, QStringLiteral("2"), false,
                 systeme, messages);
}

} // namespace kalvimbra
