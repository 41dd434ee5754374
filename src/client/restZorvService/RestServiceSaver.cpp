/*
 * Turns an endpoint and its parameters into one cache key, under which SavedDatas2 loads, saves
 * and checks the age of answers.
 */
#include "src/client/restZorvService/RestServiceSaver.h"

#include "src/client/dataManager/SavedDatas2.h"
#include "src/client/restZorvService/RestZorvService.h"

namespace app {

std::string RestServiceSaver::key(std::string_view endpoint, std::string_view parameters)
{
    std::string key(endpoint);
    key += ':';
    // With endpoint List, parameters {"id":5} and base URL B the key is List:id:5:B.
    for (char const c : parameters) {
        if (c != '"' && c != '{' && c != '}' && c != '[' && c != ']')
            key += c;
    }
    key += ':';
    // The base URL keeps the answers of different servers apart. Reading it throws before
    // RestZorvService::setUp, so load, isExpired and save do too.
    key += RestZorvService::domain();
    return key;
}

std::optional<std::string> RestServiceSaver::load(std::string_view endpoint, std::string_view parameters)
{
    return SavedDatas2::load(key(endpoint, parameters));
}

bool RestServiceSaver::isExpired(
    std::string_view endpoint, std::string_view parameters, rt::Date const& limit)
{
    return !SavedDatas2::loadIfNewer(key(endpoint, parameters), limit);
}

void RestServiceSaver::save(std::string_view endpoint, std::string_view parameters, std::string_view answer)
{
    SavedDatas2::save(key(endpoint, parameters), answer);
}

}
