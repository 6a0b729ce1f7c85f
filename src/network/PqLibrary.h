#pragma once

#include <libpq-fe.h>

#include <QString>

// libpq, loaded the first time the desk talks to a server: a desk that does
// not share its register never loads it, nor the libraries it needs, and
// starts the sooner.
namespace PqLibrary {

struct Api
{
    decltype(&::PQconnectStartParams) PQconnectStartParams;
    decltype(&::PQconnectPoll) PQconnectPoll;
    decltype(&::PQstatus) PQstatus;
    decltype(&::PQerrorMessage) PQerrorMessage;
    decltype(&::PQfinish) PQfinish;
    decltype(&::PQsocket) PQsocket;
    decltype(&::PQsendQueryParams) PQsendQueryParams;
    decltype(&::PQisBusy) PQisBusy;
    decltype(&::PQgetResult) PQgetResult;
    decltype(&::PQresultStatus) PQresultStatus;
    decltype(&::PQresultErrorField) PQresultErrorField;
    decltype(&::PQresultErrorMessage) PQresultErrorMessage;
    decltype(&::PQclear) PQclear;
    decltype(&::PQntuples) PQntuples;
    decltype(&::PQgetvalue) PQgetvalue;
    decltype(&::PQconsumeInput) PQconsumeInput;
    decltype(&::PQnotifies) PQnotifies;
    decltype(&::PQfreemem) PQfreemem;
};

// The library's functions; none, with the reason logged once, when it cannot
// be loaded.
const Api* Get();

} // namespace PqLibrary
