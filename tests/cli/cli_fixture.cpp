// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_fixture.h"

#include "cli/command_line.h"
#include "support/locale.h"
#include "support/native_name.h"
#include "support/text_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace kalvimbra::test {

ExecutionCli LanceCli(const QStringList& arguments, const QByteArray& entree,
                      bool entreeInteractive) {
    // QBuffer works on a byte array it does not own and may change, so the input is copied into a
    // local that outlives the run.
    QByteArray octetsEntree = entree;
    QBuffer fluxEntree(&octetsEntree);
    QBuffer fluxSortie;
    QBuffer fluxErreurs;
    fluxEntree.open(QIODevice::ReadOnly);
    fluxSortie.open(QIODevice::WriteOnly);
    fluxErreurs.open(QIODevice::WriteOnly);
    Terminal terminal{fluxEntree, fluxSortie, fluxErreurs, entreeInteractive};
    ExecutionCli execution;
    execution.code =
        LanceKalvimbraCli(QStringList{QStringLiteral("kalvimbra-cli")} + arguments, terminal);
    // Each byte that is not valid UTF-8 kept, as the program holds it.
    execution.sortie = TexteDepuisOctets(fluxSortie.data());
    execution.erreurs = TexteDepuisOctets(fluxErreurs.data());
    // The position left in the input tells how much the program consumed; 0 means that it read no
    // answer.
    execution.octetsLusEnEntree = fluxEntree.pos();
    return execution;
}

// Each line has four fields separated by tabs. The last, a date or time format, may be empty but
// keeps its tab. DateCliché comes twice, told apart by the placeholders <DateCliche> and
// <DateLongue>.
QStringList LignesParametres() {
    return {
        QStringLiteral("NomFichier\tL'ancien nom du fichier, sans son extension.\t<Nom>\t"),
        QStringLiteral("NumFichier\tLe numéro du fichier.#Il a autant de chiffres que le nombre "
                       "de fichiers.\t<Num>\t"),
        QStringLiteral("DateCliché\tLa date de prise de vue.\t<DateCliche>\tyyyy-mm-dd"),
        QStringLiteral("HeureCliché\tL'heure de prise de vue.\t<HeureCliche>\thh\"h\"nn"),
        QStringLiteral("RepFichier\tLe nom du dossier.\t<Dossier>\t"),
        QStringLiteral("DateCliché\tLa date de prise de vue en toutes lettres.\t<DateLongue>\t"
                       "d mmmm yyyy"),
    };
}

// The date text goes in unchecked here, so a test can also ask for a photo with an impossible
// date, such as month 13.
QByteArray PhotoPriseLe(const QByteArray& dateExif) {
    ConstructeurExif exif;
    exif.ascii(Ifd::Zero, 0x010F, "Kalvimbra").ascii(Ifd::Exif, 0x9004, dateExif);
    return JpegAvecSegment(exif.segment());
}

// A failed ASSERT stops the setup and the test body is not run. The folders come first because
// EcritFichierTexte creates none.
void CliTest::SetUp() {
    ASSERT_TRUE(racine_.isValid());
    ASSERT_TRUE(QDir().mkpath(donnees()));
    ASSERT_TRUE(QDir().mkpath(photos()));
    ASSERT_TRUE(
        EcritFichierTexte(CheminNatif::depuisTexte(donnees() + QStringLiteral("/Modeles.dat")),
                          {kModeleParDefaut, QStringLiteral("<DateCliche> <HeureCliche>")}));
    ASSERT_TRUE(
        EcritFichierTexte(CheminNatif::depuisTexte(donnees() + QStringLiteral("/Parametres.dat")),
                          LignesParametres()));
    DefinitLocaleUtilisateur(QLocale(QLocale::French, QLocale::France));
}

// The locale set by SetUp belongs to the whole process, so without this it would carry over into
// later tests.
void CliTest::TearDown() {
    RetablitLocaleSysteme();
}

// A failed ASSERT leaves only this method, and the calling test goes on. Content given as empty
// makes an empty file; with none given, the name is written, which keeps the files distinct.
void CliTest::ecrit(const QString& nom, const std::optional<QByteArray>& contenu) {
    QFile fichier(dansPhotos(nom));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    const QByteArray octets = contenu.value_or(nom.toUtf8());
    ASSERT_EQ(fichier.write(octets), octets.size());
}

ExecutionCli CliTest::renomme(const QStringList& options, const QByteArray& entree,
                              bool entreeInteractive) {
    return LanceCli(QStringList{QStringLiteral("rename")} + options +
                        QStringList{QStringLiteral("--data-dir"), donnees(), photos()},
                    entree, entreeInteractive);
}

} // namespace kalvimbra::test
