// kalvimbra: the window program.

#include "window/application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return kalvimbra::LanceKalvimbra(application, {});
}
