#include "store/admin_session.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "encoding/base64.h"
#include "installation/installation_settings.h"
#include "json/members.h"
#include "records/settings_records.h"
#include "store/admin_access.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// In the session storage: {digest of a token: {ends, idle, factory}}.
constexpr std::string_view kSessionsKey = "tl_admin_sessions";
constexpr std::size_t kTokenBytes = 32;

std::string digestOf(Ports& ports, std::string_view token) {
  return encodeBase64(
      ports.cipher.sha256({reinterpret_cast<const std::uint8_t*>(token.data()), token.size()}));
}

Json readSessions(Ports& ports) {
  const std::optional<std::string> text = ports.session.get(kSessionsKey);
  std::optional<Json> sessions = text ? parseJson(*text) : std::nullopt;
  return sessions && sessions->is_object() ? std::move(*sessions) : Json::object();
}

void writeSessions(Ports& ports, const Json& sessions) {
  // The session storage is memory; a write it refused only means signing in again.
  (void)ports.session.set(kSessionsKey, toJsonText(sessions));
}

std::string openSession(Ports& ports, bool remember, bool factory) {
  std::array<std::uint8_t, kTokenBytes> bytes{};
  ports.random.fill(bytes);
  const std::string token = encodeBase64(bytes);
  const double now = ports.clock.nowMs();
  Json sessions = readSessions(ports);
  // Sessions whose time is over are dropped here too, so signing in often keeps none.
  for (auto it = sessions.begin(); it != sessions.end();) {
    const bool over =
        !it->is_object() || !(*it)["ends"].is_number() || (*it)["ends"].get<double>() <= now;
    it = over ? sessions.erase(it) : std::next(it);
  }
  sessions[digestOf(ports, token)] = {
      {"ends", now + (remember ? kRememberedSessionMs : kIdleSessionMs)},
      {"idle", !remember},
      {"factory", factory}};
  writeSessions(ports, sessions);
  return token;
}

Json readFailures(Ports& ports) {
  try {
    const Json failures = readRecord(ports, StoreCopy::Main, SIGN_IN_FAILURES_KEY, Json());
    if (failures.is_object() && failures["count"].is_number_unsigned() &&
        failures["last"].is_number()) {
      return failures;
    }
  } catch (const std::exception&) {
    // A count that cannot be read counts as the most patient one: it slows down as if
    // the limit had been reached, so damaging it buys an attacker nothing.
    return Json{{"count", 64}, {"last", ports.clock.nowMs()}};
  }
  return Json{{"count", 0}, {"last", 0}};
}

// How long after the last failure the next attempt waits, after `count` failures in a row.
double waitAfter(std::uint64_t count) {
  if (count < static_cast<std::uint64_t>(kFreeFailures)) return 0;
  const double doublings = static_cast<double>(std::min<std::uint64_t>(count - kFreeFailures, 30));
  return std::min(1000.0 * std::pow(2.0, doublings), kLongestWaitMs);
}

std::string waitText(double ms) {
  const long long seconds = static_cast<long long>(std::ceil(ms / 1000.0));
  if (seconds < 60) return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
  const long long minutes = (seconds + 59) / 60;
  return std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

}  // namespace

SessionCheck checkAdminSession(Ports& ports, std::string_view token) {
  if (token.empty()) return SessionCheck::Missing;
  Json sessions = readSessions(ports);
  const std::string digest = digestOf(ports, token);
  const auto found = sessions.find(digest);
  if (found == sessions.end() || !found->is_object() || !(*found)["ends"].is_number()) {
    return SessionCheck::Missing;
  }
  const double now = ports.clock.nowMs();
  if ((*found)["ends"].get<double>() <= now) {
    sessions.erase(digest);
    writeSessions(ports, sessions);
    return SessionCheck::Expired;
  }
  if ((*found)["idle"] == true) {
    (*found)["ends"] = now + kIdleSessionMs;
    writeSessions(ports, sessions);
  }
  return (*found)["factory"] == true ? SessionCheck::FactoryPassword : SessionCheck::Valid;
}

std::string sessionRefusal(SessionCheck check) {
  switch (check) {
    case SessionCheck::Valid:
      return "";
    case SessionCheck::Missing:
      return "Only the administrator may do this. Sign in on the Admin page first, then try "
             "again.";
    case SessionCheck::Expired:
      return "The administrator's sign-in has ended. Sign in again on the Admin page, then try "
             "again.";
    case SessionCheck::FactoryPassword:
      return "Set a password of your own on the Admin page first: the one given with the "
             "installation is known to others.";
  }
  return "";
}

SignInAnswer signInAdmin(Ports& ports, std::string_view username, std::string_view password,
                         bool remember) {
  const Json failures = readFailures(ports);
  const std::uint64_t count = failures["count"].get<std::uint64_t>();
  const double now = ports.clock.nowMs();
  const double wait = waitAfter(count);
  // A clock set back does not make anyone wait longer than the wait itself.
  const double left = std::min(failures["last"].get<double>() + wait - now, wait);
  if (left > 0) {
    SignInAnswer answer;
    answer.reason = "Too many wrong passwords. Wait " + waitText(left) + ", then try again.";
    answer.waitMs = left;
    return answer;
  }
  if (!adminCredentialsMatch(ports, username, password)) {
    SignInAnswer answer;
    answer.reason = "Invalid username or password";
    answer.status = writeRecord(ports, StoreCopy::Main, SIGN_IN_FAILURES_KEY,
                                Json{{"count", count + 1}, {"last", now}});
    return answer;
  }
  SignInAnswer answer;
  if (count > 0) {
    answer.status = writeRecord(ports, StoreCopy::Main, SIGN_IN_FAILURES_KEY,
                                Json{{"count", 0}, {"last", now}});
  }
  // The typed credentials are the ones in force, so they are the factory ones exactly when
  // they read so (without hashing the password again).
  answer.mustChangePassword = username == textMember(defaultAdminCredentials(), "username") &&
                              password == installation::kDefaultAdminPassword;
  answer.token = openSession(ports, remember, answer.mustChangePassword);
  return answer;
}

void endAdminSession(Ports& ports, std::string_view token) {
  if (token.empty()) return;
  Json sessions = readSessions(ports);
  if (sessions.erase(digestOf(ports, token)) > 0) writeSessions(ports, sessions);
}

std::string openOwnerSession(Ports& ports) {
  return openSession(ports, true, false);
}

void releaseFactorySessions(Ports& ports) {
  Json sessions = readSessions(ports);
  for (auto& session : sessions) {
    if (session.is_object()) session["factory"] = false;
  }
  writeSessions(ports, sessions);
}

}  // namespace tallyhall
