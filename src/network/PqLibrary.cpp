/*
 * Loads libpq at run time and fills one static table with the addresses of its functions. Get runs
 * load on its first call and gives that same pointer, or null, to later callers, so a failed load
 * is not tried again during the run.
 */
#include "network/PqLibrary.h"

#include "core/io/Log.h"

#include <QLibrary>
#include <QMutex>

namespace PqLibrary {

namespace {

// F is deduced from the field of Api, so the address takes the signature that libpq's own header
// declares.
template <typename F> bool resolve(QLibrary& library, F& function, const char* name)
{
    function = reinterpret_cast<F>(library.resolve(name));
    return function != nullptr;
}

const Api* load()
{
    static Api api;
#ifdef Q_OS_WIN
    QLibrary library(QStringLiteral("libpq"));
#else
    // Asks for major version 5, which on Linux is the file libpq.so.5.
    QLibrary library(QStringLiteral("pq"), 5);
#endif
    if (!library.load()) {
        qCWarning(lcAccolix).noquote() << "libpq cannot be loaded:" << library.errorString();
        return nullptr;
    }
#define ACCOLIX_RESOLVE(name) resolve(library, api.name, #name)
    // The chain stops at the first missing function, so errorString below speaks of that one.
    const bool all = ACCOLIX_RESOLVE(PQconnectStartParams) && ACCOLIX_RESOLVE(PQconnectPoll) &&
                     ACCOLIX_RESOLVE(PQstatus) && ACCOLIX_RESOLVE(PQerrorMessage) &&
                     ACCOLIX_RESOLVE(PQfinish) && ACCOLIX_RESOLVE(PQsocket) &&
                     ACCOLIX_RESOLVE(PQsendQueryParams) && ACCOLIX_RESOLVE(PQisBusy) &&
                     ACCOLIX_RESOLVE(PQgetResult) && ACCOLIX_RESOLVE(PQresultStatus) &&
                     ACCOLIX_RESOLVE(PQresultErrorField) && ACCOLIX_RESOLVE(PQresultErrorMessage) &&
                     ACCOLIX_RESOLVE(PQclear) && ACCOLIX_RESOLVE(PQntuples) &&
                     ACCOLIX_RESOLVE(PQgetvalue) && ACCOLIX_RESOLVE(PQconsumeInput) &&
                     ACCOLIX_RESOLVE(PQnotifies) && ACCOLIX_RESOLVE(PQfreemem);
#undef ACCOLIX_RESOLVE
    if (!all) {
        qCWarning(lcAccolix).noquote() << "libpq lacks a function:" << library.errorString();
        return nullptr;
    }
    // Stays loaded for as long as the program runs.
    return &api;
}

} // namespace

const Api* Get()
{
    static const Api* const api = load();
    return api;
}

} // namespace PqLibrary
