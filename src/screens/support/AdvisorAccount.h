#pragma once

#include <string>
#include <string_view>

namespace app {

// The account of the last submission: the advisor switch in the store "moshaver", the user
// name in "username" and the password in the entry "password" of the protected store, which
// encrypts it at rest. Nothing here traces a value.
class AdvisorAccount {
public:
    AdvisorAccount() = delete;

    // The protected store's folder inside app storage.
    static constexpr char const* protectedFolder = "protected";

    static bool isAdvisor();
    static void setAdvisor(bool advisor);
    static std::string userName();
    static void setUserName(std::string_view name);
    // The empty text when unset or when the protected store cannot be opened.
    static std::string password();
    // An empty password removes the entry. False when the protected store cannot keep it.
    static bool setPassword(std::string_view password);
};

}
