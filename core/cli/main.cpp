// tallyhall --data-dir DIR [--now ISO-8601] [--utc-offset +HH:MM] call OPERATION [JSON]
// tallyhall --data-dir DIR dump
// tallyhall --data-dir DIR check-totals
// tallyhall ops [--json]
//
// Runs core operations against a data directory the way the desktop window does: on its
// database (tallyhall.db) when there is one, each call as one transaction, so it is safe to
// run while the window is open; otherwise on its data file (tallyhall-data.enc), which is
// replaced (atomically) only when the storage changed. Exit status 0 on success, 2 with one
// line on standard error for anything else. `ops` lists the operations with their
// parameters and result types; `ops --json` prints the same declarations as JSON, the form
// the pages' typed calls are generated from. `check-totals` recomputes the ledgers' kept
// totals from every voucher and prints where they differ; exit status 1 when they do (books
// that had none get them, as at their first open).

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "accounting/kept_totals.h"
#include "api/declarations.h"
#include "api/invoke.h"
#include "api/whole_or_nothing.h"
#include "atomic_file.h"
#include "data_file.h"
#include "data_key_store.h"
#include "native_ports.h"
#include "records/moments.h"
#include "sqlite_storage.h"
#include "store/admin_session.h"
#include "text/text.h"
#include "transactional_invoke.h"
#include "vault/device_key.h"
#include "vault/persist_snapshot.h"
#include "vault/record_lists.h"
#include "vault/sealed_books.h"
#include "vault/secure_store.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

constexpr char kUsage[] =
    "usage: tallyhall --data-dir DIR [--now ISO-8601] [--utc-offset +HH:MM] call OPERATION "
    "[JSON] | tallyhall --data-dir DIR dump | tallyhall --data-dir DIR check-totals | tallyhall "
    "ops [--json]";

struct Failure {
  std::string message;
};

struct CommandLine {
  std::optional<std::string> dataDir;
  std::optional<double> nowMs;
  std::optional<int> offsetMinutes;
  // "call" OPERATION [JSON], "dump", "check-totals" or "ops" [--json]
  std::vector<std::string> command;
};

std::optional<int> parseOffset(const std::string& text) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
  for (const int i : {1, 2, 4, 5}) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const int hours = (text[1] - '0') * 10 + (text[2] - '0');
  const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
  if (hours > 14 || minutes > 59) return std::nullopt;
  return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::size_t i = 0;
  const auto value = [&](const std::string& option) {
    if (i + 1 >= args.size()) throw Failure{option + " needs a value"};
    return args[++i];
  };
  for (; i < args.size() && args[i].starts_with("--"); ++i) {
    const std::string& option = args[i];
    if (option == "--data-dir") {
      line.dataDir = value(option);
    } else if (option == "--now") {
      const std::string text = value(option);
      line.nowMs = parseIsoTimestamp(text);
      if (!line.nowMs) throw Failure{"--now is not an ISO-8601 moment: " + text};
    } else if (option == "--utc-offset") {
      const std::string text = value(option);
      line.offsetMinutes = parseOffset(text);
      if (!line.offsetMinutes) throw Failure{"--utc-offset is not of the form +HH:MM: " + text};
    } else {
      throw Failure{"unknown option " + option};
    }
  }
  line.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
  return line;
}

// One line an operation: name(parameter: kind, optional?: kind) -> result type.
void listOperations() {
  for (const Operation& operation : operations()) {
    std::cout << operation.name << '(';
    for (std::size_t i = 0; i < operation.parameters.size(); ++i) {
      const Parameter& parameter = operation.parameters[i];
      std::cout << (i == 0 ? "" : ", ") << parameter.name << (parameter.required ? "" : "?") << ": "
                << kindName(parameter.kind);
    }
    std::cout << ") -> " << operation.result << '\n';
  }
}

