/*
 * Decides from the payload's message code alone whether an account link succeeded, and picks the
 * text keys of the dialog that tells the player.
 */
#include "core/records/AccountRecords.h"

#include "engine/Text.h"

namespace fk::LinkAccountResponse {

bool RootObject::IsLinked() const { return !engine::IsBlank(payload.message.code); }

Dialog RootObject::GetDialog(Network network) const {
  const bool apple = network == Network::Apple;
  if (IsLinked()) return {apple ? "APPLE_SIGNIN_SUCCESS_TITLE" : "FB_SIGNIN_SUCCESS_TITLE", payload.message.code};
  const std::string title = apple ? "ERROR_APPLE_SIGNIN_TITLE" : "ERROR_FB_SIGNIN_TITLE";
  // Only the first error is used; its code is taken as it is, even when empty.
  if (!errors.messages.empty()) return {title, errors.messages.front().code};
  return {title, apple ? "ERROR_APPLE_SIGNIN" : "ERROR_FB_SIGNIN"};
}

} // namespace fk::LinkAccountResponse
