#pragma once

// The administrator's signed-in sessions, as the core issues and checks them.
//
// A sign-in hands the window a random token; the core keeps only its SHA-256, with when it
// ends, in the window's session storage (in the desktop window and the command-line tool
// that is the core's own memory), so nothing of it reaches the books, the data file or a
// backup, and a restart ends every session. A token planted in the store or in a data file
// (the older "tl_admin_token") opens nothing.
//
// A session chosen to be remembered lasts 24 hours from the sign-in; any other ends after
// kIdleSessionMs without a call that uses it. While the factory password is in force a
// session may only change it (see SessionCheck::FactoryPassword).
//
// Failed sign-ins slow the next ones down: after kFreeFailures wrong passwords each further
// attempt must wait, twice as long each time up to kLongestWaitMs. The count is a stored
// record, so closing the window does not reset it; a correct password does.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline constexpr double kIdleSessionMs = 30 * 60'000.0;
inline constexpr double kRememberedSessionMs = 86'400'000.0;
inline constexpr int kFreeFailures = 3;
inline constexpr double kLongestWaitMs = 15 * 60'000.0;
inline constexpr std::string_view SIGN_IN_FAILURES_KEY = "tl_admin_sign_in_failures";

enum class SessionCheck {
  Valid,
  Missing,          // no token given, or one the core never issued
  Expired,          // issued, but its time is over
  FactoryPassword,  // valid, but the factory password must be changed first
};

// Whether `token` names a live session. A valid check of an idle-limited session moves its
// end on; an expired one is forgotten.
SessionCheck checkAdminSession(Ports& ports, std::string_view token);

// What a call without a valid session is told, for a shopkeeper to act on.
std::string sessionRefusal(SessionCheck check);

struct SignInAnswer {
  std::optional<std::string> token;  // set when signed in
  bool mustChangePassword = false;
  std::string reason;  // why not, when not
  double waitMs = 0;   // how long until the next attempt is taken, when refused for that
  WriteStatus status = WriteStatus::Ok;  // of the stored failure count
};

// Checks the user name and password against the credentials in force (exact,
// case-sensitive, untrimmed), unless an earlier run of wrong passwords still asks to wait.
SignInAnswer signInAdmin(Ports& ports, std::string_view username, std::string_view password,
                         bool remember);

// Ends the session of `token` (nothing when there is none).
void endAdminSession(Ports& ports, std::string_view token);

// A session for a caller that holds the data folder itself (the command-line tool, the
// core's tests): whoever can run it can read and replace the books' files already.
std::string openOwnerSession(Ports& ports);

// Once the owner chose a password of their own, sessions opened with the factory password
// may do everything.
void releaseFactorySessions(Ports& ports);

}  // namespace tallyhall