// The identifier in the data directory's device-identifier file, as the desktop host wrote it.
std::optional<std::string> deviceIdFromFile(const std::filesystem::path& directory) {
  const std::optional<std::string> fileId = readWholeFile(directory / kDeviceIdFileName);
  if (!fileId) return std::nullopt;
  std::string id = trimmed(*fileId);
  if (id.empty()) return std::nullopt;
  return id;
}

// Whoever runs the tool holds the data folder and its files, so an operation kept for the
// administrator runs within a session the tool opens for its one call.
std::string asOwner(Ports& ports, const std::string& operation, const std::string& arguments) {
  const Operation* found = findOperation(operation);
  std::optional<Json> parsed = parseJson(arguments);
  if (found == nullptr || found->rights == Rights::Anyone || !parsed || !parsed->is_object()) {
    return arguments;
  }
  (*parsed)[std::string(kSessionMember)] = openOwnerSession(ports);
  return toJsonText(*parsed);
}

// The data directory's storage: its database when it has one, else its data file loaded
// into memory. Its values are sealed under the installation's data key, as the window seals
// them, on the database and on a data file the window wrote; a data file in the passphrase
// format (the browser's) stays in it. The passphrase's device key comes from the storage
// itself or else from the device-identifier file, as the desktop host provides it.
class DataDirectory {
 public:
  DataDirectory(const std::filesystem::path& directory, NativeEnvironment& env)
      : directory_(directory), env_(env) {
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
      throw Failure{"data directory does not exist: " + directory.string()};
    }
    if (std::filesystem::exists(directory / kDatabaseFileName, error)) {
      auto opened = SqliteStorage::open(directory / kDatabaseFileName);
      if (auto* problem = std::get_if<std::string>(&opened)) throw Failure{*problem};
      database_ = std::move(std::get<std::unique_ptr<SqliteStorage>>(opened));
    } else if (const auto problem = loadDataFile(directory, env.storage)) {
      throw Failure{*problem};
    }
    if (database_ || env.storage.get(kSealedMarkerKey)) keys_ = installationKeyStore();
    // The window's rule, so the tool never re-keys books the window would keep: the stored
    // key stays while the books read under it, and none is stored over books it cannot read.
    if (const auto fileId = deviceIdFromFile(directory)) {
      Ports ports = this->ports();
      resolveDeviceId(ports, fileId);
    }
  }

  KeyValueStorage& storage() {
    return database_ ? static_cast<KeyValueStorage&>(*database_) : env_.storage;
  }
  Ports ports() {
    Ports ports = env_.portsOver(storage(), database_ ? &database_->lists() : nullptr);
    ports.keys = keys_.get();
    return ports;
  }

  void dump() {
    // Books from before the data key are converted at the first read: whole, in one go.
    if (database_) {
      if (const auto problem = database_->begin()) throw Failure{*problem};
    }
    Ports ports = this->ports();
    // The persistence snapshot holds every value, the lists kept in rows among them, but for
    // the in-store snapshots, which are put back whole here.
    Json stored = parseJson(buildPersistSnapshot(ports)).value_or(Json::object());
    for (const std::string& key : listBackupKeys(ports.storage)) {
      if (const auto value = withMembersInline(ports, StoreCopy::Main, key)) stored[key] = *value;
    }
    Json all = Json::object();
    for (const auto& [key, value] : stored.items()) {
      const std::string raw = value.is_string() ? value.get<std::string>() : std::string();
      all[key] = decryptValue(ports, raw).value_or(raw);
    }
    if (database_) {
      if (database_->commit() != WriteStatus::Ok) {
        throw Failure{"cannot write the database: " + database_->lastError()};
      }
      if (std::exchange(ports.vault.sealed().converted, false)) database_->rewriteFile();
    }
    std::cout << toJsonText(all) << '\n';
  }

  // In one transaction, as a call: totals made for books that had none are kept.
  TotalsCheck checkTotals() {
    if (database_) {
      if (const auto problem = database_->begin()) throw Failure{*problem};
      Ports ports = this->ports();
      const TotalsCheck check = checkLedgerTotals(ports);
      if (database_->commit() != WriteStatus::Ok) {
        throw Failure{"cannot write the database: " + database_->lastError()};
      }
      return check;
    }
    const std::string before = buildPersistSnapshot(env_.storage);
    Ports ports = this->ports();
    const TotalsCheck check = checkLedgerTotals(ports);
    const std::string after = buildPersistSnapshot(env_.storage);
    if (after != before) {
      const std::filesystem::path file = directory_ / kDataFileName;
      if (const auto problem = replaceFileAtomically(file, after, FileAccess::OwnerOnly)) {
        throw Failure{"cannot write " + file.string() + ": " + *problem};
      }
    }
    return check;
  }

  std::string call(const std::string& operation, const std::string& argumentsText) {
    Ports ports = this->ports();
    const std::string arguments = asOwner(ports, operation, argumentsText);
    if (database_) return invokeInTransaction(*database_, ports, operation, arguments);
    const std::string before = buildPersistSnapshot(env_.storage);
    std::string result = invokeWholeOrNothing(ports, operation, arguments);
    if (malformedCallReason(result)) return result;
    const std::string after = buildPersistSnapshot(env_.storage);
    if (after != before) {
      const std::filesystem::path file = directory_ / kDataFileName;
      if (const auto problem = replaceFileAtomically(file, after, FileAccess::OwnerOnly)) {
        throw Failure{"cannot write " + file.string() + ": " + *problem};
      }
    }
    return result;
  }

 private:
  std::filesystem::path directory_;
  NativeEnvironment& env_;
  std::unique_ptr<SqliteStorage> database_;
  std::unique_ptr<DataKeyStore> keys_;
};

