#pragma once

namespace app {

// Error codes of the web-service client. Only ConnectionError (the code of "CONNECTION_ERROR")
// and InsecureConnection (of "SERVER_ERROR": a password was kept back) are ever raised.
struct ErrorEnum {
    static constexpr int noError = 0;
    static constexpr int SignInFailed = 1;
    static constexpr int MemberIsDisabled = 2;
    static constexpr int UserIsNotAuthorized = 3;
    static constexpr int UserIsNotAuthenticated = 4;
    static constexpr int PasswordIsNotConfirmedCorrectly = 5;
    static constexpr int CurrentPasswordIsWrong = 6;
    static constexpr int RequiredFieldsIsEmpty = 7;
    static constexpr int UsernameIsDuplicated = 8;
    static constexpr int DeviceIsNotAuthenticated = 9;
    static constexpr int EmailIsNotValid = 10;
    static constexpr int MobileIsNotValid = 11;
    static constexpr int ConnectionError = -1;
    static constexpr int JsonParsProblem = -2;
    static constexpr int BinaryError = -3;
    static constexpr int InsecureConnection = -4;
};

}
