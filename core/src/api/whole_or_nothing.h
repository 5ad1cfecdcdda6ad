#pragma once

// An operation either does everything it set out to do or leaves the books exactly as they
// were. Where the storage has transactions (the database) the caller runs each call in one;
// where it has none (the web view's storage) a journal of the values an operation replaced
// puts them back when its answer says it did not go through.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ports/ports.h"

namespace tallyhall {

// True when the answer tells the caller the operation did not go through: an error
// (`{"error": ...}`) or a refusal (`{"ok": false, ...}`). Whatever it wrote before answering
// so must not be kept; no operation writes on purpose and then refuses. Both are written with
// that member first, so the answer is recognised by its start without being parsed again.
bool answerKeepsNothing(std::string_view resultJson);

// The answer of an operation one of whose writes the storage refused, once nothing of it was
// kept (`detail` is what the storage said). A `storeFailure` answer says so already and is
// passed on; an ok/reason answer becomes the refusal of a full or failed storage (`ok:
// false`, `reason`, `refusal: "storage"`), so the screen shows the message and keeps what
// was typed; any other answer becomes `{"error": reason}`.
std::string notSavedAnswer(std::string_view resultJson, WriteStatus status,
                           std::string_view detail);

// A storage that remembers, for every key written or removed through it, what the key held
// before the first such write, so that `undo` can put all of it back.
class StorageJournal final : public KeyValueStorage {
 public:
  explicit StorageJournal(KeyValueStorage& storage) : storage_(storage) {}

  std::optional<std::string> get(std::string_view key) const override;
  WriteStatus set(std::string_view key, std::string_view value) override;
  void remove(std::string_view key) override;
  std::vector<std::string> keys() const override;
  std::uint64_t version() const override;

  // Puts back every value replaced since the journal began (a key that was absent is removed
  // again) and forgets them. A key that was removed and is put back goes last in the order.
  void undo();

 private:
  void noteBefore(std::string_view key);

  KeyValueStorage& storage_;
  std::map<std::string, std::optional<std::string>, std::less<>> before_;
};

// `invoke` over a storage without transactions (the record lists must be absent): when the
// answer keeps nothing, or says that a write was refused (`storeFailure`), every value the
// operation wrote is put back before it answers (for a refused write, with notSavedAnswer).
std::string invokeWholeOrNothing(Ports& ports, std::string_view operation,
                                 std::string_view argumentsJson);

}  // namespace tallyhall
