#pragma once

// The "Code" of the service's answers. Users' states use the same numbers: 1 active,
// 6 not activated yet, 7 disabled.
namespace ServiceCode {

enum : int
{
    Ok = 0,
    BadAccount = 1, // unknown user name or wrong password
    ActiveUser = 1, // the state of a user who may sign in
    InvalidRequest = 4, // missing fields, unreadable credentials
    UserExists = 5, // sign-up with a user name already taken (status 200)
    UnauthorizedClient = 5, // wrong or missing API credential (status 401)
    InactiveAccount = 6,
    DisabledAccount = 7,
    InvalidSession = 8, // unknown or closed session token
    NotFound = 404,
    MethodNotAllowed = 405,
    ServerError = 500,
};

} // namespace ServiceCode
