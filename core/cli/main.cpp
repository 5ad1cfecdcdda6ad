// tallyhall [--data-dir DIR] [--now ISO-8601] [--utc-offset +HH:MM] call OPERATION [JSON]
// tallyhall [--data-dir DIR] dump
// tallyhall [--data-dir DIR] check-totals
// tallyhall [--data-dir DIR] [--now …] [--utc-offset …] gst-returns MMYYYY
//           [--quarterly] [--out DIR]
// tallyhall ops [--json] | help [OPERATION] | --help | --version
//
// Runs core operations against a data directory the way the desktop window does: on its
// database (tallyhall.db) when there is one, each call as one transaction, so it is safe to
// run while the window is open; otherwise on its data file (tallyhall-data.enc), which is
// replaced (atomically) only when the storage changed. Exit status 0 on success, 2 with one
// line on standard error for anything else. `ops` lists the operations with their
// parameters and result types; `ops --json` prints the same declarations as JSON, the form
// the pages' typed calls are generated from. `gst-returns` writes the GSTR-1 and GSTR-3B
// JSON files of a month (or with --quarterly the quarter ending with it) into --out, the
// current folder by default, as the GST Returns screen downloads them, and prints their paths.
// `check-totals` recomputes the ledgers' kept totals from every voucher and the sales' kept
// totals from every sale, and prints where they differ; exit status 1 when they do (books
// that had none get them, as at their first open).
// Without --data-dir the tool works on the data folder the window beside it uses
// (data_folder.h), so an installed shop needs no path.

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
#include "core_version.h"
#include "data_file.h"
#include "data_folder.h"
#include "data_key_store.h"
#include "encoding/base64.h"
#include "native_ports.h"
#include "records/moments.h"
#include "sqlite_storage.h"
#include "store/admin_session.h"
#include "store/kept_sale_totals.h"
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
    "usage: tallyhall [--data-dir DIR] [--now ISO-8601] [--utc-offset +HH:MM] call OPERATION "
    "[JSON] | tallyhall [--data-dir DIR] dump | tallyhall [--data-dir DIR] check-totals | "
    "tallyhall [--data-dir DIR] gst-returns MMYYYY "
    "[--quarterly] [--out DIR] | tallyhall ops [--json] | tallyhall help [OPERATION] "
    "(tallyhall --help explains)";

constexpr char kOptionNames[] = "--data-dir, --now, --utc-offset, --help, --version";

struct Failure {
  std::string message;
};

struct CommandLine {
  std::optional<std::string> dataDir;
  std::optional<double> nowMs;
  std::optional<int> offsetMinutes;
  bool help = false;
  bool version = false;
  // "call" OPERATION [JSON], "dump", "check-totals", "gst-returns" …, "ops" [--json], "help"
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
    } else if (option == "--help") {
      line.help = true;
    } else if (option == "--version") {
      line.version = true;
    } else {
      throw Failure{"unknown option " + option + "; the options are " + kOptionNames};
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

// The folder the window beside this tool keeps its books in; nullopt when it has none.
std::optional<std::filesystem::path> windowDataFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto window = error ? std::nullopt : windowBesideTool(self);
  const auto folder = dataFolderFor(window, userApplicationDataFolder());
  if (const auto* path = std::get_if<std::filesystem::path>(&folder)) return *path;
  return std::nullopt;
}

