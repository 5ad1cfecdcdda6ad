/*
 * Prepares a channel's record by laying what is stored over a full set of defaults, and saves a
 * change by laying it over that same result. A partial edit therefore keeps the members it does
 * not name. Each channel has its own key in the messaging store.
 */
#include "admin/messaging_channels.h"

#include <cmath>

#include "records/settings_records.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

constexpr int kDefaultSmtpPort = 587;

std::string_view keyOf(MessagingChannel channel) {
  switch (channel) {
    case MessagingChannel::Email:
      return "tl_msg_email";
    case MessagingChannel::Sms:
      return "tl_msg_sms";
    case MessagingChannel::WhatsApp:
      return "tl_msg_whatsapp";
  }
  return "";
}

// The defaults list each member a channel has, so a stored record that lacks some still reads as
// complete.
Json defaultsOf(MessagingChannel channel) {
  switch (channel) {
    case MessagingChannel::Email:
      return {{"enabled", false},         {"provider", ""},    {"host", ""},
              {"port", kDefaultSmtpPort}, {"secure", true},    {"username", ""},
              {"password", ""},           {"fromAddress", ""}, {"fromName", ""}};
    case MessagingChannel::Sms:
      return {{"enabled", false},
              {"provider", ""},
              {"apiKey", ""},
              {"senderId", ""},
              {"dltPrincipalEntityId", ""},
              {"templates", Json::array()}};
    case MessagingChannel::WhatsApp:
      return {{"enabled", false},          {"provider", ""},          {"apiKey", ""},
              {"phoneNumberId", ""},       {"businessAccountId", ""}, {"fromNumber", ""},
              {"templates", Json::array()}};
  }
  return Json::object();
}

// A port typed as text or given as a number; anything but a whole number is the default.
Json wholePort(const Json& port) {
  // A whole number is returned as it was given; 25.5 or an infinite value falls through to the
  // default.
  if (port.is_number()) {
    const double value = port.get<double>();
    if (std::isfinite(value) && value == std::floor(value)) return port;
  } else if (port.is_string()) {
    const std::string& text = port.get_ref<const std::string&>();
    // Nine digits at most fit an `int`, so `std::stoi` cannot overflow. "2525" gives 2525, while
    // "25 " and "-1" give the default.
    const bool digits = !text.empty() && text.size() <= 9 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    if (digits) return std::stoi(text);
  }
  return kDefaultSmtpPort;
}

}  // namespace

// Names match exactly, case included: "Email" gives nothing.
std::optional<MessagingChannel> messagingChannelNamed(std::string_view name) {
  if (name == "email") return MessagingChannel::Email;
  if (name == "sms") return MessagingChannel::Sms;
  if (name == "whatsapp") return MessagingChannel::WhatsApp;
  return std::nullopt;
}

Json getChannelConfig(Ports& ports, MessagingChannel channel) {
  Json record = layOver(defaultsOf(channel),
                        readRecord(ports, StoreCopy::Messaging, keyOf(channel), Json::object()));
  // Set after the layering, since a stored `enabled` would otherwise win over the default.
  record["enabled"] = false;
  return record;
}

SavedChannel saveChannelConfig(Ports& ports, MessagingChannel channel, const Json& record) {
  Json stored = layOver(getChannelConfig(ports, channel), record);
  stored["enabled"] = false;
  if (channel == MessagingChannel::Email) stored["port"] = wholePort(stored["port"]);
  // Written before `stored` is moved into the answer, which carries the record even when the write
  // failed.
  const WriteStatus status = writeRecord(ports, StoreCopy::Messaging, keyOf(channel), stored);
  return {std::move(stored), status};
}

}  // namespace tallyhall
