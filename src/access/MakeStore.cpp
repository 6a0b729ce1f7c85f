// Writes the password store delivered with the program, with the program's
// own scrambler, the way the change-password window stores a new password.
// The password comes from a file so that it stands on no command line.

#include "access/PasswordStore.h"

#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PASSWORD_FILE STORE\n", argv[0]);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString password = QString::fromUtf8(source.readAll());
    const QString stored = PasswordStore::Typed(password);
    if (stored.isEmpty()) {
        std::fprintf(stderr, "ACCOLIX_INITIAL_PASSWORD is empty: nobody could log in\n");
        return 1;
    }
    if (!PasswordStore::Storable(stored)) {
        std::fprintf(stderr, "ACCOLIX_INITIAL_PASSWORD has characters beyond U+00FF, which the "
                             "password store cannot hold\n");
        return 1;
    }
    const QString store = QString::fromLocal8Bit(argv[2]);
    if (!PasswordStore::WritePassword(store, password) ||
        PasswordStore::ReadPassword(store) != stored) {
        std::fprintf(stderr, "cannot write the password store %s\n", argv[2]);
        return 1;
    }
    return 0;
}
