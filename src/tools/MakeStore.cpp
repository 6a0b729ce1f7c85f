// Writes the password store delivered with the program, with the program's
// own scrambler, the way the change-password window stores a new password.
// The password comes from a file so that it stands on no command line.
// Given a stamp file, it writes the store only when the store is missing or
// the stamp shows another initial password: a password changed in the
// program folder survives any rebuild.

#include "core/access/PasswordStore.h"

#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s PASSWORD_FILE STORE [STAMP]\n", argv[0]);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray setting = source.readAll();
    const QString password = QString::fromUtf8(setting);
    const QString store = QString::fromLocal8Bit(argv[2]);
    QFile stamp(argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (argc == 4 && QFile::exists(store) && stamp.open(QIODevice::ReadOnly) &&
        stamp.readAll() == setting)
        return 0;
    stamp.close();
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
    if (!PasswordStore::WritePassword(store, password) ||
        !(PasswordStore::ReadPassword(store) == stored)) {
        std::fprintf(stderr, "cannot write the password store %s\n", argv[2]);
        return 1;
    }
    if (argc == 4 && (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                      stamp.write(setting) != setting.size() || !stamp.flush())) {
        std::fprintf(stderr, "cannot write the stamp %s\n", argv[3]);
        return 1;
    }
    return 0;
}