void printHelp() {
  const auto folder = windowDataFolder();
  std::cout
      << "usage: tallyhall [OPTION...] COMMAND\n"
         "\n"
         "Runs the operations of Tallyhall's core on the books in a data folder, as the window\n"
         "does. Each call is one transaction, so it is safe while the window is open.\n"
         "\n"
         "Commands:\n"
         "  call OPERATION [JSON]  run one operation with its arguments (a JSON object, {} when\n"
         "                         left out) and print its answer as JSON\n"
         "  dump                   print every stored value, decrypted, as JSON\n"
         "  check-totals           recompute the ledgers' kept totals from the vouchers and the\n"
         "                         sales' from the sales, and print where they differ (exit\n"
         "                         status 1 when they do)\n"
         "  gst-returns MMYYYY [--quarterly] [--out DIR]\n"
         "                         write the month's (or its quarter's) GSTR-1 and GSTR-3B JSON\n"
         "                         files into DIR (the current folder by default)\n"
         "  ops [--json]           list the operations with their arguments and result types\n"
         "  help [OPERATION]       this text, or one operation's arguments and result type\n"
         "\n"
         "Options:\n"
         "  --data-dir DIR         the data folder (tallyhall.db, or tallyhall-data.enc); by\n"
         "                         default the window's: "
      << (folder ? folder->string() : std::string("unknown, as HOME is not set")) << "\n"
      << "  --now ISO-8601         the moment the operation runs at, e.g. 2025-03-05T10:00:00Z\n"
         "  --utc-offset +HH:MM    the local time's offset from UTC (default: the system's)\n"
         "  --help                 print this text\n"
         "  --version              print the version\n"
         "\n"
         "Exit status: 0 on success, 2 with one line on standard error otherwise.\n";
}