int run(const std::vector<std::string>& args) {
  const CommandLine line = parseCommandLine(args);
  if (!line.command.empty() && line.command[0] == "ops") {
    if (line.command.size() == 1) {
      listOperations();
      return 0;
    }
    if (line.command.size() == 2 && line.command[1] == "--json") {
      std::cout << toJsonText(operationDeclarations()) << '\n';
      return 0;
    }
    throw Failure{kUsage};
  }
  const bool isCall = !line.command.empty() && line.command[0] == "call" &&
                      (line.command.size() == 2 || line.command.size() == 3);
  const bool isDump = line.command.size() == 1 && line.command[0] == "dump";
  const bool isCheck = line.command.size() == 1 && line.command[0] == "check-totals";
  if (!isCall && !isDump && !isCheck) throw Failure{kUsage};
  if (!line.dataDir) throw Failure{"--data-dir is required"};
  if (isCall) {
    const std::string& operation = line.command[1];
    bool known = false;
    for (const Operation& op : operations()) known = known || op.name == operation;
    if (!known) throw Failure{"unknown operation '" + operation + "'"};
    if (line.command.size() == 3 && !parseJson(line.command[2])) {
      throw Failure{"arguments are not valid JSON"};
    }
  }
  NativeEnvironment env;
  env.clock = NativeClock(line.nowMs, line.offsetMinutes);
  DataDirectory directory(*line.dataDir, env);
  if (isDump) {
    directory.dump();
    return 0;
  }
  if (isCheck) {
    const TotalsCheck check = directory.checkTotals();
    std::cout << toJsonText(toJson(check)) << '\n';
    return check.agree() ? 0 : 1;
  }
  const std::string result =
      directory.call(line.command[1], line.command.size() == 3 ? line.command[2] : "{}");
  if (const auto reason = malformedCallReason(result)) throw Failure{*reason};
  std::cout << result << '\n';
  return 0;
}

}  // namespace
}  // namespace tallyhall

int main(int argc, char** argv) {
  try {
    return tallyhall::run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const tallyhall::Failure& failure) {
    std::cerr << "tallyhall: " << failure.message << '\n';
  } catch (const std::exception& e) {
    std::cerr << "tallyhall: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "tallyhall: unexpected failure\n";
  }
  return 2;
}
