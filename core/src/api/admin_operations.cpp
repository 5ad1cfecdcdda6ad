// Operations of the admin panel and the timed backup file.
//
//   buildBackupFile {}                      -> the backup file's text, locked with the backup
//                                              passphrase; null while none is set
//   planAutoBackup {runtime}                -> {path, content} when a file is due now, else
//                                              {reason}; runtime "desktop", "mobile" or
//                                              "browser"
//   finishAutoBackup {path, written, resolvedPath?, failure?}
//                                           -> {ran: true, path} or {ran: false, reason};
//                                              a written file moves last_auto_backup_at
//   previewInvoiceTemplate {config}         -> {preview, warnings}: the next number of today
//                                              under an edited configuration, and why it
//                                              would not do for a GST invoice
//   numberingReminder {}                    -> once a day, while the stored invoice-number format
//                                              breaks the GST rule, what to tell the cashier
//   taxSettingsExample {settings, symbol}   -> "₹100 item → ₹118.00 with GST 18%"
//   gstStates {}, gstUnits {}               -> the states and unit codes a form offers
//   gstStateShown {gstin, stateCode}        -> the state a form shows beside a GSTIN
//   backupIntervalFromInput {text}          -> the interval in minutes the typed text means
//   getChannelConfig {channel}, saveChannelConfig {channel, record}
//                                           -> a messaging channel's record (always disabled)

#include "admin/invoice_template.h"
#include "admin/messaging_channels.h"
#include "admin/shop_settings.h"
#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "api/store_failure.h"
#include "backup/auto_backup.h"
#include "backup/backup_file.h"
#include "backup/locked_backup.h"
#include "gst/classification.h"
#include "gst/registration_entry.h"
#include "gst/states.h"
#include "records/moments.h"

namespace tallyhall {
namespace {

BackupRuntime runtimeNamed(const std::string& name) {
  if (name == "desktop") return BackupRuntime::Desktop;
  if (name == "mobile") return BackupRuntime::Mobile;
  if (name == "browser") return BackupRuntime::Browser;
  throw ArgumentError("argument 'runtime' must be \"desktop\", \"mobile\" or \"browser\"");
}

MessagingChannel channelOf(const Json& arguments) {
  const std::optional<MessagingChannel> channel =
      messagingChannelNamed(requireString(arguments, "channel"));
  if (!channel)
    throw ArgumentError("argument 'channel' must be \"email\", \"sms\" or \"whatsapp\"");
  return *channel;
}

}  // namespace

std::vector<Operation> adminOperations() {
  return {
      {"buildBackupFile",
       {},
       "string | null",
       [](const Json&, Ports& p) { return nullable(buildLockedBackupFile(p)); },
       Access::ReadsOnly,
       Rights::Administrator},
      {"planAutoBackup",
       {"runtime: string"},
       "AutoBackupPlan",
       [](const Json& a, Ports& p) {
         AutoBackupPlan plan = planAutoBackup(p, runtimeNamed(requireString(a, "runtime")));
         if (!plan.path) return Json{{"reason", std::move(plan.reason)}};
         return Json{{"path", std::move(*plan.path)}, {"content", std::move(plan.content)}};
       }},
      {"finishAutoBackup",
       {"path: string", "written: boolean", "resolvedPath?: string", "failure?: string"},
       "AutoBackupResult",
       [](const Json& a, Ports& p) {
         const AutoBackupResult result =
             finishAutoBackup(p, requireString(a, "path"), requireBool(a, "written"),
                              optionalString(a, "resolvedPath"), optionalString(a, "failure"));
         if (!result.ran) return Json{{"ran", false}, {"reason", result.reason}};
         return withStatus({{"ran", true}, {"path", result.path}}, result.settingsStatus);
       }},
      {"previewInvoiceTemplate",
       {"config: object"},
       "InvoiceTemplatePreview",
       [](const Json& a, Ports& p) {
         const InvoiceTemplatePreview preview =
             previewInvoiceTemplate(invoiceConfigFromJson(requireObject(a, "config")),
                                    localDateTime(p.clock, p.clock.nowMs()));
         return Json{{"preview", preview.preview},
                     {"warnings", preview.warnings},
                     {"refusal", preview.refusal}};
       },
       Access::ReadsOnly},
      {"numberingReminder",
       {},
       "string | null",
       [](const Json&, Ports& p) { return nullable(numberingReminderOfToday(p)); }},
      {"taxSettingsExample",
       {"settings: object", "symbol: string"},
       "string",
       [](const Json& a, Ports&) {
         return Json(taxSettingsExample(taxSettingsFromJson(requireObject(a, "settings")),
                                        requireString(a, "symbol")));
       },
       Access::ReadsOnly},
      {"gstStates",
       {},
       "GstStateChoice[]",
       [](const Json&, Ports&) {
         Json list = Json::array();
         for (const GstState& state : gstStates()) {
           if (state.current) list.push_back({{"code", state.code}, {"name", state.name}});
         }
         return list;
       },
       Access::ReadsOnly},
      {"gstStateShown",
       {"gstin: string", "stateCode: string"},
       "GstStateShown",
       [](const Json& a, Ports&) {
         const StateShown shown =
             stateShownFor(requireString(a, "gstin"), requireString(a, "stateCode"));
         return Json{{"fromGstin", shown.fromGstin}, {"stateCode", shown.stateCode}};
       },
       Access::ReadsOnly},
      {"gstUnits",
       {},
       "GstUnitChoice[]",
       [](const Json&, Ports&) {
         Json list = Json::array();
         for (const GstUnit& unit : gstUnits()) {
           list.push_back({{"code", unit.code}, {"name", unit.name}});
         }
         return list;
       },
       Access::ReadsOnly},
      {"backupIntervalFromInput",
       {"text: string"},
       "number",
       [](const Json& a, Ports&) {
         return Json(backupIntervalFromInput(requireString(a, "text")));
       },
       Access::ReadsOnly},
      {"getChannelConfig",
       {"channel: string"},
       "ChannelConfig",
       [](const Json& a, Ports& p) { return getChannelConfig(p, channelOf(a)); },
       Access::ReadsOnly},
      {"saveChannelConfig",
       {"channel: string", "record: object"},
       "ChannelConfig & StoreStatus",
       [](const Json& a, Ports& p) {
         SavedChannel saved = saveChannelConfig(p, channelOf(a), requireObject(a, "record"));
         return withStatus(std::move(saved.record), saved.status);
       },
       Access::Writes,
       Rights::Administrator},
  };
}

}  // namespace tallyhall
