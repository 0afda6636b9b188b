// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests share: scripted dialogs, a launcher that records, a data folder and a
// photo folder made in temporary directories, and small helpers to drive the widgets.

#include "engine/dialogs.h"
#include "support/launcher.h"
#include "support/text_file.h"
#include "window/application.h"
#include "window/folder_controls.h"
#include "window/main_window.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kalvimbra::test {

struct MessageVu {
    QString texte;
    IconeMessage icone;
};

// Answers the questions as told (Yes when nothing is left) and records everything shown.
class DialoguesScriptes : public Dialogues {
public:
    std::deque<bool> reponses;
    QStringList questions;
    std::vector<MessageVu> messages;
    // Called while a message is up, to look at the window behind it.
    std::function<void(const MessageVu&)> pendantMessage;

    bool demandeOuiNon(const QString& question) override {
        questions.append(question);
        if (reponses.empty())
            return true;
        const bool reponse = reponses.front();
        reponses.pop_front();
        return reponse;
    }
    void affiche(const QString& message, IconeMessage icone) override {
        messages.push_back({message, icone});
        if (pendantMessage)
            pendantMessage(messages.back());
    }
};

struct OuvertureVue {
    QString verbe, cible, parametres, dossier;
    int affichage = -1;
};

// Opens nothing; records what would have been opened or started.
class LancementEnregistre : public SystemeLancement {
public:
    std::vector<OuvertureVue> documents;
    QStringList programmes;
    IssueOuverture issue = IssueOuverture::Ouvert;

    IssueOuverture ouvreDocument(const QString& verbe, const QString& cible,
                                 const QString& parametres, const QString& dossier,
                                 int affichage) override {
        documents.push_back({verbe, cible, parametres, dossier, affichage});
        return issue;
    }
    qint64 lanceProgramme(const QString& ligneCommande, int, bool) override {
        programmes.append(ligneCommande);
        return 4242;
    }
};

// The shipped catalogue's shape: kind, description, token, pattern.
inline QStringList CatalogueDeTest() {
    return {
        QStringLiteral("NomFichier\tL'ancien nom du fichier, sans son extension.#Exemple : "
                       "IMG_0001\t%Nom%\t"),
        QStringLiteral("NumFichier\tLe numéro d'ordre du fichier.\t%Num%\t"),
        QStringLiteral("RepFichier\tLe nom du dossier.\t%Dossier%\t"),
        QStringLiteral("DateCliché\tLa date de prise de vue.\t%DateCliche%\tyyyy-mm-dd"),
        QStringLiteral("HeureCliché\tL'heure de prise de vue.\t%HeureCliche%\thh\"h\"nn"),
    };
}

inline QStringList ModelesDeTest() {
    return {QStringLiteral("%DateCliche% %HeureCliche%"), QStringLiteral("%Nom%"),
            QStringLiteral("%Num%")};
}

// A program folder with Modeles.dat and Parametres.dat, a settings path and a photo folder, all
// in one temporary directory.
class EnvironnementFenetre {
public:
    EnvironnementFenetre(const QStringList& modeles = ModelesDeTest(),
                         const QStringList& catalogue = CatalogueDeTest()) {
        QDir(racine_.path()).mkpath(QStringLiteral("programme"));
        QDir(racine_.path()).mkpath(QStringLiteral("photos"));
        EXPECT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(cheminModeles()), modeles));
        EXPECT_TRUE(EcritFichierTexte(CheminNatif::depuisTexte(cheminParametres()), catalogue));
    }

    QString dossierDonnees() const { return racine_.filePath(QStringLiteral("programme")); }
    QString cheminModeles() const { return dossierDonnees() + QStringLiteral("/Modeles.dat"); }
    QString cheminParametres() const {
        return dossierDonnees() + QStringLiteral("/Parametres.dat");
    }
    QString cheminReglages() const { return dossierDonnees() + QStringLiteral("/Kalvimbra.ini"); }
    QString dossierPhotos() const { return racine_.filePath(QStringLiteral("photos")); }
    QString chemin(const QString& nom) const { return racine_.filePath(nom); }

    // A small JPEG (or any format Qt writes) of the given size in the photo folder.
    QString ajoutePhoto(const QString& nom, QSize taille = {64, 48},
                        const char* format = "JPG") const {
        QImage image(taille, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        const QString chemin = QDir(dossierPhotos()).filePath(nom);
        EXPECT_TRUE(image.save(chemin, format)) << chemin.toStdString();
        return chemin;
    }

    OptionsFenetre options() {
        OptionsFenetre options;
        options.dossierDonnees = dossierDonnees();
        options.cheminReglages = cheminReglages();
        options.dossierDepart = racine_.path();
        options.dialogues = &dialogues;
        options.lancement = &lancement;
        return options;
    }

    // Starts the program as a test can (no event loop of its own) with this single-instance
    // lock and the command line's DOSSIER: its exit code.
    int lance(const QString& verrou, const QString& dossier = {}) {
        OptionsLancement lancementProgramme;
        lancementProgramme.cheminVerrou = verrou;
        lancementProgramme.fenetre = options();
        lancementProgramme.dossier = dossier;
        lancementProgramme.boucle = false;
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        return LanceKalvimbra(*application, lancementProgramme);
    }

    DialoguesScriptes dialogues;
    LancementEnregistre lancement;

private:
    QTemporaryDir racine_;
};