// The TypeScript declaration of a result type, as the pages see it: from its "export" line to
// the blank line after it. Empty for a type without one (a plain JSON kind).
std::string resultDeclaration(const std::string& types, std::string name) {
  if (name.ends_with("[]")) name.resize(name.size() - 2);
  for (const std::string& start : {"export interface " + name + " ", "export type " + name + " "}) {
    std::size_t at = types.find(start);
    if (at != std::string::npos && (at == 0 || types[at - 1] == '\n')) {
      const std::size_t end = types.find("\n\n", at);
      return types.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
  }
  return {};
}

void printOperationHelp(const std::string& name) {
  const Operation* operation = findOperation(name);
  if (operation == nullptr) {
    throw Failure{"unknown operation '" + name + "'; tallyhall ops lists them"};
  }
  std::cout << "usage: tallyhall call " << operation->name << " '{";
  for (std::size_t i = 0; i < operation->parameters.size(); ++i) {
    std::cout << (i == 0 ? "" : ",") << '"' << operation->parameters[i].name << "\":…";
  }
  std::cout << "}'\n\nArguments:\n";
  if (operation->parameters.empty()) std::cout << "  none\n";
  for (const Parameter& parameter : operation->parameters) {
    std::cout << "  " << parameter.name << ": " << kindName(parameter.kind)
              << (parameter.required ? "" : " (optional)") << '\n';
  }
  const std::string rights = operation->rights == Rights::Anyone ? "anyone"
                             : operation->rights == Rights::SignedIn
                                 ? "a signed-in user (the tool signs in as the owner)"
                                 : "the administrator (the tool signs in as the owner)";
  std::cout << "\nResult: " << operation->result << "\n"
            << "Who may call it: " << rights << "\n";
  const Json declarations = operationDeclarations();
  const std::string declaration =
      resultDeclaration(declarations["types"].get<std::string>(), operation->result);
  if (!declaration.empty()) std::cout << '\n' << declaration;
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

  struct Checks {
    TotalsCheck ledgers;
    SaleTotalsCheck sales;
  };

  // In one transaction, as a call: totals made for books that had none are kept.
  Checks checkTotals() {
    if (database_) {
      if (const auto problem = database_->begin()) throw Failure{*problem};
      Ports ports = this->ports();
      Checks check{checkLedgerTotals(ports), checkSaleTotals(ports)};
      if (database_->commit() != WriteStatus::Ok) {
        throw Failure{"cannot write the database: " + database_->lastError()};
      }
      return check;
    }
    const std::string before = buildPersistSnapshot(env_.storage);
    Ports ports = this->ports();
    Checks check{checkLedgerTotals(ports), checkSaleTotals(ports)};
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

// --data-dir, else the folder of the window beside this tool.
std::filesystem::path chosenDataDir(const CommandLine& line) {
  if (line.dataDir) return *line.dataDir;
  const std::optional<std::filesystem::path> dataDir = windowDataFolder();
  std::error_code error;
  if (!dataDir) throw Failure{"the data folder is unknown as HOME is not set: give --data-dir DIR"};
  if (!std::filesystem::is_directory(*dataDir, error)) {
    throw Failure{"the window's data folder " + dataDir->string() +
                  " does not exist yet: start the window once, or give --data-dir DIR"};
  }
  return *dataDir;
}

// gst-returns MMYYYY [--quarterly] [--out DIR]: both JSON files of the period, written
// where asked, each through the operation the screen's download calls.
int gstReturns(const CommandLine& line) {
  std::optional<std::string> period;
  bool quarterly = false;
  std::filesystem::path out = ".";
  for (std::size_t i = 1; i < line.command.size(); ++i) {
    const std::string& word = line.command[i];
    if (word == "--quarterly") {
      quarterly = true;
    } else if (word == "--out" && i + 1 < line.command.size()) {
      out = line.command[++i];
    } else if (!period && !word.starts_with("--")) {
      period = word;
    } else {
      throw Failure{kUsage};
    }
  }
  if (!period) throw Failure{kUsage};
  std::error_code error;
  if (!std::filesystem::is_directory(out, error)) {
    throw Failure{"the folder to write to does not exist: " + out.string()};
  }
  NativeEnvironment env;
  env.clock = NativeClock(line.nowMs, line.offsetMinutes);
  DataDirectory directory(chosenDataDir(line), env);
  Json arguments{{"period", *period}};
  if (quarterly) arguments["quarterly"] = true;
  for (const char* operation : {"exportGstr1Json", "exportGstr3bJson"}) {
    const std::string result = directory.call(operation, toJsonText(arguments));
    if (const auto reason = malformedCallReason(result)) throw Failure{*reason};
    const Json file = parseJson(result).value_or(Json::object());
    const auto bytes = decodeBase64(file.value("base64", ""));
    if (!bytes) throw Failure{std::string(operation) + " gave no file"};
    const std::filesystem::path path = out / file.value("fileName", "");
    if (const auto problem =
            replaceFileAtomically(path, std::string(bytes->begin(), bytes->end()))) {
      throw Failure{"cannot write " + path.string() + ": " + *problem};
    }
    std::cout << path.string() << '\n';
  }
  return 0;
}

int run(const std::vector<std::string>& args) {
  const CommandLine line = parseCommandLine(args);
  if (line.version) {
    std::cout << "tallyhall " << kCoreVersion << '\n';
    return 0;
  }
  if (line.help || (line.command.size() == 1 && line.command[0] == "help")) {
    printHelp();
    return 0;
  }
  if (line.command.size() == 2 && line.command[0] == "help") {
    printOperationHelp(line.command[1]);
    return 0;
  }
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
  if (!line.command.empty() && line.command[0] == "gst-returns") return gstReturns(line);
  const bool isCall = !line.command.empty() && line.command[0] == "call" &&
                      (line.command.size() == 2 || line.command.size() == 3);
  const bool isDump = line.command.size() == 1 && line.command[0] == "dump";
  const bool isCheck = line.command.size() == 1 && line.command[0] == "check-totals";
  if (!isCall && !isDump && !isCheck) throw Failure{kUsage};
  const std::filesystem::path dataDir = chosenDataDir(line);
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
  DataDirectory directory(dataDir, env);
  if (isDump) {
    directory.dump();
    return 0;
  }
  if (isCheck) {
    // The ledgers' report as it always was, with the sales' beside it.
    const DataDirectory::Checks check = directory.checkTotals();
    const bool agree = check.ledgers.agree() && check.sales.agree();
    Json report = toJson(check.ledgers);
    report["agree"] = agree;
    report["sales"] = toJson(check.sales);
    std::cout << toJsonText(report) << '\n';
    return agree ? 0 : 1;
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
