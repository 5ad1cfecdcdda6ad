#pragma once
// The messages between the web process extension and the window that carry the pages' calls
// of the native commands. The extension sends them only from the application's own documents,
// so the window answers no other page.
//
// A call: kCommandMessage with "(ss)", the command's name and its arguments as JSON text.
// Its reply: kValueReply with "ay" (the result's bytes, a NUL among them kept), kNullReply
// without parameters, or kErrorReply with "s", the command's error text.

namespace corvane::bridge {

inline constexpr const char* kCommandMessage = "corvane.command";
inline constexpr const char* kValueReply = "corvane.value";
inline constexpr const char* kNullReply = "corvane.null";
inline constexpr const char* kErrorReply = "corvane.error";

}  // namespace corvane::bridge
