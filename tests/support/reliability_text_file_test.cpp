// The data files are read with memory in proportion to their size: reading a small file must
// work in a process that has little memory left.

#include "support/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kalvimbra {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSousAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSousAsan = true;
#else
constexpr bool kSousAsan = false;
#endif
#else
constexpr bool kSousAsan = false;
#endif

// The address space the process holds now, in bytes.
long long EspaceAdresses() {
    long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

TEST(ReliabilityFichierTexte, UnPetitFichierSeLitAvecPeuDeMemoireLibre) {
    if (kSousAsan)
        GTEST_SKIP() << "AddressSanitizer reserves its shadow memory: no address-space limit";
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Modeles.dat"));
    ASSERT_TRUE(EcritFichierTexte(chemin, {QStringLiteral("<N>"), QStringLiteral("<NOM>")}));
    ASSERT_GT(EspaceAdresses(), 0);

    const pid_t enfant = fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // 16 MB beyond what the process holds: far more than the file, far less than 64 MB.
        const rlim_t limite = rlim_t(EspaceAdresses() + 16 * 1024 * 1024);
        const rlimit borne{limite, limite};
        if (setrlimit(RLIMIT_AS, &borne) != 0)
            _exit(3);
        try {
            const LectureTexte lecture = LitFichierTexte(chemin);
            _exit(lecture.ok && lecture.lignes.size() == 2 ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int statut = 0;
    ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
    ASSERT_TRUE(WIFEXITED(statut))
        << "the reading process was killed by signal " << WTERMSIG(statut);
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "1: wrong lines, 2: out of memory, 3: no limit set";
}

} // namespace
} // namespace kalvimbra
