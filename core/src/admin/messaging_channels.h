#pragma once

// The messaging channels' prepared credentials (e-mail, SMS, WhatsApp). Nothing is ever
// sent: every channel reads and saves as disabled whatever the stored text says, so a
// channel cannot be switched on by editing the store.

#include <optional>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

enum class MessagingChannel { Email, Sms, WhatsApp };

// "email", "sms", "whatsapp".
std::optional<MessagingChannel> messagingChannelNamed(std::string_view name);

// The defaults with the stored members laid over them, `enabled` false.
Json getChannelConfig(Ports& ports, MessagingChannel channel);

// The stored record with `record` laid over it, `enabled` false; an e-mail `port` that is
// not a whole number becomes 587. Returns what was stored.
struct SavedChannel {
  Json record;
  WriteStatus status;
};
SavedChannel saveChannelConfig(Ports& ports, MessagingChannel channel, const Json& record);

}  // namespace tallyhall
