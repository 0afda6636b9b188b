#pragma once

// One running copy of the program per user: a lock file in the user's runtime folder (or the
// temporary folder), held for the life of the process.

#include <QLockFile>
#include <QString>
#include <memory>

namespace kalvimbra {

// The lock file's path: "kalvimbra.lock" in the runtime folder, else the temporary folder.
QString CheminVerrouInstance();

class InstanceUnique {
public:
    explicit InstanceUnique(const QString& cheminVerrou = CheminVerrouInstance());
    // True when no other instance holds the lock; this object then holds it until destroyed.
    bool acquiert();

private:
    QLockFile verrou_;
};

} // namespace kalvimbra