template <class T> T* Controle(QWidget& fenetre, const char* nom) {
    T* controle = fenetre.findChild<T*>(QString::fromUtf8(nom));
    EXPECT_NE(controle, nullptr) << nom;
    return controle;
}

// What row `ligne` of the file list (its place in the list) shows in a column of the table.
inline QString TexteDeLigne(const VueListeFichiers& liste, int ligne,
                            int colonne = ModelePlan::ColonneAncien) {
    return liste.model()->data(liste.indexDe(ligne, colonne)).toString();
}

// Runs the event loop until the condition holds or a generous limit has passed.
inline bool AttendQue(const std::function<bool()>& condition, int limiteMs = 5000) {
    QDeadlineTimer limite(limiteMs);
    while (!condition()) {
        if (limite.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

inline void LaisseTourner(int dureeMs) {
    QDeadlineTimer limite(dureeMs);
    while (!limite.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// The texts of a list's lines, top to bottom (List1); of File1, the present names in the list's
// order.
inline QStringList Lignes(const QListWidget& liste) {
    QStringList textes;
    for (int i = 0; i < liste.count(); ++i)
        textes.append(liste.item(i)->text());
    return textes;
}
inline QStringList Lignes(const VueListeFichiers& liste) {
    QStringList textes;
    for (int i = 0; i < liste.count(); ++i)
        textes.append(TexteDeLigne(liste, i));
    return textes;
}

// Where the tests of the run's buttons and of its report start: a window open on the photo
// folder, which holds `photos` (written in that order), the template "vue %Num%" typed.
// The tests' template "vue %Num%" typed, then the photo folder opened in the window.
inline void OuvreLesPhotos(frmPrincipal& fenetre, const EnvironnementFenetre& environnement) {
    Controle<QComboBox>(fenetre, "Combo1")->setEditText(QStringLiteral("vue %Num%"));
    ASSERT_TRUE(
        Controle<ListeDossiers>(fenetre, "Dir1")->definitDossier(environnement.dossierPhotos()));
}

class FenetreSurLesPhotos : public ::testing::Test {
protected:
    void ouvreAvec(std::initializer_list<const char*> photos) {
        for (const char* photo : photos)
            environnement.ajoutePhoto(QString::fromUtf8(photo));
        fenetre = CreeFenetrePrincipale(environnement.options());
        ASSERT_NE(fenetre, nullptr);
        ASSERT_NO_FATAL_FAILURE(OuvreLesPhotos(*fenetre, environnement));
    }

    EnvironnementFenetre environnement;
    std::unique_ptr<frmPrincipal> fenetre;
};

// Types the text into the widget key by key, as a user would.
inline void Tape(QWidget* cible, const QString& texte) {
    for (const QChar caractere : texte) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(caractere));
        QApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(caractere));
        QApplication::sendEvent(cible, &relache);
    }
}

} // namespace kalvimbra::test
