/*
 * Decides whether a timed backup is due, names and builds it, and records how the write went.
 * planAutoBackup reads the settings and the clock and hands back either a path with the locked
 * text or a reason to skip. It writes nothing itself: the caller writes the file and then calls
 * finishAutoBackup, which stores the time that the next plan measures its interval from.
 */
#include "backup/auto_backup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "backup/locked_backup.h"
#include "numeric/number_text.h"
#include "records/moments.h"
#include "store/settings_store.h"

namespace tallyhall {
namespace {

constexpr double kMinutesPerDay = 1440;
constexpr double kMsPerMinute = 60'000;

bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

// A number kept as text counts as missing here, so the caller falls through to its next choice.
std::optional<double> number(const Json& settings, const char* member) {
  const auto found = settings.find(member);
  if (found == settings.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

std::string text(const Json& settings, const char* member) {
  const auto found = settings.find(member);
  return found != settings.end() && found->is_string() ? found->get<std::string>() : "";
}

AutoBackupPlan skip(std::string reason) {
  return {std::nullopt, {}, std::move(reason)};
}

// Holds for 0 to 99 only, which covers months and days: 7 gives "07".
std::string twoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10);
}

}  // namespace

double autoBackupIntervalMinutes(const Json& settings) {
  double interval = 1;
  // Any number in the minutes setting wins, even 0, which ends as 1 and does not fall back to the
  // days.
  if (const auto minutes = number(settings, "auto_backup_interval_minutes")) {
    interval = *minutes;
  } else if (const auto days = number(settings, "auto_backup_interval_days"); days && *days != 0) {
    interval = kMinutesPerDay * *days;
  }
  // Fractions above 1 stay: 0.01 days gives 14.4 minutes.
  return std::isnan(interval) ? 1 : std::max(1.0, interval);
}

std::string backupFileName(double intervalMinutes, double nowMs, int utcOffsetMinutes) {
  std::string stamp;
  if (intervalMinutes < kMinutesPerDay) {
    // The first 16 characters stop at the minute, and the colon goes because Windows file names
    // cannot hold one: "2025-03-05T10:20" becomes "2025-03-05T10-20".
    stamp = isoTimestamp(nowMs).substr(0, 16);
    std::replace(stamp.begin(), stamp.end(), ':', '-');
  } else {
    const LocalDateTime local = dateTimeAt(nowMs, utcOffsetMinutes);
    stamp = std::to_string(local.year) + "-" + twoDigits(local.month) + "-" + twoDigits(local.day);
  }
  return "tallyhall-backup-" + stamp + ".json";
}

std::string joinBackupPath(std::string_view folder, std::string_view name) {
  if (blank(folder)) return std::string(name);
  const bool backslashes =
      folder.find('\\') != std::string_view::npos && folder.find('/') == std::string_view::npos;
  const std::size_t end = folder.find_last_not_of("/\\");
  // A folder of separators alone trims to nothing and gets one back below, so "/" gives "/name"
  // and stays the root.
  std::string path(folder.substr(0, end == std::string_view::npos ? 0 : end + 1));
  path += backslashes ? '\\' : '/';
  path += name;
  return path;
}

AutoBackupPlan planAutoBackup(Ports& ports, BackupRuntime runtime) {
  if (runtime == BackupRuntime::Browser) {
    return skip("Not in native runtime \xE2\x80\x94 auto-backup is disabled in browser.");
  }
  const Json settings = getAppSettings(ports);
  const auto enabled = settings.find("auto_backup_enabled");
  if (enabled == settings.end() || *enabled != true) return skip("Auto-backup disabled");
  const std::string folder = text(settings, "backup_path");
  // Only the desktop needs a folder; on mobile a blank one passes and the path is the bare file
  // name.
  if (runtime == BackupRuntime::Desktop && blank(folder)) {
    return skip("No backup folder configured");
  }
  const double interval = autoBackupIntervalMinutes(settings);
  const double now = ports.clock.nowMs();
  // With no readable last time there is nothing to wait for, and the file is due at once.
  if (const auto last = parseIsoTimestamp(text(settings, "last_auto_backup_at"))) {
    const double elapsed = (now - *last) / kMsPerMinute;
    if (elapsed < interval) {
      return skip("Skipped \xE2\x80\x94 last backup " + formatFixed(elapsed, 1) +
                  " min ago (interval " + formatNumber(interval) + " min)");
    }
  }
  // Reading and locking all the books comes after the cheaper checks, so a tick that is not due
  // costs little.
  std::optional<std::string> locked = buildLockedBackupFile(ports);
  if (!locked) return skip(std::string(kNoBackupPassphrase));
  const std::string name = backupFileName(interval, now, ports.clock.utcOffsetMinutes(now));
  return {joinBackupPath(folder, name), std::move(*locked), {}};
}

AutoBackupResult finishAutoBackup(Ports& ports, std::string_view path, bool written,
                                  std::string_view resolvedPath, std::string_view failure) {
  if (!written) {
    return {false, {}, "Write failed: " + std::string(failure.empty() ? "unknown" : failure)};
  }
  // The clock is read again, so the next interval runs from the end of the write, not from the
  // plan.
  const Saved<Json> saved =
      saveAppSettings(ports, {{"last_auto_backup_at", isoTimestamp(ports.clock.nowMs())}});
  // The run counts as done even when saving the time failed; settingsStatus alone tells the caller
  // that.
  return {true, std::string(resolvedPath.empty() ? path : resolvedPath), {}, saved.status};
}

long long backupIntervalFromInput(std::string_view typed) {
  std::size_t i = 0;
  while (i < typed.size() && std::isspace(static_cast<unsigned char>(typed[i]))) ++i;
  bool negative = false;
  if (i < typed.size() && (typed[i] == '-' || typed[i] == '+')) negative = typed[i++] == '-';
  const std::size_t digitsStart = i;
  long long value = 0;
  for (; i < typed.size() && std::isdigit(static_cast<unsigned char>(typed[i])); ++i) {
    // Capping at every digit keeps value * 10 far below the long long limit, however many digits
    // are typed.
    value = std::min(value * 10 + (typed[i] - '0'), 1'000'000'000'000LL);
  }
  // "abc", "0", "-0" and "0.5" all end here, while "-5" goes on to give 1.
  if (i == digitsStart || value == 0) return static_cast<long long>(kMinutesPerDay);
  return negative ? 1 : value;
}

}  // namespace tallyhall
